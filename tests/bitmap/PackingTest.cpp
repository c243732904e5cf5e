/*
 * Checks glyph packing and unpacking against byte tables written by hand, so that neither
 * direction is judged by the other. A table row names a picture, a layout (scan, bit order,
 * inversion) and its bytes; one test packs the picture and compares bytes, another unpacks those
 * same bytes and compares pictures. A second table feeds bytes whose unused bits are set, which
 * only unpacking can meet, since packing writes zeros there. Further tests cover the byte count
 * for a cell size, which the packing test also uses to size its buffer, and the words that name
 * the scans.
 */
#include "bitmap/Packing.h"

#include "tests/support/PixelPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An F with a pixel in the far corner: every flip and turn of it differs.
const PixelGrid &letterF() {
    // Row 3 has its five leftmost pixels lit: 11111000 = 0xF8 with the leftmost pixel in the high
    // bit, 00011111 = 0x1F with it in the low bit. Column 0 has its upper seven pixels lit, which
    // gives 0xFE and 0x7F in the same way.
    static const PixelGrid grid = gridOf({
        "########",
        "#.......",
        "#.......",
        "#####...",
        "#.......",
        "#.......",
        "#.......",
        ".......#",
    });
    return grid;
}

// The top row and left column lit, one pixel in the second band of rows and
// of columns, one in the far corner.
const PixelGrid &twelveSquare() {
    // Twelve is no multiple of eight, so a row or column takes two bytes and the second is half
    // used. The pixel at x = 10, y = 8 tells the scans apart: with msb it is the 0x20 at index 17
    // by rows, the 0x80 at 21 by columns, the 0x80 at 22 by pages and the 0x20 at 20 by row bands.
    static const PixelGrid grid = gridOf({
        "############",
        "#...........",
        "#...........",
        "#...........",
        "#...........",
        "#...........",
        "#...........",
        "#...........",
        "#.........#.",
        "#...........",
        "#...........",
        "#..........#",
    });
    return grid;
}

// Width and height differ, so swapping them shows up. A row fills six bits of its one byte and
// leaves two unused; twelve rows make two pages, the second with four unused bits in each byte.
const PixelGrid &sixByTwelve() {
    static const PixelGrid grid = gridOf({
        "######",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#.....",
        "#....#",
    });
    return grid;
}

// One picture in one layout with the bytes it must give; both directions are tested from the same
// row.
struct PackingCase {
    const char *name;
    // A function rather than a grid: the picture is a local static, built when a test first calls
    // it, and the rows that use it share that one object.
    const PixelGrid &(*grid)();
    Layout layout;
    // The whole packed glyph in the order of the scan, unused bits as 0 even when the layout
    // inverts.
    Bytes expected;
};

// GoogleTest finds PrintTo by the argument's type, so it has to stay in the same namespace as the
// struct; a failure then shows the row's name instead of its raw bytes.
void PrintTo(const PackingCase &row, std::ostream *out) {
    *out << row.name;
}

constexpr auto msb = BitOrder::msbFirst;
constexpr auto lsb = BitOrder::lsbFirst;

