/*
 * Writes the glyph arrays of a font as C source, and a header that declares them, through an
 * EncodedTableSink. writeGlyphCFile puts out the comments of the head, then the includes, then
 * each array either as an index table beside its glyph bytes or as one array of records.
 * writeGlyphHeader declares the same arrays for other files, and both take the arrays' names from
 * the same small helpers. Record types and counts go into one of the two files alone: the C file
 * has them when form.header is empty, the header otherwise. Pictures are unpacked from an array's
 * bytes while its rows are written, so the arrays must outlive the call.
 */
#include "jobs/font/GlyphCFile.h"

#include "bitmap/Packing.h"
#include "conversion/CodeValue.h"
#include "conversion/TableLayout.h"
#include "conversion/TextEncoding.h"
#include "jobs/ByteArrays.h"
#include "jobs/Declarations.h"
#include "jobs/Hex.h"
#include "jobs/Paths.h"
#include "jobs/TextDecoding.h"
#include "jobs/Wording.h"

#include <utility>

namespace {

std::string headerIncludeOf(const GlyphFileForm &form) {
    return form.headerInclude.empty() ? std::string(paths::fileNameOf(form.header))
                                      : form.headerInclude;
}

// A comment line of free text, such as a font's notice: in a GBK file a
// character the code page lacks shows as '?', and no line ends in a splice.
void putTextComment(EncodedTableSink &sink, std::string_view label, std::string_view utf8) {
    // Text that does not decode as UTF-8 is replaced whole by a single question mark, so the label
    // still has something after it.
    const auto decoded = decodeText(utf8, InputEncoding::utf8);
    std::u16string text = std::holds_alternative<std::u16string>(decoded)
                              ? std::get<std::u16string>(decoded)
                              : std::u16string(u"?");
    // Both halves of a surrogate pair go, so a character beyond the 16-bit range vanishes from the
    // comment without a mark.
    std::erase_if(text, [](char16_t unit) { return text_encoding::isSurrogate(unit); });
    std::size_t start = 0;
    bool first = true;
    // The test is <= so that empty text still gives one line, the label alone. With "A\r\nB" the
    // first turn ends at 1 and moves the start to 3, past both break characters; the second ends
    // at 4, the size, and leaves the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const std::u16string_view line = std::u16string_view(text).substr(start, end - start);
        sink.ascii("// ");
        // Later lines are indented by the label's length, which keeps the text in one column under
        // the first.
        sink.ascii(first ? label : std::string(label.size(), ' '));
        sink.characters(line);
        // In C a backslash at the end of a // comment would pull the next line into it, and the
        // second byte of a GBK character can be one. An empty line has no last character to test.
        if (!line.empty() && table_layout::joinsNextLine(line, CodeOf(line, line.size()))) {
            sink.characters(table_layout::kSpliceGuard);
        }
        sink.lineBreak();
        first = false;
        start = end + 1;
        // CR LF counts as one break; without this step each such pair would add an empty comment
        // line.
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') {
            ++start;
        }
        if (end == text.size()) {
            break;
        }
    }
}

// These three names are defined by the C file and declared by the header, so both must get them
// here. A base of font gives font_index, font_count and font_glyphs.
std::string indexName(const GlyphArray &array) {
    return array.baseName + "_index";
}

std::string countName(const GlyphArray &array) {
    return array.baseName + "_count";
}

std::string glyphsName(const GlyphArray &array) {
    return array.baseName + "_glyphs";
}

// Each glyph after its character and code; the code ends the line: a
// comment never ends in the character itself, whose last byte may be a
// backslash.
void putCharacter(EncodedTableSink &sink, const GlyphArray &array, std::size_t i) {
    const std::u16string_view character = std::u16string_view(array.characters).substr(i, 1);
    const auto code = gbkCodeOf(character[0]);
    sink.ascii("// ");
    sink.characters(character);
    sink.ascii(" 0x" + hexDigits(code));
    sink.lineBreak();
}

// The two kinds need separate types because the code in front of the glyph takes one byte in one
// and two in the other.
const std::string &recordTypeOf(const GlyphFileForm &form, const GlyphArray &array) {
    return array.half ? form.halfRecordType : form.recordType;
}

// What the head calls an array: its glyphs, or its records.
std::string shownName(const GlyphFileForm &form, const GlyphArray &array) {
    return form.form == GlyphForm::records ? array.baseName : glyphsName(array);
}

// Each character once with its code, the line ending in the code, never in
// a character.
void putPatched(EncodedTableSink &sink, const GlyphCFileHead &head) {
    sink.ascii("// Glyphs patched by hand from ");
    sink.userText(wording::shown(head.patchFile));
    sink.ascii(":");
    // Expects at least one character, as the caller checks: the full stop that closes the line
    // comes with the last code. Two characters give "中 0xD6D0, 国 0xB9FA." after the colon.
    for (std::size_t i = 0; i < head.patched.size(); ++i) {
        const std::u16string_view character = std::u16string_view(head.patched).substr(i, 1);
        const auto code = gbkCodeOf(character[0]);
        sink.ascii(" ");
        sink.characters(character);
        sink.ascii(" 0x" + hexDigits(code) + (i + 1 == head.patched.size() ? "." : ","));
    }
    sink.lineBreak();
}

