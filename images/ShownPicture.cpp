/*
 * Turns packed bytes back into the colours a viewer sees. Both functions unpack the bytes into a
 * grid of values, row after row, then write three bytes for each value into a new picture.
 * shownPicture chooses by format between the panel's colours, a grey and colourOf, which undoes
 * the placing of the channels; shownMask asks only whether a value is zero, so it needs no such
 * choice.
 */
#include "images/ShownPicture.h"

#include "bitmap/Packing.h"
#include "bitmap/ValueGrid.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// A channel of `bits` bits as 8, its top bits repeated below it, so that 0
// stays 0 and all ones become 255.
std::uint8_t widened(std::uint32_t channel, int bits) {
    std::uint32_t wide = 0;
    // Each round lays the channel down again, `bits` places lower, until nothing of it would be
    // left: 10110 gives 10110000, then 101 below it, so 10110101 (181).
    for (int shift = 8 - bits; shift > -bits; shift -= bits) {
        wide |= shift >= 0 ? channel << shift : channel >> -shift;
    }
    return static_cast<std::uint8_t>(wide);
}

std::array<std::uint8_t, 3> colourOf(std::uint32_t value, PixelFormat format, bool bgr) {
    std::array<std::uint8_t, 3> rgb{};
    switch (format) {
    case PixelFormat::rgb332:
        // Returns before the exchange below, as quantise ignores bgr for rgb332. Red is not
        // masked, so the value must have no bits above the format's own.
        return {widened(value >> 5, 3), widened(value >> 2 & 7, 3), widened(value & 3, 2)};
    case PixelFormat::rgb565:
        rgb = {widened(value >> 11, 5), widened(value >> 5 & 63, 6), widened(value & 31, 5)};
        break;
    default:
        rgb = {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
        break;
    }
    if (bgr) {
        // Undoes the exchange made in quantising, so bgr must be the same in both places.
        std::swap(rgb[0], rgb[2]);
    }
    return rgb;
}

} // namespace

RgbPicture shownPicture(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                        int height, bool bgr, Panel panel) {
    const ValueGrid grid = unpackPicture(bytes, layout, width, height);
    RgbPicture picture{width, height, std::vector<std::uint8_t>(3 * grid.values.size())};
    const int levels = greyLevels(layout.format);
    const PanelColours colours = panelColours(panel);
    for (std::size_t i = 0; i < grid.values.size(); ++i) {
        const std::uint32_t value = grid.values[i];
        std::array<std::uint8_t, 3> rgb{};
        if (layout.format == PixelFormat::mono) {
            // unpackPicture has taken the inversion off: 1 is lit.
            rgb = value != 0 ? inkAt(colours, static_cast<int>(i / static_cast<std::size_t>(width)))
                             : colours.background;
        } else if (levels > 0) {
            // unpackPicture has taken a grey inversion off too: the level
            // is the light the driver's ~data makes of it.
            const auto top = static_cast<std::uint32_t>(levels - 1);
            // Exact where levels - 1 divides 255: with 4 levels, level 2 is 2 * 255 / 3 = 170.
            const auto grey = static_cast<std::uint8_t>(value * 255 / top);
            rgb = {grey, grey, grey};
        } else {
            rgb = colourOf(value, layout.format, bgr);
        }
        std::copy(rgb.begin(), rgb.end(),
                  picture.pixels.begin() + static_cast<std::ptrdiff_t>(3 * i));
    }
    return picture;
}

RgbPicture shownMask(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                     int height, Panel panel) {
    const ValueGrid grid = unpackPicture(bytes, layout, width, height);
    RgbPicture picture{width, height, std::vector<std::uint8_t>(3 * grid.values.size())};
    const PanelColours colours = panelColours(panel);
    for (std::size_t i = 0; i < grid.values.size(); ++i) {
        // Values run row by row, so i / width is the row that picks the ink: at width 128, value
        // 300 lies in row 2.
        const std::array<std::uint8_t, 3> rgb =
            grid.values[i] != 0
                ? inkAt(colours, static_cast<int>(i / static_cast<std::size_t>(width)))
                : colours.background;
        std::copy(rgb.begin(), rgb.end(),
                  picture.pixels.begin() + static_cast<std::ptrdiff_t>(3 * i));
    }
    return picture;
}
