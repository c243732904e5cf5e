#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The most pixels a picture may have in memory, whatever --max-pixels
// allows: decoded, through the geometry, in a pixel format's values and
// packed, a picture is held at some 24 bytes a pixel, so 2^27 pixels (11585 x
// 11585) come to 3 GiB. Checked before anything of its size is allocated:
// with overcommit an allocation past the memory succeeds, and the kernel
// ends the process later, where no message can be given.
inline constexpr std::uint64_t kMostPicturePixels = std::uint64_t{1} << 27;

// A picture as read from its file: width x height pixels, row by row from
// the top left, four bytes a pixel (red, green, blue, alpha), the colour not
// multiplied by the alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4
};

// A picture once its alpha is laid over the background: three bytes a pixel
// (red, green, blue), row by row from the top left. Everything after the
// geometry and the background works on this.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3
};
