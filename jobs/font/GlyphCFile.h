#pragma once

#include "bitmap/Layout.h"
#include "bitmap/PixelGrid.h"
#include "jobs/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One array of glyphs as the C file holds it: the characters in index order,
// and each glyph's bytes. A glyph's picture is unpacked from its bytes when
// it is wanted, never held beside them: GB2312's glyphs in 256 px cells are
// 60 MB of bytes, and would be 480 MB more as pictures.
struct GlyphArray {
    // NAME or NAME_half: the base of the index NAME_index beside NAME_count
    // and NAME_glyphs, or of the records NAME[].
    std::string baseName;
    // The single-byte characters' own, in half cells.
    bool half = false;
    std::u16string characters; // ascending by code
    // Every glyph's cell, and the layout its bytes are packed in.
    int cellWidth = 0;
    int cellHeight = 0;
    Layout layout;
    std::size_t bytesPerGlyph = 0;
    std::vector<std::uint8_t> bytes; // characters.size() * bytesPerGlyph

    // Glyph i as its bytes hold it.
    PixelGrid picture(std::size_t i) const;
};

// A font as the head names it: its file, family and terms.
struct GlyphFontNotice {
    std::string fontFile;
    std::string family;
    std::string copyright;
    std::string license;
    std::string licenseUrl;
};

// What the head of the file says of the font and the layout.
struct GlyphCFileHead {
    std::string fontFile;
    std::string family;
    std::string copyright;
    std::string license;
    std::string licenseUrl;
    std::optional<GlyphFontNotice> halfFont; // the single-byte characters' own font
    std::string cells;                       // e.g. "16x16 (8x16 for single-byte characters)"
    std::string layout;                      // e.g. "rows, msb first, a lit pixel is 1"
    // --patch's file, and the characters whose glyphs it gave, in index order.
    std::string patchFile;
    std::u16string patched;
    // The target's line, or empty.
    std::string target;
};

// How the glyphs are laid out: an index to search beside an array of glyphs
// (--form index), or one array of records, each a character's GBK bytes and
// its glyph, as display vendors' drivers search it (--form records).
enum class GlyphForm { index, records };

// What both files hold besides the glyphs.
struct GlyphFileForm {
    std::string_view prefix;
    std::vector<std::string> includes; // --include's, in the order given
    GlyphForm form = GlyphForm::index;
    std::string recordType;     // of NAME[]
    std::string halfRecordType; // of NAME_half[]
    bool typedefs = true;       // the records' types are defined, in the header if there is one
    std::string header;         // the header beside the C file, or empty for none
    std::string headerInclude;  // the header as the C file includes it
    bool pictures = true;       // each glyph drawn in a comment above its bytes
};

// The C file of a font: its head, its header (or without one the headers of
// --include), then for each array the index table (the layout of
// quelmar-table --unique, named NAME_index), its count as a constant unless
// the header has it, and the glyphs, each row after a comment with its
// character, code and picture. In records, after the records' types and
// counts (or the header that has them), NAME[] and
// NAME_half[] of records in the same order, each after the same comment:
//
//   const font_record font[] = {
//   // 中 0xD6D0
//   // ...#...
//   {{0xD6,0xD0},{0x10,...}},
//   };
//
// Lines end in CR LF.
void writeGlyphCFile(EncodedTableSink &sink, const GlyphCFileHead &head, const GlyphFileForm &form,
                     const std::vector<GlyphArray> &arrays);

// The header declaring the same arrays and constants for other files, and in
// records the records' types.
void writeGlyphHeader(EncodedTableSink &sink, const GlyphFileForm &form,
                      const std::vector<GlyphArray> &arrays);
