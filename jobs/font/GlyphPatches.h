#pragma once

#include "bitmap/Layout.h"
#include "bitmap/PixelGrid.h"
#include "glyphs/CellSize.h"
#include "jobs/Diagnostic.h"
#include "jobs/EncodedTableSink.h"
#include "jobs/font/GlyphCFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

// A glyph drawn by hand, to stand for the font's: where its picture begins
// in the patch file, for a note about it.
struct GlyphPatch {
    PixelGrid picture;
    std::size_t line = 0;
    std::size_t column = 0;
};

using GlyphPatches = std::map<char16_t, GlyphPatch>;

// The pictures of a patch file, in the form of the C file's comments: a line
// with the character, and its code as the C file writes it or nothing, then
// the cell's rows of '#' (lit) and '.' (dark). Any line may begin with the
// "// " of the C file, so that a block copied from it is a patch as it
// stands; lines of nothing but spaces part one picture from the next, and so
// a space is given with its code. cellFor gives the cell of a code. Every
// fault is added, located: a character twice, one code page 936 lacks, a
// wrong code, a row of anything but '#' and '.', a picture that is not its
// cell's size. False when there were any.
bool readGlyphPatches(std::u16string_view text,
                      const std::function<CellSize(std::uint16_t gbCode)> &cellFor,
                      GlyphPatches &patches, DiagnosticList &errors);

// The writing of that form, which readGlyphPatches reads back: each line
// begins with the C file's "// ", a character's line gives its code as the
// C file writes it ("// 中 0xD6D0"), and a blank line parts two pictures.
// A picture's rows, a line each.
void writePatchRows(EncodedTableSink &sink, const PixelGrid &picture);
// A character's line and its picture's rows.
void writeGlyphPatch(EncodedTableSink &sink, char16_t character, const PixelGrid &picture);
// Every patch, in the order of the lines they were read from, so that a
// file read and written again keeps its order; a patch of line 0, drawn and
// not read, comes after them, in the characters' order.
void writeGlyphPatches(EncodedTableSink &sink, const GlyphPatches &patches);

// Puts each patched glyph of the array in place of the font's: its bytes
// packed in the layout, which its picture is then unpacked from. Gives the
// indexes patched, ascending.
std::vector<std::size_t> applyGlyphPatches(const GlyphPatches &patches, const Layout &layout,
                                           GlyphArray &array);
