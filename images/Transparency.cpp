#include "images/Transparency.h"

#include <cstddef>
#include <cstring>

RgbPicture compositeOver(const RgbaPicture &picture, RgbColour background) {
    RgbPicture laid;
    laid.width = picture.width;
    laid.height = picture.height;
    const std::size_t pixels = picture.pixels.size() / 4;
    laid.pixels.resize(pixels * 3);
    const unsigned under[3] = {background.red, background.green, background.blue};
    const std::uint8_t *from = picture.pixels.data();
    std::uint8_t *to = laid.pixels.data();
    // Most pictures are opaque throughout, and the rule gives them as they
    // are: looked for first, so that the copy has no test a pixel.
    std::uint8_t allAlpha = 255;
    for (std::size_t i = 0; i < pixels; ++i) {
        allAlpha &= from[i * 4 + 3];
    }
    if (allAlpha == 255) {
        // Four bytes a pixel stored where three belong, the fourth taken by
        // the next pixel; the last pixel's three alone.
        for (std::size_t i = 0; i + 1 < pixels; ++i) {
            std::memcpy(to + i * 3, from + i * 4, 4);
        }
        if (pixels > 0) {
            std::memcpy(to + (pixels - 1) * 3, from + (pixels - 1) * 4, 3);
        }
        return laid;
    }
    for (std::size_t i = 0; i < pixels; ++i, from += 4, to += 3) {
        const unsigned alpha = from[3];
        // Most pixels are opaque, and the rule gives them as they are.
        if (alpha == 255) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            to[c] =
                static_cast<std::uint8_t>((from[c] * alpha + under[c] * (255 - alpha) + 127) / 255);
        }
    }
    return laid;
}

AlphaPicture alphaOf(const RgbaPicture &picture) {
    AlphaPicture alpha;
    alpha.width = picture.width;
    alpha.height = picture.height;
    const std::size_t pixels = picture.pixels.size() / 4;
    alpha.alpha.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        alpha.alpha[i] = picture.pixels[i * 4 + 3];
    }
    return alpha;
}

PixelGrid maskOf(const AlphaPicture &alpha) {
    PixelGrid mask(alpha.width, alpha.height);
    // The mask's size sets the bound, so alpha.alpha must hold at least as many values.
    for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
        mask.pixels[i] = alpha.alpha[i] >= 128 ? 1 : 0;
    }
    return mask;
}
