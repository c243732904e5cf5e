/*
 * Checks how RGB pictures become luminance, mono, grey and packed colour values, and how 16-bit
 * values become bytes. The parameterised suites take a row from a table, build a small picture
 * from it and compare what comes back with a number worked out apart from the code under test.
 * Most tables hold that number ready made, while the channel sweep searches for it at run time.
 * The 565 table feeds two suites, so a changed row alters both the value checks and the byte order
 * checks. A last test with differing pixels covers position, which the uniform and single-pixel
 * pictures cannot show.
 */
#include "images/Quantising.h"
#include "bitmap/Packing.h"
#include "images/Luminance.h"

#include "tests/images/TestPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The braces give width, height, then the pixel bytes in the order red, green, blue, three to a
// pixel. One pixel needs exactly three bytes, so a test can name a colour without any neighbours
// to affect it.
RgbPicture onePixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {1, 1, {red, green, blue}};
}

struct LuminanceCase {
    const char *name;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    int y;
};

// gtest finds PrintTo by the namespace of its argument, so it has to stay in the same namespace as
// the struct. Without it a failing row would be shown as the raw bytes of the struct. The same
// holds for the other PrintTo overloads below.
void PrintTo(const LuminanceCase &row, std::ostream *out) {
    *out << row.name;
}

// (299 R + 587 G + 114 B + 500) / 1000, worked by hand.
const LuminanceCase kLuminances[] = {
    {"black", 0, 0, 0, 0},
    {"white", 255, 255, 255, 255},
    {"red", 255, 0, 0, 76},
    {"green", 0, 255, 0, 150},
    {"blue", 0, 0, 255, 29},
    {"grey_128", 128, 128, 128, 128},
    {"a_half_rounds_up", 0, 0, 250, 29},           // 28500: 28.5
    {"just_under_a_half_rounds_down", 0, 1, 8, 1}, // 1499: 1.499
};

// The empty body is enough: the class ties the row type to the suite name, and GetParam in the
// TEST_P body returns the current row.
class Luminance : public testing::TestWithParam<LuminanceCase> {};

TEST_P(Luminance, isTheWeightedSumRoundedToTheNearest) {
    const LuminanceCase &row = GetParam();
    const GreyPicture grey = luminanceOf(onePixel(row.red, row.green, row.blue));
    EXPECT_EQ(grey.at(0, 0), row.y);
}

// The last argument builds the end of each test's name. gtest needs those names unique within an
// instantiation and made only of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Colours, Luminance, testing::ValuesIn(kLuminances), nameOfRow);

struct ThresholdCase {
    const char *name;
    std::uint8_t grey;
    int threshold;
    // The value wanted for each pixel, 1 for lit and 0 for dark, in the element type of the grid
    // so that whole vectors can be compared.
    std::uint32_t lit;
};

void PrintTo(const ThresholdCase &row, std::ostream *out) {
    *out << row.name;
}

// Lit where Y < N: dark ink on a light picture is lit.
const ThresholdCase kThresholds[] = {
    {"just_under_lit", 127, 128, 1},
    {"at_the_threshold_dark", 128, 128, 0},
    {"black_lit", 0, 128, 1},
    {"white_dark", 255, 128, 0},
    {"threshold_0_lights_nothing", 0, 0, 0},
    {"threshold_255_lights_all_but_white", 254, 255, 1},
    {"threshold_255_leaves_white", 255, 255, 0},
};

class Threshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, lightsWhatIsDarkerThanIt) {
    const ThresholdCase &row = GetParam();
    // Equal red, green and blue leave the luminance at that same number, since the weights add up
    // to 1000: (1000 v + 500) / 1000 = v. The row's grey can therefore be read directly as Y.
    const ValueGrid grid =
        quantise(greyPicture(3, 2, row.grey), {PixelFormat::mono, row.threshold});
    // Round brackets make six copies, one for each pixel of the 3 by 2 picture; braces would make
    // a vector of two elements, 6 and the value. Comparing whole vectors checks the count as well.
    EXPECT_EQ(grid.values, std::vector<std::uint32_t>(6, row.lit));
}

INSTANTIATE_TEST_SUITE_P(Levels, Threshold, testing::ValuesIn(kThresholds), nameOfRow);

struct LevelCase {
    const char *name;
    PixelFormat format;
    std::uint8_t grey;
    // The level number itself, from 0 to L - 1, not the grey scaled back to 255. At the first edge
    // of gray2, where L is 4, 42 gives (126 + 127) / 255 = 0 and 43 gives (129 + 127) / 255 = 1.
    std::uint32_t level;
};

