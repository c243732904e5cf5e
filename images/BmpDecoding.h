#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// BMP, read here, every size checked before anything is allocated:
// - the file header (14 bytes: "BM", the size, which is not trusted, and the
//   offset of the pixels), then the bitmap header: OS/2's of 12 bytes, or
//   Windows' of 40 (BITMAPINFOHEADER), 52, 56, 108 (V4) or 124 (V5) bytes;
//   other sizes are refused;
// - 1, 2, 4 and 8 bits a pixel with a colour table (of biClrUsed entries,
//   or 2^bits where it is 0, and no more than fit before the pixels; an
//   index past it is damage), 16, 24 and 32 bits without one;
// - BI_RGB (16 bits as X1R5G5B5, 32 bits as X8R8G8B8), BI_BITFIELDS and
//   BI_ALPHABITFIELDS (16 and 32 bits, masks after a 40-byte header or in
//   the header itself; each mask's bits contiguous, no two overlapping, a
//   field of n bits scaled as v * 255 / (2^n - 1) to the nearest); a 32-bit
//   picture whose every alpha is 0 is opaque, as the writers that leave the
//   fourth byte 0 mean it. Run-length coding and embedded JPEG or PNG are
//   refused: no tool of the trade writes them for a display's pictures;
// - rows bottom up, or top down where the height is negative, each padded
//   to 4 bytes (the last one's padding not required);
// - a negative width, a height of -2^31, a side of 0, more than maxPixels, a
//   table or masks that overlap the pixels, and a file shorter than its
//   rows are each refused in words.
bool readBmpPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                    PictureError *error);
