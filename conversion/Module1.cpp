#include "Module1.h"

#include "CodeValue.h"

#include <algorithm>
#include <cstdint>

namespace Module1 {

namespace {

constexpr std::u16string_view kHeader = u"unsigned short table[] = {\r\n";
constexpr std::u16string_view kEntryStart = u"0x";
constexpr std::u16string_view kEntryEnd = u",";
constexpr std::u16string_view kCommentStart = u"    //";
constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kTerminator = u"0};";
// Ideographic space, GBK A1 A1: not whitespace to a C preprocessor.
constexpr char16_t kSpliceGuard = u'\u3000';
constexpr std::size_t kEntriesPerLine = 10;

// Saved as GBK, a comment whose last byte is 0x5C (a backslash) would join
// the next line of the source to it, and a whole line of codes would vanish.
bool endsInBackslash(CodeValue code) {
    return (static_cast<std::uint16_t>(code) & 0xFF) == 0x5C;
}

std::size_t guardLength(CodeValue lastCode) {
    return endsInBackslash(lastCode) ? 1 : 0;
}

char16_t *put(char16_t *out, std::u16string_view piece) {
    return std::copy(piece.begin(), piece.end(), out);
}

char16_t *putComment(char16_t *out, std::u16string_view characters, CodeValue lastCode) {
    out = put(out, kCommentStart);
    out = put(out, characters);
    if (endsInBackslash(lastCode)) {
        *out++ = kSpliceGuard;
    }
    return put(out, kLineBreak);
}

std::size_t commentLength(std::size_t characters) {
    return kCommentStart.size() + characters + kLineBreak.size();
}

// Sized exactly up front so the table is written in one allocation: the run
// must stay linear and quick on texts of a million characters.
std::size_t tableLength(std::u16string_view text) {
    const std::size_t n = text.size();
    std::size_t length = kHeader.size() + kTerminator.size();
    length += n * (kEntryStart.size() + kEntryEnd.size());
    for (std::size_t position = 1; position <= n; ++position) {
        length += hexLength(CodeOf(text, position));
    }
    length += (n / kEntriesPerLine) * commentLength(kEntriesPerLine);
    for (std::size_t end = kEntriesPerLine; end <= n; end += kEntriesPerLine) {
        length += guardLength(CodeOf(text, end));
    }
    if (const std::size_t rest = n % kEntriesPerLine; rest != 0) {
        length += commentLength(rest) + guardLength(CodeOf(text, n));
    }
    return length;
}

bool holdsRefusedCharacter(std::u16string_view text) {
    for (std::size_t position = 1; position <= text.size(); ++position) {
        if (IsRefused(CodeOf(text, position))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::u16string CodeTableText(std::u16string_view text) {
    const std::size_t n = text.size();
    std::u16string table(tableLength(text), u'\0');
    char16_t *out = put(table.data(), kHeader);
    for (std::size_t position = 1; position <= n; ++position) {
        const CodeValue code = CodeOf(text, position);
        out = put(out, kEntryStart);
        out = writeHex(out, code);
        out = put(out, kEntryEnd);
        if (position % kEntriesPerLine == 0) {
            out = putComment(out, text.substr(position - kEntriesPerLine, kEntriesPerLine), code);
        }
    }
    out = put(out, kTerminator);
    if (const std::size_t rest = n % kEntriesPerLine; rest != 0) {
        putComment(out, text.substr(n - rest), CodeOf(text, n));
    }
    return table;
}

void WriteCodeTable(std::u16string_view text, CodeTableWindow &window) {
    window.setOutputText({});
    if (holdsRefusedCharacter(text)) {
        window.showNotice(
            {std::u16string(kRefusedText), std::u16string(kErrorTitle), NoticeIcon::Error});
        return;
    }
    if (text.empty()) {
        window.showNotice(
            {std::u16string(kEmptyText), std::u16string(kErrorTitle), NoticeIcon::Error});
    } else {
        window.setOutputText(CodeTableText(text));
    }
    window.focusOutput();
}

} // namespace Module1
