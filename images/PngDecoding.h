#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// PNG through libpng, made and fuzzed for files from anywhere:
// - the chunks walked first, to IEND, so that a file that ends early is told
//   truncated, and IHDR's size held to maxPixels (and zero sides refused)
//   before libpng is given the file;
// - libpng then reads every bit depth and colour type, tRNS and interlacing,
//   into 8-bit RGBA: low bit depths widened as v * 255 / (2^d - 1), 16 bits
//   narrowed to v * 255 / 65535 to the nearest; CRCs of the critical chunks
//   checked; the ancillary chunks other than tRNS (text, colour profiles,
//   gamma) skipped unread, since a display takes the pixels as they are;
// - its own limits set: the sides by maxPixels, at most 100 ancillary chunks
//   kept and 8 MiB for any one chunk.
bool readPngPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error);
