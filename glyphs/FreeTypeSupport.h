#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <type_traits>

// Owners of FreeType's handles; a face is released before its library as long
// as its owner is declared after the library's.
struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryRelease>;

struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceRelease>;

// One thread's FreeType: a library of its own and a face in it over a font
// file in memory, which FreeType only reads and which must outlive it.
class FreeTypeFace {
public:
    FT_Error start();
    // Opens a face of the file in place of the one open.
    FT_Error open(const std::string &bytes, long index);
    FT_Face get() const { return face.get(); }

private:
    LibraryHandle library;
    FaceHandle face;
};

// What a FreeType error code means, as a font's or a glyph's error carries
// it: a font that is damaged or cut short says so, with FreeType's own words
// for what it found.
std::string freeTypeErrorText(FT_Error error);

// FreeType's own words for an error code.
std::string freeTypeOwnText(FT_Error error);

// Division rounding toward minus infinity, for pixel positions left of or
// above an origin.
constexpr long long floorDiv(long long dividend, long long divisor) {
    const long long quotient = dividend / divisor;
    return quotient * divisor != dividend && (dividend < 0) != (divisor < 0) ? quotient - 1
                                                                             : quotient;
}
