#pragma once

#include <cstdint>

// A character to draw: its code point, which a Unicode font is searched by,
// and its code page 936 code, which a GB2312 font is searched by and which
// decides its cell.
struct GlyphCharacter {
    char32_t codePoint;
    std::uint16_t gbCode; // lead << 8 | trail; below 0x100 a single byte

    bool operator==(const GlyphCharacter &) const = default;
};

// The cells a font of sizePx draws in unless told otherwise: a double-byte
// character's is sizePx square, a single byte's (ASCII) half as wide: 8x16
// beside 16x16.
constexpr int cellWidth(std::uint16_t gbCode, int sizePx) {
    return gbCode > 0xFF ? sizePx : sizePx / 2;
}
