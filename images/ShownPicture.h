#pragma once

#include "bitmap/PixelFormat.h"
#include "images/Picture.h"

#include <array>
#include <cstdint>
#include <span>

// The two colours of a mono pixel in a preview.
struct MonoShades {
    std::array<std::uint8_t, 3> lit{0, 0, 0};
    std::array<std::uint8_t, 3> dark{255, 255, 255};
};

// The width x height picture the bytes hold, as the module shows it: the
// bytes are read back through unpackPicture in the layout they were packed
// in, never taken from the source.
// - mono: a set bit lit, a clear one dark; so under invert the pixels the
//   inversion lit.
// - grey: level 255 / (levels - 1) in each channel, the level as written, so
//   under invert L - 1 - v, as mono shows its set bits.
// - rgb332, rgb565: each channel widened to 8 bits by repeating its top bits
//   below it (5 bits abcde give abcdeabc); rgb888 as it is. bgr as it was
//   given to quantise: the value's red and blue exchanged back.
RgbPicture shownPicture(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                        int height, bool bgr, const MonoShades &shades = {});
