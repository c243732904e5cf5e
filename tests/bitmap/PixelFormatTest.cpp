/*
 * Checks how pictures of pixel values are packed into bytes and read back, for one-bit, grey and
 * colour formats. A few small pictures have their bytes written by hand. For wider coverage, a
 * second, plain implementation of the placing rules in this file computes the expected bytes of
 * seeded random grids, and it also marks which bits belong to a pixel, so the rest can be filled
 * with ones before unpacking. Packing and unpacking are each held against those rules first and
 * then against each other. The remaining tables cover picture sizes and the names, bit widths and
 * grey levels of the formats.
 */
#include "bitmap/PixelFormat.h"
#include "bitmap/Packing.h"
#include "bitmap/ValueGrid.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Values = std::vector<std::uint32_t>;

constexpr auto msb = BitOrder::msbFirst;
constexpr auto lsb = BitOrder::lsbFirst;
constexpr auto high = ByteOrder::highFirst;
constexpr auto low = ByteOrder::lowFirst;

// The list replaces the grid's values outright and its length isn't checked, so it must hold width
// * height entries, row after row from the top.
ValueGrid gridOf(int width, int height, const Values &values) {
    ValueGrid grid(width, height);
    grid.values = values;
    return grid;
}

// For the grey and colour formats, which are laid out here by rows and without inversion. Bit
// order matters only where several pixels share a byte, byte order only where a pixel takes
// several bytes; the other one is a filler. Mono rows spell out their layout, because they vary
// the scan and the inversion.
PixelLayout layoutOf(PixelFormat format, BitOrder bitOrder, ByteOrder byteOrder) {
    return {format, {Scan::rows, bitOrder, false}, byteOrder};
}

// One small picture with its values and its bytes, used in both directions.
struct HandCase {
    const char *name;
    PixelLayout layout;
    int width;
    int height;
    // Raw pixel values row by row, each within the bits of its format. A wider value would be cut
    // when packed and so couldn't come back equal when unpacked.
    Values values;
    // For gray2 the values 0, 1, 2, 3 are 00 01 10 11. With msb that is 0x1B; with lsb the first
    // pixel sits lowest, 11 10 01 00 = 0xE4. The fifth pixel, 1, opens a new byte: 0x40 or 0x01.
    Bytes bytes;
};

void PrintTo(const HandCase &row, std::ostream *out) {
    *out << row.name;
}

