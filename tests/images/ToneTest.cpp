#include "images/Tone.h"
#include "images/Quantising.h"

#include "tests/images/TestPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

namespace {

// The tone's steps, worked here in doubles from their formulas, each
// clamped to 0..255 and rounded half up.
int roundedClamped(double value) {
    return static_cast<int>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

int contrastByHand(int v, int percent) {
    return roundedClamped(128.0 + (v - 128) * (100.0 + percent) / 100.0);
}

int brightnessByHand(int v, int added) {
    return std::clamp(v + added, 0, 255);
}

int gammaByHand(int v, double gamma) {
    return roundedClamped(255.0 * std::pow(v / 255.0, 1.0 / gamma));
}

// lo and hi: the ceil(N / 200)-th darkest and lightest, from the values
// sorted.
std::vector<int> normalizedByHand(std::vector<int> values) {
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t rank = std::max<std::size_t>(1, (sorted.size() + 199) / 200);
    const int lo = sorted[rank - 1];
    const int hi = sorted[sorted.size() - rank];
    if (hi > lo) {
        for (int &v : values) {
            v = roundedClamped((v - lo) * 255.0 / (hi - lo));
        }
    }
    return values;
}

std::vector<int> tonedByHand(std::vector<int> values, const Tone &tone) {
    if (tone.normalize) {
        values = normalizedByHand(values);
    }
    for (int &v : values) {
        v = contrastByHand(v, tone.contrast);
        v = brightnessByHand(v, tone.brightness);
        v = gammaByHand(v, tone.gamma);
    }
    return values;
}

// A grey picture of these values in a row: gray8 gives its toned Y.
RgbPicture greysOf(const std::vector<int> &values) {
    RgbPicture picture = greyPicture(static_cast<int>(values.size()), 1, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            picture.pixels[3 * i + c] = static_cast<std::uint8_t>(values[i]);
        }
    }
    return picture;
}

std::vector<int> gray8Of(const RgbPicture &picture, const Tone &tone) {
    const ValueGrid grid = quantise(picture, {.format = PixelFormat::gray8, .tone = tone});
    return {grid.values.begin(), grid.values.end()};
}

std::vector<int> everyValue() {
    std::vector<int> values;
    for (int v = 0; v < 256; ++v) {
        values.push_back(v);
    }
    return values;
}

// 50 to 150, and an outlier at each end among 400: ceil(400 / 200) = 2,
// so lo and hi are 50 and 150, not the outliers.
std::vector<int> narrowWithOutliers() {
    std::vector<int> values{3, 250};
    for (int i = 0; i < 398; ++i) {
        values.push_back(50 + i % 101);
    }
    return values;
}

struct WorkedCase {
    const char *name;
    Tone tone;
    std::vector<int> values;
    std::vector<int> toned;
};

void PrintTo(const WorkedCase &row, std::ostream *out) {
    *out << row.name;
}

// By hand.
const WorkedCase kWorked[] = {
    {"neutral_leaves_every_value", {}, {0, 1, 127, 128, 254, 255}, {0, 1, 127, 128, 254, 255}},
    // 128 + (v - 128) 1.5: 100 gives 86, 127 gives 126.5 (up to 127), 250 past 255.
    {"contrast_50", {.contrast = 50}, {100, 127, 128, 200, 250}, {86, 127, 128, 236, 255}},
    // 128 + (v - 128) 0.5: 0 gives 64, 255 gives 191.5 (up to 192).
    {"contrast_minus_50", {.contrast = -50}, {0, 128, 255}, {64, 128, 192}},
    {"contrast_minus_100_is_mid_grey", {.contrast = -100}, {0, 77, 255}, {128, 128, 128}},
    {"contrast_100_doubles", {.contrast = 100}, {60, 100, 200}, {0, 72, 255}},
    {"brightness_40", {.brightness = 40}, {0, 100, 230}, {40, 140, 255}},
    {"brightness_minus_40", {.brightness = -40}, {20, 100}, {0, 60}},
    {"brightness_255_is_white", {.brightness = 255}, {0, 1}, {255, 255}},
    // 255 (64 / 255)^(1/2) = 127.75; 255 (128 / 255)^2 = 64.25.
    {"gamma_2_lightens", {.gamma = 2.0}, {0, 64, 255}, {0, 128, 255}},
    {"gamma_half_darkens", {.gamma = 0.5}, {0, 128, 255}, {0, 64, 255}},
    // Stretched from 50..150: 100 is 127.5, up to 128; 75 is 63.75.
    {"normalize_stretches_the_ends", {.normalize = true}, {50, 75, 100, 150}, {0, 64, 128, 255}},
    {"normalize_leaves_a_flat_picture", {.normalize = true}, {77, 77, 77}, {77, 77, 77}},
    // Contrast before brightness: 100 gives 72, then 122 (not 150, then 172).
    {"contrast_then_brightness", {.contrast = 100, .brightness = 50}, {100}, {122}},
    // Brightness before gamma: 0 gives 100, then 159.7 (not 0, then 100).
    {"brightness_then_gamma", {.brightness = 100, .gamma = 2.0}, {0}, {160}},
    // Normalized first: 75 of 50..150 is 64, then 128 + (64 - 128) 2 = 0.
    {"normalize_then_contrast",
     {.normalize = true, .contrast = 100},
     {50, 75, 100, 150},
     {0, 0, 128, 255}},
};

class WorkedTone : public testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedTone, givesTheValuesWorkedByHand) {
    const WorkedCase &row = GetParam();
    EXPECT_EQ(gray8Of(greysOf(row.values), row.tone), row.toned);
    EXPECT_EQ(tonedByHand(row.values, row.tone), row.toned);
}

