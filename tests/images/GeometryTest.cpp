/*
 * Checks how pictures are cropped, turned, flipped, scaled and masked, comparing whole pixel
 * buffers with values worked out by hand. Small builders make the source pictures, geometries and
 * expected errors, and tables of named rows combine them. Parameterised tests then pass each row
 * to applyGeometry, placeScaled or preparePicture. The first and last of these report success as a
 * bool and write through output pointers, so the tests that expect a picture assert the bool
 * before they compare pixels. The scaling, placement and mask tables all contain halves that round
 * up, so a change to the rounding rule has to be carried through all three.
 */
#include "images/Geometry.h"
#include "images/PreparedPicture.h"

#include "tests/images/PictureFiles.h"
#include "tests/support/PixelPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Copies the first three bytes of every four and drops the alpha without blending, so a
// transparent pixel would keep its stored colour. The buffer has to hold whole pixels of four
// bytes, because the copied range runs to i + 3 unchecked.
RgbPicture rgbOf(const RgbaPicture &picture) {
    RgbPicture rgb{picture.width, picture.height, {}};
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        rgb.pixels.insert(rgb.pixels.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                          picture.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return rgb;
}

// Each string is one row of the picture and each letter one pixel, looked up in colourKey(). Going
// through rgbOf gives the three-byte layout that applyGeometry returns.
RgbPicture drawn(std::initializer_list<std::string_view> rows) {
    return rgbOf(pictureOf(rows, colourKey()));
}

// Grey levels, a pixel a value, row after row.
RgbPicture greys(int width, int height, const std::vector<int> &levels) {
    RgbPicture picture{width, height, {}};
    for (const int level : levels) {
        // The cast is needed because braces refuse to narrow an int variable to a byte. A level
        // outside 0 to 255 would wrap, and the number of levels is not checked against width x
        // height, so a table row has to get both right.
        const auto g = static_cast<std::uint8_t>(level);
        picture.pixels.insert(picture.pixels.end(), {g, g, g});
    }
    return picture;
}

// One geometry to apply to the border picture, with the whole picture it should give.
struct TurnCase {
    const char *name;
    PictureGeometry geometry;
    RgbPicture expected;
};

// gtest finds this through the namespace of its argument, so it has to stay beside TurnCase.
// Without it a failing row would be printed as a dump of its bytes.
void PrintTo(const TurnCase &row, std::ostream *out) {
    *out << row.name;
}

// Leaves crop and size at their defaults, so a row built with it tests the turn and the flip
// alone.
PictureGeometry turned(Rotation rotation, Flip flip = Flip::none) {
    PictureGeometry geometry;
    geometry.rotation = rotation;
    geometry.flip = flip;
    return geometry;
}

// The rectangle is not checked here, which lets the error table use the same helper for crops that
// must be refused.
PictureGeometry croppedTo(int x, int y, int width, int height) {
    PictureGeometry geometry;
    geometry.crop = CropRectangle{x, y, width, height};
    return geometry;
}

// The 13 x 7 border picture (PictureFiles.h) turned and mirrored by hand:
// its red pixel at (1, 1), its blue one at (11, 3).
std::vector<TurnCase> turnCases() {
    // Shows the order crop, turn, flip. The crop gives KKK / KRW, the clockwise turn KK / RK / WK,
    // and the flip KK / KR / KW. Flipping before turning would give WK / RK / KK instead.
    PictureGeometry cropTurnFlip = croppedTo(0, 0, 3, 2);
    cropTurnFlip.rotation = Rotation::clockwise90;
    cropTurnFlip.flip = Flip::horizontal;
    // In a 13 x 7 picture a clockwise quarter turn takes (x, y) to (6 - y, x): red goes from (1,
    // 1) to (5, 1) and blue from (11, 3) to (3, 11). A half turn takes it to (12 - x, 6 - y), and
    // 270 degrees to (y, 12 - x). Two marks placed without symmetry make each turn and flip give a
    // different picture.
    return {
        {"unchanged", {}, rgbOf(borderPicture())},
        {"clockwise_90", turned(Rotation::clockwise90),
         drawn({"KKKKKKK", "KWWWWRK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK",
                "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWBWWK", "KKKKKKK"})},
        {"clockwise_180", turned(Rotation::clockwise180),
         drawn({"KKKKKKKKKKKKK", "KWWWWWWWWWWWK", "KWWWWWWWWWWWK", "KBWWWWWWWWWWK", "KWWWWWWWWWWWK",
                "KWWWWWWWWWWRK", "KKKKKKKKKKKKK"})},
        {"clockwise_270", turned(Rotation::clockwise270),
         drawn({"KKKKKKK", "KWWBWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK",
                "KWWWWWK", "KWWWWWK", "KWWWWWK", "KWWWWWK", "KRWWWWK", "KKKKKKK"})},
        {"flip_h_mirrors_left_and_right", turned(Rotation::none, Flip::horizontal),
         drawn({"KKKKKKKKKKKKK", "KWWWWWWWWWWRK", "KWWWWWWWWWWWK", "KBWWWWWWWWWWK", "KWWWWWWWWWWWK",
                "KWWWWWWWWWWWK", "KKKKKKKKKKKKK"})},
        {"flip_v_mirrors_top_and_bottom", turned(Rotation::none, Flip::vertical),
         drawn({"KKKKKKKKKKKKK", "KWWWWWWWWWWWK", "KWWWWWWWWWWWK", "KWWWWWWWWWWBK", "KWWWWWWWWWWWK",
                "KRWWWWWWWWWWK", "KKKKKKKKKKKKK"})},
        {"crop_the_inside", croppedTo(1, 1, 11, 5),
         drawn({"RWWWWWWWWWW", "WWWWWWWWWWW", "WWWWWWWWWWB", "WWWWWWWWWWW", "WWWWWWWWWWW"})},
        {"crop_the_last_pixel", croppedTo(12, 6, 1, 1), drawn({"K"})},
        {"crop_then_turn_then_flip", cropTurnFlip, drawn({"KK", "KR", "KW"})},
    };
}

class TurnTest : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, movesEveryPixel) {
    const TurnCase &row = GetParam();
    RgbPicture result;
    GeometryError error;
    ASSERT_TRUE(applyGeometry(rgbOf(borderPicture()), row.geometry, {}, &result, &error));
    // The sides are compared as well as the bytes, since a 2 x 3 and a 3 x 2 picture have buffers
    // of equal length.
    EXPECT_EQ(result.width, row.expected.width);
    EXPECT_EQ(result.height, row.expected.height);
    EXPECT_EQ(result.pixels, row.expected.pixels);
}

