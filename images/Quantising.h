#pragma once

#include "bitmap/PixelFormat.h"
#include "bitmap/ValueGrid.h"
#include "images/Dithering.h"
#include "images/GreyPicture.h"
#include "images/Picture.h"
#include "images/Tone.h"

#include <cstdint>
#include <optional>

// How a picture becomes a pixel format's values (ValueGrid's), before packing.
struct Quantising {
    PixelFormat format = PixelFormat::mono;
    // Mono: lit where Y < threshold (0..255); none: Otsu's threshold of this
    // picture's own histogram. The other formats have none.
    std::optional<int> threshold = 128;
    Dither dither = Dither::none; // every one for mono, gray2, gray4, rgb332, rgb565
    bool bgr = false;             // rgb565, rgb888: red and blue exchanged, for BGR panels
    Tone tone = {};               // before anything else; the threshold is found after it
};

// Whether the format takes the dither: the front end refuses the others.
bool ditherSuits(PixelFormat format, Dither dither);

// The picture's values in the format:
// - mono: 1 lit, 0 dark, from Y by monoOf; invert is the packing's (Layout).
// - gray2, gray4: levels by levelsOf (0 black); gray8: Y.
// - rgb332: RRRGGGBB, rgb565: RRRRRGGGGGGBBBBB, each channel's levels by
//   addLevelsOf (without a dither the nearest, (v (L - 1) + 127) / 255);
//   rgb888: 0xRRGGBB. With bgr, rgb565 and rgb888 take blue where red was
//   and red where blue was; the other formats ignore it.
// The tone works on Y for mono and grey, on each channel for colour.
// thresholdUsed, if given, is set to mono's threshold (Otsu's, when found).
ValueGrid quantise(const RgbPicture &picture, const Quantising &quantising,
                   int *thresholdUsed = nullptr);

// One colour's value in a colour format, as quantise gives it without a
// dither or a tone.
std::uint32_t colourValueOf(PixelFormat format, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue, bool bgr);

// The threshold mono uses for this picture: the given one, or Otsu's.
int thresholdOf(const GreyPicture &grey, const Quantising &quantising);
