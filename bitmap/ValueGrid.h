#pragma once

#include "bitmap/PixelGrid.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

// A picture in a pixel format's values, width x height, row by row from the
// top left: for mono 1 lit and 0 dark, for a grey format its level (0
// black), for a colour format the value as the display reads it.
struct ValueGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;

    ValueGrid() = default;
    ValueGrid(int gridWidth, int gridHeight)
        : width(gridWidth), height(gridHeight),
          values(static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridHeight)) {}

    std::uint32_t at(int x, int y) const { return values[indexOf(x, y)]; }
    void set(int x, int y, std::uint32_t value) { values[indexOf(x, y)] = value; }

private:
    std::size_t indexOf(int x, int y) const {
        assert(x >= 0 && x < width && y >= 0 && y < height);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// Lit where a value is not 0, as a mono picture is drawn.
inline PixelGrid litPixels(const ValueGrid &values) {
    PixelGrid grid(values.width, values.height);
    for (std::size_t i = 0; i < values.values.size(); ++i) {
        grid.pixels[i] = values.values[i] != 0 ? 1 : 0;
    }
    return grid;
}

// A lit pixel 1, a dark one 0: mono values to pack.
inline ValueGrid valuesOf(const PixelGrid &grid) {
    ValueGrid values(grid.width, grid.height);
    for (std::size_t i = 0; i < grid.pixels.size(); ++i) {
        values.values[i] = grid.pixels[i];
    }
    return values;
}