void PrintTo(const LevelCase &row, std::ostream *out) {
    *out << row.name;
}

// level = (Y (L - 1) + 127) / 255, worked by hand at the edges of each level.
const LevelCase kLevels[] = {
    {"gray2_black", PixelFormat::gray2, 0, 0},     {"gray2_42", PixelFormat::gray2, 42, 0},
    {"gray2_43", PixelFormat::gray2, 43, 1},       {"gray2_127", PixelFormat::gray2, 127, 1},
    {"gray2_128", PixelFormat::gray2, 128, 2},     {"gray2_212", PixelFormat::gray2, 212, 2},
    {"gray2_213", PixelFormat::gray2, 213, 3},     {"gray2_white", PixelFormat::gray2, 255, 3},
    {"gray4_black", PixelFormat::gray4, 0, 0},     {"gray4_8", PixelFormat::gray4, 8, 0},
    {"gray4_9", PixelFormat::gray4, 9, 1},         {"gray4_128", PixelFormat::gray4, 128, 8},
    {"gray4_246", PixelFormat::gray4, 246, 14},    {"gray4_247", PixelFormat::gray4, 247, 15},
    {"gray4_white", PixelFormat::gray4, 255, 15},  {"gray8_is_y", PixelFormat::gray8, 77, 77},
    {"gray8_white", PixelFormat::gray8, 255, 255},
};

class GreyLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(GreyLevel, isTheNearestLevel) {
    const LevelCase &row = GetParam();
    const ValueGrid grid = quantise(greyPicture(2, 3, row.grey), {row.format});
    EXPECT_EQ(grid.values, std::vector<std::uint32_t>(6, row.level));
}

INSTANTIATE_TEST_SUITE_P(Levels, GreyLevel, testing::ValuesIn(kLevels), nameOfRow);

struct ColourCase {
    const char *name;
    PixelFormat format;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    // When true, red and blue change places in the packed value and green stays. In rgb565 the
    // levels 2 13 10 pack to 0x11AA, and with the swap 10 13 2 pack to 0x51A2.
    bool bgr;
    std::uint32_t value;
};

void PrintTo(const ColourCase &row, std::ostream *out) {
    *out << row.name;
}

// The nearest level of each channel, (v (L - 1) + 127) / 255, worked by
// hand: 0x12 0x34 0x56 (18 52 86) gives 2 13 10 (00010 001101 01010) in
// rgb565 and 0 1 1 (000 001 01) in rgb332.
const ColourCase kRgb565Colours[] = {
    {"rgb565_red", PixelFormat::rgb565, 255, 0, 0, false, 0xF800},
    {"rgb565_green", PixelFormat::rgb565, 0, 255, 0, false, 0x07E0},
    {"rgb565_blue", PixelFormat::rgb565, 0, 0, 255, false, 0x001F},
    {"rgb565_white", PixelFormat::rgb565, 255, 255, 255, false, 0xFFFF},
    {"rgb565_mid_grey", PixelFormat::rgb565, 128, 128, 128, false, 0x8410},
    {"rgb565_mixed", PixelFormat::rgb565, 0x12, 0x34, 0x56, false, 0x11AA},
    // 7 31 = 217 and 3 63 = 189, + 127, are past 255: level 1, not 0.
    {"rgb565_low_bits_round_to_the_nearest", PixelFormat::rgb565, 7, 3, 7, false, 0x0821},
    // 248 252 248 are nearer levels 30 62 30 (246.8 251.0 246.8) than white.
    {"rgb565_just_under_white_rounds_down", PixelFormat::rgb565, 0xF8, 0xFC, 0xF8, false, 0xF7DE},
    {"rgb565_red_4_is_level_0", PixelFormat::rgb565, 4, 0, 0, false, 0x0000},
    {"rgb565_red_5_is_level_1", PixelFormat::rgb565, 5, 0, 0, false, 0x0800},
    {"rgb565_green_2_is_level_0", PixelFormat::rgb565, 0, 2, 0, false, 0x0000},
    {"rgb565_green_3_is_level_1", PixelFormat::rgb565, 0, 3, 0, false, 0x0020},
    {"rgb565_red_250_is_level_30", PixelFormat::rgb565, 250, 0, 0, false, 0xF000},
    {"rgb565_red_251_is_level_31", PixelFormat::rgb565, 251, 0, 0, false, 0xF800},
    {"rgb565_bgr_red_goes_low", PixelFormat::rgb565, 255, 0, 0, true, 0x001F},
    {"rgb565_bgr_blue_goes_high", PixelFormat::rgb565, 0, 0, 255, true, 0xF800},
    {"rgb565_bgr_green_stays", PixelFormat::rgb565, 0, 255, 0, true, 0x07E0},
    {"rgb565_bgr_mixed", PixelFormat::rgb565, 0x12, 0x34, 0x56, true, 0x51A2},
};

