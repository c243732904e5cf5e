#pragma once

#include "bitmap/Layout.h"
#include "jobs/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One picture's arrays: a still picture's bytes, or an animation's frames of
// frameBytes bytes each, with their delays. What the files say of it stands
// beside the bytes, so that the bytes may be kept elsewhere until written.
struct PictureArray {
    std::string name;
    std::string file;    // the picture's file, as the head names it
    std::string changed; // why the file's own name was not taken, or empty
    int width = 0;
    int height = 0;
    std::size_t frameBytes = 0;
    std::size_t frameCount = 0;
    bool animated = false;
    std::size_t firstFrame = 1; // the number of the first frame kept, counted from 1
    bool masked = false;
    // Each frame's mask: as many bytes as the frame, or its own layout's
    // bytes, which NAME_mask_bytes then gives.
    std::size_t maskFrameBytes = 0;
    bool maskOwnLayout = false;
    // Mono frames small enough to draw: each drawn in a comment above its
    // bytes, unpacked from them in this layout as it is written.
    std::optional<Layout> drawnIn;
    std::vector<std::uint8_t> bytes; // every frame, one after another
    std::vector<std::uint8_t> mask;  // the same frames' masks, or none
    std::vector<unsigned long> delaysMs;
    std::vector<int> thresholds; // Otsu's threshold found for each frame, or none

    std::size_t frames() const { return frameCount; }
    // The frames' bytes and their masks'.
    std::size_t dataBytes() const {
        return (frameBytes + (masked ? maskFrameBytes : 0)) * frameCount;
    }
};

// Frame f of array i's bytes and mask, held until the next call, read back
// from where they were kept: a frame at a time, so that an animation's
// frames never come back together. False when they cannot be read back.
using FrameBytes =
    std::function<bool(std::size_t i, std::size_t frame, std::vector<std::uint8_t> &bytes,
                       std::vector<std::uint8_t> &mask)>;

// What the C file's head says: where the pictures came from and how they
// were made.
struct PictureCFileHead {
    std::vector<std::string> files;
    std::string format;
    std::string layout;
    std::string maskLayout; // the masks' own layout, or empty for the picture's
    // The target's line, or empty.
    std::string target;
};

// The head's comment lines, which the C file begins with and an XBM file
// ends with.
void putPictureHead(EncodedTableSink &sink, const PictureCFileHead &head,
                    const std::vector<PictureArray> &arrays);

// rgb565 in unsigned short values, each the two bytes as packed, the first
// in the high bits; everything else, and rgb565 with --bytes, in unsigned
// char.
enum class ArrayType { bytes, shorts };

// The C file, its lines ending in CR LF as the other programs' do. It
// includes its own header where it has one (ownHeader, as the #include names
// it), which brings the headers of --include and the constants; without one
// it includes those headers and gives the constants itself. Each frame's
// bytes come from frameBytes, one frame at a time, or from the arrays
// themselves without it; false when some could not be read back.
bool writePictureCFile(EncodedTableSink &sink, const PictureCFileHead &head,
                       std::string_view prefix, ArrayType type,
                       const std::vector<PictureArray> &arrays,
                       const std::vector<std::string> &includes, std::string_view ownHeader = {},
                       const FrameBytes &frameBytes = {});

// The header declaring every constant and array extern.
void writePictureHeader(EncodedTableSink &sink, std::string_view headerPath,
                        std::string_view prefix, ArrayType type,
                        const std::vector<PictureArray> &arrays,
                        const std::vector<std::string> &includes);
