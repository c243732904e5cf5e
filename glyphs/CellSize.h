#pragma once

// The grid a glyph is drawn in and packed from, in pixels.
struct CellSize {
    int width = 0;
    int height = 0;

    bool operator==(const CellSize &) const = default;
};
