#include "images/OtsuThreshold.h"
#include "images/Quantising.h"

#include "tests/images/TestPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

// Every t tried, the classes' weights and means summed afresh from the bins,
// the score w0 w1 (m0 - m1)^2 in doubles. A later t wins only by more than
// rounding could make: equal scores keep the smaller t.
int otsuByBruteForce(const Histogram &histogram) {
    int best = 1;
    double bestScore = 0;
    for (int t = 1; t <= 255; ++t) {
        double w0 = 0;
        double w1 = 0;
        double s0 = 0;
        double s1 = 0;
        for (int y = 0; y < 256; ++y) {
            const double count = static_cast<double>(histogram[static_cast<std::size_t>(y)]);
            (y < t ? w0 : w1) += count;
            (y < t ? s0 : s1) += count * y;
        }
        if (w0 == 0 || w1 == 0) {
            continue;
        }
        const double difference = s0 / w0 - s1 / w1;
        const double score = w0 * w1 * difference * difference;
        if (score > bestScore * (1 + 1e-9)) {
            best = t;
            bestScore = score;
        }
    }
    return best;
}

Histogram histogramWith(std::initializer_list<std::pair<int, std::uint64_t>> bins) {
    Histogram histogram{};
    for (const auto &[y, count] : bins) {
        histogram[static_cast<std::size_t>(y)] = count;
    }
    return histogram;
}

Histogram flat() {
    Histogram histogram{};
    histogram.fill(10);
    return histogram;
}

// Two humps of different size and width, around 60 and 190.
Histogram bimodal() {
    Histogram histogram{};
    for (int y = 0; y < 256; ++y) {
        histogram[static_cast<std::size_t>(y)] = static_cast<std::uint64_t>(
            7 * std::max(0, 30 - std::abs(y - 60)) + 3 * std::max(0, 40 - std::abs(y - 190)));
    }
    return histogram;
}

Histogram darkWithAFewBright() {
    Histogram histogram{};
    for (int y = 10; y <= 40; ++y) {
        histogram[static_cast<std::size_t>(y)] = 50;
    }
    histogram[250] = 5;
    return histogram;
}

// Bins of up to a billion pixels each from a seeded generator, some empty:
// the scores' products run over several words.
Histogram seededInBillions(std::uint32_t seed) {
    std::mt19937_64 random(seed);
    Histogram histogram{};
    for (std::uint64_t &count : histogram) {
        const std::uint64_t draw = random();
        count = draw % 4 == 0 ? 0 : (draw >> 8) % 1'000'000'000ull;
    }
    return histogram;
}

Histogram scaled(Histogram histogram, std::uint64_t factor) {
    for (std::uint64_t &count : histogram) {
        count *= factor;
    }
    return histogram;
}

struct OtsuCase {
    const char *name;
    Histogram histogram;
    int byHand; // 0 where only the brute force says
};

void PrintTo(const OtsuCase &row, std::ostream *out) {
    *out << row.name;
}

const OtsuCase kHistograms[] = {
    {"one_colour_200", histogramWith({{200, 1000}}), 1},
    {"one_colour_black", histogramWith({{0, 1000}}), 1},
    {"no_pixels", Histogram{}, 1},
    // Every t from 51 to 200 splits the same two colours: the smallest wins.
    {"two_colours_50_and_200", histogramWith({{50, 300}, {200, 700}}), 51},
    {"flat", flat(), 128},
    {"bimodal", bimodal(), 0},
    {"dark_with_a_few_bright", darkWithAFewBright(), 0},
    {"three_colours", histogramWith({{20, 100}, {120, 100}, {230, 100}}), 0},
    {"three_colours_uneven", histogramWith({{20, 500}, {120, 100}, {230, 300}}), 0},
    // Counts past 2^32: the scores' products need more than 64 bits.
    {"black_and_white_over_four_billion", histogramWith({{0, 1ull << 31}, {255, 1ull << 31}}), 1},
    {"three_colours_in_billions",
     histogramWith({{10, 3'000'000'000ull}, {100, 2'000'000'000ull}, {240, 1'000'000'000ull}}), 0},
    {"bimodal_times_ten_million", scaled(bimodal(), 10'000'000), 0},
    {"seeded_in_billions_1", seededInBillions(1), 0},
    {"seeded_in_billions_2", seededInBillions(2), 0},
    {"seeded_in_billions_3", seededInBillions(3), 0},
};

class Otsu : public testing::TestWithParam<OtsuCase> {};

TEST_P(Otsu, picksTheThresholdTheBruteForcePicks) {
    const OtsuCase &row = GetParam();
    const int expected = otsuByBruteForce(row.histogram);
    if (row.byHand != 0) {
        ASSERT_EQ(expected, row.byHand) << "the brute force disagrees with the hand";
    }
    EXPECT_EQ(otsuThreshold(row.histogram), expected);
}

INSTANTIATE_TEST_SUITE_P(Histograms, Otsu, testing::ValuesIn(kHistograms), nameOfRow);

// Of a picture of dark 40 and light 220, Otsu's threshold is 41: the dark
// pixels are lit, where a threshold of 30 lights none.
TEST(AutomaticThreshold, comesFromThePicturesOwnHistogram) {
    RgbPicture picture = greyPicture(4, 2, 220);
    for (const std::size_t pixel : {0u, 3u, 5u}) {
        for (std::size_t c = 0; c < 3; ++c) {
            picture.pixels[3 * pixel + c] = 40;
        }
    }
    const std::vector<std::uint32_t> darkLit = {1, 0, 0, 1, 0, 1, 0, 0};
    EXPECT_EQ(quantise(picture, {PixelFormat::mono, std::nullopt, Dither::none, false}).values,
              darkLit);
    EXPECT_EQ(quantise(picture, {PixelFormat::mono, 30, Dither::none, false}).values,
              std::vector<std::uint32_t>(8, 0));
    EXPECT_EQ(thresholdOf(luminanceOf(picture), {PixelFormat::mono, std::nullopt}), 41);
}

} // namespace
