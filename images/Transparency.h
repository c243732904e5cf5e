#pragma once

#include "bitmap/PixelGrid.h"
#include "images/AlphaPicture.h"
#include "images/Picture.h"

#include <cstdint>

struct RgbColour {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;

    bool operator==(const RgbColour &) const = default;
};

// Each channel c of alpha a laid over the background's b:
// (c * a + b * (255 - a) + 127) / 255, the nearest integer (255 is odd, so
// there is no half to round). A fully transparent pixel is the background.
RgbPicture compositeOver(const RgbaPicture &picture, RgbColour background);

AlphaPicture alphaOf(const RgbaPicture &picture);

// Lit where the alpha is 128 or more.
PixelGrid maskOf(const AlphaPicture &alpha);