// ValuesIn copies the rows, so the temporary vector may go once this is evaluated. The names have
// to be unique within the table and made of letters, digits and underscores to serve as gtest
// parameter names.
INSTANTIATE_TEST_SUITE_P(Geometry, TurnTest, testing::ValuesIn(turnCases()), nameOfRow);

// A source scaled into a box with one mode and one filter. The room that fit leaves over is
// expected in the grey kPad.
struct ScaleCase {
    const char *name;
    RgbPicture source;
    BoxSize box;
    ResizeMode resize;
    ScaleFilter filter;
    RgbPicture expected;
};

void PrintTo(const ScaleCase &row, std::ostream *out) {
    *out << row.name;
}

// No source in the fit rows contains this level, so a padding pixel cannot be mistaken for a
// picture pixel. A new fit row should avoid it too.
constexpr int kPad = 9; // the background's grey
constexpr auto area = ScaleFilter::area;
constexpr auto nearest = ScaleFilter::nearest;
constexpr auto fit = ResizeMode::fit;
constexpr auto fill = ResizeMode::fill;
constexpr auto stretch = ResizeMode::stretch;

// Every expected pixel worked out by hand from the rules in Geometry.h.
std::vector<ScaleCase> scaleCases() {
    const int P = kPad;
    // For the fit of 4 x 2 into 3 x 3, each new column covers 4/3 old ones: (0 + 40/3) / (4/3) =
    // 10, then 60, then 110. The checkerboard's mean is 510 / 4 = 127.5, which becomes 128. In the
    // nearest row of two into three, the centre at exactly 1 belongs to the second pixel, hence 21
    // in the middle.
    return {
        {"nearest_doubles_each_pixel",
         greys(2, 2, {10, 20, 30, 40}),
         {4, 4},
         stretch,
         nearest,
         greys(4, 4, {10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40})},
        // Means of 0.5 and 2.5, halves up.
        {"area_means_of_blocks_halves_up",
         greys(4, 2, {0, 0, 1, 2, 0, 2, 3, 4}),
         {2, 1},
         stretch,
         area,
         greys(2, 1, {1, 3})},
        // (2 x 30 + 60) / 3 and (60 + 2 x 90) / 3.
        {"area_three_into_two_weighs_partial_pixels",
         greys(3, 1, {30, 60, 90}),
         {2, 1},
         stretch,
         area,
         greys(2, 1, {40, 80})},
        // The middle pixel covers half of each: 15.5.
        {"area_two_into_three_halves_up",
         greys(2, 1, {10, 21}),
         {3, 1},
         stretch,
         area,
         greys(3, 1, {10, 16, 21})},
        {"area_horizontal_gradient_halved",
         greys(8, 1, {0, 10, 20, 30, 40, 50, 60, 70}),
         {4, 1},
         stretch,
         area,
         greys(4, 1, {5, 25, 45, 65})},
        {"area_checkerboard_to_one_pixel",
         greys(2, 2, {0, 255, 255, 0}),
         {1, 1},
         stretch,
         area,
         greys(1, 1, {128})},
        {"area_same_size_unchanged",
         greys(3, 2, {1, 2, 3, 4, 5, 6}),
         {3, 2},
         stretch,
         area,
         greys(3, 2, {1, 2, 3, 4, 5, 6})},
        // Centres at 0.75 and 2.25 of the source.
        {"nearest_three_into_two",
         greys(3, 1, {30, 60, 90}),
         {2, 1},
         stretch,
         nearest,
         greys(2, 1, {30, 90})},
        // Centres at 0.33, 1 and 1.67.
        {"nearest_two_into_three",
         greys(2, 1, {10, 21}),
         {3, 1},
         stretch,
         nearest,
         greys(3, 1, {10, 21, 21})},
        {"fit_pads_top_and_bottom",
         greys(4, 2, {10, 20, 30, 40, 50, 60, 70, 80}),
         {4, 4},
         fit,
         area,
         greys(4, 4, {P, P, P, P, 10, 20, 30, 40, 50, 60, 70, 80, P, P, P, P})},
        // 2 x 3 / 4 = 1.5 rows become 2; the one row left over goes below.
        {"fit_rounds_the_scaled_side_half_up",
         greys(4, 2, {0, 40, 80, 120, 0, 40, 80, 120}),
         {3, 3},
         fit,
         area,
         greys(3, 3, {10, 60, 110, 10, 60, 110, P, P, P})},
        // Three columns of room: one left, two right.
        {"fit_centres_rounding_down",
         greys(1, 2, {10, 20}),
         {4, 2},
         fit,
         area,
         greys(4, 2, {P, 10, P, P, P, 20, P, P})},
        {"fit_keeps_at_least_one_row",
         greys(100, 1, std::vector<int>(100, 50)),
         {2, 2},
         fit,
         area,
         greys(2, 2, {50, 50, P, P})},
        {"fit_nearest_scales_up",
         greys(2, 1, {10, 20}),
         {4, 4},
         fit,
         nearest,
         greys(4, 4, {P, P, P, P, 10, 10, 20, 20, 10, 10, 20, 20, P, P, P, P})},
        {"fill_cuts_the_middle",
         greys(4, 1, {0, 40, 80, 120}),
         {2, 1},
         fill,
         area,
         greys(2, 1, {40, 80})},
        // Three columns cut: one left, two right.
        {"fill_odd_excess_rounds_down",
         greys(5, 1, {10, 20, 30, 40, 50}),
         {2, 1},
         fill,
         area,
         greys(2, 1, {20, 30})},
        // Scaled to 6 x 2, columns 2 and 3 kept: both the middle pixel.
        {"fill_scales_up_then_cuts",
         greys(3, 1, {30, 60, 90}),
         {2, 2},
         fill,
         area,
         greys(2, 2, {60, 60, 60, 60})},
        {"stretch_changes_the_aspect",
         greys(2, 1, {10, 20}),
         {2, 2},
         stretch,
         nearest,
         greys(2, 2, {10, 20, 10, 20})},
    };
}

class ScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, givesTheComputedPixels) {
    const ScaleCase &row = GetParam();
    PictureGeometry geometry;
    geometry.size = row.box;
    geometry.resize = row.resize;
    geometry.filter = row.filter;
    RgbPicture result;
    GeometryError error;
    // The same grey in all three channels matches what greys() writes for P.
    const auto pad = static_cast<std::uint8_t>(kPad);
    ASSERT_TRUE(applyGeometry(row.source, geometry, {pad, pad, pad}, &result, &error));
    EXPECT_EQ(result.width, row.expected.width);
    EXPECT_EQ(result.height, row.expected.height);
    EXPECT_EQ(result.pixels, row.expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Geometry, ScaleTest, testing::ValuesIn(scaleCases()), nameOfRow);

// Tests the arithmetic of placement alone, without any pixels, so large sizes such as 640 x 480
// cost nothing.
struct PlacementCase {
    const char *name;
    int width;
    int height;
    BoxSize box;
    ResizeMode resize;
    // Reads as the output's width and height, the scaled picture's width and height, then its left
    // and top offset. A negative offset means that the scaled picture starts outside the output
    // and is cut.
    ScaledPlacement expected;
};

void PrintTo(const PlacementCase &row, std::ostream *out) {
    *out << row.name;
}

// Filling 128 x 64 from 640 x 480 scales to 128 x 96; the 32 rows too many are halved, giving a
// top of -16. An odd excess of 3 columns gives -1, not -2, so the larger part is cut on the right.
// Fitting the same photo leaves 128 - 85 = 43 columns, of which 21 go to the left.
const PlacementCase kPlacementCases[] = {
    {"fit_wide_into_square", 4, 2, {4, 4}, fit, {4, 4, 4, 2, 0, 1}},
    {"fit_tall_into_wide", 1, 2, {4, 2}, fit, {4, 2, 1, 2, 1, 0}},
    // 640 x 64 / 480 = 85.33.
    {"fit_photo_into_display", 640, 480, {128, 64}, fit, {128, 64, 85, 64, 21, 0}},
    {"fill_photo_into_display", 640, 480, {128, 64}, fill, {128, 64, 128, 96, 0, -16}},
    // 3 x 2 / 4 = 1.5 rounds up.
    {"fit_half_rounds_up", 4, 3, {2, 2}, fit, {2, 2, 2, 2, 0, 0}},
    {"fit_under_half_rounds_down", 3, 2, {2, 2}, fit, {2, 2, 2, 1, 0, 0}},
    {"fit_never_under_one", 100, 1, {2, 2}, fit, {2, 2, 2, 1, 0, 0}},
    {"fill_odd_excess", 5, 1, {2, 1}, fill, {2, 1, 5, 1, -1, 0}},
    {"fill_scales_up", 3, 1, {2, 2}, fill, {2, 2, 6, 2, -2, 0}},
    {"stretch_is_the_box", 7, 3, {5, 5}, stretch, {5, 5, 5, 5, 0, 0}},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, sizeAndOffsetFollowTheRules) {
    const PlacementCase &row = GetParam();
    EXPECT_EQ(placeScaled(row.width, row.height, row.box, row.resize), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Geometry, PlacementTest, testing::ValuesIn(kPlacementCases), nameOfRow);

// A geometry that must be refused for the border picture, with the complete error expected,
// including the numbers it reports.
struct GeometryErrorCase {
    const char *name;
    PictureGeometry geometry;
    GeometryError expected;
};

void PrintTo(const GeometryErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// The error carries the rectangle as it was asked for, and the size of the picture it missed. 13
// and 7 are the border picture's sides and have to follow any change to it.
GeometryError cropOutside(CropRectangle crop) {
    GeometryError error = geometryError(GeometryFailure::cropOutside);
    error.crop = crop;
    error.width = 13;
    error.height = 7;
    return error;
}

// The default limit is 4096 x 4096 pixels. A box of 65536 x 1 stays far below it, so that row can
// only be refused for its side.
PictureGeometry boxed(int width, int height, std::uint64_t maxPixels = 16'777'216) {
    PictureGeometry geometry;
    geometry.size = BoxSize{width, height};
    geometry.maxPixels = maxPixels;
    return geometry;
}

// Here width and height are those of the requested box, not of the source picture. The limit stays
// 0 for a side out of range and is filled in for the failures that count pixels.
GeometryError boxError(GeometryFailure kind, int width, int height, std::uint64_t limit = 0) {
    GeometryError error = geometryError(kind);
    error.width = width;
    error.height = height;
    error.limit = limit;
    return error;
}

std::vector<GeometryErrorCase> geometryErrorCases() {
    // The crop rows go just past an edge: 12 + 2 = 14 columns against 13, or 6 + 2 = 8 rows
    // against 7. The 16384 x 16384 box has 268435456 pixels, below its own limit of 2^30, so its
    // row holds only while kMostPicturePixels is smaller than that. Both of the last rows expect
    // that constant as the reported limit, not the caller's.
    return {
        {"crop_one_column_too_wide", croppedTo(0, 0, 14, 7), cropOutside({0, 0, 14, 7})},
        {"crop_past_the_right", croppedTo(12, 0, 2, 1), cropOutside({12, 0, 2, 1})},
        {"crop_past_the_bottom", croppedTo(0, 6, 1, 2), cropOutside({0, 6, 1, 2})},
        {"crop_starting_outside", croppedTo(13, 0, 1, 1), cropOutside({13, 0, 1, 1})},
        {"crop_left_of_the_picture", croppedTo(-1, 0, 1, 1), cropOutside({-1, 0, 1, 1})},
        {"crop_of_no_pixels", croppedTo(0, 0, 0, 1), cropOutside({0, 0, 0, 1})},
        {"box_of_no_width", boxed(0, 5), boxError(GeometryFailure::sizeOutOfRange, 0, 5)},
        {"box_side_over_65535", boxed(65536, 1),
         boxError(GeometryFailure::sizeOutOfRange, 65536, 1)},
        {"box_over_the_pixel_limit", boxed(10, 10, 99),
         boxError(GeometryFailure::tooManyPixels, 10, 10, 99)},
        {"box_past_what_memory_may_hold_whatever_the_limit",
         boxed(65535, 65535, std::numeric_limits<std::uint64_t>::max()),
         boxError(GeometryFailure::pastMostPixels, 65535, 65535, kMostPicturePixels)},
        {"box_past_what_memory_may_hold_under_a_larger_limit",
         boxed(16384, 16384, std::uint64_t{1} << 30),
         boxError(GeometryFailure::pastMostPixels, 16384, 16384, kMostPicturePixels)},
    };
}

class GeometryErrorTest : public testing::TestWithParam<GeometryErrorCase> {};

TEST_P(GeometryErrorTest, refusedWithItsKind) {
    const GeometryErrorCase &row = GetParam();
    RgbPicture result;
    GeometryError error;
    EXPECT_FALSE(applyGeometry(rgbOf(borderPicture()), row.geometry, {}, &result, &error));
    // Compares the whole error, so a right kind with wrong numbers still fails.
    EXPECT_EQ(error, row.expected);
    // A refusal must leave no pixels behind in the output.
    EXPECT_TRUE(result.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Geometry, GeometryErrorTest, testing::ValuesIn(geometryErrorCases()),
                         nameOfRow);

// A source whose alpha matters, a geometry, and the mask expected after it, where # is lit and a
// dot is dark.
struct MaskCase {
    const char *name;
    RgbaPicture source;
    PictureGeometry geometry;
    PixelGrid expected;
};

void PrintTo(const MaskCase &row, std::ostream *out) {
    *out << row.name;
}

// Every pixel is stored as red whatever its alpha, so only the alpha can make a difference to the
// mask.
RgbaPicture alphas(int width, int height, const std::vector<int> &levels) {
    RgbaPicture picture{width, height, {}};
    for (const int level : levels) {
        picture.pixels.insert(picture.pixels.end(), {255, 0, 0, static_cast<std::uint8_t>(level)});
    }
    return picture;
}

// Builds on boxed() and so takes its default pixel limit.
PictureGeometry scaledTo(int width, int height, ResizeMode resize, ScaleFilter filter) {
    PictureGeometry geometry = boxed(width, height);
    geometry.resize = resize;
    geometry.filter = filter;
    return geometry;
}

std::vector<MaskCase> maskCases() {
    PictureGeometry turn;
    turn.rotation = Rotation::clockwise90;
    // In the fit row the picture keeps its 2 x 1 size in a box four rows high; of the three spare
    // rows one goes above and two below. In the turned row the lit left pixel ends at the top,
    // where a turn the other way would put it at the bottom.
    return {
        {"no_alpha_gives_ones", alphas(3, 2, std::vector<int>(6, 255)), {}, gridOf({"###", "###"})},
        {"lit_from_128", alphas(4, 1, {0, 127, 128, 255}), {}, gridOf({"..##"})},
        {"fit_padding_is_dark", alphas(2, 1, {255, 255}), scaledTo(2, 4, fit, nearest),
         gridOf({"..", "##", "..", ".."})},
        // The scaled alpha is held to 128: 127.5 rounds up, 126.5 does not.
        {"area_alpha_half_is_lit", alphas(2, 1, {255, 0}), scaledTo(1, 1, stretch, area),
         gridOf({"#"})},
        {"area_alpha_under_half_is_dark", alphas(2, 1, {253, 0}), scaledTo(1, 1, stretch, area),
         gridOf({"."})},
        {"turned_with_the_picture", alphas(3, 1, {255, 0, 0}), turn, gridOf({"#", ".", "."})},
    };
}

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, followsTheAlphaThroughTheGeometry) {
    const MaskCase &row = GetParam();
    PreparedPicture prepared;
    GeometryError error;
    // The true asks for the mask; with false, as in the compositing test, it stays empty.
    ASSERT_TRUE(preparePicture(row.source, row.geometry, {}, true, &prepared, &error));
    EXPECT_EQ(rowsOf(prepared.mask), rowsOf(row.expected));
    // The mask has to match the prepared picture pixel for pixel, padding included, not the
    // source.
    EXPECT_EQ(prepared.mask.width, prepared.picture.width);
    EXPECT_EQ(prepared.mask.height, prepared.picture.height);
}

INSTANTIATE_TEST_SUITE_P(Geometry, MaskTest, testing::ValuesIn(maskCases()), nameOfRow);

// The alpha is laid over the background before the geometry: the padding
// and the transparent pixel are the same background, and the half
// transparent edge is averaged as the colour it shows.
TEST(PreparedPicture, compositesBeforeScaling) {
    // The second pixel is fully transparent but still stored as red, so red in its place would
    // show that its alpha had been ignored.
    const RgbaPicture source = alphas(2, 1, {255, 0});
    PreparedPicture prepared;
    const RgbColour background{0, 0, 255};
    ASSERT_TRUE(preparePicture(source, scaledTo(2, 2, fit, nearest), background, false, &prepared,
                               nullptr));
    // The first row is red then background; the one spare row goes below and is background
    // throughout.
    EXPECT_EQ(prepared.picture.pixels,
              (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255}));
    EXPECT_EQ(prepared.mask.pixels.size(), 0u);
    // Uses the same output object again, so the earlier four pixels must be replaced, not added
    // to.
    ASSERT_TRUE(preparePicture(source, scaledTo(1, 1, stretch, area), background, false, &prepared,
                               nullptr));
    // Red and blue, half each: 127.5 rounds up.
    EXPECT_EQ(prepared.picture.pixels, (std::vector<std::uint8_t>{128, 0, 128}));
}

} // namespace