// Written by hand from the pictures above.
const PackingCase kPackingCases[] = {
    {"f_rows_msb",
     letterF,
     {Scan::rows, msb, false},
     {0xFF, 0x80, 0x80, 0xF8, 0x80, 0x80, 0x80, 0x01}},
    {"f_rows_lsb",
     letterF,
     {Scan::rows, lsb, false},
     {0xFF, 0x01, 0x01, 0x1F, 0x01, 0x01, 0x01, 0x80}},
    {"f_rows_msb_inverted",
     letterF,
     {Scan::rows, msb, true},
     {0x00, 0x7F, 0x7F, 0x07, 0x7F, 0x7F, 0x7F, 0xFE}},
    {"f_rows_lsb_inverted",
     letterF,
     {Scan::rows, lsb, true},
     {0x00, 0xFE, 0xFE, 0xE0, 0xFE, 0xFE, 0xFE, 0x7F}},
    {"f_columns_msb",
     letterF,
     {Scan::columns, msb, false},
     {0xFE, 0x90, 0x90, 0x90, 0x90, 0x80, 0x80, 0x81}},
    {"f_columns_lsb",
     letterF,
     {Scan::columns, lsb, false},
     {0x7F, 0x09, 0x09, 0x09, 0x09, 0x01, 0x01, 0x81}},
    {"f_columns_msb_inverted",
     letterF,
     {Scan::columns, msb, true},
     {0x01, 0x6F, 0x6F, 0x6F, 0x6F, 0x7F, 0x7F, 0x7E}},
    {"f_columns_lsb_inverted",
     letterF,
     {Scan::columns, lsb, true},
     {0x80, 0xF6, 0xF6, 0xF6, 0xF6, 0xFE, 0xFE, 0x7E}},
    // Eight rows are one page: a page byte is a column byte.
    {"f_pages_msb",
     letterF,
     {Scan::pages, msb, false},
     {0xFE, 0x90, 0x90, 0x90, 0x90, 0x80, 0x80, 0x81}},
    {"f_pages_lsb",
     letterF,
     {Scan::pages, lsb, false},
     {0x7F, 0x09, 0x09, 0x09, 0x09, 0x01, 0x01, 0x81}},
    {"f_pages_msb_inverted",
     letterF,
     {Scan::pages, msb, true},
     {0x01, 0x6F, 0x6F, 0x6F, 0x6F, 0x7F, 0x7F, 0x7E}},
    {"f_pages_lsb_inverted",
     letterF,
     {Scan::pages, lsb, true},
     {0x80, 0xF6, 0xF6, 0xF6, 0xF6, 0xFE, 0xFE, 0x7E}},
    // Eight columns are one band: a band's byte is a row byte.
    {"f_row_bands_msb",
     letterF,
     {Scan::rowBands, msb, false},
     {0xFF, 0x80, 0x80, 0xF8, 0x80, 0x80, 0x80, 0x01}},
    {"f_row_bands_lsb",
     letterF,
     {Scan::rowBands, lsb, false},
     {0xFF, 0x01, 0x01, 0x1F, 0x01, 0x01, 0x01, 0x80}},
    {"f_row_bands_msb_inverted",
     letterF,
     {Scan::rowBands, msb, true},
     {0x00, 0x7F, 0x7F, 0x07, 0x7F, 0x7F, 0x7F, 0xFE}},
    {"f_row_bands_lsb_inverted",
     letterF,
     {Scan::rowBands, lsb, true},
     {0x00, 0xFE, 0xFE, 0xE0, 0xFE, 0xFE, 0xFE, 0x7F}},

    {"twelve_rows_msb",
     twelveSquare,
     {Scan::rows, msb, false},
     {0xFF, 0xF0, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
      0x80, 0x00, 0x80, 0x00, 0x80, 0x20, 0x80, 0x00, 0x80, 0x00, 0x80, 0x10}},
    {"twelve_rows_lsb",
     twelveSquare,
     {Scan::rows, lsb, false},
     {0xFF, 0x0F, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
      0x01, 0x00, 0x01, 0x00, 0x01, 0x04, 0x01, 0x00, 0x01, 0x00, 0x01, 0x08}},
    {"twelve_columns_msb",
     twelveSquare,
     {Scan::columns, msb, false},
     {0xFF, 0xF0, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
      0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x80, 0x80, 0x10}},
    {"twelve_columns_lsb",
     twelveSquare,
     {Scan::columns, lsb, false},
     {0xFF, 0x0F, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
      0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x08}},
    {"twelve_pages_msb",
     twelveSquare,
     {Scan::pages, msb, false},
     {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
      0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x10}},
    {"twelve_pages_lsb",
     twelveSquare,
     {Scan::pages, lsb, false},
     {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
      0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x08}},
    {"twelve_row_bands_msb",
     twelveSquare,
     {Scan::rowBands, msb, false},
     {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
      0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x10}},
    {"twelve_row_bands_lsb",
     twelveSquare,
     {Scan::rowBands, lsb, false},
     {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
      0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x08}},

    {"six_by_twelve_rows_msb",
     sixByTwelve,
     {Scan::rows, msb, false},
     {0xFC, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x84}},
    {"six_by_twelve_rows_lsb",
     sixByTwelve,
     {Scan::rows, lsb, false},
     {0x3F, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x21}},
    // Bits past the grid's edge are no pixels: they stay 0 when inverted.
    {"six_by_twelve_rows_msb_inverted",
     sixByTwelve,
     {Scan::rows, msb, true},
     {0x00, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x7C, 0x78}},
    {"six_by_twelve_pages_lsb",
     sixByTwelve,
     {Scan::pages, lsb, false},
     {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x08}},
    {"six_by_twelve_pages_msb",
     sixByTwelve,
     {Scan::pages, msb, false},
     {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x10}},
    {"six_by_twelve_pages_lsb_inverted",
     sixByTwelve,
     {Scan::pages, lsb, true},
     {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00, 0x0F, 0x0F, 0x0F, 0x0F, 0x07}},
};

class PackingTest : public testing::TestWithParam<PackingCase> {};

// Comparing whole vectors also checks their length, so a wrong result of bytesPerGlyph fails here
// too.
TEST_P(PackingTest, packsThePictureAsDrawnByHand) {
    const PackingCase &row = GetParam();
    const PixelGrid &grid = row.grid();
    // The buffer starts as 10101010 rather than zeros: a byte or an unused bit that packGlyph
    // leaves unwritten then differs from the expected bytes. With a zeroed buffer, a forgotten
    // clearing of the unused bits would pass.
    Bytes packed(bytesPerGlyph(row.layout.scan, grid.width, grid.height), 0xAA);
    packGlyph(grid, row.layout, packed);
    EXPECT_EQ(packed, row.expected);
}