// Kept apart from the 565 rows because Rgb565Bytes expects exactly two bytes a pixel. In rgb332
// blue has 2 bits against 3 for red and green, so its edges lie elsewhere: red reaches level 1 at
// 19 (133 + 127 = 260), blue only at 43 (129 + 127 = 256).
const ColourCase kOtherColours[] = {
    {"rgb332_white", PixelFormat::rgb332, 255, 255, 255, false, 0xFF},
    {"rgb332_red", PixelFormat::rgb332, 255, 0, 0, false, 0xE0},
    {"rgb332_green", PixelFormat::rgb332, 0, 255, 0, false, 0x1C},
    {"rgb332_blue", PixelFormat::rgb332, 0, 0, 255, false, 0x03},
    {"rgb332_mixed", PixelFormat::rgb332, 0x12, 0x34, 0x56, false, 0x05},
    {"rgb332_red_18_is_level_0", PixelFormat::rgb332, 18, 0, 0, false, 0x00},
    {"rgb332_red_19_is_level_1", PixelFormat::rgb332, 19, 0, 0, false, 0x20},
    {"rgb332_red_127_rounds_down_to_3", PixelFormat::rgb332, 127, 0, 0, false, 0x60},
    {"rgb332_blue_42_is_level_0", PixelFormat::rgb332, 0, 0, 42, false, 0x00},
    {"rgb332_blue_43_is_level_1", PixelFormat::rgb332, 0, 0, 43, false, 0x01},
    {"rgb332_blue_212_is_level_2", PixelFormat::rgb332, 0, 0, 212, false, 0x02},
    {"rgb332_blue_213_is_level_3", PixelFormat::rgb332, 0, 0, 213, false, 0x03},
    {"rgb888_mixed", PixelFormat::rgb888, 0x12, 0x34, 0x56, false, 0x123456},
    {"rgb888_bgr_mixed", PixelFormat::rgb888, 0x12, 0x34, 0x56, true, 0x563412},
};

class ColourValue : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourValue, isTheNearestLevelOfEachChannel) {
    const ColourCase &row = GetParam();
    // The options are filled by position, so a threshold and a dither must be written out to reach
    // the bgr flag.
    const ValueGrid grid =
        quantise(onePixel(row.red, row.green, row.blue), {row.format, 128, Dither::none, row.bgr});
    // Braces make one element holding the value; round brackets would make that many zeros.
    EXPECT_EQ(grid.values, std::vector<std::uint32_t>{row.value});
    // The single-colour function must agree with the picture path on the same row, so the two
    // cannot drift apart unnoticed for these colours.
    EXPECT_EQ(colourValueOf(row.format, row.red, row.green, row.blue, row.bgr), row.value);
}

INSTANTIATE_TEST_SUITE_P(Rgb565, ColourValue, testing::ValuesIn(kRgb565Colours), nameOfRow);
INSTANTIATE_TEST_SUITE_P(Others, ColourValue, testing::ValuesIn(kOtherColours), nameOfRow);

class Rgb565Bytes : public testing::TestWithParam<ColourCase> {};

// A 16-bit value goes high byte first, or low byte first for a little-endian
// MCU that sends its shorts' memory to a panel.
TEST_P(Rgb565Bytes, goHighByteFirstOrSwapped) {
    const ColourCase &row = GetParam();
    const ValueGrid grid =
        quantise(onePixel(row.red, row.green, row.blue), {row.format, 128, Dither::none, row.bgr});
    // Dividing by 256 takes the upper eight bits and the remainder the lower eight: 0x11AA gives
    // 0x11 and 0xAA, so swapped output is 0xAA 0x11.
    const auto highByte = static_cast<std::uint8_t>(row.value / 256);
    const auto lowByte = static_cast<std::uint8_t>(row.value % 256);
    // The caller supplies the buffer, sized here for one 16-bit pixel.
    Bytes highFirst(2);
    packPicture(grid, {row.format, {}, ByteOrder::highFirst}, highFirst);
    // The outer brackets stop the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(highFirst, (Bytes{highByte, lowByte}));
    Bytes swapped(2);
    packPicture(grid, {row.format, {}, ByteOrder::lowFirst}, swapped);
    EXPECT_EQ(swapped, (Bytes{lowByte, highByte}));
}

