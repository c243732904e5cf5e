#pragma once

#include "images/Picture.h"
#include "images/PictureError.h"

#include <cstdint>
#include <string_view>

// JPEG through libjpeg-turbo, made and fuzzed for files from anywhere:
// - the markers walked first, SOI to EOI, so that a file that ends early is
//   told truncated, the first frame header's size held to maxPixels (and
//   zero sides refused), and the kinds libjpeg-turbo does not decode
//   (lossless, hierarchical) named, before libjpeg is given the file;
// - libjpeg then decodes baseline, extended, progressive and
//   arithmetic-coded JPEGs of 8 bits a sample, grey, YCbCr, RGB, CMYK and
//   YCCK (Adobe's inverted CMYK, as Photoshop writes it), to opaque RGBA,
//   with its accurate integer IDCT and smooth chroma upsampling;
// - its memory held to what a picture of that header's size needs, and a
//   progressive file of more than kMostJpegScans scans refused: an encoder
//   writes about 10, while a few kilobytes of repeated scans could keep the
//   decoder busy for minutes;
// - damaged entropy-coded data (a bad Huffman code, a data segment that
//   ends early, a broken progression) refused, where libjpeg would only warn
//   and fill the blocks with grey.
inline constexpr int kMostJpegScans = 100;

bool readJpegPicture(std::string_view bytes, std::uint64_t maxPixels, RgbaPicture *picture,
                     PictureError *error);
