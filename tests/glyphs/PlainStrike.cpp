/*
 * Reads a bitmap font of one strike straight through FreeType and places its glyphs in cells, for
 * tests to hold against the program's own rendering. readPlainStrike gathers the line's ascent and
 * descent and a bitmap for each character it finds. ownCell and placedInCell then turn one such
 * glyph into a cell, the first at the font's own origin, the second by the centring rule. Callers
 * look at error first, since a failed read returns a strike without glyphs.
 */
#include "tests/glyphs/PlainStrike.h"

#include "tests/support/FontFace.h"

#include <algorithm>
#include <string>

namespace {

// Rounding toward minus infinity, as the placing rule does.
int halfDown(int value) {
    // C++ division rounds toward zero, so negative values go through their positive: -3 gives -(4
    // / 2) = -2, and -4 gives -(5 / 2) = -2.
    return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// 26.6 fixed point to the nearest pixel, halves up, below zero too.
int roundedPixels(long value) {
    // 32 is half of a pixel's 64 units, and what follows rounds down: 96 (1.5 pixels) gives 128 /
    // 64 = 2, and -96 gives -(127 / 64) = -1.
    const long shifted = value + 32;
    return static_cast<int>(shifted >= 0 ? shifted / 64 : -((63 - shifted) / 64));
}

} // namespace

PlainStrike readPlainStrike(const char *path, std::u32string_view codePoints) {
    PlainStrike strike;
    const FontFace font(path, 0);
    const FT_Face face = font.get();
    if (face == nullptr) {
        strike.error = std::string(path) + ": FreeType does not open it";
        return strike;
    }
    if (face->num_fixed_sizes != 1 || FT_Select_Size(face, 0) != 0) {
        strike.error = std::string(path) + ": not a font of one strike";
        return strike;
    }
    strike.ascent = roundedPixels(face->size->metrics.ascender);
    strike.descent = -roundedPixels(face->size->metrics.descender);
    for (const char32_t codePoint : codePoints) {
        // Index 0 is the missing glyph, which FT_Load_Char would load without complaint, so it is
        // ruled out first. Such a character simply has no entry in the map.
        if (FT_Get_Char_Index(face, codePoint) == 0 ||
            FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT) != 0) {
            continue;
        }
        // The slot belongs to the face and is overwritten by the next load, so the pixels are
        // copied out here.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap &bitmap = slot->bitmap;
        StrikeGlyph glyph;
        glyph.bitmap = PixelGrid(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // One bit a pixel, the leftmost in the high bit: x = 10 is bit 0x20 of the row's
                // byte 1.
                if ((bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + x / 8] &
                     (0x80u >> (x % 8))) != 0) {
                    glyph.bitmap.light(static_cast<int>(x), static_cast<int>(y));
                }
            }
        }
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = roundedPixels(slot->advance.x);
        strike.glyphs[codePoint] = std::move(glyph);
    }
    return strike;
}

PixelGrid ownCell(const PlainStrike &strike, const StrikeGlyph &glyph) {
    PixelGrid cell(glyph.advance, strike.ascent + strike.descent);
    for (int y = 0; y < glyph.bitmap.height; ++y) {
        for (int x = 0; x < glyph.bitmap.width; ++x) {
            const int cellX = glyph.left + x;
            // top counts up from the baseline and cell rows count down from the cell's top, so an
            // ascent of 14 and a top of 10 put the first bitmap row on row 4.
            const int cellY = strike.ascent - glyph.top + y;
            if (glyph.bitmap.lit(x, y) && cellX >= 0 && cellX < cell.width && cellY >= 0 &&
                cellY < cell.height) {
                cell.light(cellX, cellY);
            }
        }
    }
    return cell;
}

PixelGrid placedInCell(const StrikeGlyph &glyph, CellSize size, int sizePx, int baseline) {
    // The two limits start crossed and stay so when no pixel is lit, which is how a blank glyph is
    // recognised below.
    int inkLeft = glyph.bitmap.width;
    int inkRight = -1;
    for (int y = 0; y < glyph.bitmap.height; ++y) {
        for (int x = 0; x < glyph.bitmap.width; ++x) {
            if (glyph.bitmap.lit(x, y)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    PixelGrid cell(size.width, size.height);
    if (inkRight < inkLeft) {
        return cell;
    }
    const int inkWidth = inkRight - inkLeft + 1;
    int left = halfDown(size.width - glyph.advance) + glyph.left;
    if (inkWidth > size.width) {
        // Ink of 11 columns in a cell of 8 starts at halfDown(-3) = -2, so its columns 2 to 9 are
        // kept.
        left = halfDown(size.width - inkWidth) - inkLeft;
    } else if (left + inkLeft < 0) {
        left = -inkLeft;
    } else if (left + inkRight >= size.width) {
        left = size.width - 1 - inkRight;
    }
    const int top = halfDown(size.height - sizePx) + baseline - glyph.top;
    for (int y = 0; y < glyph.bitmap.height; ++y) {
        for (int x = 0; x < glyph.bitmap.width; ++x) {
            const int cellX = left + x;
            const int cellY = top + y;
            if (glyph.bitmap.lit(x, y) && cellX >= 0 && cellX < size.width && cellY >= 0 &&
                cellY < size.height) {
                cell.light(cellX, cellY);
            }
        }
    }
    return cell;
}
