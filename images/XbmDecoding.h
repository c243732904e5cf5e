#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// X11 bitmaps (XBM), read here: C text that a program includes as it is.
// - First `#define NAME_width W` and `#define NAME_height H`, decimal, and
//   the hot spot `NAME_x_hot`, `NAME_y_hot` if it is given (not used), in
//   any order, each once;
// - then `static unsigned char NAME_bits[] = { 0x00, ... };`: `char` or
//   `unsigned char`, `static` and `const` if given, a value a byte; or X10's
//   `short` (or `unsigned short`), a value 16 bits; the values hexadecimal
//   (0x) or decimal, a comma after the last allowed, the size in the
//   brackets, if given, exactly the values' count;
// - each row starts on a new byte (X10: 16 bits), the leftmost pixel in the
//   lowest bit; a 1 is black, the foreground, a 0 white. Exactly the values
//   W x H needs, then nothing but white space and comments.
// C comments stand anywhere white space does. W x H is held to maxPixels
// before anything is allocated, each side to 2^24. A fault is refused with
// the 1-based line and column (code points) where it is, in error->line
// and error->column.
bool readXbmPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error);

// Whether the bytes begin, after white space and C comments, with #define.
bool beginsLikeXbm(std::string_view bytes);
