/*
 * Reduces an RGB picture to one luminance byte a pixel and counts the pixels of each value.
 */
#include "images/Luminance.h"

#include <cstddef>

GreyPicture luminanceOf(const RgbPicture &picture) {
    GreyPicture grey(picture.width, picture.height);
    for (std::size_t i = 0; i < grey.pixels.size(); ++i) {
        const std::uint8_t *rgb = &picture.pixels[3 * i];
        // The weights sum to 1000, so white gives exactly 255 and the cast loses nothing.
        grey.pixels[i] = static_cast<std::uint8_t>(luminanceOf(rgb[0], rgb[1], rgb[2]));
    }
    return grey;
}

Histogram histogramOf(const GreyPicture &picture) {
    Histogram histogram{};
    for (const std::uint8_t y : picture.pixels) {
        ++histogram[y];
    }
    return histogram;
}
