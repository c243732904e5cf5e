#pragma once

#include "bitmap/Packing.h"
#include "bitmap/PixelGrid.h"
#include "glyphs/CellSize.h"
#include "glyphs/Font.h"
#include "glyphs/FontError.h"
#include "glyphs/GlyphCharacter.h"
#include "glyphs/GlyphCut.h"
#include "glyphs/GlyphError.h"

#include <cstddef>
#include <cstdint>
#include <span>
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
    // The double-byte characters' cell; {0, 0}: the font's sizePx square.
    CellSize cell{};
    // The single-byte characters' cell (codes below 0x100); {0, 0}: sizePx / 2
    // x sizePx of the font, not of the half font.
    CellSize halfCell{};
    // The single-byte characters' own font, loaded at the half cell's height
    // so that a fixed 6x8 font fills 6x8 cells beside 16 px hanzi; null: the
    // font draws them too. It must outlive the call.
    const Font *halfFont = nullptr;
};

// The cell a character is drawn in beside a font of sizePx: the options' cell
// of its kind, or the default one.
CellSize cellOf(std::uint16_t gbCode, int sizePx, const RenderOptions &options);

// Why renderGlyphs failed.
enum class RenderFailure {
    none,
    glyphs,      // glyphs failed, each with its error, and all are counted
    setup,       // a font was not loaded or its face not opened, or a cell has no pixels:
                 // setupError says why
    outOfMemory, // a thread ran out of memory: nothing was drawn
};

// A glyph cropping cut, by its index into the characters.
struct CroppedGlyph {
    std::size_t index = 0;
    GlyphCut cut;

    bool operator==(const CroppedGlyph &) const = default;
};

struct RenderedGlyphs {
    // Glyph i is bytes[offsets[i]] up to bytes[offsets[i + 1]]: at i times
    // its bytesPerGlyph when all cells are of one size. A glyph that failed
    // is left zero.
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> offsets;
    std::vector<PixelGrid> pictures; // one a glyph, when asked for
    std::size_t outlineGlyphs = 0;   // rendered from outlines
    std::size_t croppedGlyphs = 0;   // cut to their cells
    std::vector<CroppedGlyph> cuts;  // each of them, in index order
    std::vector<GlyphError> errors;  // the first ones, in index order
    std::size_t errorCount = 0;
    RenderFailure failure = RenderFailure::none;
    FontError setupError; // with a setup failure
};

// Draws every character in its cell, on its font's one baseline, and packs it
// in the layout: a single-byte character from the half font when one is
// given, every other from the font. A glyph is centred by its advance, so
// that one as wide as its cell lands where the font draws it, and moved in if
// its ink still crosses a side; a cell taller or shorter than its font's size
// holds the font's em box centred (the rows above it rounded down). Ink wider
// than the cell, or above or below it, fails the glyph unless cropped (the
// middle columns kept). The characters are shared among threads, each opening
// its own FreeType face of a font at the first glyph it draws from it. Fails
// when any glyph did, the result holding their errors and their count, or
// when no glyph could be drawn at all: the result then holds only why, its
// failure's kind and, for a setup failure, the error of the font that failed.
bool renderGlyphs(const Font &font, std::span<const GlyphCharacter> characters,
                  const RenderOptions &options, RenderedGlyphs *result);