// typedef struct { unsigned char code[2]; unsigned char bits[32]; } font_record;
void putRecordTypes(EncodedTableSink &sink, const GlyphFileForm &form,
                    const std::vector<GlyphArray> &arrays) {
    // Without typedefs the record types have to come from somewhere else, such as a driver's
    // header among the includes.
    if (!form.typedefs) {
        return;
    }
    for (const GlyphArray &array : arrays) {
        // A single-byte code is a plain member and not an array of one, which matches recordKey:
        // it writes such a code without braces.
        const std::string code = array.half ? "code" : "code[2]";
        const std::string bits = "bits[" + std::to_string(array.bytesPerGlyph) + "]";
        sink.ascii("typedef struct { unsigned char " + code + "; unsigned char " + bits + "; } " +
                   recordTypeOf(form, array) + ";");
        sink.lineBreak();
    }
}

// enum { font_count = 3, font_half_count = 2 };
void putRecordCounts(EncodedTableSink &sink, const std::vector<GlyphArray> &arrays) {
    // The counts are collected first and handed over in one call, so that all of them share one
    // enum.
    std::vector<NamedConstant> counts;
    for (const GlyphArray &array : arrays) {
        counts.push_back({countName(array), array.characters.size()});
    }
    putConstants(sink, counts);
}

// A record's code: {0xD6,0xD0} for a double-byte character, 0x41 for a
// single-byte one.
std::string recordKey(const GlyphArray &array, std::size_t i) {
    const auto code = gbkCodeOf(array.characters[i]);
    std::string key;
    if (isDoubleByte(code)) {
        key += "{";
        // The high byte goes first: 0xD6D0 gives 0xD6, then 0xD0. Comparing records byte by byte
        // therefore follows the ascending order of the codes.
        appendHexByte(key, static_cast<std::uint8_t>(code >> 8u));
        key += ",";
        appendHexByte(key, static_cast<std::uint8_t>(code & 0xFFu));
        key += "}";
    } else {
        appendHexByte(key, static_cast<std::uint8_t>(code));
    }
    return key;
}

// Each glyph's comment picture, made from its bytes as it is written.
RowPicture picturesOf(const GlyphFileForm &form, const GlyphArray &array) {
    if (!form.pictures) {
        return {};
    }
    // The callable keeps a reference to the array, not a copy, so it may be used only while the
    // array lives. It unpacks one glyph per call, which keeps the pictures of a large font out of
    // memory.
    return [&array](std::size_t i) { return array.picture(i); };
}

void putRecords(EncodedTableSink &sink, const GlyphFileForm &form, const GlyphArray &array) {
    const std::string name = array.baseName;
    const ByteArray records{.name = name,
                            .rowBytes = array.bytesPerGlyph,
                            .bytes = array.bytes,
                            .picture = picturesOf(form, array),
                            .shape = ByteArrayShape::records,
                            .type = recordTypeOf(form, array)};
    // Both callbacks get the row number i and look up characters[i], while the row's bytes start
    // at i * bytesPerGlyph. Characters and bytes must therefore stand in the same order and
    // number.
    writeByteArray(
        sink, form.prefix, records,
        [&array](EncodedTableSink &to, std::size_t i) { putCharacter(to, array, i); },
        [&array](std::size_t i) { return recordKey(array, i); });
}

// The count is the header's where the C file includes one: defined twice,
// the enum would not compile.
void putIndexAndGlyphs(EncodedTableSink &sink, const GlyphFileForm &form, const GlyphArray &array) {
    sink.lineBreak();
    const std::string index = indexName(array);
    const TableFormat format{.name = index, .prefix = form.prefix};
    table_layout::layOut(array.characters, format, sink);
    // An array without characters counts as full lines here too, since 0 leaves no remainder.
    if (array.characters.size() % table_layout::kEntriesPerLine == 0) {
        sink.lineBreak();
    }
    if (form.header.empty()) {
        putConstants(sink, {{countName(array), array.characters.size()}});
    }
    sink.lineBreak();
    const std::string glyphs = glyphsName(array);
    // Row i of these bytes belongs to entry i of the index written above: a search finds the
    // position in the one and uses it in the other.
    const ByteArray bytes{.name = glyphs,
                          .rowBytes = array.bytesPerGlyph,
                          .bytes = array.bytes,
                          .picture = picturesOf(form, array)};
    writeByteArray(sink, form.prefix, bytes,
                   [&array](EncodedTableSink &to, std::size_t i) { putCharacter(to, array, i); });
}

} // namespace

// Glyph 2 of a 32-byte layout is bytes 64 to 95. The span does not check its range, so i must be
// below bytes.size() / bytesPerGlyph. The characters are not used, so this works for arrays
// without codes as well.
PixelGrid GlyphArray::picture(std::size_t i) const {
    return unpackGlyph(std::span(bytes).subspan(i * bytesPerGlyph, bytesPerGlyph), layout,
                       cellWidth, cellHeight);
}

