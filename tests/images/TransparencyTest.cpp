#include "images/Transparency.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

struct OverCase {
    const char *name;
    std::uint8_t colour;
    RgbColour background;
};

void PrintTo(const OverCase &row, std::ostream *out) {
    *out << row.name;
}

const OverCase kOverCases[] = {
    {"dark_over_white", 0, {255, 255, 255}},
    {"light_over_black", 255, {0, 0, 0}},
    {"mid_grey_over_white", 200, {255, 255, 255}},
    {"mid_grey_over_a_colour", 77, {0x12, 0x80, 0xFE}},
};

class CompositeTest : public testing::TestWithParam<OverCase> {};

// Every alpha against (c a + b (255 - a)) / 255 rounded to the nearest in
// floating point; 255 is odd, so no value is a half.
TEST_P(CompositeTest, everyAlphaRoundsToTheNearest) {
    const OverCase &row = GetParam();
    RgbaPicture picture{256, 1, {}};
    for (int alpha = 0; alpha < 256; ++alpha) {
        picture.pixels.insert(picture.pixels.end(), {row.colour, row.colour, row.colour,
                                                     static_cast<std::uint8_t>(alpha)});
    }
    const RgbPicture laid = compositeOver(picture, row.background);
    ASSERT_EQ(laid.width, 256);
    ASSERT_EQ(laid.pixels.size(), 256u * 3);
    const int under[] = {row.background.red, row.background.green, row.background.blue};
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double exact = (row.colour * alpha + under[c] * (255 - alpha)) / 255.0;
            EXPECT_EQ(laid.pixels[static_cast<std::size_t>(alpha) * 3 + c], std::lround(exact))
                << "alpha " << alpha << " channel " << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transparency, CompositeTest, testing::ValuesIn(kOverCases), nameOfRow);

// Whatever colour a fully transparent pixel holds, it shows the background;
// an opaque one shows its own colour.
TEST(Composite, transparentIsTheBackgroundAndOpaqueItself) {
    const RgbaPicture picture{2, 1, {13, 200, 77, 0, 13, 200, 77, 255}};
    const RgbPicture laid = compositeOver(picture, {0xAB, 0xCD, 0xEF});
    EXPECT_EQ(laid.pixels, (std::vector<std::uint8_t>{0xAB, 0xCD, 0xEF, 13, 200, 77}));
}

} // namespace
