/*
 * Turns an RGB picture into one number per pixel in the chosen format. In quantise, mono and grey
 * formats reduce the picture to luminance, tone it, then threshold it or cut it into levels;
 * colour formats tone each channel and put its level at the bits placesOf gives. The tone comes
 * first in both, so Otsu's threshold and the dithers see toned values. Undithered colours go
 * through valueAt, which colourValueOf shares, so the two agree.
 */
#include "images/Quantising.h"

#include "images/Luminance.h"
#include "images/OtsuThreshold.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

namespace {

// Where each of R, G and B goes in a colour format's value: its bits and the
// shift of its lowest bit.
struct ChannelPlace {
    int bits;
    int shift;
};

std::array<ChannelPlace, 3> placesOf(PixelFormat format, bool bgr) {
    std::array<ChannelPlace, 3> places{};
    switch (format) {
    case PixelFormat::rgb332:
        // Returns before the exchange below: red and blue differ in width here, so bgr is ignored.
        return {{{3, 5}, {3, 2}, {2, 0}}};
    case PixelFormat::rgb565:
        places = {{{5, 11}, {6, 5}, {5, 0}}};
        break;
    case PixelFormat::rgb888:
        places = {{{8, 16}, {8, 8}, {8, 0}}};
        break;
    case PixelFormat::mono:
    case PixelFormat::gray2:
    case PixelFormat::gray4:
    case PixelFormat::gray8:
        assert(false && "not a colour format");
        break;
    }
    if (bgr) {
        // Swapping the shifts alone is enough, as red and blue are equally wide in the colour
        // formats that get here.
        std::swap(places[0].shift, places[2].shift);
    }
    return places;
}

std::uint32_t nearestLevel(std::uint32_t v, int bits) {
    const std::uint32_t top = (std::uint32_t{1} << bits) - 1;
    // Adding 127 rounds to the nearest; 255 is odd, so there are no ties. 128 in 5 bits gives
    // (3968 + 127) / 255 = 16.
    return (v * top + 127) / 255;
}

// The places do not overlap, so the levels can be or-ed together: 255, 128, 0 in rgb565 is 31 <<
// 11 | 32 << 5, or 0xFC00.
std::uint32_t valueAt(const std::array<ChannelPlace, 3> &places, const std::uint8_t *rgb) {
    std::uint32_t value = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        value |= nearestLevel(rgb[c], places[c].bits) << places[c].shift;
    }
    return value;
}

// The picture's luminance through the tone.
GreyPicture tonedLuminance(const RgbPicture &picture, const Tone &tone) {
    GreyPicture grey = luminanceOf(picture);
    if (!tone.leavesAsItIs()) {
        applyToneTable(toneTableOf(tone, histogramOf(grey)), grey.pixels, 0, 1);
    }
    return grey;
}

// Each channel through the tone, its own histogram for normalize.
RgbPicture tonedColours(const RgbPicture &picture, const Tone &tone) {
    RgbPicture toned = picture;
    for (std::size_t c = 0; c < 3; ++c) {
        Histogram histogram{};
        // Channel c still holds the source's bytes here, as the rounds before changed other
        // channels.
        for (std::size_t i = c; i < toned.pixels.size(); i += 3) {
            ++histogram[toned.pixels[i]];
        }
        applyToneTable(toneTableOf(tone, histogram), toned.pixels, c, 3);
    }
    return toned;
}

} // namespace

bool ditherSuits(PixelFormat format, Dither dither) {
    switch (format) {
    case PixelFormat::mono:
    case PixelFormat::gray2:
    case PixelFormat::gray4:
    case PixelFormat::rgb332:
    case PixelFormat::rgb565:
        return true;
    case PixelFormat::gray8:
    case PixelFormat::rgb888:
        break;
    }
    // With 8 bits a channel each value is its own nearest level, which leaves a dither no error to
    // spread.
    return dither == Dither::none;
}

std::uint32_t colourValueOf(PixelFormat format, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, bool bgr) {
    const std::uint8_t rgb[3] = {red, green, blue};
    return valueAt(placesOf(format, bgr), rgb);
}

int thresholdOf(const GreyPicture &grey, const Quantising &quantising) {
    if (quantising.threshold) {
        return *quantising.threshold;
    }
    // To get the threshold quantise uses, pass the luminance after the tone.
    return otsuThreshold(histogramOf(grey));
}

ValueGrid quantise(const RgbPicture &picture, const Quantising &quantising, int *thresholdUsed) {
    assert(ditherSuits(quantising.format, quantising.dither));
    switch (quantising.format) {
    case PixelFormat::mono: {
        const GreyPicture grey = tonedLuminance(picture, quantising.tone);
        const int threshold = thresholdOf(grey, quantising);
        if (thresholdUsed != nullptr) {
            *thresholdUsed = threshold;
        }
        return monoOf(grey, threshold, quantising.dither);
    }
    case PixelFormat::gray2:
    case PixelFormat::gray4:
    case PixelFormat::gray8:
        return levelsOf(tonedLuminance(picture, quantising.tone), greyLevels(quantising.format),
                        quantising.dither);
    case PixelFormat::rgb332:
    case PixelFormat::rgb565:
    case PixelFormat::rgb888:
        break;
    }
    // A copy only when the tone changes something.
    RgbPicture toned;
    const bool asItIs = quantising.tone.leavesAsItIs();
    if (!asItIs) {
        toned = tonedColours(picture, quantising.tone);
    }
    const RgbPicture &source = asItIs ? picture : toned;
    ValueGrid out(source.width, source.height);
    const std::array<ChannelPlace, 3> places = placesOf(quantising.format, quantising.bgr);
    if (quantising.dither == Dither::none) {
        for (std::size_t i = 0; i < out.values.size(); ++i) {
            out.values[i] = valueAt(places, &source.pixels[3 * i]);
        }
        return out;
    }
    for (std::size_t c = 0; c < 3; ++c) {
        // One pass a channel: 5 bits ask for 1 << 5 = 32 levels, moved up by the channel's shift
        // into the shared out.
        addLevelsOf({source.pixels, source.width, source.height, 3, c}, 1 << places[c].bits,
                    quantising.dither, places[c].shift, out);
    }
    return out;
}
