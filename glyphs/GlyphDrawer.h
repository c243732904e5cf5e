#pragma once

#include "bitmap/PixelGrid.h"
#include "glyphs/CellSize.h"
#include "glyphs/Font.h"
#include "glyphs/FontError.h"
#include "glyphs/FreeTypeSupport.h"
#include "glyphs/GlyphCharacter.h"
#include "glyphs/GlyphCut.h"
#include "glyphs/GlyphError.h"

// One thread's FreeType: a library and a face of its own over the font's
// bytes, which FreeType only reads. FreeType running out of memory is thrown
// as std::bad_alloc, as the thread's own allocations are.
class GlyphDrawer {
public:
    explicit GlyphDrawer(const Font &drawnFont) : font(drawnFont) {}

    bool open(FontError *error);

    struct Drawn {
        bool fromOutline = false;
        bool cropped = false;
        GlyphCut cut; // what cropping cut
    };
    // Makes the cell a grid of the size given and draws the glyph into it; a
    // glyph that cannot be drawn says why, its index and font's part left to
    // the caller.
    bool draw(const GlyphCharacter &character, CellSize size, bool crop, PixelGrid &cell,
              Drawn *drawn, GlyphError *error);

private:
    const Font &font;
    FreeTypeFace face;
};
