/*
 * Checks the preview sheet by drawing and decoding it again: a test builds PreviewPicture values,
 * previewOf turns them into PNG bytes, decodePng turns those into a Picture, and chosen pixels are
 * compared with positions worked out by hand. The positions share one layout: 8 pixels of margin
 * at the left and right, the label from row 4, the content from row 22. Tests that decode go
 * through the PicturePreview fixture, which skips them without libpng; the column, font and
 * refusal tests do not decode and are not skipped.
 */
#include "bitmap/PicturePreview.h"
#include "bitmap/LabelFont.h"
#include "tests/support/DecodedPng.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr Rgb kLit{0xFF, 0xFF, 0xFF};
constexpr Rgb kDark{0x00, 0x00, 0x00};

// A w x h frame, every pixel lit.
PreviewFrame litFrame(int w, int h, std::size_t number = 1, unsigned long delayMs = 0) {
    // The product is worked out in int before the cast, so w * h * 3 must fit one; the largest
    // frame here, 1 x 20'000, needs 60'000 bytes. The empty mask stands for a frame without one.
    return {.width = w,
            .height = h,
            .rgb = std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 3), 0xFF),
            .mask = {},
            .number = number,
            .delayMs = delayMs};
}

std::string previewOf(const std::vector<PreviewPicture> &pictures, std::size_t scale) {
    std::string png;
    std::string error;
    // ASSERT_TRUE needs a function that returns void, so a refusal is only recorded here, with its
    // reason. The callers' ASSERT_TRUE on decodePng then stops a test whose bytes are no PNG.
    EXPECT_TRUE(picturePreviewPng(pictures, scale, png, &error)) << error;
    return png;
}

struct ColumnsCase {
    const char *name;
    std::size_t frames;
    std::size_t cellWidth;
    std::size_t columns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColumnsCase; a failure then shows the row's name instead of the struct's bytes.
void PrintTo(const ColumnsCase &row, std::ostream *out) {
    *out << row.name;
}

// ceil(sqrt(n)) columns, fewer while c W + 8 (c - 1) > 1024.
const ColumnsCase kColumns[] = {
    {"one_frame", 1, 64, 1},
    {"two_frames_side_by_side", 2, 64, 2},
    {"five_frames_in_three_columns", 5, 90, 3},
    {"twenty_four_frames_in_five", 24, 90, 5},
    {"nine_frames_exactly_square", 9, 90, 3},
    {"wide_frames_fewer_columns", 24, 300, 3},
    {"row_just_fits", 4, 508, 2},
    {"row_one_pixel_over", 4, 509, 1},
    {"frames_wider_than_the_bound_one_column", 9, 2000, 1},
};

class GridColumns : public testing::TestWithParam<ColumnsCase> {};

// For example, 24 frames of 300 start from 5 columns: 5 x 300 + 32 = 1532 and 4 x 300 + 24 = 1224
// are too wide, 3 x 300 + 16 = 916 fits. A width of 508 gives 2 x 508 + 8 = 1024, still allowed,
// and 509 gives 1026, which is not. One column is the least, even for frames of 2000.
TEST_P(GridColumns, areRoughlySquareWithinTheWidth) {
    EXPECT_EQ(previewGridColumns(GetParam().frames, GetParam().cellWidth), GetParam().columns);
}

// The empty prefix leaves the suite's name alone in the test names. GoogleTest wants the names
// from the last argument unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, GridColumns, testing::ValuesIn(kColumns), nameOfRow);

class PicturePreview : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so no body has to ask for libpng
        // itself; Labels inherits this.
        if (!kHaveLibpng) {
            GTEST_SKIP() << "the tests were built without libpng";
        }
    }
};

// Five 4 x 3 frames at scale 2: cells max(8, "1: 100 ms" 90) = 90 wide and
// 18 + 6 high, three columns 8 apart, two rows; the grid under the label.
TEST_F(PicturePreview, standsAnAnimationsFramesInAGrid) {
    PreviewPicture animation{.label = "spin", .animated = true, .frames = {}};
    for (std::size_t k = 0; k < 5; ++k) {
        animation.frames.push_back(litFrame(4, 3, k + 1, 100));
    }
    Picture shown;
    ASSERT_TRUE(decodePng(previewOf({animation}, 2), shown));
    EXPECT_EQ(shown.width, 3u * 90 + 2 * 8 + 16);
    // Two rows of cells take 48, the gap between them 8 and the space below 16: 22 + 48 + 8 + 16 =
    // 94.
    EXPECT_EQ(shown.height, 22u + 2 * 24 + 8 + 8 + 8);
    for (std::size_t k = 0; k < 5; ++k) {
        // A step of 98 is a cell of 90 and its gap, a step of 32 a cell of 24 and its gap. The
        // fifth frame (k = 4) lies in column 1 of row 1: left 8 + 98 = 106, top 22 + 32 + 18 = 72.
        const std::size_t left = 8 + k % 3 * 98;
        const std::size_t top = 22 + k / 3 * 32 + 18;
        EXPECT_EQ(shown.at(left, top), kLit) << "frame " << k + 1;
        // At scale 2 a frame covers 8 x 6 pixels, so (7, 5) is its last lit one and column 8 and
        // row 6 are the first past it. Together the checks pin both its place and its size.
        EXPECT_EQ(shown.at(left + 7, top + 5), kLit) << "frame " << k + 1;
        EXPECT_EQ(shown.at(left + 8, top), kBackground) << "frame " << k + 1;
        EXPECT_EQ(shown.at(left, top + 6), kBackground) << "frame " << k + 1;
        EXPECT_EQ(shown.at(left, top - 1), kBackground) << "frame " << k + 1;
    }
}

