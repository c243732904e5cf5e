#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// PBM, PGM and PPM, plain (P1, P2, P3) and raw (P4, P5, P6), read here,
// every maximum value scaled to 8 bits. The first picture of the file is
// read.
// - The header: the magic number, width, height and (but for PBM) the
//   maximum value M, 1 to 65535, as decimal numbers between white space and
//   comments (# to the end of the line); a raw raster starts after the one
//   white space character that follows the last number.
// - PBM's 1 is black and 0 white; P4 packs 8 pixels a byte, the first in
//   the high bit, each row starting on a new byte.
// - A sample v of M becomes v * 255 / M to the nearest, halves up; raw
//   samples are one byte, or two (high byte first) where M is over 255. A
//   sample over M is damage.
// - Widths and heights up to 2^24 each.
bool readPnmPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error);
