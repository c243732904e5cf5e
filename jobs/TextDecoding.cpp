#include "jobs/TextDecoding.h"

#include "conversion/Cp936Decoding.h"
#include "conversion/TextEncoding.h"
#include "jobs/Hex.h"
#include "jobs/TextWalk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// What the form is told by: enough for UTF-16 without its mark.
constexpr std::size_t kSample = 512;

// Most firmware sources are saved by Windows in the system's code page.
constexpr std::string_view kGbkHint =
    "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk";

// Where the next character after the decoded text would stand.
Diagnostic after(const std::u16string &decoded, std::string message) {
    Diagnostic diagnostic{1, 1, std::move(message)};
    walkCodePoints(decoded, 1, 1, [&](const CodePointAt &at) {
        diagnostic.line = at.lineBreak ? at.line + 1 : at.line;
        diagnostic.column = at.lineBreak ? 1 : at.column + 1;
    });
    return diagnostic;
}

std::string hexByte(unsigned char byte) {
    return "0x" + hexDigits(byte, 2);
}

// UTF-16 without its byte order mark, by the NULs of its ASCII characters:
// one in most pairs of bytes, on the same side of each (the high byte).
// Chinese characters whose low byte is zero (一 U+4E00, 最 U+6700) put a few
// on the other side. UTF-8 and GBK text holds no NUL, or one by mistake.
std::optional<std::string_view> unmarkedUtf16(std::string_view bytes) {
    const std::string_view sample = bytes.substr(0, std::min(bytes.size(), kSample) / 2 * 2);
    std::array<std::size_t, 2> nuls{}; // at even and at odd offsets
    for (std::size_t i = 0; i < sample.size(); ++i) {
        nuls[i % 2] += static_cast<std::size_t>(sample[i] == '\0');
    }
    const std::size_t pairs = sample.size() / 2;
    const auto looksLike = [&](std::size_t high) {
        const std::size_t there = nuls[high];
        return there >= 2 && there * 8 >= pairs && nuls[1 - high] * 2 < there;
    };
    if (looksLike(1)) {
        return "UTF-16 LE";
    }
    if (looksLike(0)) {
        return "UTF-16 BE";
    }
    return std::nullopt;
}

// Every byte but a continuation byte starts a unit, a four-byte lead two: the
// exact length of valid UTF-8.
std::size_t utf8Units(std::string_view bytes) {
    std::size_t units = 0;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        units += static_cast<std::size_t>((value & 0xC0) != 0x80) +
                 static_cast<std::size_t>(value >= 0xF0);
    }
    return units;
}

} // namespace

TextDecoding::TextDecoding(InputEncoding inputEncoding, std::u16string &decoded)
    : encoding(inputEncoding), text(decoded), units(kPiece) {}

bool TextDecoding::add(std::string_view piece) {
    if (refusal) {
        return false;
    }
    if (form != Form::undecided) {
        return decodeKeeping(piece);
    }
    // The form is told by the first bytes, which a whole buffer holds.
    if (pending.empty() && piece.size() >= kSample) {
        decide(piece);
        return !refusal && decodeKeeping(piece.substr(skipped));
    }
    pending.append(piece);
    if (pending.size() < kSample) {
        return true;
    }
    const std::string start = std::exchange(pending, {});
    decide(start);
    return !refusal && decodeKeeping(std::string_view(start).substr(skipped));
}

bool TextDecoding::finish() {
    if (refusal) {
        return false;
    }
    const std::string rest = std::exchange(pending, {});
    if (form == Form::undecided) {
        decide(rest);
        return !refusal && decode(std::string_view(rest).substr(skipped), true).has_value();
    }
    return decode(rest, true).has_value();
}

void TextDecoding::decide(std::string_view start) {
    if (start.starts_with(kUtf16LittleMark) || start.starts_with(kUtf16BigMark)) {
        form = start.starts_with(kUtf16BigMark) ? Form::utf16Big : Form::utf16Little;
        skipped = kUtf16LittleMark.size();
        return;
    }
    if (start.starts_with(kUtf8Mark)) {
        form = Form::utf8;
        skipped = kUtf8Mark.size();
        return;
    }
    if (const std::optional<std::string_view> utf16 = unmarkedUtf16(start)) {
        refusal = Diagnostic{1, 1,
                             "the text looks like " + std::string(*utf16) +
                                 " without a byte order mark (a NUL at every other byte); save it "
                                 "as UTF-8, or as UTF-16 with a byte order mark (Notepad's "
                                 "\"UTF-8\" or \"UTF-16 LE\")"};
        return;
    }
    form = encoding == InputEncoding::gbk ? Form::gbk : Form::utf8;
    hint = encoding == InputEncoding::detect ? kGbkHint : std::string_view();
}

