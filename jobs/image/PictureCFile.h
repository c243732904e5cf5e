#pragma once

#include "bitmap/PixelGrid.h"
#include "jobs/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One picture's arrays: a still picture's bytes, or an animation's frames of
// frameBytes bytes each, with their delays.
struct PictureArray {
    std::string name;
    std::string file;    // the picture's file, as the head names it
    std::string changed; // why the file's own name was not taken, or empty
    int width = 0;
    int height = 0;
    std::size_t frameBytes = 0;
    bool animated = false;
    std::size_t firstFrame = 1;      // the number of the first frame kept, counted from 1
    std::vector<std::uint8_t> bytes; // every frame, one after another
    std::vector<std::uint8_t> mask;  // the same frames' masks, or none
    std::vector<unsigned long> delaysMs;
    std::vector<PixelGrid> pictures; // a drawing a frame for the comments, or none
    std::vector<int> thresholds;     // Otsu's threshold found for each frame, or none

    std::size_t frames() const { return frameBytes == 0 ? 0 : bytes.size() / frameBytes; }
};

// What the C file's head says: where the pictures came from and how they
// were made.
struct PictureCFileHead {
    std::vector<std::string> files;
    std::string format;
    std::string layout;
};

// rgb565 in unsigned short values, each the two bytes as packed, the first
// in the high bits; everything else, and rgb565 with --bytes, in unsigned
// char.
enum class ArrayType { bytes, shorts };

// The C file, its lines ending in CR LF as the other programs' do. It
// includes its own header where it has one (ownHeader, as the #include names
// it), which brings the headers of --include and the constants; without one
// it includes those headers and gives the constants itself.
void writePictureCFile(EncodedTableSink &sink, const PictureCFileHead &head,
                       std::string_view prefix, ArrayType type,
                       const std::vector<PictureArray> &arrays,
                       const std::vector<std::string> &includes, std::string_view ownHeader = {});

// The header declaring every constant and array extern.
void writePictureHeader(EncodedTableSink &sink, std::string_view headerPath,
                        std::string_view prefix, ArrayType type,
                        const std::vector<PictureArray> &arrays,
                        const std::vector<std::string> &includes);
