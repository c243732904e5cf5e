#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
