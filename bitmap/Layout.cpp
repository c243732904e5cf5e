/*
 * Turns scans into names and back, picks each scan's usual bit order and sizes a glyph by its row
 * bytes or column bytes.
 */
#include "bitmap/Layout.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by Scan's value in both directions, so the order must follow the enum's.
constexpr std::array<std::string_view, 4> kScanNames = {"rows", "columns", "pages", "row-bands"};

std::size_t bytesFor(int pixels) {
    return static_cast<std::size_t>((pixels + kPixelsPerByte - 1) / kPixelsPerByte);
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

// A 12 x 16 glyph takes 2 * 16 = 32 bytes in rows, but 2 * 12 = 24 in columns.
std::size_t bytesPerGlyph(Scan scan, int width, int height) {
    if (scan == Scan::rows || scan == Scan::rowBands) {
        return bytesFor(width) * static_cast<std::size_t>(height);
    }
    return bytesFor(height) * static_cast<std::size_t>(width);
}
