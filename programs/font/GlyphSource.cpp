/*
 * Writes glyph arrays as C text: for each a table of codes, a count and the glyphs' bytes, and a
 * header declaring the same names extern. Place i in the code table belongs to row i of the bytes,
 * so characters, bytes and pictures must arrive in one order. Nothing is sorted here, yet the
 * header promises a binary search, so the characters have to come in the order of their codes.
 * Source and header take their names from the same helpers, which keeps the two in step.
 */
#include "programs/font/GlyphSource.h"

#include "console/ByteArrays.h"
#include "console/Declarations.h"
#include "console/Messages.h"
#include "console/TextDecoding.h"
#include "conversion/CodeValue.h"
#include "conversion/TableLayout.h"
#include "conversion/TextEncoding.h"

#include <cstdio>

namespace {

using table_layout::kLineBreak;

// A comment line of free text, such as a font's notice: in a GBK file a
// character the code page lacks shows as '?', and no line ends in a splice.
void putTextComment(EncodedTableSink &sink, std::string_view label, std::string_view utf8) {
    const auto decoded = decodeText(utf8, InputEncoding::Utf8);
    // Bytes that are not valid UTF-8 cost the whole text, not one character: a single '?' stands
    // in for it.
    std::u16string text = std::holds_alternative<std::u16string>(decoded)
                              ? std::get<std::u16string>(decoded)
                              : std::u16string(u"?");
    // A character beyond U+FFFF is two surrogates and disappears entirely, leaving its neighbours
    // side by side.
    std::erase_if(text, [](char16_t unit) { return text_encoding::isSurrogate(unit); });
    std::size_t start = 0;
    bool first = true;
    // An empty text still gives one line with the label. A break at the very end gives one more,
    // empty comment line: "a\n" has size 2, start becomes 2, and the loop runs once again.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        sink.ascii("// ");
        sink.ascii(first ? label : std::string(label.size(), ' '));
        sink.characters(line);
        // C joins lines before it removes comments, so a last byte 0x5C would draw the next line
        // into this one. The test for empty comes first, as such a line has no last character to
        // look at.
        if (!line.empty() && table_layout::joinsNextLine(line, CodeOf(line, line.size()))) {
            sink.characters(table_layout::kSpliceGuard);
        }
        sink.ascii(kLineBreak);
        first = false;
        start = end + 1;
        // A carriage return and line feed together count as one break: in "a\r\nb" the next line
        // starts at 3, not at 2, which would add an empty line.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') {
            ++start;
        }
        if (end == text.size()) {
            break;
        }
    }
}

// NAME_index beside NAME_count and NAME_glyphs.
std::string baseName(const GlyphArray &array) {
    // font_half_index becomes font_half, and from it font_half_count and font_half_glyphs. A name
    // without the suffix is kept whole and simply extended.
    constexpr std::string_view suffix = "_index";
    return array.name.ends_with(suffix) ? array.name.substr(0, array.name.size() - suffix.size())
                                        : array.name;
}

std::string countName(const GlyphArray &array) {
    return baseName(array) + "_count";
}

std::string glyphsName(const GlyphArray &array) {
    return baseName(array) + "_glyphs";
}

// Each glyph after its character and code; the code ends the line: a
// comment never ends in the character itself, whose last byte may be a
// backslash.
void putCharacter(EncodedTableSink &sink, const GlyphArray &array, std::size_t i) {
    const std::u16string_view character = std::u16string_view(array.characters).substr(i, 1);
    // A code of this code page has at most two bytes, so 16 bits hold it, and the text needs at
    // most 8 of the buffer's 16 characters, as in " 0xD6D0" with its end.
    const auto code = static_cast<std::uint16_t>(CodeOf(character, 1));
    char number[16];
    std::snprintf(number, sizeof number, " 0x%X", static_cast<unsigned>(code));
    sink.ascii("// ");
    sink.characters(character);
    sink.ascii(number);
    sink.ascii(kLineBreak);
}

} // namespace

void writeGlyphSource(EncodedTableSink &sink, const GlyphSourceHead &head, std::string_view prefix,
                      const std::vector<GlyphArray> &arrays) {
    sink.ascii("// Glyphs for the LCD, written by quelmar-font.");
    sink.ascii(kLineBreak);
    putTextComment(sink,
                   "Font: ", head.fontFile + (head.family.empty() ? "" : " (" + head.family + ")"));
    if (!head.copyright.empty()) {
        putTextComment(sink, "Copyright: ", head.copyright);
    }
    if (!head.license.empty()) {
        putTextComment(sink, "License: ", head.license);
    }
    if (!head.licenseUrl.empty()) {
        putTextComment(sink, "License URL: ", head.licenseUrl);
    }
    // --decode takes layout and cells from the head of such a file, so the wording of this line
    // matters to more than human readers.
    sink.ascii("// Cells: " + head.cells + "; layout: " + head.layout + ".");
    sink.ascii(kLineBreak);
    for (const GlyphArray &array : arrays) {
        const std::size_t total = array.bytesPerGlyph * array.characters.size();
        sink.ascii("// " + glyphsName(array) + ": " + std::to_string(array.bytesPerGlyph) +
                   " bytes a glyph, " + std::to_string(total) + " bytes in all.");
        sink.ascii(kLineBreak);
    }
    for (const GlyphArray &array : arrays) {
        sink.ascii(kLineBreak);
        const TableFormat format{.name = array.name, .prefix = prefix};
        table_layout::layOut(array.characters, format, sink);
        // Taken when the characters fill their last line exactly, and for an array without
        // characters too, 0 being a multiple as well.
        if (array.characters.size() % table_layout::kEntriesPerLine == 0) {
            sink.ascii(kLineBreak);
        }
        putConstants(sink, {{countName(array), array.characters.size()}});
        sink.ascii(kLineBreak);
        const std::string glyphs = glyphsName(array);
        const ByteArray bytes{.name = glyphs,
                              .rowBytes = array.bytesPerGlyph,
                              .bytes = array.bytes,
                              .pictures = array.pictures};
        // Called with a glyph's place i, from which putCharacter finds the character to name above
        // its bytes.
        writeByteArray(sink, prefix, bytes, [&array](EncodedTableSink &to, std::size_t i) {
            putCharacter(to, array, i);
        });
    }
}

void writeGlyphHeader(EncodedTableSink &sink, std::string_view headerPath, std::string_view prefix,
                      const std::vector<GlyphArray> &arrays) {
    beginHeader(sink, headerPath,
                "The glyphs written by quelmar-font, for the files that use them.");
    for (const GlyphArray &array : arrays) {
        const std::size_t count = array.characters.size();
        sink.ascii(kLineBreak);
        sink.ascii("// " + messages::counted(count, "glyph") + " of " +
                   std::to_string(array.bytesPerGlyph) + " bytes, found by binary search in " +
                   array.name + ".");
        sink.ascii(kLineBreak);
        putConstants(sink, {{countName(array), count}});
        // The code table has one entry more than the count says, so 3 characters of 32 bytes are
        // declared as [4] codes and [3][32] bytes. This size has to agree with what layOut writes
        // into the source.
        putExternArray(sink, prefix, "unsigned short", array.name, {count + 1});
        putExternArray(sink, prefix, "unsigned char", glyphsName(array),
                       {count, array.bytesPerGlyph});
    }
    endHeader(sink);
}