INSTANTIATE_TEST_SUITE_P(Steps, WorkedTone, testing::ValuesIn(kWorked), nameOfRow);

struct ToneCase {
    const char *name;
    Tone tone;
};

void PrintTo(const ToneCase &row, std::ostream *out) {
    *out << row.name;
}

const ToneCase kTones[] = {
    {"contrast_37", {.contrast = 37}},
    {"contrast_minus_63", {.contrast = -63}},
    {"brightness_minus_77", {.brightness = -77}},
    {"gamma_2_2", {.gamma = 2.2}},
    {"gamma_0_45", {.gamma = 0.45}},
    {"gamma_10", {.gamma = 10.0}},
    {"gamma_0_1", {.gamma = 0.1}},
    {"normalize", {.normalize = true}},
    {"all_four", {.normalize = true, .contrast = 20, .brightness = -15, .gamma = 1.8}},
};

struct ValuesCase {
    const char *name;
    std::vector<int> values;
};

const ValuesCase kValueSets[] = {
    {"every_value", everyValue()},
    {"narrow_with_outliers", narrowWithOutliers()},
};

using ToneParts = std::tuple<ToneCase, ValuesCase>;

class ToneOfGrey : public testing::TestWithParam<ToneParts> {};

TEST_P(ToneOfGrey, givesEveryValueAsItsFormulas) {
    const auto &[tone, values] = GetParam();
    EXPECT_EQ(gray8Of(greysOf(values.values), tone.tone), tonedByHand(values.values, tone.tone));
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneOfGrey,
                         testing::Combine(testing::ValuesIn(kTones), testing::ValuesIn(kValueSets)),
                         nameOfRow);

class ToneOfColour : public testing::TestWithParam<ToneCase> {};

// rgb888 keeps every value: each channel toned on its own, normalize with
// its own lo and hi.
TEST_P(ToneOfColour, tonesEachChannelOnItsOwn) {
    // Each channel squeezed into its own narrow range first, so that
    // normalize has something to stretch in each.
    RgbPicture picture = seededPicture(23, 17, 77);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int offset = 30 + 20 * static_cast<int>(i % 3);
        picture.pixels[i] = static_cast<std::uint8_t>(offset + picture.pixels[i] * 120 / 255);
    }
    const ValueGrid grid =
        quantise(picture, {.format = PixelFormat::rgb888, .tone = GetParam().tone});
    std::vector<std::uint32_t> expected(grid.values.size());
    for (std::size_t c = 0; c < 3; ++c) {
        std::vector<int> channel;
        for (std::size_t i = c; i < picture.pixels.size(); i += 3) {
            channel.push_back(picture.pixels[i]);
        }
        const std::vector<int> toned = tonedByHand(channel, GetParam().tone);
        for (std::size_t i = 0; i < toned.size(); ++i) {
            expected[i] |= static_cast<std::uint32_t>(toned[i]) << (16 - 8 * c);
        }
    }
    EXPECT_EQ(grid.values, expected);
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneOfColour, testing::ValuesIn(kTones), nameOfRow);

// Two greys, 100 and 150: Otsu's threshold is the smallest t between them,
// 101; found after a brightness of 50, from 150 and 200, it is 151.
TEST(ToneBeforeOtsu, movesTheThresholdFoundAfterIt) {
    RgbPicture picture = greyPicture(8, 2, 100);
    for (std::size_t i = 24; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = 150;
    }
    int threshold = 0;
    quantise(picture, {.format = PixelFormat::mono, .threshold = std::nullopt}, &threshold);
    EXPECT_EQ(threshold, 101);
    quantise(picture,
             {.format = PixelFormat::mono, .threshold = std::nullopt, .tone = {.brightness = 50}},
             &threshold);
    EXPECT_EQ(threshold, 151);
}

// Mono takes the toned luminance: 140 is dark at 128, lit once darkened by 20.
TEST(ToneBeforeMono, lightsWhatTheToneMadeDark) {
    const RgbPicture picture = greyPicture(3, 3, 140);
    EXPECT_EQ(quantise(picture, {.format = PixelFormat::mono}).values,
              std::vector<std::uint32_t>(9, 0));
    EXPECT_EQ(quantise(picture, {.format = PixelFormat::mono, .tone = {.brightness = -20}}).values,
              std::vector<std::uint32_t>(9, 1));
}

} // namespace