bool TextDecoding::decodeKeeping(std::string_view bytes) {
    for (; bytes.size() > kPiece; bytes.remove_prefix(kPiece)) {
        if (!decodePiece(bytes.substr(0, kPiece))) {
            return false;
        }
    }
    return decodePiece(bytes);
}

bool TextDecoding::decodePiece(std::string_view bytes) {
    if (!pending.empty()) {
        // The cut character completed from the piece: none takes more than
        // four bytes.
        const std::size_t kept = pending.size();
        const std::size_t taken = std::min(bytes.size(), 4 - kept);
        pending.append(bytes.substr(0, taken));
        const std::optional<std::size_t> used = decode(pending, false);
        if (!used) {
            return false;
        }
        if (*used == 0) {
            return true; // still cut: the piece was shorter than its rest
        }
        bytes.remove_prefix(*used - kept);
        pending.clear();
    }
    const std::optional<std::size_t> used = decode(bytes, false);
    if (!used) {
        return false;
    }
    pending.assign(bytes.substr(*used));
    return true;
}

std::optional<std::size_t> TextDecoding::decode(std::string_view bytes, bool last) {
    if (form == Form::gbk) {
        return decodeGbk(bytes, last);
    }
    if (form == Form::utf8) {
        return decodeUtf8(bytes, last);
    }
    return decodeUtf16(bytes, last);
}

std::optional<std::size_t> TextDecoding::decodeUtf8(std::string_view bytes, bool last) {
    // No sequence gives more units than it has bytes: the piece fits.
    const text_encoding::Utf8Progress progress = text_encoding::decodeUtf8(bytes, units.data());
    text.append(units.data(), progress.written);
    const std::size_t read = progress.read;
    const auto lead = static_cast<unsigned char>(read < bytes.size() ? bytes[read] : '\0');
    // A sequence cut by the end of the piece is decoded whole with the next.
    if (read == bytes.size() ||
        (!last && text_encoding::utf8LengthOf(lead) > bytes.size() - read)) {
        offset += read;
        return read;
    }
    refusal =
        after(text, "invalid UTF-8 at byte offset " + std::to_string(skipped + offset + read) +
                        " (byte " + hexByte(lead) + ")" + std::string(hint));
    return std::nullopt;
}

std::optional<std::size_t> TextDecoding::decodeUtf16(std::string_view bytes, bool last) {
    const std::size_t pairs = bytes.size() / 2;
    char16_t *out = units.data();
    const bool bigEndian = form == Form::utf16Big;
    for (std::size_t i = 0; i < pairs * 2; i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        *out++ = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    text.append(units.data(), out);
    if (last && bytes.size() % 2 != 0) {
        refusal = after(text, "UTF-16 text ends in half a character (byte offset " +
                                  std::to_string(offset + bytes.size() + 1) + ")");
        return std::nullopt;
    }
    offset += pairs * 2;
    return pairs * 2;
}

// Code page 936 through the inverse of the table the codes are written with.
std::optional<std::size_t> TextDecoding::decodeGbk(std::string_view bytes, bool last) {
    const Cp936Decoding &decoding = Cp936Decoding::instance();
    // A code is one unit from one or two bytes: the piece fits.
    const Cp936Decoding::Progress progress = decoding.decode(bytes, units.data());
    text.append(units.data(), progress.written);
    const std::size_t read = progress.read;
    const bool cut =
        read + 1 == bytes.size() && decoding.isLeadByte(static_cast<unsigned char>(bytes[read]));
    if (read == bytes.size() || (cut && !last)) {
        offset += read;
        return read;
    }
    const auto bad = static_cast<unsigned char>(bytes[read]);
    std::string what = "byte " + hexByte(bad);
    if (decoding.isLeadByte(bad)) {
        what = read + 1 < bytes.size() ? "bytes " + hexByte(bad) + " " +
                                             hexByte(static_cast<unsigned char>(bytes[read + 1]))
                                       : what + " at the end of the text";
    }
    refusal = after(text, "invalid GBK at byte offset " + std::to_string(offset + read) + " (" +
                              what + ")");
    return std::nullopt;
}

std::variant<std::u16string, Diagnostic> decodeText(std::string_view bytes,
                                                    InputEncoding encoding) {
    // Held whole, the text takes no more memory than it needs: UTF-8 is
    // counted first, UTF-16 has a unit a pair, and GBK's room is given back.
    std::u16string text;
    if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
        text.reserve(bytes.size() / 2);
    } else if (encoding == InputEncoding::gbk) {
        text.reserve(bytes.size());
    } else {
        text.reserve(utf8Units(bytes));
    }
    TextDecoding decoding(encoding, text);
    if (!decoding.add(bytes) || !decoding.finish()) {
        return decoding.failure();
    }
    text.shrink_to_fit();
    return text;
}
