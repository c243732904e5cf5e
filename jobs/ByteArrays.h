#pragma once

#include "bitmap/PixelGrid.h"
#include "jobs/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// How the rows of a byte array stand in it: each braced, in an array of
// rows (NAME[][ROW], a glyph a row), or one after another (NAME[N], a
// picture's bytes).
enum class ByteArrayShape { rows, flat };

// An array of bytes for a C file, cut into rows of rowBytes bytes.
struct ByteArray {
    std::string_view name;
    std::size_t rowBytes = 0;
    std::span<const std::uint8_t> bytes; // whole rows
    std::span<const PixelGrid> pictures; // the first rows' pictures: one a row, or none
    ByteArrayShape shape = ByteArrayShape::rows;
};

// Comment lines a program writes before a row's picture, such as the
// character of a glyph.
using RowComment = std::function<void(EncodedTableSink &sink, std::size_t row)>;

// The array as the console programs write it, its lines ending in CR LF;
// each row after its comment lines and picture, 16 bytes a line:
//
//   PREFIX unsigned char NAME[][3] = {      PREFIX unsigned char NAME[3] = {
//   // .#.                                  // .#.
//   {0x40,0xA0,0x40},                       0x40,0xA0,0x40,
//   };                                      };
void writeByteArray(EncodedTableSink &sink, std::string_view prefix, const ByteArray &array,
                    const RowComment &comment = {});

// A picture as comment lines: "// ", then '#' for a lit pixel and '.' for a
// dark one.
// Appends the byte's two upper-case hexadecimal digits, or "0x" and them.
void appendHexDigits(std::string &text, std::uint8_t byte);
void appendHexByte(std::string &text, std::uint8_t byte);

void putPictureComment(EncodedTableSink &sink, const PixelGrid &picture);