// Written by hand: the first pixel of a byte in its high bits with msb, in
// its low bits with lsb; each row on a new byte; wide values high byte first
// or low byte first.
const HandCase kHandCases[] = {
    {"gray2_msb_five_wide",
     layoutOf(PixelFormat::gray2, msb, high),
     5,
     1,
     {0, 1, 2, 3, 1},
     {0x1B, 0x40}},
    {"gray2_lsb_five_wide",
     layoutOf(PixelFormat::gray2, lsb, high),
     5,
     1,
     {0, 1, 2, 3, 1},
     {0xE4, 0x01}},
    {"gray2_msb_rows_start_on_a_new_byte",
     layoutOf(PixelFormat::gray2, msb, high),
     1,
     3,
     {3, 2, 1},
     {0xC0, 0x80, 0x40}},
    {"gray4_msb_three_by_two",
     layoutOf(PixelFormat::gray4, msb, high),
     3,
     2,
     {1, 2, 3, 15, 0, 9},
     {0x12, 0x30, 0xF0, 0x90}},
    {"gray4_lsb_three_by_two",
     layoutOf(PixelFormat::gray4, lsb, high),
     3,
     2,
     {1, 2, 3, 15, 0, 9},
     {0x21, 0x03, 0x0F, 0x09}},
    {"gray8_a_byte_a_pixel",
     layoutOf(PixelFormat::gray8, msb, high),
     3,
     1,
     {0, 0x80, 0xFF},
     {0x00, 0x80, 0xFF}},
    {"rgb332_a_byte_a_pixel",
     layoutOf(PixelFormat::rgb332, lsb, high),
     2,
     1,
     {0xE3, 0x1C},
     {0xE3, 0x1C}},
    {"rgb565_high_byte_first",
     layoutOf(PixelFormat::rgb565, msb, high),
     3,
     1,
     {0xF800, 0x001F, 0x1234},
     {0xF8, 0x00, 0x00, 0x1F, 0x12, 0x34}},
    {"rgb565_low_byte_first",
     layoutOf(PixelFormat::rgb565, msb, low),
     3,
     1,
     {0xF800, 0x001F, 0x1234},
     {0x00, 0xF8, 0x1F, 0x00, 0x34, 0x12}},
    {"rgb888_high_byte_first_is_r_g_b",
     layoutOf(PixelFormat::rgb888, msb, high),
     2,
     1,
     {0x123456, 0xFF0080},
     {0x12, 0x34, 0x56, 0xFF, 0x00, 0x80}},
    {"rgb888_low_byte_first_is_b_g_r",
     layoutOf(PixelFormat::rgb888, msb, low),
     2,
     1,
     {0x123456, 0xFF0080},
     {0x56, 0x34, 0x12, 0x80, 0x00, 0xFF}},
    {"mono_rows_msb_as_a_glyph",
     {PixelFormat::mono, {Scan::rows, msb, false}, high},
     9,
     1,
     {1, 0, 0, 0, 0, 0, 0, 1, 1},
     {0x81, 0x80}},
    // Inverted, column 0 (lit, dark, lit) is 010 and column 1 (all dark)
    // 111; the five bits under the page stay 0.
    {"mono_pages_lsb_inverted_pads_with_zeros",
     {PixelFormat::mono, {Scan::pages, lsb, true}, high},
     2,
     3,
     {1, 0, 0, 0, 1, 0},
     {0x02, 0x07}},
};

class HandPacked : public testing::TestWithParam<HandCase> {};

// Checks the size too, since the buffer is made from bytesPerPicture and compared as a whole.
TEST_P(HandPacked, packsToTheBytesWrittenByHand) {
    const HandCase &row = GetParam();
    // Filled with a pattern instead of zeros, so that bits packPicture should clear but leaves
    // alone are noticed.
    Bytes packed(bytesPerPicture(row.layout, row.width, row.height), 0xAA);
    packPicture(gridOf(row.width, row.height, row.values), row.layout, packed);
    EXPECT_EQ(packed, row.bytes);
}

TEST_P(HandPacked, unpacksTheBytesWrittenByHandToTheValues) {
    const HandCase &row = GetParam();
    EXPECT_EQ(unpackPicture(row.bytes, row.layout, row.width, row.height).values, row.values);
}

INSTANTIATE_TEST_SUITE_P(Formats, HandPacked, testing::ValuesIn(kHandCases), nameOfRow);

// Packing cuts a value to the low bits of its format. 0x7 and 0x1F both become 3 in gray2, so the
// byte is 11 00 11 00 = 0xCC. Uncut, 0x1F shifted to the third pixel's place would be 0x7C and
// spill into the pixels before it.
TEST(WideValues, keepOnlyTheirFormatsBitsAndLeaveTheNeighboursAlone) {
    Bytes packed(1);
    packPicture(gridOf(4, 1, {0x7, 0, 0x1F, 0}), layoutOf(PixelFormat::gray2, msb, high), packed);
    // The braces matter: Bytes{0xCC} is one byte of that value, whereas parentheses would make 204
    // zero bytes.
    EXPECT_EQ(packed, Bytes{0xCC});
}

// Every way a format can be laid out, with its bits a pixel as the formats
// are named: mono 1, gray2 2, gray4 4, gray8 and rgb332 8, rgb565 16,
// rgb888 24.
struct FormatCase {
    const char *name;
    PixelLayout layout;
    // Written in the table instead of asked from bitsPerPixel, so the rules below don't lean on
    // the code under test.
    int bits;
};

void PrintTo(const FormatCase &row, std::ostream *out) {
    *out << row.name;
}

