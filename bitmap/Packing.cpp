#include "bitmap/Packing.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

constexpr std::array<std::string_view, 4> kScanNames = {"rows", "columns", "pages", "row-bands"};

std::size_t bytesFor(int pixels) {
    return static_cast<std::size_t>((pixels + 7) / 8);
}

// One byte of up to 8 pixels from (x, y) on in steps of (dx, dy).
struct Run {
    int x;
    int y;
    int dx;
    int dy;
    int count;
};

std::uint8_t packRun(const PixelGrid &grid, const Run &run, const Layout &layout) {
    unsigned byte = 0;
    for (int k = 0; k < run.count; ++k) {
        if (grid.lit(run.x + k * run.dx, run.y + k * run.dy) != layout.invert) {
            byte |= layout.bitOrder == BitOrder::msbFirst ? 0x80u >> k : 1u << k;
        }
    }
    return static_cast<std::uint8_t>(byte);
}

} // namespace

BitOrder defaultBitOrder(Scan scan) {
    return scan == Scan::rows || scan == Scan::rowBands ? BitOrder::msbFirst : BitOrder::lsbFirst;
}

std::string_view scanName(Scan scan) {
    return kScanNames[static_cast<std::size_t>(scan)];
}

std::optional<Scan> scanNamed(std::string_view name) {
    const auto found = std::find(kScanNames.begin(), kScanNames.end(), name);
    if (found == kScanNames.end()) {
        return std::nullopt;
    }
    return static_cast<Scan>(found - kScanNames.begin());
}

std::size_t bytesPerGlyph(Scan scan, int width, int height) {
    if (scan == Scan::rows || scan == Scan::rowBands) {
        return bytesFor(width) * static_cast<std::size_t>(height);
    }
    return bytesFor(height) * static_cast<std::size_t>(width);
}

void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out) {
    assert(out.size() == bytesPerGlyph(layout.scan, grid.width, grid.height));
    std::size_t next = 0;
    const auto put = [&](const Run &run) { out[next++] = packRun(grid, run, layout); };
    switch (layout.scan) {
    case Scan::rows:
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < grid.width; x += 8) {
                put({x, y, 1, 0, std::min(8, grid.width - x)});
            }
        }
        break;
    case Scan::columns:
        for (int x = 0; x < grid.width; ++x) {
            for (int y = 0; y < grid.height; y += 8) {
                put({x, y, 0, 1, std::min(8, grid.height - y)});
            }
        }
        break;
    case Scan::pages:
        for (int y = 0; y < grid.height; y += 8) {
            for (int x = 0; x < grid.width; ++x) {
                put({x, y, 0, 1, std::min(8, grid.height - y)});
            }
        }
        break;
    case Scan::rowBands:
        for (int x = 0; x < grid.width; x += 8) {
            for (int y = 0; y < grid.height; ++y) {
                put({x, y, 1, 0, std::min(8, grid.width - x)});
            }
        }
        break;
    }
}