// The same bytes read back: unpacking checked against the hand, not packing.
TEST_P(PackingTest, unpacksTheBytesDrawnByHandToThePicture) {
    // The size has to be passed in, as the bytes alone don't tell it: twelve bytes by rows could
    // be 6 x 12 or 8 x 12.
    const PackingCase &row = GetParam();
    const PixelGrid &grid = row.grid();
    EXPECT_EQ(rowsOf(unpackGlyph(row.expected, row.layout, grid.width, grid.height)), rowsOf(grid));
}

// The last argument names each test after its table row. GoogleTest accepts only letters, digits
// and underscores there and needs the names to differ within a suite, so a new row needs a name of
// its own.
INSTANTIATE_TEST_SUITE_P(Layouts, PackingTest, testing::ValuesIn(kPackingCases), nameOfRow);

// Bytes that are read but not produced: packing the same picture gives zeros in the unused bits,
// so these rows can't share the table that is tested in both directions.
struct PaddingCase {
    const char *name;
    const PixelGrid &(*grid)();
    Layout layout;
    // The picture's packed bytes with the unused bits set to 1. For 6 x 12 by rows with msb, the
    // bottom row's 0x84 becomes 0x84 | 0x03 = 0x87. Inverted with lsb, its 0x21 becomes 0x1E for
    // the six pixels, and 0xDE with the two top bits set.
    Bytes bytes;
};

void PrintTo(const PaddingCase &row, std::ostream *out) {
    *out << row.name;
}

// Bytes of other tools may fill the bits past the grid's edge: they are no
// pixels, lit or dark.
const PaddingCase kPaddingCases[] = {
    {"six_by_twelve_rows_msb_padded_with_ones",
     sixByTwelve,
     {Scan::rows, msb, false},
     {0xFF, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x83, 0x87}},
    {"six_by_twelve_rows_lsb_inverted_padded_with_ones",
     sixByTwelve,
     {Scan::rows, lsb, true},
     {0xC0, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xDE}},
    {"six_by_twelve_pages_lsb_padded_with_ones",
     sixByTwelve,
     {Scan::pages, lsb, false},
     {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF, 0xF0, 0xF0, 0xF0, 0xF0, 0xF8}},
    {"twelve_columns_msb_inverted_padded_with_ones",
     twelveSquare,
     {Scan::columns, msb, true},
     {0x00, 0x0F, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF,
      0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0x7F, 0x7F, 0xEF}},
};

class PaddedBytes : public testing::TestWithParam<PaddingCase> {};

// The set bits must neither appear as pixels nor disturb their neighbours, inverted or not.
TEST_P(PaddedBytes, unpackToTheGridWithoutTheBitsPastItsEdge) {
    const PaddingCase &row = GetParam();
    const PixelGrid &grid = row.grid();
    EXPECT_EQ(rowsOf(unpackGlyph(row.bytes, row.layout, grid.width, grid.height)), rowsOf(grid));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PaddedBytes, testing::ValuesIn(kPaddingCases), nameOfRow);

struct SizeCase {
    const char *name;
    Scan scan;
    int width;
    int height;
    // The count for the whole cell, including the unused bits at the end of a line.
    std::size_t bytes;
};

void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

// Rows and row bands round the width up to eight, columns and pages the height. A 12 x 16 cell by
// rows takes 2 bytes x 16 rows = 32, while 12 x 12 in pages takes 2 pages x 12 columns = 24.
const SizeCase kSizeCases[] = {
    {"rows_16_square", Scan::rows, 16, 16, 32},
    {"rows_half_cell", Scan::rows, 8, 16, 16},
    {"rows_12_wide_pad_each_row", Scan::rows, 12, 16, 32},
    {"columns_12_tall_pad_each_column", Scan::columns, 16, 12, 32},
    {"pages_12_tall_two_pages", Scan::pages, 12, 12, 24},
    {"pages_6_by_12", Scan::pages, 6, 12, 12},
    {"row_bands_12_wide_two_bands", Scan::rowBands, 12, 16, 32},
    {"pages_24_square", Scan::pages, 24, 24, 72},
};

class BytesPerGlyphTest : public testing::TestWithParam<SizeCase> {};

TEST_P(BytesPerGlyphTest, roundsEachScanLineUpToWholeBytes) {
    const SizeCase &row = GetParam();
    EXPECT_EQ(bytesPerGlyph(row.scan, row.width, row.height), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cells, BytesPerGlyphTest, testing::ValuesIn(kSizeCases), nameOfRow);

// Goes from scan to word and back, so a new scan has to be added to this list by hand to be
// covered.
TEST(ScanNames, areTheWordsOfTheOptionAndNothingElse) {
    for (const Scan scan : {Scan::rows, Scan::columns, Scan::pages, Scan::rowBands}) {
        EXPECT_EQ(scanNamed(scanName(scan)), scan) << scanName(scan);
    }
    EXPECT_EQ(scanName(Scan::rowBands), "row-bands");
    // Matching is exact: a capital letter or an underscore in place of the hyphen names no scan.
    EXPECT_EQ(scanNamed("Rows"), std::nullopt);
    EXPECT_EQ(scanNamed("row_bands"), std::nullopt);
}

} // namespace
