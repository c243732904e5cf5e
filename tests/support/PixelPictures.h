#pragma once

#include "bitmap/PixelGrid.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Grids drawn in text, '#' lit and '.' dark, a string a row, so that a test
// shows the picture it means and a failure shows the one it got.
inline PixelGrid gridOf(std::initializer_list<std::string_view> picture) {
    PixelGrid grid(static_cast<int>(picture.begin()->size()), static_cast<int>(picture.size()));
    int y = 0;
    for (const std::string_view row : picture) {
        for (int x = 0; x < grid.width; ++x) {
            if (row[static_cast<std::size_t>(x)] == '#') {
                grid.light(x, y);
            }
        }
        ++y;
    }
    return grid;
}

inline std::vector<std::string> rowsOf(const PixelGrid &grid) {
    std::vector<std::string> rows;
    for (int y = 0; y < grid.height; ++y) {
        std::string row;
        for (int x = 0; x < grid.width; ++x) {
            row.push_back(grid.lit(x, y) ? '#' : '.');
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
