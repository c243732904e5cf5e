#pragma once

#include "bitmap/PixelGrid.h"
#include "console/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One array of glyphs as the C file holds it: the characters in index order,
// and each glyph's bytes and picture.
struct GlyphArray {
    std::string name;          // of the index; the glyphs are NAME_glyphs
    std::u16string characters; // ascending by code
    std::size_t bytesPerGlyph = 0;
    std::vector<std::uint8_t> bytes; // characters.size() * bytesPerGlyph
    std::vector<PixelGrid> pictures; // one a glyph, or none
};

// What the head of the file says of the font and the layout.
struct GlyphSourceHead {
    std::string fontFile;
    std::string family;
    std::string copyright;
    std::string license;
    std::string licenseUrl;
    std::string cells;  // e.g. "16x16 (8x16 for single-byte characters)"
    std::string layout; // e.g. "rows, msb first, a lit pixel is 1"
};

// The C file of a font: its head, then for each array the index table (the
// layout of quelmar-table --unique, named NAME_index), its count as a
// constant, and the glyphs, each row after a comment with its character,
// code and picture. Lines end in CR LF.
void writeGlyphSource(EncodedTableSink &sink, const GlyphSourceHead &head, std::string_view prefix,
                      const std::vector<GlyphArray> &arrays);

// The header declaring the same arrays and constants for other files.
void writeGlyphHeader(EncodedTableSink &sink, std::string_view headerPath, std::string_view prefix,
                      const std::vector<GlyphArray> &arrays);