// Each frame's number and delay over it, in the label font.
TEST_F(PicturePreview, labelsEachFrameWithItsNumberAndDelay) {
    PreviewPicture animation{.label = "a", .animated = true, .frames = {}};
    animation.frames.push_back(litFrame(2, 2, 7, 80));
    animation.frames.push_back(litFrame(2, 2, 8, 120));
    Picture shown;
    ASSERT_TRUE(decodePng(previewOf({animation}, 1), shown));
    const std::string labels[] = {"7: 80 ms", "8: 120 ms"};
    // The longer label, "8: 120 ms", has 9 characters of 10 pixels and sets the width of both
    // cells, as the frames are only 2 wide. The second label so starts at 8 + 98 = 106.
    const std::size_t cellWidth = 9 * 10;
    for (std::size_t k = 0; k < 2; ++k) {
        const std::size_t left = 8 + k * (cellWidth + 8);
        for (std::size_t c = 0; c < labels[k].size(); ++c) {
            const LabelGlyph glyph = labelGlyphOf(static_cast<unsigned char>(labels[k][c]));
            for (std::size_t y = 0; y < 7; ++y) {
                for (std::size_t x = 0; x < 5; ++x) {
                    // Bit 4 of a glyph's row is its leftmost dot and bit 0 its rightmost; the
                    // shift binds tighter than the &.
                    const bool ink = (glyph[y] >> (4 - x) & 1) != 0;
                    // A dot is 2 x 2 pixels and the + 1 samples its lower right one. ASSERT stops
                    // at the first wrong dot, so a label that is off does not report hundreds.
                    ASSERT_EQ(shown.at(left + c * 10 + 2 * x + 1, 22 + 2 * y + 1),
                              ink ? kLabelLit : kBackground)
                        << labels[k] << " character " << c << " x " << x << " y " << y;
                }
            }
        }
    }
}

// A masked picture: its mask 8 pixels to its right, both under a head of 18
// that names the mask.
TEST_F(PicturePreview, drawsAMaskBesideItsPicture) {
    PreviewFrame frame = litFrame(3, 2);
    frame.mask.assign(3 * 2 * 3, 0x00);
    frame.mask[0] = frame.mask[1] = frame.mask[2] = 0xFF; // the first pixel opaque
    const PreviewPicture picture{.label = "icon", .animated = false, .frames = {frame}};
    Picture shown;
    ASSERT_TRUE(decodePng(previewOf({picture}, 4), shown));
    const std::size_t top = 22 + 18;
    // 8 of margin, 3 x 4 = 12 of picture and 8 of gap put the mask at 28. Its opaque first pixel
    // fills columns 28 to 31, and 32 is dark again.
    const std::size_t maskLeft = 8 + 12 + 8;
    EXPECT_EQ(shown.at(8, top), kLit);
    EXPECT_EQ(shown.at(8 + 11, top + 7), kLit);
    EXPECT_EQ(shown.at(8 + 12, top), kBackground);
    EXPECT_EQ(shown.at(maskLeft, top), kLit);
    EXPECT_EQ(shown.at(maskLeft + 3, top + 3), kLit);
    EXPECT_EQ(shown.at(maskLeft + 4, top), kDark);
    EXPECT_EQ(shown.at(maskLeft + 11, top + 7), kDark);
    // "mask" is 40 pixels: the cell is 12 + 8 + 40 wide.
    EXPECT_EQ(shown.width, 60u + 16);
    EXPECT_EQ(shown.height, top + 8 + 8 + 8);
}

// A still picture without a mask has no head: the picture right under the
// label, as one cell.
TEST_F(PicturePreview, putsAStillPictureUnderItsLabel) {
    const PreviewPicture picture{.label = "logo", .animated = false, .frames = {litFrame(20, 2)}};
    Picture shown;
    ASSERT_TRUE(decodePng(previewOf({picture}, 3), shown));
    EXPECT_EQ(shown.at(8, 22), kLit);
    EXPECT_EQ(shown.at(8, 21), kBackground);
    // The picture, 20 x 3 = 60 pixels, is wider than its label, 4 x 10 = 40, and so sets the
    // width.
    EXPECT_EQ(shown.width, 60u + 16);
    EXPECT_EQ(shown.height, 22u + 6 + 8 + 8);
}

