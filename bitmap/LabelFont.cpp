#include "bitmap/LabelFont.h"

#include <cstddef>

namespace {

#include "bitmap/LabelFont.inc"

static_assert(kLabelFontWidth == kLabelCellWidth && kLabelFontHeight == kLabelCellHeight);

} // namespace

LabelGlyph missingLabelGlyph() {
    // The outline of rows 0 to 5 and columns 0 to 3, where the font's
    // capitals have their ink.
    return {0x1E, 0x12, 0x12, 0x12, 0x12, 0x1E, 0x00};
}

LabelGlyph labelGlyphOf(char32_t codePoint) {
    if (codePoint < 0x20 || codePoint > 0x7E) {
        return missingLabelGlyph();
    }
    LabelGlyph glyph{};
    const std::uint8_t *rows = kLabelFontGlyphs[codePoint - 0x20];
    for (std::size_t y = 0; y < glyph.size(); ++y) {
        glyph[y] = rows[y];
    }
    return glyph;
}

std::size_t labelCells(std::string_view label) {
    std::size_t cells = 0;
    forEachLabelCharacter(label, [&cells](char32_t) { ++cells; });
    return cells;
}