// Fills in the parts that are the same for the mono rows: one bit a pixel, and a byte order that
// has no effect on pixels smaller than a byte.
FormatCase mono(const char *name, Scan scan, BitOrder bitOrder, bool invert) {
    return {name, {PixelFormat::mono, {scan, bitOrder, invert}, high}, 1};
}

const FormatCase kFormats[] = {
    mono("mono_rows_msb", Scan::rows, msb, false),
    mono("mono_rows_lsb", Scan::rows, lsb, false),
    mono("mono_rows_msb_inverted", Scan::rows, msb, true),
    mono("mono_rows_lsb_inverted", Scan::rows, lsb, true),
    mono("mono_columns_msb", Scan::columns, msb, false),
    mono("mono_columns_lsb", Scan::columns, lsb, false),
    mono("mono_columns_msb_inverted", Scan::columns, msb, true),
    mono("mono_columns_lsb_inverted", Scan::columns, lsb, true),
    mono("mono_pages_msb", Scan::pages, msb, false),
    mono("mono_pages_lsb", Scan::pages, lsb, false),
    mono("mono_pages_msb_inverted", Scan::pages, msb, true),
    mono("mono_pages_lsb_inverted", Scan::pages, lsb, true),
    mono("mono_row_bands_msb", Scan::rowBands, msb, false),
    mono("mono_row_bands_lsb", Scan::rowBands, lsb, false),
    mono("mono_row_bands_msb_inverted", Scan::rowBands, msb, true),
    mono("mono_row_bands_lsb_inverted", Scan::rowBands, lsb, true),
    {"gray2_msb", layoutOf(PixelFormat::gray2, msb, high), 2},
    {"gray2_lsb", layoutOf(PixelFormat::gray2, lsb, high), 2},
    {"gray4_msb", layoutOf(PixelFormat::gray4, msb, high), 4},
    {"gray4_lsb", layoutOf(PixelFormat::gray4, lsb, high), 4},
    {"gray8", layoutOf(PixelFormat::gray8, msb, high), 8},
    {"rgb332", layoutOf(PixelFormat::rgb332, msb, high), 8},
    {"rgb565_high_first", layoutOf(PixelFormat::rgb565, msb, high), 16},
    {"rgb565_low_first", layoutOf(PixelFormat::rgb565, msb, low), 16},
    {"rgb888_high_first", layoutOf(PixelFormat::rgb888, msb, high), 24},
    {"rgb888_low_first", layoutOf(PixelFormat::rgb888, msb, low), 24},
};

// The name becomes part of the test's name, so it keeps to letters, digits and underscores.
struct SizeCase {
    const char *name;
    int width;
    int height;
};

void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

// Odd sizes, so that rows, columns and pages end on a byte only partly
// filled.
const SizeCase kSizes[] = {{"1x1", 1, 1}, {"7x9", 7, 9}, {"12x12", 12, 12}, {"17x3", 17, 3}};

// Values of every bit, the same on every run.
ValueGrid seededGrid(const SizeCase &size, int bits, std::uint32_t seed) {
    // The standard fixes the number sequence of mt19937 for a given seed. The distribution classes
    // carry no such promise, so the raw numbers are masked instead.
    std::mt19937 random(seed);
    ValueGrid grid(size.width, size.height);
    for (std::uint32_t &value : grid.values) {
        // Keeps the low bits of the format, so the values survive a round trip: one bit gives 0 or
        // 1, gray4 gives 0 to 15. The shift needs bits below 32; the widest format here has 24.
        value = static_cast<std::uint32_t>(random()) & ((std::uint32_t{1} << bits) - 1);
    }
    return grid;
}

// The bytes a grid packs to, each pixel's bits put where the rules of its
// format say, with the bits that hold a pixel marked in `used`.
struct RuleBytes {
    // The expected packing. It has to start as zeros, because put only adds bits.
    Bytes bytes;
    // As long as bytes, with a 1 for each bit that carries a pixel, whatever that pixel's value. A
    // 0 left at the end marks padding.
    Bytes used;

