#pragma once

// What cropping cut from a glyph's ink to fit it in its cell: columns on the
// left and on the right, rows above and below; 0 where nothing was cut.
struct GlyphCut {
    int left = 0;
    int right = 0;
    int above = 0;
    int below = 0;

    bool operator==(const GlyphCut &) const = default;
};
