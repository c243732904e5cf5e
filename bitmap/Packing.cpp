#include "bitmap/Packing.h"

#include <cassert>
#include <cstddef>

namespace {

constexpr unsigned kPixelMask = (1u << kBitsPerPixel) - 1;

} // namespace

void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out) {
    assert(out.size() == bytesPerGlyph(layout.scan, grid.width, grid.height));
    std::size_t next = 0;
    forEachByteRun(layout.scan, grid.width, grid.height, [&](const ByteRun &run) {
        unsigned byte = 0;
        for (int k = 0; k < run.count; ++k) {
            if (grid.lit(run.xAt(k), run.yAt(k)) != layout.invert) {
                byte |= kPixelMask << bitOf(layout.bitOrder, k);
            }
        }
        out[next++] = static_cast<std::uint8_t>(byte);
    });
}

PixelGrid unpackGlyph(std::span<const std::uint8_t> bytes, const Layout &layout, int width,
                      int height) {
    assert(bytes.size() == bytesPerGlyph(layout.scan, width, height));
    PixelGrid grid(width, height);
    std::size_t next = 0;
    forEachByteRun(layout.scan, width, height, [&](const ByteRun &run) {
        const unsigned byte = bytes[next++];
        for (int k = 0; k < run.count; ++k) {
            const bool set = (byte >> bitOf(layout.bitOrder, k) & kPixelMask) != 0;
            if (set != layout.invert) {
                grid.light(run.xAt(k), run.yAt(k));
            }
        }
    });
    return grid;
}
