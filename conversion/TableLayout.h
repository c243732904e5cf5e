#pragma once

#include "conversion/CodeValue.h"
#include "conversion/TableFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The one layout of every code table, written into a sink so that the window
// (UTF-16 text) and the console program (UTF-8 or GBK bytes, streamed) give
// the same table. A sink takes ASCII pieces, entries (a 16-bit pattern written
// as 0x, its hexadecimal digits and a comma) and the characters of comments.
namespace table_layout {

// The window's line break, as a Windows edit box and clipboard have it.
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kCommentStart = "    //";
inline constexpr std::string_view kTerminator = "0};";
inline constexpr std::size_t kEntriesPerLine = 10;
// Ideographic space, GBK A1 A1: not whitespace to a C preprocessor.
inline constexpr std::u16string_view kSpliceGuard = u"\u3000";

// Saved as GBK, a comment whose last byte is 0x5C (a backslash) would join
// the next line of the source to it, and a whole line of codes would vanish.
constexpr bool endsInBackslash(CodeValue code) {
    return (static_cast<std::uint16_t>(code) & 0xFF) == 0x5C;
}

// The same splice in any encoding: a last byte 0x5C, or the trigraph ??/,
// which strict C89 and C99 modes read as a backslash.
inline bool joinsNextLine(std::u16string_view characters, CodeValue lastCode) {
    return endsInBackslash(lastCode) || (lastCode == '/' && characters.ends_with(u"?\?/"));
}

template <typename Sink>
void putComment(Sink &sink, std::u16string_view characters, CodeValue lastCode) {
    sink.ascii(kCommentStart);
    sink.characters(characters);
    if (joinsNextLine(characters, lastCode)) {
        sink.characters(kSpliceGuard);
    }
    sink.lineBreak();
}

template <typename Sink> void putEntries(Sink &sink, CodeValue code, TableEntries entries) {
    const auto bits = static_cast<std::uint16_t>(code);
    if (entries == TableEntries::bytes && isDoubleByte(bits)) {
        sink.entry(static_cast<std::uint16_t>(bits >> 8));
        sink.entry(static_cast<std::uint16_t>(bits & 0xFF));
    } else {
        sink.entry(bits);
    }
}

template <typename Sink, TableEntries entries> void putLines(std::u16string_view text, Sink &sink) {
    // Line by line: a full line is ten entries and its comment.
    const std::size_t n = text.size();
    const std::size_t full = n - n % kEntriesPerLine;
    for (std::size_t start = 0; start < full; start += kEntriesPerLine) {
        for (std::size_t position = start + 1; position <= start + kEntriesPerLine; ++position) {
            putEntries(sink, CodeOf(text, position), entries);
        }
        putComment(sink, text.substr(start, kEntriesPerLine),
                   CodeOf(text, start + kEntriesPerLine));
    }
    for (std::size_t position = full + 1; position <= n; ++position) {
        putEntries(sink, CodeOf(text, position), entries);
    }
    sink.ascii(kTerminator);
    if (full != n) {
        putComment(sink, text.substr(full), CodeOf(text, n));
    }
}

// The declaration, every character's entries in order, a comment after every
// tenth character, the terminator, and the comment of the characters left.
template <typename Sink>
void layOut(std::u16string_view text, const TableFormat &format, Sink &sink) {
    if (!format.prefix.empty()) {
        sink.ascii(format.prefix);
        sink.ascii(" ");
    }
    sink.ascii(format.entries == TableEntries::bytes ? "unsigned char " : "unsigned short ");
    sink.ascii(format.name);
    sink.ascii("[] = {");
    sink.lineBreak();
    // The kind of entries is fixed for the whole table: chosen once, not per character.
    if (format.entries == TableEntries::bytes) {
        putLines<Sink, TableEntries::bytes>(text, sink);
    } else {
        putLines<Sink, TableEntries::codes>(text, sink);
    }
}

} // namespace table_layout
