/*
 * Glyph previews are drawn to PNG, decoded back and compared with a layout worked out here by hand
 * in units of the scale s. Table rows give the input and the expected numbers, preview() makes the
 * image and decodePng turns it into a Picture to look at. Sizes, places, dot gaps, the display's
 * edge and panel colours are checked on accepted input, with kThreeLines as the main sample.
 * Refused input is checked by its exact message and an emptied image, and glyphPreviewFits by the
 * same size rules without any glyphs.
 */
#include "bitmap/GlyphPreview.h"
#include "tests/support/DecodedPng.h"
#include "tests/support/PixelPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lines hold the addresses of these grids, so the grids live at namespace scope and outlast the
// tables below. Changing a shape changes the sizes and places those tables expect.
const PixelGrid kA = gridOf({"#.", "##", ".#"});
const PixelGrid kX = gridOf({"##.", "#.#", ".##"});
const PixelGrid kY = gridOf({"..#", "###", "#.."});
const PixelGrid kZ = gridOf({"#.", ".#"});
const PixelGrid kTall = gridOf({"#", ".", "#", ".", "#"});

// A grid whose pixels do not match its size, as no constructor makes it.
PixelGrid mismatched(int width, int height, std::vector<std::uint8_t> pixels) {
    // Setting the fields one by one leaves width, height and the pixel count free to disagree,
    // which is what the refused cases need.
    PixelGrid grid;
    grid.width = width;
    grid.height = height;
    grid.pixels = std::move(pixels);
    return grid;
}

// Labels 2, 4 and 0 module pixels wide, strings 6, 3 and 2, glyphs up to 3
// high: L = 4, C = 6, G = 3, n = 3, so (20s) x (29s).
const std::vector<GlyphPreviewLine> kThreeLines = {
    {{&kA}, {&kX, &kY}},
    {{&kA, &kA}, {&kY}},
    {{}, {&kZ}},
};

// A failure here does not end the test, because a function that returns a value cannot use ASSERT.
// The caller still gets whatever png holds, and its own ASSERT on decodePng can then stop the
// test.
std::string preview(const std::vector<GlyphPreviewLine> &lines, const GlyphPreviewStyle &style) {
    std::string png;
    std::string error;
    EXPECT_TRUE(glyphPreviewPng(lines, style, png, &error)) << error;
    return png;
}

// Sizes are in screen pixels. The tall glyph case has L = 2, C = 1, G = 5 and n = 2 at s = 3: (2 +
// 1 + 10)3 = 39 wide and (2(5 + 6) + 2)3 = 72 high. L and C are maxima over the lines and need not
// come from the same one. With no lines, 10s by 2s remain.
struct SizeCase {
    const char *name;
    std::vector<GlyphPreviewLine> lines;
    std::size_t scale;
    std::size_t width;
    std::size_t height;
};

// GoogleTest finds PrintTo by the argument's type and uses it to show a failing parameter; without
// it the row would print as raw bytes.
void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

// Width (L + C + 10)s, height (n(G + 6) + 2)s.
const SizeCase kSizes[] = {
    {"one_line_at_scale_1", {{{&kA}, {&kX, &kY}}}, 1, 18, 11},
    {"one_line_at_scale_4", {{{&kA}, {&kX, &kY}}}, 4, 72, 44},
    {"lines_of_different_lengths_at_scale_1", kThreeLines, 1, 20, 29},
    {"lines_of_different_lengths_at_scale_2", kThreeLines, 2, 40, 58},
    {"lines_of_different_lengths_at_scale_4", kThreeLines, 4, 80, 116},
    {"lines_of_different_lengths_at_scale_8", kThreeLines, 8, 160, 232},
    {"tallest_glyph_sets_every_rows_height", {{{}, {&kTall}}, {{&kA}, {}}}, 3, 39, 72},
    {"label_wider_than_its_string", {{{&kA, &kA, &kA}, {&kZ}}}, 2, 36, 22},
    {"no_lines", {}, 2, 20, 4},
};

class PreviewSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PreviewSize, followsFromTheLinesAndTheScale) {
    Picture picture;
    ASSERT_TRUE(decodePng(preview(GetParam().lines, {GetParam().scale, {}}), picture));
    EXPECT_EQ(picture.width, GetParam().width);
    EXPECT_EQ(picture.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Lines, PreviewSize, testing::ValuesIn(kSizes), nameOfRow);

struct PlaceCase {
    const char *name;
    std::size_t x;
    std::size_t y;
    Rgb colour;
};

void PrintTo(const PlaceCase &row, std::ostream *out) {
    *out << row.name;
}

// kThreeLines at scale 4: margin 8, rows 36 apart from y = 8, glyphs from
// y = 16 + 36i; labels from x = 8, panels from x = 32, cells from x = 40.
const PlaceCase kPlaces[] = {
    {"top_left_corner_is_background", 0, 0, kBackground},
    {"label_pixel_fills_its_square_top_left", 8, 16, kLabelLit},
    {"label_pixel_fills_its_square_bottom_right", 11, 19, kLabelLit},
    {"dark_label_pixel", 12, 16, kBackground},
    {"second_label_glyph_of_line_1", 16, 52, kLabelLit},
    {"panel_top_left", 32, 8, kPanel},
    {"left_of_panel", 31, 8, kBackground},
    {"panel_right_column", 71, 8, kPanel},
    {"right_of_panel", 72, 8, kBackground},
    {"panel_bottom_row", 40, 35, kPanel},
    {"between_rows", 40, 36, kBackground},
    {"next_panel_top", 40, 44, kPanel},
    {"cell_pixel_top_left", 40, 16, kCellLit},
    {"cell_pixel_dot_bottom_right", 42, 18, kCellLit},
    {"cell_pixel_gap_column", 43, 16, kPanel},
    {"cell_pixel_gap_row", 40, 19, kPanel},
    {"second_pixel_of_first_cell", 44, 16, kCellLit},
    {"dark_cell_pixel", 48, 16, kPanel},
    {"second_cell_touches_the_first", 52, 20, kCellLit},
    {"second_cell_right_pixel", 60, 16, kCellLit},
    {"line_1_dark_pixel", 40, 52, kPanel},
    {"line_1_lit_pixel", 48, 52, kCellLit},
    {"short_glyph_top_left", 40, 88, kCellLit},
    {"short_glyph_bottom_right", 44, 92, kCellLit},
    {"short_glyph_dark", 44, 88, kPanel},
    {"below_short_glyph", 40, 96, kPanel},
    {"right_margin", 79, 60, kBackground},
    {"bottom_margin", 40, 115, kBackground},
};

class PreviewPixel : public testing::TestWithParam<PlaceCase> {};

TEST_P(PreviewPixel, showsTheGlyphsAtTheirPlaces) {
    Picture picture;
    ASSERT_TRUE(decodePng(preview(kThreeLines, {4, {}}), picture));
    ASSERT_EQ(picture.width, 80u);
    ASSERT_EQ(picture.height, 116u);
    EXPECT_EQ(picture.at(GetParam().x, GetParam().y), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Places, PreviewPixel, testing::ValuesIn(kPlaces), nameOfRow);

// The gap is the strip of panel colour, in screen pixels, at the right and bottom of a cell dot.
// It stays 1 at scale 8 and does not grow with the scale.
struct ScaleCase {
    const char *name;
    std::size_t scale;
    std::size_t gap;
};

void PrintTo(const ScaleCase &row, std::ostream *out) {
    *out << row.name;
}

const ScaleCase kScales[] = {
    {"scale_1_has_no_gap", 1, 0}, {"scale_2_has_no_gap", 2, 0}, {"scale_3_has_a_gap", 3, 1},
    {"scale_4_has_a_gap", 4, 1},  {"scale_8_has_a_gap", 8, 1},
};

class PreviewScale : public testing::TestWithParam<ScaleCase> {};

// Every screen pixel of the image, from the layout GlyphPreview.h describes.
TEST_P(PreviewScale, drawsEveryPixelWhereTheLayoutSays) {
    const std::size_t s = GetParam().scale;
    const std::size_t m = 2 * s;
    const std::size_t dot = s - GetParam().gap;
    Picture picture;
    ASSERT_TRUE(decodePng(preview(kThreeLines, {s, {}}), picture));
    ASSERT_EQ(picture.width, 20 * s);
    ASSERT_EQ(picture.height, 29 * s);

    // The expected image starts as plain background and is painted from back to front, so the
    // panel must come before the cells that lie on it.
    std::vector<Rgb> expected(picture.width * picture.height, kBackground);
    // Nothing is clipped to the image here. The size assertions above keep the writes inside
    // expected, as long as the sums below stay within 20s x 29s.
    const auto paint = [&](std::size_t left, std::size_t top, std::size_t w, std::size_t h,
                           Rgb colour) {
        for (std::size_t y = top; y < top + h; ++y) {
            for (std::size_t x = left; x < left + w; ++x) {
                expected[y * picture.width + x] = colour;
            }
        }
    };
    // The left parameter is a copy that moves on by each glyph's width, so neighbouring glyphs
    // touch with no space of their own. The step between pixels is s whatever the size is, which
    // is how a smaller dot leaves its gap.
    const auto glyphs = [&](const std::vector<const PixelGrid *> &row, std::size_t left,
                            std::size_t top, std::size_t size, Rgb colour) {
        for (const PixelGrid *glyph : row) {
            for (int y = 0; y < glyph->height; ++y) {
                for (int x = 0; x < glyph->width; ++x) {
                    if (glyph->lit(x, y)) {
                        paint(left + static_cast<std::size_t>(x) * s,
                              top + static_cast<std::size_t>(y) * s, size, size, colour);
                    }
                }
            }
            left += static_cast<std::size_t>(glyph->width) * s;
        }
    };
    for (std::size_t i = 0; i < kThreeLines.size(); ++i) {
        // A row takes (G + 6)s = 9s: 7s of panel and 2s of space below it. At scale 4 the tops are
        // 8, 44 and 80.
        const std::size_t top = m + i * 9 * s;
        paint(4 * s + 2 * m, top, 6 * s + 2 * m, 3 * s + 2 * m, kPanel);
        glyphs(kThreeLines[i].label, m, top + m, s, kLabelLit);
        glyphs(kThreeLines[i].cells, 4 * s + 3 * m, top + m, dot, kCellLit);
    }

    std::size_t wrong = 0;
    for (std::size_t y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            // The count goes up for each differing pixel, but only the first five are reported, so
            // a shifted layout does not flood the log; the total is checked afterwards.
            if (picture.at(x, y) != expected[y * picture.width + x] && ++wrong <= 5) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << picture.at(x, y) << ", not "
                              << expected[y * picture.width + x];
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// The first two pixels of the first cell are lit: between them, the gap.
TEST_P(PreviewScale, separatesNeighbouringDotsByTheGap) {
    const std::size_t s = GetParam().scale;
    Picture picture;
    ASSERT_TRUE(decodePng(preview(kThreeLines, {s, {}}), picture));
    // Four label pixels and three margins of 2 lead to the first cell, and two margins to the
    // first glyph row: at scale 3 that is (30, 12).
    const std::size_t cellsLeft = 4 * s + 6 * s;
    const std::size_t glyphTop = 4 * s;
    EXPECT_EQ(picture.at(cellsLeft, glyphTop), kCellLit);
    EXPECT_EQ(picture.at(cellsLeft + s, glyphTop), kCellLit);
    // The last screen pixel before the second dot. At scale 1 it is the first dot itself, so it
    // has to be lit; at scale 3 it is x = 32, where the gap shows the panel.
    EXPECT_EQ(picture.at(cellsLeft + s - 1, glyphTop), GetParam().gap == 0 ? kCellLit : kPanel);
    // X's first column is lit in its first two rows.
    EXPECT_EQ(picture.at(cellsLeft, glyphTop + s - 1), GetParam().gap == 0 ? kCellLit : kPanel);
}

INSTANTIATE_TEST_SUITE_P(Scales, PreviewScale, testing::ValuesIn(kScales), nameOfRow);

// The display width D is in module pixels, the column in screen pixels and empty when no edge is
// drawn. The panels end at 18s, which is 72 at scale 4: D = 7 gives 40 + 28 = 68, still on them,
// while D = 8 gives 72, just past them, and leaves the image unmarked.
struct EdgeCase {
    const char *name;
    std::size_t scale;
    std::optional<std::size_t> displayWidth;
    std::optional<std::size_t> column;
};

void PrintTo(const EdgeCase &row, std::ostream *out) {
    *out << row.name;
}

// kThreeLines: cells start at x = L s + 3m = 10s, the edge is at 10s + D s.
const EdgeCase kEdges[] = {
    {"inside_the_longest_string", 4, 4, 56},
    {"at_the_longest_strings_end", 4, 6, 64},
    {"one_pixel_past_the_longest_string", 4, 7, 68},
    {"at_the_cells_start", 2, 0, 20},
    {"at_scale_1", 1, 3, 13},
    {"at_scale_8", 8, 5, 120},
    {"display_wider_than_every_panel", 4, 8, std::nullopt},
    {"no_display_width", 4, std::nullopt, std::nullopt},
};

class DisplayEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(DisplayEdge, isOneColumnOverTheRows) {
    const std::size_t s = GetParam().scale;
    Picture plain;
    Picture marked;
    ASSERT_TRUE(decodePng(preview(kThreeLines, {s, {}}), plain));
    ASSERT_TRUE(decodePng(preview(kThreeLines, {s, GetParam().displayWidth}), marked));
    ASSERT_EQ(marked.width, plain.width) << "the display does not change the size";
    ASSERT_EQ(marked.height, plain.height);
    std::size_t wrong = 0;
    for (std::size_t y = 0; y < marked.height; ++y) {
        for (std::size_t x = 0; x < marked.width; ++x) {
            // An empty column compares unequal to every x, so such rows demand two identical
            // images. The edge runs unbroken from the first panel's top to the last panel's
            // bottom, also across the spaces between rows; at scale 4 that is y = 8 to 107 of 116.
            const bool edge = GetParam().column == x && y >= 2 * s && y < marked.height - 2 * s;
            const Rgb want = edge ? kEdge : plain.at(x, y);
            if (marked.at(x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << marked.at(x, y) << ", not "
                              << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
}

INSTANTIATE_TEST_SUITE_P(Widths, DisplayEdge, testing::ValuesIn(kEdges), nameOfRow);

TEST(PreviewPng, isEightBitRgb) {
    const std::string png = preview(kThreeLines, {3, 20});
    // After the 8-byte signature come the first chunk's length at 8, its name at 12, width at 16,
    // height at 20, bit depth at 24 and colour type at 25. The size check keeps these reads within
    // the string.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 2) << "colour type: RGB";
}

TEST(PreviewPng, sameLinesGiveTheSameBytes) {
    EXPECT_EQ(preview(kThreeLines, {4, 5}), preview(kThreeLines, {4, 5}));
}

// The widest a preview may be: (C + 10)s = 10^6 at scale 1, 9 pixels high.
TEST(PreviewPng, largestSideIsMade) {
    // With no label the width is 0 + 999990 + 10, exactly the limit, and the total of 9 million
    // pixels stays below the other limit. The one lit pixel is the glyph's last, so it lands at 6
    // + 999989 = 999995, the width minus 5.
    PixelGrid wide(999'990, 1);
    wide.light(999'989, 0);
    Picture picture;
    ASSERT_TRUE(decodePng(preview({{{}, {&wide}}}, {1, {}}), picture));
    EXPECT_EQ(picture.width, 1'000'000u);
    EXPECT_EQ(picture.height, 9u);
    // Cells from x = 6 to 10^6 - 5, then the panel's margin and the image's.
    EXPECT_EQ(picture.at(picture.width - 5, 4), kCellLit);
    EXPECT_EQ(picture.at(picture.width - 6, 4), kPanel);
    EXPECT_EQ(picture.at(picture.width - 3, 4), kPanel);
    EXPECT_EQ(picture.at(picture.width - 2, 4), kBackground);
}

struct GlyphPanelCase {
    const char *name;
    Panel panel;
    Rgb ink;    // below the first 16 rows
    Rgb topInk; // in them
    Rgb background;
};

void PrintTo(const GlyphPanelCase &row, std::ostream *out) {
    *out << row.name;
}

// The colours bitmap/Panel.h gives each panel.
const GlyphPanelCase kGlyphPanels[] = {
    {"lcd", Panel::lcd, {0x26, 0x30, 0x2A}, {0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}},
    {"lcd_green", Panel::lcdGreen, {0x1E, 0x2A, 0x14}, {0x1E, 0x2A, 0x14}, {0x9B, 0xBC, 0x0F}},
    {"lcd_blue", Panel::lcdBlue, {0xE8, 0xF0, 0xFF}, {0xE8, 0xF0, 0xFF}, {0x1E, 0x3C, 0xC8}},
    {"oled", Panel::oled, {0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
    {"oled_blue", Panel::oledBlue, {0x5A, 0xC8, 0xFF}, {0x5A, 0xC8, 0xFF}, {0, 0, 0}},
    {"oled_yellow_blue", Panel::oledYellowBlue, {0x5A, 0xC8, 0xFF}, {0xFF, 0xD8, 0x20}, {0, 0, 0}},
    {"epaper", Panel::epaper, {0, 0, 0}, {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
};

class GlyphPanels : public testing::TestWithParam<GlyphPanelCase> {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so without libpng these tests
    // count as skipped, not failed.
    void SetUp() override {
        if (!kHaveLibpng) {
            GTEST_SKIP() << "the tests were built without libpng";
        }
    }
};

// Two lines of a 2 x 20 glyph lit in its left column: each line's panel has
// its own first 16 rows, so the two-colour OLED's yellow ends at module row
// 16 of each, and the label keeps its own colour on every panel.
TEST_P(GlyphPanels, lightTheCellsInThePanelsInkSplitAtRowSixteen) {
    PixelGrid tall(2, 20);
    for (int y = 0; y < 20; ++y) {
        tall.light(0, y);
    }
    const std::vector<GlyphPreviewLine> lines = {{{&kA}, {&tall}}, {{&kA}, {&tall}}};
    Picture picture;
    ASSERT_TRUE(decodePng(preview(lines, {.scale = 1,
                                          .displayWidth = {},
                                          .rowsAsWideAsTheDisplay = false,
                                          .panel = GetParam().panel}),
                          picture));
    // s = 1, m = 2: L = 2, G = 20; the cells of line i at (2 + 4 + 2, 2 + 26 i + 2).
    for (std::size_t i = 0; i < 2; ++i) {
        // The first glyph row is at 2 + 2 = 4 and the next line's is 26 lower. Offset 15 is the
        // last row in the top ink and 16 the first below it, counted from the glyph's top and not
        // from the panel's margin: rows 19 and 20, then 45 and 46.
        const std::size_t top = 4 + 26 * i;
        EXPECT_EQ(picture.at(8, top), GetParam().topInk) << "line " << i;
        EXPECT_EQ(picture.at(8, top + 15), GetParam().topInk) << "line " << i;
        EXPECT_EQ(picture.at(8, top + 16), GetParam().ink) << "line " << i;
        EXPECT_EQ(picture.at(8, top + 19), GetParam().ink) << "line " << i;
        EXPECT_EQ(picture.at(9, top), GetParam().background) << "line " << i;
        EXPECT_EQ(picture.at(6, top - 2), GetParam().background) << "line " << i;
        EXPECT_EQ(picture.at(2, top), kLabelLit) << "line " << i;
        EXPECT_EQ(picture.at(3, top), kBackground) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(, GlyphPanels, testing::ValuesIn(kGlyphPanels), nameOfRow);

struct ErrorCase {
    const char *name;
    std::vector<GlyphPreviewLine> lines;
    GlyphPreviewStyle style;
    std::string message;
};

void PrintTo(const ErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// The line keeps only the glyph's address, so the glyph must outlive it; a temporary would leave
// it dangling.
GlyphPreviewLine cells(const PixelGrid &glyph) {
    return {{}, {&glyph}};
}

const PixelGrid kTooFewPixels = mismatched(2, 2, {1, 0, 1});
const PixelGrid kTooManyPixels = mismatched(1, 2, {1, 0, 1});
const PixelGrid kLargestWithoutPixels =
    mismatched(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), {});
// Here -1 x 0 is 0, which equals the number of pixel values, so comparing the product alone would
// let this grid through.
const PixelGrid kNegativeWidth = mismatched(-1, 0, {});
const PixelGrid kOneTooWide(999'991, 1);

// The last rows separate the two limits: 1000001 x 9 breaks only the one on a side, while at scale
// 1000 both sides are allowed and only the total of 120000000 pixels is too many.
const ErrorCase kErrors[] = {
    {"scale_0", kThreeLines, {0, {}}, "the preview's scale must be at least 1"},
    {"grid_with_too_few_pixels",
     {{{}, {&kX, &kTooFewPixels}}},
     {4, {}},
     "a glyph of 2 x 2 pixels has 3 pixel values"},
    {"label_grid_with_too_many_pixels",
     {{{&kTooManyPixels}, {&kX}}},
     {4, {}},
     "a glyph of 1 x 2 pixels has 3 pixel values"},
    // A grid's sides are ints: their product overflows no 64-bit size.
    {"largest_grid_without_its_pixels",
     {cells(kLargestWithoutPixels)},
     {1, {}},
     "a glyph of " + std::to_string(std::numeric_limits<int>::max()) + " x " +
         std::to_string(std::numeric_limits<int>::max()) + " pixels has 0 pixel values"},
    {"grid_of_negative_width",
     {cells(kNegativeWidth)},
     {1, {}},
     "a glyph of -1 x 0 pixels has 0 pixel values"},
    {"scale_whose_size_overflows",
     {cells(kZ)},
     {std::numeric_limits<std::size_t>::max(), {}},
     "the preview would be too large"},
    // (2 + 10)s by (8 + 2)s at s = 100000.
    {"wider_than_a_side_may_be",
     {cells(kZ)},
     {100'000, {}},
     "the preview would be 1200000 x 1000000 pixels, more than 1000000 on a side or 67108864 "
     "in all"},
    {"one_pixel_wider_than_a_side_may_be",
     {cells(kOneTooWide)},
     {1, {}},
     "the preview would be 1000001 x 9 pixels, more than 1000000 on a side or 67108864 in all"},
    // Each side within 10^6, 12000 x 10000 in all beyond 2^26.
    {"more_pixels_than_a_preview_may_have",
     {cells(kZ)},
     {1'000, {}},
     "the preview would be 12000 x 10000 pixels, more than 1000000 on a side or 67108864 in "
     "all"},
};

class RefusedPreview : public testing::TestWithParam<ErrorCase> {};

TEST_P(RefusedPreview, saysWhyAndGivesNoImage) {
    // The string starts with old content, so finding it empty at the end shows that a refusal
    // clears it.
    std::string png = "stale";
    std::string error;
    EXPECT_FALSE(glyphPreviewPng(GetParam().lines, GetParam().style, png, &error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(png.empty());
}

TEST_P(RefusedPreview, needsNoPlaceForTheMessage) {
    std::string png;
    EXPECT_FALSE(glyphPreviewPng(GetParam().lines, GetParam().style, png, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Errors, RefusedPreview, testing::ValuesIn(kErrors), nameOfRow);

// The extent lists L, C, G and n in that order: {32, 256, 16, 1000000} at scale 4 gives (32 + 256
// + 10)4 = 1192 by (1000000 x 22 + 2)4 = 88000008. The rows with the largest std::size_t check
// that a sum or product that would wrap round is refused instead of passing as a small size.
struct ExtentCase {
    const char *name;
    GlyphPreviewExtent extent;
    std::size_t scale;
    std::string message; // empty: the preview may be made
};

void PrintTo(const ExtentCase &row, std::ostream *out) {
    *out << row.name;
}

// Width (L + C + 10)s, height (n(G + 6) + 2)s, from the widths alone.
const ExtentCase kExtents[] = {
    {"three_lines", {4, 6, 3, 3}, 4, ""},
    {"largest_side", {0, 999'990, 1, 1}, 1, ""},
    {"no_lines", {}, 2, ""},
    {"a_million_strings_of_16_pixel_glyphs",
     {32, 256, 16, 1'000'000},
     4,
     "the preview would be 1192 x 88000008 pixels, more than 1000000 on a side or 67108864 in "
     "all"},
    {"one_line_too_many_at_scale_64",
     {0, 16, 16, 711},
     64,
     "the preview would be 1664 x 1001216 pixels, more than 1000000 on a side or 67108864 in "
     "all"},
    {"lines_beyond_counting",
     {0, 1, 1, std::numeric_limits<std::size_t>::max()},
     1,
     "the preview would be too large"},
    {"widths_beyond_counting",
     {std::numeric_limits<std::size_t>::max(), 1, 1, 1},
     1,
     "the preview would be too large"},
    {"scale_0", {4, 6, 3, 3}, 0, "the preview's scale must be at least 1"},
};

class PreviewExtentSize : public testing::TestWithParam<ExtentCase> {};

TEST_P(PreviewExtentSize, isCheckedBeforeAnyLineIsBuilt) {
    std::string error;
    // The call must return true exactly for the rows without a message, and error must then still
    // be empty.
    EXPECT_EQ(glyphPreviewFits(GetParam().extent, {GetParam().scale, {}}, &error),
              GetParam().message.empty());
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Extents, PreviewExtentSize, testing::ValuesIn(kExtents), nameOfRow);

// A million lines that share their glyphs cost little to give, and are
// refused by their number before a pixel is drawn.
TEST(PreviewPng, refusesAMillionLinesBySizeAlone) {
    const std::vector<GlyphPreviewLine> lines(1'000'000, GlyphPreviewLine{{}, {&kZ}});
    std::string png = "stale";
    std::string error;
    EXPECT_FALSE(glyphPreviewPng(lines, {4, {}}, png, &error));
    // (0 + 2 + 10)4 by (10^6 (2 + 6) + 2)4.
    EXPECT_EQ(error, "the preview would be 48 x 32000008 pixels, more than 1000000 on a side or "
                     "67108864 in all");
    EXPECT_TRUE(png.empty());
}

} // namespace