void writeGlyphCFile(EncodedTableSink &sink, const GlyphCFileHead &head, const GlyphFileForm &form,
                     const std::vector<GlyphArray> &arrays) {
    sink.ascii("// Glyphs for the LCD, written by quelmar-font.");
    sink.lineBreak();
    // The target's line goes out as it stands, so it must bring its own comment marks and be plain
    // ASCII.
    if (!head.target.empty()) {
        sink.ascii(head.target);
        sink.lineBreak();
    }
    // Names and notices go through putTextComment and not ascii, because they may hold any
    // characters and even line breaks.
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
    if (const std::optional<GlyphFontNotice> &half = head.halfFont) {
        putTextComment(sink, "Font for single-byte characters: ",
                       half->fontFile + (half->family.empty() ? "" : " (" + half->family + ")"));
        // The pairs hold pointers, so the notices, which can be long, are not copied into the
        // list.
        for (const auto &[label, text] :
             {std::pair("Copyright: ", &half->copyright), std::pair("License: ", &half->license),
              std::pair("License URL: ", &half->licenseUrl)}) {
            if (!text->empty()) {
                putTextComment(sink, label, *text);
            }
        }
    }
    // headOf in GlyphDecoding.cpp parses this line word for word to learn the cells and the
    // layout. A change to its wording, or to the form of head.cells and head.layout, must be made
    // there too, or files written here can no longer be read back.
    sink.ascii("// Cells: " + head.cells + "; layout: " + head.layout + ".");
    sink.lineBreak();
    if (!head.patched.empty()) {
        putPatched(sink, head);
    }
    for (const GlyphArray &array : arrays) {
        // The total counts glyph bytes alone. Three double-byte records of 32-byte glyphs show 96
        // bytes here, though their codes bring the array to 102.
        const std::size_t total = array.bytesPerGlyph * array.characters.size();
        sink.ascii("// " + shownName(form, array) + ": " + std::to_string(array.bytesPerGlyph) +
                   " bytes a glyph, " + std::to_string(total) + " bytes in all.");
        sink.lineBreak();
    }
    // The headers first, before anything declared: PROGMEM, or the
    // driver's own record types, come from them, through the file's own
    // header where it has one, which includes each once.
    const bool ownHeader = !form.header.empty();
    if (!form.includes.empty() || ownHeader) {
        sink.lineBreak();
        putCFileIncludes(sink, ownHeader ? headerIncludeOf(form) : std::string(), form.includes);
    }
    if (form.form == GlyphForm::index) {
        for (const GlyphArray &array : arrays) {
            putIndexAndGlyphs(sink, form, array);
        }
        return;
    }
    // With a header these are already defined there and arrive through the include; a second
    // definition of the structs and the enum would not compile.
    if (!ownHeader) {
        sink.lineBreak();
        putRecordTypes(sink, form, arrays);
        putRecordCounts(sink, arrays);
    }
    for (const GlyphArray &array : arrays) {
        sink.lineBreak();
        putRecords(sink, form, array);
    }
}

// Must be given the same form and arrays as writeGlyphCFile, or the sizes declared here differ
// from those defined there. Each way out passes endHeader, which closes what beginHeader opened.
void writeGlyphHeader(EncodedTableSink &sink, const GlyphFileForm &form,
                      const std::vector<GlyphArray> &arrays) {
    beginHeader(sink, form.header,
                "The glyphs written by quelmar-font, for the files that use them.", form.includes);
    const std::string_view prefix = form.prefix;
    if (form.form == GlyphForm::records) {
        sink.lineBreak();
        // The types come before the extern declarations that use them.
        putRecordTypes(sink, form, arrays);
        putRecordCounts(sink, arrays);
        for (const GlyphArray &array : arrays) {
            const std::size_t count = array.characters.size();
            sink.lineBreak();
            sink.ascii("// " + wording::counted(count, "glyph") + " of " +
                       std::to_string(array.bytesPerGlyph) + " bytes in " + array.baseName +
                       ", each in a record after its " + (array.half ? "code" : "two GBK bytes") +
                       ", ascending.");
            sink.lineBreak();
            putExternArray(sink, prefix, recordTypeOf(form, array), array.baseName, {count});
        }
        endHeader(sink);
        return;
    }
    for (const GlyphArray &array : arrays) {
        const std::size_t count = array.characters.size();
        sink.lineBreak();
        sink.ascii("// " + wording::counted(count, "glyph") + " of " +
                   std::to_string(array.bytesPerGlyph) + " bytes, found by binary search in " +
                   indexName(array) + ".");
        sink.lineBreak();
        putConstants(sink, {{countName(array), count}});
        // The index has one entry more than there are glyphs, the 0 after the last code: three
        // glyphs give font_index[4] beside a font_count of 3. A search should run over the count,
        // not over the array's size.
        putExternArray(sink, prefix, "unsigned short", indexName(array), {count + 1});
        // Two dimensions let font_glyphs[i] be the whole glyph at position i, with no
        // multiplication by the user.
        putExternArray(sink, prefix, "unsigned char", glyphsName(array),
                       {count, array.bytesPerGlyph});
    }
    endHeader(sink);
}
