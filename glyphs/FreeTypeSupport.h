#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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

// What a FreeType error code means, for messages.
std::string freeTypeErrorText(FT_Error error);

// A face of a font file in memory, which must outlive it.
FT_Error openMemoryFace(FT_Library library, const std::string &bytes, long index, FaceHandle &face);

// Division rounding toward minus infinity, for pixel positions left of or
// above an origin.
constexpr long long floorDiv(long long dividend, long long divisor) {
    const long long quotient = dividend / divisor;
    return quotient * divisor != dividend && (dividend < 0) != (divisor < 0) ? quotient - 1
                                                                             : quotient;
}
