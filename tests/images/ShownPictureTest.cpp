#include "images/ShownPicture.h"
#include "bitmap/Packing.h"
#include "images/Quantising.h"

#include "tests/images/TestPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::vector<std::uint8_t>; // three bytes a pixel

constexpr auto msb = BitOrder::msbFirst;
constexpr auto lsb = BitOrder::lsbFirst;

PixelLayout rowsOf(PixelFormat format, BitOrder bitOrder = msb,
                   ByteOrder byteOrder = ByteOrder::highFirst) {
    // The false is the inversion flag; a case that needs inversion or another scan spells out its
    // layout instead.
    return {format, {Scan::rows, bitOrder, false}, byteOrder};
}

// One hand-worked case: bytes packed as layout says, and the pixels they must show as, so shown
// holds 3 * width * height values.
struct ShownCase {
    const char *name;
    PixelLayout layout;
    int width;
    int height;
    // Exchanges red and blue: the rgb565 bytes F8 00 show as 255, 0, 0 without it and as 0, 0, 255
    // with it.
    bool bgr;
    Bytes bytes;
    Rgb shown;
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of
// ShownCase; a failing case is then printed by name and not as raw bytes.
void PrintTo(const ShownCase &row, std::ostream *out) {
    *out << row.name;
}

// On epaper, black on white. Worked by hand: a grey level times 255 / (L - 1); a channel widened by
// repeating its top bits (5 bits 10000 give 10000100, 132; 6 bits 100000
// give 10000010, 130; 3 bits 100 give 10010010, 146; 2 bits 10 give 170).
const ShownCase kShown[] = {
    {"mono_lit_black_dark_white",
     rowsOf(PixelFormat::mono),
     3,
     1,
     false,
     {0xA0},
     {0, 0, 0, 255, 255, 255, 0, 0, 0}},
    {"mono_pages_lsb",
     {PixelFormat::mono, {Scan::pages, lsb, false}, {}},
     1,
     3,
     false,
     {0x05},
     {0, 0, 0, 255, 255, 255, 0, 0, 0}},
    // Inverted, a set bit is a dark pixel: the light is shown, not the bits.
    {"mono_inverted_shows_its_clear_bits_lit",
     {PixelFormat::mono, {Scan::rows, msb, true}, {}},
     3,
     1,
     false,
     {0xA0},
     {255, 255, 255, 0, 0, 0, 255, 255, 255}},
    {"gray2_four_levels",
     rowsOf(PixelFormat::gray2),
     4,
     1,
     false,
     {0x1B},
     {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
    // Inverted, the light the driver's ~data makes: 0x1B holds 0 1 2 3,
    // written for 3 2 1 0, which the panel shows.
    {"gray2_inverted_shows_the_levels_lit",
     {PixelFormat::gray2, {Scan::rows, msb, true}, {}},
     4,
     1,
     false,
     {0x1B},
     {255, 255, 255, 170, 170, 170, 85, 85, 85, 0, 0, 0}},
    {"gray4_lsb_first_pixel_in_the_low_bits",
     rowsOf(PixelFormat::gray4, lsb),
     3,
     1,
     false,
     {0x71, 0x0F},
     {17, 17, 17, 119, 119, 119, 255, 255, 255}},
    {"gray8", rowsOf(PixelFormat::gray8), 2, 1, false, {0x80, 0x01}, {128, 128, 128, 1, 1, 1}},
    {"rgb332_primaries",
     rowsOf(PixelFormat::rgb332),
     3,
     1,
     false,
     {0xE0, 0x1C, 0x03},
     {255, 0, 0, 0, 255, 0, 0, 0, 255}},
    {"rgb332_widened", rowsOf(PixelFormat::rgb332), 1, 1, false, {0x92}, {146, 146, 170}},
    {"rgb565_red_high_first", rowsOf(PixelFormat::rgb565), 1, 1, false, {0xF8, 0x00}, {255, 0, 0}},
    {"rgb565_red_low_first",
     rowsOf(PixelFormat::rgb565, msb, ByteOrder::lowFirst),
     1,
     1,
     false,
     {0x00, 0xF8},
     {255, 0, 0}},
    {"rgb565_bgr_red_bits_are_blue",
     rowsOf(PixelFormat::rgb565),
     1,
     1,
     true,
     {0xF8, 0x00},
     {0, 0, 255}},
    {"rgb565_widened", rowsOf(PixelFormat::rgb565), 1, 1, false, {0x84, 0x10}, {132, 130, 132}},
    {"rgb888_r_g_b",
     rowsOf(PixelFormat::rgb888),
     1,
     1,
     false,
     {0x12, 0x34, 0x56},
     {0x12, 0x34, 0x56}},
    {"rgb888_b_g_r_bytes",
     rowsOf(PixelFormat::rgb888, msb, ByteOrder::lowFirst),
     1,
     1,
     false,
     {0x12, 0x34, 0x56},
     {0x56, 0x34, 0x12}},
    {"rgb888_bgr", rowsOf(PixelFormat::rgb888), 1, 1, true, {0x12, 0x34, 0x56}, {0x56, 0x34, 0x12}},
};

class Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(Shown, isWhatTheBytesHold) {
    const ShownCase &row = GetParam();
    const RgbPicture picture =
        shownPicture(row.bytes, row.layout, row.width, row.height, row.bgr, Panel::epaper);
    EXPECT_EQ(picture.width, row.width);
    EXPECT_EQ(picture.height, row.height);
    EXPECT_EQ(picture.pixels, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Formats, Shown, testing::ValuesIn(kShown), nameOfRow);

struct PanelCase {
    const char *name;
    Panel panel;
    Rgb ink;
    Rgb background;
    Rgb topInk; // in the picture's first 16 rows
};

void PrintTo(const PanelCase &row, std::ostream *out) {
    *out << row.name;
}

// The colours bitmap/Panel.h gives each panel; the two-colour OLED's ink
// below its yellow rows, and its yellow.
const PanelCase kPanels[] = {
    {"lcd", Panel::lcd, {0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}, {0x26, 0x30, 0x2A}},
    {"lcd_green", Panel::lcdGreen, {0x1E, 0x2A, 0x14}, {0x9B, 0xBC, 0x0F}, {0x1E, 0x2A, 0x14}},
    {"lcd_blue", Panel::lcdBlue, {0xE8, 0xF0, 0xFF}, {0x1E, 0x3C, 0xC8}, {0xE8, 0xF0, 0xFF}},
    {"oled", Panel::oled, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}},
    {"oled_blue", Panel::oledBlue, {0x5A, 0xC8, 0xFF}, {0x00, 0x00, 0x00}, {0x5A, 0xC8, 0xFF}},
    {"oled_yellow_blue",
     Panel::oledYellowBlue,
     {0x5A, 0xC8, 0xFF},
     {0x00, 0x00, 0x00},
     {0xFF, 0xD8, 0x20}},
    {"epaper", Panel::epaper, {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}},
};

class ShownOnPanel : public testing::TestWithParam<PanelCase> {};

Rgb pixelOf(const RgbPicture &picture, int x, int y) {
    const auto i = static_cast<std::size_t>(y * picture.width + x) * 3;
    return {picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]};
}

// Row 16 of a 2 x 17 picture whose first pixel of every row is lit, in the
// bytes of both invert settings: the same light either way.
TEST_P(ShownOnPanel, litPixelsInTheInkWithAndWithoutInvert) {
    const PanelCase &row = GetParam();
    ValueGrid values(2, 17);
    for (int y = 0; y < 17; ++y) {
        values.values[static_cast<std::size_t>(y * 2)] = 1;
    }
    for (const bool invert : {false, true}) {
        const PixelLayout layout{PixelFormat::mono, {Scan::pages, lsb, invert}, {}};
        Bytes packed(bytesPerPicture(layout, 2, 17));
        packPicture(values, layout, packed);
        const RgbPicture shown = shownPicture(packed, layout, 2, 17, false, row.panel);
        EXPECT_EQ(pixelOf(shown, 0, 16), row.ink) << (invert ? "inverted" : "as it is");
        EXPECT_EQ(pixelOf(shown, 1, 16), row.background) << (invert ? "inverted" : "as it is");
        EXPECT_EQ(pixelOf(shown, 1, 0), row.background) << (invert ? "inverted" : "as it is");
    }
}

// A colour format's pixels are its own on every panel.
TEST_P(ShownOnPanel, leavesColourAndGreyFormatsInTheirOwnColours) {
    const Bytes rgb565{0xF8, 0x00, 0x07, 0xE0};
    EXPECT_EQ(
        shownPicture(rgb565, rowsOf(PixelFormat::rgb565), 2, 1, false, GetParam().panel).pixels,
        (Rgb{255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(
        shownPicture(Bytes{0xE0, 0x03}, rowsOf(PixelFormat::rgb332), 2, 1, false, GetParam().panel)
            .pixels,
        (Rgb{255, 0, 0, 0, 0, 255}));
    EXPECT_EQ(shownPicture(Bytes{0x12, 0x34, 0x56}, rowsOf(PixelFormat::rgb888), 1, 1, false,
                           GetParam().panel)
                  .pixels,
              (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(
        shownPicture(Bytes{0x1B}, rowsOf(PixelFormat::gray2), 4, 1, false, GetParam().panel).pixels,
        (Rgb{0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}));
}

// A mask's 1 is lit in the ink, in a colour format's packing too.
TEST_P(ShownOnPanel, showsAMaskInThePanelsColours) {
    const RgbPicture mask = shownMask(Bytes{0x00, 0x01, 0x00, 0x00}, rowsOf(PixelFormat::rgb565), 2,
                                      1, GetParam().panel);
    EXPECT_EQ(pixelOf(mask, 0, 0), GetParam().topInk);
    EXPECT_EQ(pixelOf(mask, 1, 0), GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(Panels, ShownOnPanel, testing::ValuesIn(kPanels), nameOfRow);

// A two-colour OLED is yellow in the first 16 rows of a picture, blue below.
TEST(ShownMono, splitsTheTwoColourOledAtRowSixteen) {
    const PixelLayout layout{PixelFormat::mono, {Scan::pages, lsb, false}, {}};
    const Bytes allLit(bytesPerPicture(layout, 1, 24), 0xFF);
    const RgbPicture shown = shownPicture(allLit, layout, 1, 24, false, Panel::oledYellowBlue);
    EXPECT_EQ(pixelOf(shown, 0, 0), (Rgb{0xFF, 0xD8, 0x20}));
    EXPECT_EQ(pixelOf(shown, 0, 15), (Rgb{0xFF, 0xD8, 0x20}));
    EXPECT_EQ(pixelOf(shown, 0, 16), (Rgb{0x5A, 0xC8, 0xFF}));
    EXPECT_EQ(pixelOf(shown, 0, 23), (Rgb{0x5A, 0xC8, 0xFF}));
}

// From the source through quantising and packing and back: rgb888 loses
// nothing, in either byte order and with bgr.
TEST(ShownColour, givesAnRgb888PictureBackAsItWas) {
    const RgbPicture source = seededPicture(7, 5, 42);
    for (const bool bgr : {false, true}) {
        for (const ByteOrder order : {ByteOrder::highFirst, ByteOrder::lowFirst}) {
            const PixelLayout layout = rowsOf(PixelFormat::rgb888, msb, order);
            // packPicture fills a buffer that already has its full size, so the size comes from
            // the same layout that packs.
            Bytes packed(bytesPerPicture(layout, source.width, source.height));
            // bgr goes to both quantise and shownPicture, so the exchange of red and blue is
            // undone; given to one alone, the two channels would come back swapped.
            packPicture(quantise(source, {PixelFormat::rgb888, 128, Dither::none, bgr}), layout,
                        packed);
            EXPECT_EQ(shownPicture(packed, layout, source.width, source.height, bgr).pixels,
                      source.pixels)
                << (bgr ? "bgr" : "rgb");
        }
    }
}

// rgb565 keeps each channel's nearest of 32 or 64 levels; shown, its bits are
// repeated below.
TEST(ShownColour, showsAnRgb565PictureWithTheNearestLevelOfEachChannel) {
    const RgbPicture source = seededPicture(6, 4, 43);
    for (const bool bgr : {false, true}) {
        const PixelLayout layout = rowsOf(PixelFormat::rgb565, msb, ByteOrder::lowFirst);
        Bytes packed(bytesPerPicture(layout, source.width, source.height));
        packPicture(quantise(source, {PixelFormat::rgb565, 128, Dither::none, bgr}), layout,
                    packed);
        Rgb expected = source.pixels;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int c = expected[i];
            const int green = (c * 63 + 127) / 255;
            const int other = (c * 31 + 127) / 255;
            expected[i] = static_cast<std::uint8_t>(i % 3 == 1 ? green << 2 | green >> 4
                                                               : other << 3 | other >> 2);
        }
        EXPECT_EQ(shownPicture(packed, layout, source.width, source.height, bgr).pixels, expected)
            << (bgr ? "bgr" : "rgb");
    }
}

// Mono quantised, packed in every scan and inverted or not, and shown on
// epaper: the ink is where the source is dark, inverted or not.
TEST(ShownMono, showsTheInkOfEveryScan) {
    const RgbPicture source = seededPicture(11, 10, 44);
    const ValueGrid values = quantise(source, {PixelFormat::mono, 128});
    for (const Scan scan : {Scan::rows, Scan::columns, Scan::pages, Scan::rowBands}) {
        for (const bool invert : {false, true}) {
            const PixelLayout layout{PixelFormat::mono, {scan, lsb, invert}, {}};
            Bytes packed(bytesPerPicture(layout, source.width, source.height));
            packPicture(values, layout, packed);
            const RgbPicture shown =
                shownPicture(packed, layout, source.width, source.height, false, Panel::epaper);
            for (std::size_t i = 0; i < values.values.size(); ++i) {
                const int r = source.pixels[3 * i];
                const int g = source.pixels[3 * i + 1];
                const int b = source.pixels[3 * i + 2];
                const bool ink = (299 * r + 587 * g + 114 * b + 500) / 1000 < 128;
                EXPECT_EQ(shown.pixels[3 * i], ink ? 0 : 255)
                    << scanName(scan) << (invert ? " inverted" : "") << " pixel " << i;
            }
        }
    }
}

} // namespace
