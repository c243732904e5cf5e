#pragma once

#include "bitmap/Panel.h"
#include "bitmap/PixelFormat.h"
#include "images/Picture.h"

#include <array>
#include <cstdint>
#include <span>

// The width x height picture the bytes hold, as the module shows it: the
// bytes are read back through unpackPicture in the layout they were packed
// in, never taken from the source.
// - mono: the light, not the bits: the values unpacked, un-inverted as the
//   layout says, a lit pixel in the panel's ink for its row (y from the
//   picture's top), a dark one in its background; the same picture with and
//   without invert.
// - grey: level 255 / (levels - 1) in each channel, whatever the panel: a
//   grey module's level is its light, 0 dark; under invert the level before
//   it was inverted, as the driver's ~data lights it.
// - rgb332, rgb565: each channel widened to 8 bits by repeating its top bits
//   below it (5 bits abcde give abcdeabc); rgb888 as it is. bgr as it was
//   given to quantise: the value's red and blue exchanged back. The colour
//   formats are in their own colours, whatever the panel.
RgbPicture shownPicture(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                        int height, bool bgr, Panel panel = Panel::lcd);

// A mask's bytes as the panel shows a mono picture: a value of 1 (opaque) in
// the ink, 0 in the background, in whatever format it was packed.
RgbPicture shownMask(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                     int height, Panel panel);