    // Writes the low `width` bits of a value at `shift` within one byte. Shift and width together
    // must not pass 8, or the cast drops the top bits, and a place may be written only once, since
    // a second value would be merged by OR. For example put(0, 4, 1, 2) adds 0x10 to bytes and
    // 0x30 to used.
    void put(std::size_t index, int shift, std::uint32_t bits, std::uint32_t width) {
        const std::uint32_t mask = (std::uint32_t{1} << width) - 1;
        bytes[index] = static_cast<std::uint8_t>(bytes[index] | (bits & mask) << shift);
        used[index] = static_cast<std::uint8_t>(used[index] | mask << shift);
    }
};

// Lets the index arithmetic stay in int and converts it once at the end. A negative value would
// turn into a huge index, so callers pass only offsets from 0 up.
std::size_t at(int value) {
    return static_cast<std::size_t>(value);
}

// Expected bytes of a one-bit picture, found pixel by pixel: the scan gives the byte and the place
// within it, the bit order turns the place into a shift. For 7 x 9 in pages, the pixel at x = 3, y
// = 8 falls in byte 1 * 7 + 3 = 10 at place 0, which is shift 0 with lsb and 7 with msb.
RuleBytes monoByRule(const ValueGrid &grid, const Layout &layout) {
    const int w = grid.width;
    const int h = grid.height;
    const int rowBytes = (w + 7) / 8;
    const int columnBytes = (h + 7) / 8;
    // Both row-wise scans need the same number of bytes, as do both column-wise ones; within a
    // pair only the order of the bytes differs.
    const std::size_t size =
        at(layout.scan == Scan::rows || layout.scan == Scan::rowBands ? rowBytes * h
                                                                      : columnBytes * w);
    RuleBytes rule{Bytes(size), Bytes(size)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Row bytes hold eight pixels left to right, column bytes eight top down.
            int index = 0;
            int place = 0;
            switch (layout.scan) {
            case Scan::rows:
                // The bytes of one row lie side by side, and the next row follows.
                index = y * rowBytes + x / 8;
                place = x % 8;
                break;
            case Scan::columns:
                // The bytes of one column lie side by side, from top to bottom, before the next
                // column starts.
                index = x * columnBytes + y / 8;
                place = y % 8;
                break;
            case Scan::pages:
                // A page is eight rows high and runs the full width before the next page starts,
                // so a column's bytes lie w apart.
                index = (y / 8) * w + x;
                place = y % 8;
                break;
            case Scan::rowBands:
                // A band is eight columns wide and runs the full height before the next band
                // starts, so a row's bytes lie h apart.
                index = (x / 8) * h + y;
                place = x % 8;
                break;
            }
            const int shift = layout.bitOrder == msb ? 7 - place : place;
            const bool lit = grid.at(x, y) != 0;
            // Comparing lit with invert flips the pixel only when inverting. It happens per pixel,
            // so bits past the edge are not flipped and stay 0.
            rule.put(at(index), shift, lit != layout.invert ? 1 : 0, 1);
        }
    }
    return rule;
}

