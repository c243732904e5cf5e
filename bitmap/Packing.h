#pragma once

#include "bitmap/PixelGrid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

// Writes the grid's bytesPerGlyph(layout.scan, grid.width, grid.height) bytes.
void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out);
