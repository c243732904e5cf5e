#include "images/Quantising.h"

#include "images/Luminance.h"
#include "images/OtsuThreshold.h"

#include <cassert>
#include <cstddef>
#include <utility>

bool ditherSuits(PixelFormat format, Dither dither) {
    switch (format) {
    case PixelFormat::mono:
        return true;
    case PixelFormat::gray2:
    case PixelFormat::gray4:
        return dither == Dither::none || dither == Dither::floydSteinberg;
    case PixelFormat::gray8:
    case PixelFormat::rgb332:
    case PixelFormat::rgb565:
    case PixelFormat::rgb888:
        break;
    }
    return dither == Dither::none;
}

std::uint32_t colourValueOf(PixelFormat format, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, bool bgr) {
    std::uint32_t first = red;
    const std::uint32_t second = green;
    std::uint32_t third = blue;
    switch (format) {
    case PixelFormat::rgb332:
        return (first >> 5) << 5 | (second >> 5) << 2 | third >> 6;
    case PixelFormat::rgb565:
        if (bgr) {
            std::swap(first, third);
        }
        return (first >> 3) << 11 | (second >> 2) << 5 | third >> 3;
    case PixelFormat::rgb888:
        if (bgr) {
            std::swap(first, third);
        }
        return first << 16 | second << 8 | third;
    case PixelFormat::mono:
    case PixelFormat::gray2:
    case PixelFormat::gray4:
    case PixelFormat::gray8:
        break;
    }
    assert(false && "not a colour format");
    return 0;
}

int thresholdOf(const GreyPicture &grey, const Quantising &quantising) {
    if (quantising.threshold) {
        return *quantising.threshold;
    }
    return otsuThreshold(histogramOf(grey));
}

ValueGrid quantise(const RgbPicture &picture, const Quantising &quantising, int *thresholdUsed) {
    assert(ditherSuits(quantising.format, quantising.dither));
    switch (quantising.format) {
    case PixelFormat::mono: {
        const GreyPicture grey = luminanceOf(picture);
        const int threshold = thresholdOf(grey, quantising);
        if (thresholdUsed != nullptr) {
            *thresholdUsed = threshold;
        }
        return monoOf(grey, threshold, quantising.dither);
    }
    case PixelFormat::gray2:
    case PixelFormat::gray4:
    case PixelFormat::gray8:
        return levelsOf(luminanceOf(picture), greyLevels(quantising.format), quantising.dither);
    case PixelFormat::rgb332:
    case PixelFormat::rgb565:
    case PixelFormat::rgb888:
        break;
    }
    ValueGrid out(picture.width, picture.height);
    for (std::size_t i = 0; i < out.values.size(); ++i) {
        const std::uint8_t *rgb = &picture.pixels[3 * i];
        out.values[i] = colourValueOf(quantising.format, rgb[0], rgb[1], rgb[2], quantising.bgr);
    }
    return out;
}
