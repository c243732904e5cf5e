#pragma once

#include "bitmap/Packing.h"
#include "bitmap/PixelGrid.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphCharacter.h"
#include "glyphs/GlyphError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct RenderOptions {
    Layout layout;
    // Cut what falls outside the cell instead of failing the glyph.
    bool crop = false;
    // Fill RenderedGlyphs::pictures.
    bool keepPictures = false;
    // 0: one thread per hardware thread.
    unsigned threads = 0;
    // How many glyph errors are kept; all are counted.
    std::size_t errorsKept = 20;
};

// Why renderGlyphs failed.
enum class RenderFailure {
    none,
    glyphs,      // glyphs failed, each with its error
    setup,       // FreeType could not open the font: the error text says why
    outOfMemory, // a thread ran out of memory: nothing was drawn
};

struct RenderedGlyphs {
    // Glyph i is bytes[offsets[i]] up to bytes[offsets[i + 1]]: at i times
    // its bytesPerGlyph when all cells are of one width. A glyph that failed
    // is left zero.
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> offsets;
    std::vector<PixelGrid> pictures; // one a glyph, when asked for
    std::size_t outlineGlyphs = 0;   // rendered from outlines
    std::size_t croppedGlyphs = 0;   // cut to their cells
    std::vector<GlyphError> errors;  // the first ones, in index order
    std::size_t errorCount = 0;
    RenderFailure failure = RenderFailure::none;
};

// Draws every character in its cell, on the font's one baseline, and packs it
// in the layout. A glyph is centred by its advance, so that one as wide as its
// cell lands where the font draws it, and moved in if its ink still crosses a
// side; ink wider than the cell, or above or below it, fails the glyph unless
// cropped (the middle columns kept). The characters are shared among threads,
// each with its own FreeType face. Fails when any glyph did, the result
// holding their errors and the error text their count, or when no glyph
// could be drawn at all (the result holds only why, and a setup failure's
// text names the file).
bool renderGlyphs(const Font &font, std::span<const GlyphCharacter> characters,
                  const RenderOptions &options, RenderedGlyphs *result, std::string *error);