INSTANTIATE_TEST_SUITE_P(Colours, Rgb565Bytes, testing::ValuesIn(kRgb565Colours), nameOfRow);

struct ChannelCase {
    const char *name;
    PixelFormat format;
    int channel; // 0 red, 1 green, 2 blue
    // The width of the channel's field, giving 2^bits levels; shift is the position of its lowest
    // bit. Green in rgb565, 6 bits at shift 5, fills the mask 0x07E0.
    int bits;
    int shift;
};

void PrintTo(const ChannelCase &row, std::ostream *out) {
    *out << row.name;
}

const ChannelCase kChannels[] = {
    {"rgb332_red", PixelFormat::rgb332, 0, 3, 5},   {"rgb332_green", PixelFormat::rgb332, 1, 3, 2},
    {"rgb332_blue", PixelFormat::rgb332, 2, 2, 0},  {"rgb565_red", PixelFormat::rgb565, 0, 5, 11},
    {"rgb565_green", PixelFormat::rgb565, 1, 6, 5}, {"rgb565_blue", PixelFormat::rgb565, 2, 5, 0},
    {"rgb888_red", PixelFormat::rgb888, 0, 8, 16},  {"rgb888_green", PixelFormat::rgb888, 1, 8, 8},
    {"rgb888_blue", PixelFormat::rgb888, 2, 8, 0},
};

class ChannelLevels : public testing::TestWithParam<ChannelCase> {};

// Every value of one channel, the others 0: floor((v (L - 1) + 127) / 255),
// the nearest of the levels k 255 / (L - 1).
TEST_P(ChannelLevels, roundEveryValueToTheNearestLevel) {
    const ChannelCase &row = GetParam();
    RgbPicture ramp = greyPicture(256, 1, 0);
    for (int v = 0; v < 256; ++v) {
        // Pixel v starts at byte 3 v, and the channel number picks one of its three bytes. The
        // other two stay 0, so column v of the single row tests value v.
        ramp.pixels[static_cast<std::size_t>(3 * v + row.channel)] = static_cast<std::uint8_t>(v);
    }
    const ValueGrid grid = quantise(ramp, {row.format});
    // The highest level, L - 1: 5 bits give 31.
    const int top = (1 << row.bits) - 1;
    for (int v = 0; v < 256; ++v) {
        // The nearest by distance, worked without the formula's 127.
        int nearest = 0;
        for (int k = 1; k <= top; ++k) {
            // Both distances are scaled by 255 times top, which keeps them whole numbers. For v =
            // 5 and top = 31, level 0 is 155 away and level 1 is 100 away, so 1 wins; for v = 4 it
            // is 124 against 131, so 0 stays. A tie cannot happen, as it would need 2 v top, which
            // is even, to equal an odd multiple of 255.
            if (std::abs(v * top - k * 255) < std::abs(v * top - nearest * 255)) {
                nearest = k;
            }
        }
        // The whole value is compared, not just the channel's field, so a stray bit in either of
        // the other channels fails too.
        EXPECT_EQ(grid.values[static_cast<std::size_t>(v)], static_cast<std::uint32_t>(nearest)
                                                                << row.shift)
            << "value " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelLevels, testing::ValuesIn(kChannels), nameOfRow);

// Row by row from the top left: a picture of different pixels keeps them in
// their places.
TEST(ColourPicture, keepsEveryPixelInItsPlace) {
    const RgbPicture picture = seededPicture(5, 3, 99);
    // With 8 bits a channel every level equals its input, (255 v + 127) / 255 = v, so no rounding
    // can hide a misplaced pixel.
    const ValueGrid grid = quantise(picture, {PixelFormat::rgb888});
    // Unequal sides make a swap of width and height show. ASSERT ends the test here, since
    // comparing pixels means little once the shape is wrong.
    ASSERT_EQ(grid.width, 5);
    ASSERT_EQ(grid.height, 3);
    for (std::size_t i = 0; i < grid.values.size(); ++i) {
        const std::uint32_t expected = std::uint32_t{picture.pixels[3 * i]} << 16 |
                                       std::uint32_t{picture.pixels[3 * i + 1]} << 8 |
                                       picture.pixels[3 * i + 2];
        EXPECT_EQ(grid.values[i], expected) << "pixel " << i;
    }
}

} // namespace
