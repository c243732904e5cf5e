#pragma once

#include "conversion/TextEncoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The font of the previews' labels: X11's misc-fixed 5x7 for printable
// ASCII (bitmap/LabelFont.inc, from tools/generate_label_font.py). Names are
// drawn as they are, in both cases; a character it lacks is a box, the
// outline of its cell's ink area, so that it shows and is told apart from a
// '?' of the name itself.

inline constexpr int kLabelCellWidth = 5;
inline constexpr int kLabelCellHeight = 7;

// A cell's rows, top first, the leftmost pixel in bit 4.
using LabelGlyph = std::array<std::uint8_t, kLabelCellHeight>;

// The glyph of U+0020 to U+007E as the font draws it; the box otherwise.
LabelGlyph labelGlyphOf(char32_t codePoint);

// The box drawn for a character the font lacks.
LabelGlyph missingLabelGlyph();

// The code points of a UTF-8 label, one cell each; a byte that starts no
// whole sequence is a cell of its own, drawn as the box.
template <typename Visit> void forEachLabelCharacter(std::string_view label, Visit &&visit) {
    for (std::size_t i = 0; i < label.size();) {
        const text_encoding::Utf8CodePoint at = text_encoding::utf8CodePointAt(label, i);
        if (at.length == 0) {
            visit(char32_t{0xFFFD});
            ++i;
        } else {
            visit(at.codePoint);
            i += at.length;
        }
    }
}

// The cells a label takes.
std::size_t labelCells(std::string_view label);
