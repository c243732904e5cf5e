#pragma once

#include "bitmap/Layout.h"
#include "bitmap/PixelFormat.h"
#include "bitmap/PixelGrid.h"
#include "bitmap/ValueGrid.h"

#include <cstdint>
#include <span>

// Writes the grid's bytesPerGlyph(layout.scan, grid.width, grid.height) bytes.
void packGlyph(const PixelGrid &grid, const Layout &layout, std::span<std::uint8_t> out);

// The width x height grid that packGlyph wrote as these bytes in the layout.
// Bits past the grid's edge hold no pixel and are not read.
PixelGrid unpackGlyph(std::span<const std::uint8_t> bytes, const Layout &layout, int width,
                      int height);

// Writes the grid's bytesPerPicture(layout, grid.width, grid.height) bytes.
// A value keeps only its format's bits; bits past the grid's edge are 0, for
// mono and grey also when inverted. Mono gives packGlyph's bytes.
void packPicture(const ValueGrid &grid, const PixelLayout &layout, std::span<std::uint8_t> out);

// The width x height grid that packPicture wrote as these bytes in the layout.
// Bits past the grid's edge hold no pixel and are not read.
ValueGrid unpackPicture(std::span<const std::uint8_t> bytes, const PixelLayout &layout, int width,
                        int height);
