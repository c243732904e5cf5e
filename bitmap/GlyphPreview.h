#pragma once

#include "bitmap/Panel.h"
#include "bitmap/PixelGrid.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A picture of a firmware's strings as the LCD module shows them, one row a
// string: its name in a plain pixel font, then its cells on the module's panel.
//
// Geometry, in screen pixels, with s = scale and a margin m = 2s:
// - L is the widest label and C the widest string (the widths of its glyphs
//   summed), G the tallest glyph of every label and string, n the number of
//   lines; L, C and G in module pixels.
// - The image is (L + C)s + 5m = (L + C + 10)s wide and
//   n(Gs + 3m) + m = (n(G + 6) + 2)s high.
// - Line i's row starts at y = m + i(G + 6)s. Its label starts at (m, y + m);
//   its panel, (C s + 2m) × (G s + 2m), at (L s + 2m, y); its cells at
//   (L s + 3m, y + m). Glyphs sit side by side, touching, top-aligned.
// - A module pixel is an s × s square. A cell's lit pixel fills the top-left
//   (s − g) × (s − g) of it, g = 1 when s ≥ 3 and 0 below: a gap of panel on
//   its right and bottom, as between an LCD's dots. A label's lit pixel fills
//   its whole square, so that the label reads as no part of the module.
// - With displayWidth D, the display's edge is the one screen column
//   x = L s + 3m + D s, from y = m down to the image's height − m, drawn over
//   whatever is there. A display of more than C + 1 pixels ends beyond every
//   panel: every string fits, and no edge is drawn; unless the rows are the
//   display's width (rowsAsWideAsTheDisplay), when C is at least D and the
//   edge always shows how much room each string leaves.
// - Colours (8-bit RGB): the background and label strip #E8E8E4, a label's
//   lit pixels #4A4A4A, the edge #E02020; the panel in its background and a
//   cell's lit pixels in its ink (bitmap/Panel.h), the ink of module row y
//   of the cells (0 their top) inkAt's: a two-colour OLED's first 16 rows
//   of each string's panel yellow.
//
// The image is at most kMaxPreviewSide pixels on a side, the most libpng reads
// unless told otherwise, and kMaxPreviewPixels in all: the PNG encoder counts
// in int, and a larger preview helps no one.

// One string: its label (its NAME, drawn from the same font's half-width
// glyphs) and its cells, each a grid the caller keeps while the preview is
// drawn, never null. Lines share their grids: a glyph is not copied.
struct GlyphPreviewLine {
    std::vector<const PixelGrid *> label;
    std::vector<const PixelGrid *> cells;
};

struct GlyphPreviewStyle {
    std::size_t scale = 4;                   // screen pixels per module pixel
    std::optional<std::size_t> displayWidth; // module pixels: draw a line at the display's edge
    bool rowsAsWideAsTheDisplay = false;     // every panel at least displayWidth wide
    Panel panel = Panel::lcd;                // the colours of the cells and their lit pixels
};

inline constexpr std::size_t kMaxPreviewSide = 1'000'000;
inline constexpr std::size_t kMaxPreviewPixels = std::size_t{1} << 26;

// What the image's size follows from, in module pixels: L, C, G and n above.
struct GlyphPreviewExtent {
    std::size_t labelWidth = 0;
    std::size_t cellsWidth = 0;
    std::size_t glyphHeight = 0;
    std::size_t lines = 0;
};

// Whether a preview of this extent may be made: false with the message
// glyphPreviewPng gives for its scale or its size. A caller with many strings asks
// this first, from its glyphs' widths, before it builds a line.
bool glyphPreviewFits(const GlyphPreviewExtent &extent, const GlyphPreviewStyle &style,
                      std::string *error);

// The PNG's bytes, the same for the same lines and style; false with a
// message when the scale is 0, a grid's pixels do not match its size, the
// image would be too large, memory ran out or encoding failed.
bool glyphPreviewPng(const std::vector<GlyphPreviewLine> &lines, const GlyphPreviewStyle &style,
                     std::string &png, std::string *error);
