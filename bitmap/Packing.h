#pragma once

#include "bitmap/Layout.h"
#include "bitmap/PixelGrid.h"

#include <cstdint>
#include <span>

// Writes the grid's bytesPerGlyph(layout.scan, grid.width, grid.height) bytes.
void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out);

// The width x height grid that packGlyph wrote as these bytes in the layout.
// Bits past the grid's edge hold no pixel and are not read.
PixelGrid unpackGlyph(std::span<const std::uint8_t> bytes, const Layout &layout, int width,
                      int height);
