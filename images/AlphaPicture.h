#pragma once

#include <cstdint>
#include <vector>

// A picture's alpha alone, one byte a pixel, row by row from the top left:
// the mask is made from it after the same geometry as the picture.
struct AlphaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha; // width * height, 0 transparent to 255 opaque
};