struct LabelCase {
    const char *name;
    std::string label;
    // These are looked up while the table is initialized, before main, so the lookup must not need
    // another file's static data that is itself filled at run time.
    std::vector<LabelGlyph> glyphs;
};

void PrintTo(const LabelCase &row, std::ostream *out) {
    *out << row.name;
}

// Drawn as they are: capitals and small letters alike; a character the font
// lacks, or a byte that is no UTF-8, is the box.
const LabelCase kLabels[] = {
    {"small_letters_stay_small", "ab", {labelGlyphOf(U'a'), labelGlyphOf(U'b')}},
    {"capitals", "AD", {labelGlyphOf(U'A'), labelGlyphOf(U'D')}},
    {"digits_and_signs", "_7-", {labelGlyphOf(U'_'), labelGlyphOf(U'7'), labelGlyphOf(U'-')}},
    {"question_mark_as_itself", "?", {labelGlyphOf(U'?')}},
    {"outside_ascii_a_box", "x\xC3\xA9", {labelGlyphOf(U'x'), missingLabelGlyph()}},
    {"chinese_one_box_a_character", "\xE4\xB8\xAD", {missingLabelGlyph()}},
    {"broken_utf8_a_box_a_byte", "\xFF\x41", {missingLabelGlyph(), labelGlyphOf(U'A')}},
};

class Labels : public PicturePreview, public testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, areDrawnInTheLabelFontAsTheyAre) {
    const LabelCase &row = GetParam();
    const PreviewPicture picture{.label = row.label, .animated = false, .frames = {}};
    Picture shown;
    ASSERT_TRUE(decodePng(previewOf({picture}, 1), shown));
    // The width counts glyphs and not bytes: an x and a two-byte character are three bytes but two
    // glyphs, 2 x 10 + 16 = 36. With no frames, the label alone sets it.
    EXPECT_EQ(shown.width, row.glyphs.size() * 10 + 16);
    for (std::size_t c = 0; c < row.glyphs.size(); ++c) {
        for (std::size_t y = 0; y < 7; ++y) {
            for (std::size_t x = 0; x < 5; ++x) {
                const bool ink = (row.glyphs[c][y] >> (4 - x) & 1) != 0;
                // Both the upper left and the lower right pixel of each 2 x 2 dot are looked at,
                // so a dot drawn too small or one pixel off fails.
                for (const std::size_t d : {0u, 1u}) {
                    ASSERT_EQ(shown.at(8 + c * 10 + 2 * x + d, 4 + 2 * y + d),
                              ink ? kLabelLit : kBackground)
                        << "character " << c << " x " << x << " y " << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Labels, testing::ValuesIn(kLabels), nameOfRow);

// The box is drawn, and is no glyph of the font's.
TEST(LabelFont, boxIsVisibleAndNoCharactersGlyph) {
    const LabelGlyph box = missingLabelGlyph();
    // A value-initialized glyph has no dot set, so a box equal to it would be invisible.
    EXPECT_NE(box, LabelGlyph{});
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        EXPECT_NE(labelGlyphOf(c), box) << static_cast<char>(c);
    }
}

struct ErrorCase {
    const char *name;
    std::vector<PreviewPicture> pictures;
    std::size_t scale;
    const char *error;
};

void PrintTo(const ErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// A 2 x 2 frame needs 12 mask bytes. Three are too few, while none at all would be a frame without
// a mask.
PreviewFrame badMask() {
    PreviewFrame frame = litFrame(2, 2);
    frame.mask.assign(3, 0);
    return frame;
}

// The rows reach different checks: scale 0 is refused even with no pictures, 3 bytes are too few
// for the 12 of a 2 x 2 frame, and the tall frame has the right number of bytes but would be
// 20'000 x 64 = 1'280'000 pixels high.
const ErrorCase kErrors[] = {
    {"scale_zero", {}, 0, "the preview's scale must be 1 or more"},
    {"pixels_short",
     {{.label = "a",
       .animated = false,
       .frames =
           {{.width = 2, .height = 2, .rgb = {1, 2, 3}, .mask = {}, .number = 1, .delayMs = 0}}}},
     1,
     "a picture's pixels do not match its size"},
    {"mask_short",
     {{.label = "a", .animated = false, .frames = {badMask()}}},
     1,
     "a picture's pixels do not match its size"},
    {"too_tall",
     {{.label = "a", .animated = false, .frames = {litFrame(1, 20'000)}}},
     64,
     "the preview would be too large"},
};

class PreviewErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PreviewErrors, refuseWithWhy) {
    std::string png = "left";
    std::string error;
    EXPECT_FALSE(picturePreviewPng(GetParam().pictures, GetParam().scale, png, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(, PreviewErrors, testing::ValuesIn(kErrors), nameOfRow);

} // namespace
