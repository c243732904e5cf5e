#pragma once

#include "jobs/EncodedTableSink.h"
#include "jobs/image/PictureCFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One picture of an XBM file: a still picture, an animation's frame or the
// mask of either.
struct XbmPicture {
    std::string name;      // of its #defines and its NAME_bits
    std::size_t frame = 0; // the frame's index among the array's frames
    bool mask = false;
};

// The XBM pictures of one array, each followed by its mask's: a still
// picture's NAME and NAME_mask; an animation's NAME_N and NAME_N_mask for
// each frame N, numbered as the file numbers its frames.
std::vector<XbmPicture> xbmPicturesOf(const PictureArray &array);

// What an XBM picture defines: NAME_width, NAME_height and NAME_bits.
std::vector<std::string> xbmNamesOf(const std::string &picture);

// The XBM file, its pictures one after another, each as X11's
// XWriteBitmapFile writes one (rows, lsb first, a lit pixel 1):
//
//   #define logo_width 16
//   #define logo_height 2
//   static unsigned char logo_bits[] = {
//      0x18, 0x3c, 0x7e, 0xff};
//
// twelve bytes a line; the prefix's words stand between static and the type.
// Image viewers open a file that begins with its first #define, so that the
// head stands at its end. Each frame's bytes come from frameBytes, a frame
// at a time, or from the arrays themselves without it; false when some could
// not be read back.
bool writePictureXbm(EncodedTableSink &sink, const PictureCFileHead &head, std::string_view prefix,
                     const std::vector<PictureArray> &arrays, const FrameBytes &frameBytes = {});
