#pragma once

#include "glyphs/GlyphCharacter.h"

#include <cstddef>
#include <string>

// Why a glyph was not drawn; the front end words it.
enum class GlyphFailure {
    missing,       // the font has no glyph for the character
    misfit,        // its ink crosses its cell, as misfit says
    cannotLoad,    // FreeType could not load it: freeTypeReason
    cannotRender,  // FreeType could not render its outline: freeTypeReason
    unusableBitmap // FreeType gave neither a 1 nor an 8 bit bitmap
};

// How a glyph's ink crosses its cell; 0 where it does not.
struct Misfit {
    int width = 0; // the ink's width, where wider than the cell
    int above = 0; // rows above the cell
    int below = 0; // rows below it

    bool operator==(const Misfit &) const = default;
};

struct GlyphError {
    std::size_t index = 0; // into the characters
    GlyphFailure kind = GlyphFailure::missing;
    GlyphCharacter character{};
    std::string fontFile;      // as given to loadFont
    bool fromHalfFont = false; // fontFile is the single-byte characters' own font
    int cellWidth = 0;
    int cellHeight = 0;
    Misfit misfit;
    std::string freeTypeReason; // FreeType's error, in words

    bool operator==(const GlyphError &) const = default;
};
