#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

// A glyph as the LCD shows it: width x height pixels, lit or dark, row by row
// from the top left.
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // 1 lit, 0 dark

    PixelGrid() = default;
    PixelGrid(int gridWidth, int gridHeight)
        : width(gridWidth), height(gridHeight),
          pixels(static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridHeight)) {}

    bool lit(int x, int y) const { return pixels[indexOf(x, y)] != 0; }
    void light(int x, int y) { pixels[indexOf(x, y)] = 1; }

private:
    std::size_t indexOf(int x, int y) const {
        assert(x >= 0 && x < width && y >= 0 && y < height);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};
