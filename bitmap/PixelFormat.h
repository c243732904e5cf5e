#pragma once

#include "bitmap/Layout.h"

#include <cstddef>
#include <optional>
#include <string_view>

// What a pixel is in the bytes a display takes.
enum class PixelFormat {
    mono,   // 1 bit, lit or dark, in every scan of Layout
    gray2,  // 2 bits, 4 levels, 0 black
    gray4,  // 4 bits, 16 levels, 0 black (SSD1322, SSD1327)
    gray8,  // a byte, 256 levels, 0 black
    rgb332, // a byte, RRRGGGBB
    rgb565, // 16 bits, RRRRRGGGGGGBBBBB
    rgb888, // 24 bits, the first channel in the top byte
};

// Which byte of a value wider than a byte goes first. Most panels take the
// high byte first; a little-endian MCU sending an array of shorts sends the
// low byte first.
enum class ByteOrder { highFirst, lowFirst };

// "mono", "gray2", "gray4", "gray8", "rgb332", "rgb565", "rgb888".
std::string_view pixelFormatName(PixelFormat format);
std::optional<PixelFormat> pixelFormatNamed(std::string_view name);

int bitsPerPixel(PixelFormat format);

// The levels a grey format's value counts: 2 for mono, 4, 16, 256; 0 for the
// colour formats.
int greyLevels(PixelFormat format);

// How a picture's values become bytes. The scan of `layout` is mono's
// alone: every other format goes row by row from the top, left to right,
// each row starting on a new byte, its values as they are. Its invert is
// mono's and the grey formats' (level L - 1 - v written for v; the bits
// past the last pixel of a row stay 0), never the colour formats'. The bit
// order places the pixels that share a byte (mono, gray2, gray4: the first
// in the high bits with msb); the byte order the bytes of a value wider than
// a byte (rgb565, rgb888).
struct PixelLayout {
    PixelFormat format = PixelFormat::mono;
    Layout layout;
    ByteOrder byteOrder = ByteOrder::highFirst;
};

// For mono, bytesPerGlyph of its scan; otherwise each row's bytes, rounded up
// to whole bytes, times the height.
std::size_t bytesPerPicture(const PixelLayout &layout, int width, int height);