// Chooses among three ways of placing: mono by its scan, several pixels to a byte, or whole bytes
// to a pixel. The bit order is not read for whole-byte pixels, nor the byte order for smaller
// ones.
RuleBytes packedByRule(const ValueGrid &grid, const FormatCase &format) {
    if (format.layout.format == PixelFormat::mono) {
        return monoByRule(grid, format.layout.layout);
    }
    const int w = grid.width;
    const int bits = format.bits;
    if (bits < 8) {
        // gray2, gray4: 8 / bits pixels a byte, the first in the high bits with msb.
        const int perByte = 8 / bits;
        // Rounds up, because a row starts on a new byte: 17 pixels of gray4 at two a byte need 9
        // bytes.
        const int rowBytes = (w + perByte - 1) / perByte;
        const std::size_t size = at(rowBytes * grid.height);
        RuleBytes rule{Bytes(size), Bytes(size)};
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < w; ++x) {
                const int k = x % perByte;
                // For gray2 with msb the places k = 0, 1, 2, 3 give the shifts 6, 4, 2, 0; with
                // lsb they give 0, 2, 4, 6.
                const int shift =
                    format.layout.layout.bitOrder == msb ? 8 - bits - k * bits : k * bits;
                rule.put(at(y * rowBytes + x / perByte), shift, grid.at(x, y),
                         static_cast<std::uint32_t>(bits));
            }
        }
        return rule;
    }
    // A byte or more a pixel, the pixels one after another.
    const int bytesPerPixel = bits / 8;
    // No rounding here: whole-byte pixels leave nothing unused, so the rows join without padding.
    const std::size_t size = at(bytesPerPixel * w * grid.height);
    RuleBytes rule{Bytes(size), Bytes(size)};
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t first = at((y * w + x) * bytesPerPixel);
            for (int j = 0; j < bytesPerPixel; ++j) {
                // j counts from the value's most significant byte.
                const int slot = format.layout.byteOrder == high ? j : bytesPerPixel - 1 - j;
                // The shift brings byte j of the value down to the low eight bits, and put cuts
                // off what lies above them. With rgb565 and the low byte first, 0x1234 gives 0x12
                // for j = 0, stored in slot 1, and 0x34 for j = 1, stored in slot 0.
                rule.put(first + at(slot), 0, grid.at(x, y) >> (8 * (bytesPerPixel - 1 - j)), 8);
            }
        }
    }
    return rule;
}

using FormatParts = std::tuple<FormatCase, SizeCase>;

// Runs for each pairing of a format with a size, 26 x 4 = 104 in all.
class FormatRules : public testing::TestWithParam<FormatParts> {};

// The expected bytes have zeros wherever no pixel lies, so this also checks that packing clears
// the pattern left in the buffer there.
TEST_P(FormatRules, packPlacesEveryPixelWhereTheRulesSay) {
    const auto &[format, size] = GetParam();
    const ValueGrid grid = seededGrid(size, format.bits, 7);
    Bytes packed(bytesPerPicture(format.layout, grid.width, grid.height), 0xAA);
    packPicture(grid, format.layout, packed);
    EXPECT_EQ(packed, packedByRule(grid, format).bytes);
}

// Bits past the grid's edge are set here, as other tools may leave them:
// they hold no pixel.
TEST_P(FormatRules, unpackReadsEveryPixelFromWhereTheRulesPutIt) {
    const auto &[format, size] = GetParam();
    const ValueGrid grid = seededGrid(size, format.bits, 11);
    RuleBytes rule = packedByRule(grid, format);
    for (std::size_t i = 0; i < rule.bytes.size(); ++i) {
        // The complement of used is 1 exactly where no pixel lies. The operator widens to int, so
        // the cast brings the result back to its low eight bits; a fully used byte stays as it
        // was.
        rule.bytes[i] = static_cast<std::uint8_t>(rule.bytes[i] | ~rule.used[i]);
    }
    EXPECT_EQ(unpackPicture(rule.bytes, format.layout, grid.width, grid.height).values,
              grid.values);
}

// On its own this would also pass if both directions shared the same wrong order, which the two
// tests above rule out. It adds values from further seeds.
TEST_P(FormatRules, unpackingThePackedBytesGivesTheValuesBack) {
    const auto &[format, size] = GetParam();
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const ValueGrid grid = seededGrid(size, format.bits, seed);
        Bytes packed(bytesPerPicture(format.layout, grid.width, grid.height), 0xAA);
        packPicture(grid, format.layout, packed);
        EXPECT_EQ(unpackPicture(packed, format.layout, grid.width, grid.height).values, grid.values)
            << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Everything, FormatRules,
                         testing::Combine(testing::ValuesIn(kFormats), testing::ValuesIn(kSizes)),
                         nameOfRow);

