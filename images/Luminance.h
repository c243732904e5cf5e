#pragma once

#include "images/GreyPicture.h"
#include "images/Picture.h"

#include <array>
#include <cstdint>

// Y = (299 R + 587 G + 114 B + 500) / 1000: the ITU-R BT.601 weights,
// rounded to the nearest integer, in integers so that every platform agrees.
constexpr int luminanceOf(int red, int green, int blue) {
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

GreyPicture luminanceOf(const RgbPicture &picture);

// How many pixels have each luminance.
using Histogram = std::array<std::uint64_t, 256>;

Histogram histogramOf(const GreyPicture &picture);
