#pragma once

#include "bitmap/PixelGrid.h"
#include "glyphs/CellSize.h"

#include <map>
#include <string>
#include <string_view>

// A glyph of a bitmap font as FreeType hands it out of the strike, read
// plainly beside the glyph core: the bitmap and where it sits on its origin.
struct StrikeGlyph {
    PixelGrid bitmap;
    int left = 0; // columns from the origin to the bitmap's left
    int top = 0;  // rows from the bitmap's top down to the baseline
    int advance = 0;
};

// A bitmap font's only strike: its line and the glyphs asked for, those it
// has; error says what FreeType could not do.
struct PlainStrike {
    int ascent = 0;
    int descent = 0; // rows below the baseline, positive
    std::map<char32_t, StrikeGlyph> glyphs;
    std::string error;
};

PlainStrike readPlainStrike(const char *path, std::u32string_view codePoints);

// The glyph in a cell of the font's own: advance x ascent + descent, the
// baseline at the ascent, as the font draws it.
PixelGrid ownCell(const PlainStrike &strike, const StrikeGlyph &glyph);

// The glyph placed in a cell by the placing rule: columns centred by its
// advance (rounded down) and moved in when its ink crosses a side, the
// middle columns kept when the ink is wider; the baseline at the font's
// baseline row plus (cell height - size) / 2 rounded down; what falls
// outside is cut.
PixelGrid placedInCell(const StrikeGlyph &glyph, CellSize cell, int sizePx, int baseline);