// Sizes chosen where rounding by row differs from rounding the whole picture: gray4 at 7 x 9 takes
// 4 bytes x 9 rows = 36, while its 252 bits run together would fit in 32.
struct PictureSizeCase {
    const char *name;
    PixelLayout layout;
    int width;
    int height;
    std::size_t bytes;
};

void PrintTo(const PictureSizeCase &row, std::ostream *out) {
    *out << row.name;
}

const PictureSizeCase kPictureSizes[] = {
    {"mono_rows_17x3", {PixelFormat::mono, {Scan::rows, msb, false}, high}, 17, 3, 9},
    {"mono_pages_7x9", {PixelFormat::mono, {Scan::pages, lsb, false}, high}, 7, 9, 14},
    {"gray2_5x3_rounds_each_row_up", layoutOf(PixelFormat::gray2, msb, high), 5, 3, 6},
    {"gray4_7x9_rounds_each_row_up", layoutOf(PixelFormat::gray4, msb, high), 7, 9, 36},
    {"gray4_12x12", layoutOf(PixelFormat::gray4, lsb, high), 12, 12, 72},
    {"gray8_7x9", layoutOf(PixelFormat::gray8, msb, high), 7, 9, 63},
    {"rgb332_17x3", layoutOf(PixelFormat::rgb332, msb, high), 17, 3, 51},
    {"rgb565_17x3", layoutOf(PixelFormat::rgb565, msb, low), 17, 3, 102},
    {"rgb888_1x1", layoutOf(PixelFormat::rgb888, msb, high), 1, 1, 3},
    {"rgb888_240x320", layoutOf(PixelFormat::rgb888, msb, high), 240, 320, 230400},
};

class PictureBytes : public testing::TestWithParam<PictureSizeCase> {};

// No buffer is needed, so a large picture costs nothing here.
TEST_P(PictureBytes, countEachRowInWholeBytes) {
    const PictureSizeCase &row = GetParam();
    EXPECT_EQ(bytesPerPicture(row.layout, row.width, row.height), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureBytes, testing::ValuesIn(kPictureSizes), nameOfRow);

struct NameCase {
    const char *name;
    PixelFormat format;
    int bits;
    // Two to the power of the bits for mono and the greys; 0 marks the colour formats, which have
    // no grey levels.
    int levels;
};

void PrintTo(const NameCase &row, std::ostream *out) {
    *out << row.name;
}

const NameCase kNames[] = {
    {"mono", PixelFormat::mono, 1, 2},      {"gray2", PixelFormat::gray2, 2, 4},
    {"gray4", PixelFormat::gray4, 4, 16},   {"gray8", PixelFormat::gray8, 8, 256},
    {"rgb332", PixelFormat::rgb332, 8, 0},  {"rgb565", PixelFormat::rgb565, 16, 0},
    {"rgb888", PixelFormat::rgb888, 24, 0},
};

class FormatNames : public testing::TestWithParam<NameCase> {};

// Goes both ways between word and format, with the row's name serving as the word itself.
TEST_P(FormatNames, nameTheFormatWithItsBitsAndLevels) {
    const NameCase &row = GetParam();
    EXPECT_EQ(pixelFormatNamed(row.name), row.format);
    EXPECT_EQ(pixelFormatName(row.format), row.name);
    EXPECT_EQ(bitsPerPixel(row.format), row.bits);
    EXPECT_EQ(greyLevels(row.format), row.levels);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatNames, testing::ValuesIn(kNames), nameOfRow);

// A plain TEST uses the suite name only as a word, so this runs once and without a parameter,
// beside the runs listed under Formats/FormatNames. The words must match exactly: neither capitals
// nor a grey without its bit count name a format.
TEST(FormatNames, areTheWordsOfTheOptionAndNothingElse) {
    EXPECT_EQ(pixelFormatNamed("RGB565"), std::nullopt);
    EXPECT_EQ(pixelFormatNamed("gray"), std::nullopt);
    EXPECT_EQ(pixelFormatNamed(""), std::nullopt);
}

} // namespace
