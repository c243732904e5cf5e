#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

// The byte layouts of LCD "modulo" tools, which firmware copies to a display
// as they are.
enum class Scan {
    rows,     // 逐行式: rows top to bottom, each in ceil(W/8) bytes left to right
    columns,  // 逐列式: columns left to right, each in ceil(H/8) bytes top to bottom
    pages,    // 列行式: bands of 8 rows top to bottom, one byte a column (SSD1306 pages)
    rowBands, // 行列式: bands of 8 columns left to right, one byte a row
};

// Which bit of a byte holds its first pixel: the leftmost of a row byte, the
// topmost of a column byte.
enum class BitOrder { msbFirst, lsbFirst };

struct Layout {
    Scan scan = Scan::rows;
    BitOrder bitOrder = BitOrder::msbFirst;
    bool invert = false; // 阳码: a lit pixel is 0; bits past the grid's edge stay 0 either way
};

// msb for rows and row bands, lsb for columns and pages: what the displays
// these suit read.
BitOrder defaultBitOrder(Scan scan);

// "rows", "columns", "pages", "row-bands".
std::string_view scanName(Scan scan);
std::optional<Scan> scanNamed(std::string_view name);

std::size_t bytesPerGlyph(Scan scan, int width, int height);

// The pixels one byte holds: `count` of them from (x, y) on, (dx, dy) apart,
// the k-th in the bits from bitOf(order, k) up. A pixel of a byte or more is
// a run of its own, its bytes following one another.
struct ByteRun {
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int count = 0;

    int xAt(int k) const { return x + k * dx; }
    int yAt(int k) const { return y + k * dy; }
};

// One bit a pixel: a byte holds 8 of a row's or a column's pixels.
inline constexpr int kPixelsPerByte = 8;
inline constexpr int kBitsPerPixel = 8 / kPixelsPerByte;

// How many pixels of `bits` bits share a byte: 1 for a byte or more.
constexpr int pixelsPerByte(int bits) {
    return bits >= 8 ? 1 : 8 / bits;
}

// The lowest bit of the k-th of the pixels of `bits` bits that share a byte,
// 0 the least significant. A pixel of a byte or more starts at bit 0.
constexpr int bitOf(BitOrder order, int k, int bits) {
    if (bits >= 8) {
        return 0;
    }
    return order == BitOrder::msbFirst ? 8 - bits * (k + 1) : bits * k;
}

// The lowest bit of the k-th pixel of a one-bit byte.
constexpr int bitOf(BitOrder order, int k) {
    return bitOf(order, k, kBitsPerPixel);
}

// The runs of a width x height grid in the order the scan sends them, each
// given to visit; a run is shorter than perByte pixels only at the grid's
// edge. Packing and unpacking both walk this, so that they cannot disagree on
// where a pixel goes.
template <typename Visit>
void forEachByteRun(Scan scan, int width, int height, int perByte, Visit &&visit) {
    const int n = perByte;
    switch (scan) {
    case Scan::rows:
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; x += n) {
                visit(ByteRun{x, y, 1, 0, std::min(n, width - x)});
            }
        }
        break;
    case Scan::columns:
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; y += n) {
                visit(ByteRun{x, y, 0, 1, std::min(n, height - y)});
            }
        }
        break;
    case Scan::pages:
        for (int y = 0; y < height; y += n) {
            for (int x = 0; x < width; ++x) {
                visit(ByteRun{x, y, 0, 1, std::min(n, height - y)});
            }
        }
        break;
    case Scan::rowBands:
        for (int x = 0; x < width; x += n) {
            for (int y = 0; y < height; ++y) {
                visit(ByteRun{x, y, 1, 0, std::min(n, width - x)});
            }
        }
        break;
    }
}

// The one-bit walk: kPixelsPerByte pixels a byte.
template <typename Visit> void forEachByteRun(Scan scan, int width, int height, Visit &&visit) {
    forEachByteRun(scan, width, height, kPixelsPerByte, std::forward<Visit>(visit));
}
