#pragma once

#include "glyphs/FreeTypeSupport.h"

#include <fstream>
#include <iterator>
#include <string>

// FreeType itself on a font file, for a second reading of it beside the
// program's: the glyph core's own owner of a library and a face, over the
// file read whole. get() is null when the file cannot be read or FreeType
// does not open it.
class FontFace {
public:
    FontFace(const char *path, long index) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (freeType.start() == 0) {
            freeType.open(bytes, index);
        }
    }
    // The face reads the bytes where they are.
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    FT_Face get() const { return freeType.get(); }

private:
    std::string bytes;
    FreeTypeFace freeType;
};
