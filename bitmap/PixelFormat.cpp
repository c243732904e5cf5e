/*
 * Looks up a pixel format's name, bits and grey levels in one table, and sizes a picture from
 * them. The enum's value picks the row, and a found name's position is cast back to the enum, so a
 * new format needs the same place in both.
 */
#include "bitmap/PixelFormat.h"

#include <algorithm>
#include <array>

namespace {

struct FormatRow {
    std::string_view name;
    int bits;
    // 0 for the colour formats, which have no grey scale.
    int levels;
};

// In the order of PixelFormat.
constexpr std::array<FormatRow, 7> kFormats = {{
    {"mono", 1, 2},
    {"gray2", 2, 4},
    {"gray4", 4, 16},
    {"gray8", 8, 256},
    {"rgb332", 8, 0},
    {"rgb565", 16, 0},
    {"rgb888", 24, 0},
}};

const FormatRow &rowOf(PixelFormat format) {
    return kFormats[static_cast<std::size_t>(format)];
}

} // namespace

std::string_view pixelFormatName(PixelFormat format) {
    return rowOf(format).name;
}

std::optional<PixelFormat> pixelFormatNamed(std::string_view name) {
    const auto found = std::find_if(kFormats.begin(), kFormats.end(),
                                    [name](const FormatRow &row) { return row.name == name; });
    if (found == kFormats.end()) {
        return std::nullopt;
    }
    return static_cast<PixelFormat>(found - kFormats.begin());
}

int bitsPerPixel(PixelFormat format) {
    return rowOf(format).bits;
}

int greyLevels(PixelFormat format) {
    return rowOf(format).levels;
}

std::size_t bytesPerPicture(const PixelLayout &layout, int width, int height) {
    if (layout.format == PixelFormat::mono) {
        return bytesPerGlyph(layout.layout.scan, width, height);
    }
    const int bits = bitsPerPixel(layout.format);
    const int perByte = pixelsPerByte(bits);
    // Each row is rounded up to whole bytes: 5 pixels of gray4, 2 a byte, take 3 bytes, while 5 of
    // rgb565 take 5 * 2 = 10.
    const std::size_t runs = static_cast<std::size_t>((width + perByte - 1) / perByte);
    const std::size_t bytesPerRun = static_cast<std::size_t>(bits >= 8 ? bits / 8 : 1);
    return runs * bytesPerRun * static_cast<std::size_t>(height);
}
