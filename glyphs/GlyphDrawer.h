#pragma once

#include "bitmap/PixelGrid.h"
#include "glyphs/Font.h"
#include "glyphs/FreeTypeSupport.h"
#include "glyphs/GlyphRendering.h"

#include <string>

// Sets the face to the font's strike or outline size and its character map.
FT_Error configureFace(FT_Face face, const Font &font);

// One thread's FreeType: a library and a face of its own over the font's
// bytes, which FreeType only reads.
class GlyphDrawer {
public:
    explicit GlyphDrawer(const Font &drawnFont) : font(drawnFont) {}

    bool open(std::string *error);

    struct Drawn {
        bool fromOutline = false;
        bool cropped = false;
    };
    // Makes the cell the character's and draws the glyph into it.
    bool draw(const GlyphCharacter &character, bool crop, PixelGrid &cell, Drawn *drawn,
              std::string *error);

private:
    const Font &font;
    LibraryHandle library;
    FaceHandle face;
};
