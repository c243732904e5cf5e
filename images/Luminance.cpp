/*
 * Makes a grey picture from a colour one, pixel by pixel, and counts its values.
 */
#include "images/Luminance.h"

#include <cstddef>

GreyPicture luminanceOf(const RgbPicture &picture) {
    GreyPicture grey(picture.width, picture.height);
    const std::uint8_t *rgb = picture.pixels.data();
    std::uint8_t *to = grey.pixels.data();
    for (std::size_t i = 0; i < grey.pixels.size(); ++i, rgb += 3) {
        // The weights sum to 1000, so white gives 255500 / 1000 = 255 and the cast loses nothing.
        to[i] = static_cast<std::uint8_t>(luminanceOf(rgb[0], rgb[1], rgb[2]));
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
