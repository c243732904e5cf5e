#pragma once

#include "bitmap/PixelGrid.h"
#include "jobs/EncodedTableSink.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// How many bytes of the array make each of its values: one, or two or four
// as packed, the first in the high bits.
enum class ElementWidth { bits8, bits16, bits32 };

// How the rows stand in the array and what its declaration says of them.
enum class ByteArrayShape {
    rows,   // NAME[][N], each row braced: a glyph a row
    frames, // NAME[R][N], each row braced: an animation's frames
    flat,   // NAME[N], the rows' values one after another: a still picture
    // TYPE NAME[], each row braced after its key in a braced record:
    // {KEY,{0x10,...}}, a record a glyph as vendors' drivers search them
    records,
};

// A row's picture for its comment, made as the row is written (unpacked from
// its bytes), so that no row's picture is held beside the bytes; a grid of
// no pixels draws nothing.
using RowPicture = std::function<PixelGrid(std::size_t row)>;

// A row's bytes fetched as it is written, held until the next call, for rows
// kept out of memory (an animation's frames in a temporary file).
using RowBytes = std::function<std::span<const std::uint8_t>(std::size_t row)>;

// An array for a C file, cut into rows of rowBytes bytes.
struct ByteArray {
    std::string_view name;
    std::size_t rowBytes = 0;
    std::span<const std::uint8_t> bytes; // whole rows
    RowPicture picture;                  // each row's, or none
    ByteArrayShape shape = ByteArrayShape::rows;
    ElementWidth width = ElementWidth::bits8;
    std::string_view type = {}; // of the elements, the width's unsigned type when none
    // Where given, rowCount rows of rowBytes each come from it, and bytes is
    // not read.
    RowBytes rowAt = {};
    std::size_t rowCount = 0;
};

// Comment lines a program writes before a row's picture, such as the
// character of a glyph.
using RowComment = std::function<void(EncodedTableSink &sink, std::size_t row)>;

// What a record holds before a row's values, such as a character's code.
using RowKey = std::function<std::string(std::size_t row)>;

// The C type of the width's values: unsigned char, short or long.
std::string_view unsignedTypeOf(ElementWidth width);

// The array as the console programs write it, its lines ending in CR LF;
// each row after its comment lines and its picture ('#' for a lit pixel,
// '.' for a dark one), 16 bytes a line (12 shorts,
// 8 longs), a braced row's later lines under its first value:
//
//   PREFIX unsigned char NAME[][3] = {   PREFIX unsigned short NAME[2] = {
//   // .#.                               0x40A0,0x40FF,
//   {0x40,0xA0,0x40},                    };
//   };                                   PREFIX font_record NAME[] = {
//                                        {{0xD6,0xD0},{0x40,0xA0,0x40}},
//                                        };
void writeByteArray(EncodedTableSink &sink, std::string_view prefix, const ByteArray &array,
                    const RowComment &comment = {}, const RowKey &key = {});
