/*
 * Tests quantise against a second implementation of the dithers that lives here. A picture becomes
 * a plane of values, by luminance or by channel; diffusedByHand walks the plane and carries each
 * pixel's error on within it, while the Bayer functions weigh each pixel against a matrix entry.
 * monoByHand, bayerByHand, levelsByHand and coloursByHand build on these and give the grids that
 * the suites expect. The grids are compared exactly, so a change of rounding on either side shows.
 * Further tests check the mean of flat pictures, the dithers' names and which formats take a
 * dither.
 */
#include "images/Quantising.h"

#include "tests/images/TestPictures.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// What each dither should give, written here from its rules rather than
// taken from the program: the whole picture's values in one buffer, each
// pixel's share added where it lands.

using Plane = std::vector<long long>; // row by row

// The weights add up to 1000 and the 500 rounds to the nearest, so white comes out as exactly 255
// and pure red as 76745 / 1000 = 76.
Plane luminancePlane(const RgbPicture &picture) {
    Plane plane;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
        const long long r = picture.pixels[i];
        const long long g = picture.pixels[i + 1];
        const long long b = picture.pixels[i + 2];
        plane.push_back((299 * r + 587 * g + 114 * b + 500) / 1000);
    }
    return plane;
}

// Where a part of the error goes, counted from the pixel being written. dx may point left, but dy
// is never negative, as the rows above are finished.
struct Share {
    int dx;
    int dy;
};

// quantiseValue(v) gives the value written and what it stands for on 0..255.
template <typename Quantise, typename Spread>
std::vector<std::uint32_t> diffusedByHand(const RgbPicture &picture, Quantise quantiseValue,
                                          Spread spread) {
    const int w = picture.width;
    const int h = picture.height;
    // A working copy that changes as errors are added. Its values may go below 0 or above 255 and
    // are not clamped, so the element type has to be signed and wider than a byte.
    Plane plane = luminancePlane(picture);
    std::vector<std::uint32_t> out(plane.size());
    // Every row is walked from left to right. Shares go only to the right or to rows below, so a
    // pixel has received all of its shares when its turn comes; another order would change the
    // result.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t here = static_cast<std::size_t>(y * w + x);
            const long long v = plane[here];
            const auto [value, stands] = quantiseValue(v);
            out[here] = value;
            const auto give = [&](Share share, long long part) {
                const int tx = x + share.dx;
                const int ty = y + share.dy;
                // Shares that land past a side or below the last row are dropped and not handed to
                // another pixel. ty needs no lower check, since no share goes up.
                if (tx >= 0 && tx < w && ty < h) {
                    plane[static_cast<std::size_t>(ty * w + tx)] += part;
                }
            };
            // The error is taken from the value with the shares it has received, not from the
            // picture's own value.
            spread(v - stands, give);
        }
    }
    return out;
}

struct Quantised {
    std::uint32_t value;
    long long stands;
};

const auto floydSteinberg = [](long long e, const auto &give) {
    // Three shares are cut toward zero and the fourth takes what remains, so the four always add
    // up to e. An error of 100 gives 43, 18, 31 and 8; an error of -10 gives -4, -1, -3 and -2.
    const long long right = 7 * e / 16;
    const long long belowLeft = 3 * e / 16;
    const long long below = 5 * e / 16;
    give({1, 0}, right);
    give({-1, 1}, belowLeft);
    give({0, 1}, below);
    give({1, 1}, e - right - belowLeft - below);
};

// Six shares of an eighth pass on at most three quarters of the error, and the remainder of the
// division is lost as well: 100 gives 12 six times, 72 in all. An error between -7 and 7 passes on
// nothing.
const auto atkinson = [](long long e, const auto &give) {
    for (const Share share :
         {Share{1, 0}, Share{2, 0}, Share{-1, 1}, Share{0, 1}, Share{1, 1}, Share{0, 2}}) {
        give(share, e / 8);
    }
};

// For the two diffusions only: whatever is not Floyd-Steinberg is worked as Atkinson, so callers
// send the Bayer dithers to bayerByHand.
std::vector<std::uint32_t> monoByHand(const RgbPicture &picture, Dither dither, int threshold) {
    const auto litOrDark = [threshold](long long v) {
        // Lit is written as 1 and stands for black. At threshold 128 a value of 100 is lit and
        // passes on 100, while 200 is dark and passes on 200 - 255 = -55.
        return v < threshold ? Quantised{1, 0} : Quantised{0, 255};
    };
    if (dither == Dither::floydSteinberg) {
        return diffusedByHand(picture, litOrDark, floydSteinberg);
    }
    return diffusedByHand(picture, litOrDark, atkinson);
}

// Bayer's matrix by its bits: each bit of x and y, from the lowest, adds
// 2 (x ^ y) + y at a place four times lower than the one before, which is
// what M2k = [[4Mk, 4Mk + 2], [4Mk + 3, 4Mk + 1]] unrolls to.
int bayerByBits(int n, int x, int y) {
    // n has to be a power of two, and the result runs from 0 to n * n - 1. For n = 4, x = 1, y = 0
    // the first bit gives 2 and the second gives 4 * 2 + 0 = 8, the second entry of the matrix's
    // top row.
    int m = 0;
    for (int bit = 1; bit < n; bit *= 2) {
        const int xb = (x & bit) != 0 ? 1 : 0;
        const int yb = (y & bit) != 0 ? 1 : 0;
        m = 4 * m + 2 * (xb ^ yb) + yb;
    }
    return m;
}

std::vector<std::uint32_t> bayerByHand(const RgbPicture &picture, int n) {
    const Plane plane = luminancePlane(picture);
    std::vector<std::uint32_t> out(plane.size());
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t here = static_cast<std::size_t>(y * picture.width + x);
            const long long m = bayerByBits(n, x % n, y % n);
            // The test is v / 256 < (m + 1/2) / n^2, multiplied out to stay in whole numbers. With
            // n = 4, an entry of 0 lights values under 8 and an entry of 15 values under 248. The
            // case's threshold plays no part.
            out[here] = 2 * plane[here] * n * n < (2 * m + 1) * 256 ? 1u : 0u;
        }
    }
    return out;
}

// A plane's levels, 0 to levels - 1, by the dither: the diffusions with the
// nearest level, standing for k 255 / (L - 1) rounded; Bayer's by
// floor((v (L - 1) + 255 (t + 1/2) / n^2) / 255), worked here in doubles.
std::vector<std::uint32_t> planeLevelsByHand(const Plane &plane, int width, int height, int levels,
                                             Dither dither) {
    const long long top = levels - 1;
    if (dither == Dither::bayer4 || dither == Dither::bayer8) {
        const int n = dither == Dither::bayer4 ? 4 : 8;
        std::vector<std::uint32_t> out(plane.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t here = static_cast<std::size_t>(y * width + x);
                const double t = bayerByBits(n, x % n, y % n);
                // The matrix term stays under 255, less than one level, so a value goes either to
                // the level under it or to the next one up. For four levels, 128 gives floor(1.54)
                // = 1 at t = 0 and floor(2.47) = 2 at t = 15.
                const double level = std::floor(
                    (static_cast<double>(plane[here] * top) + 255.0 * (t + 0.5) / (n * n)) / 255.0);
                out[here] = static_cast<std::uint32_t>(std::min(level, static_cast<double>(top)));
            }
        }
        return out;
    }
    RgbPicture picture = greyPicture(width, height, 0);
    for (std::size_t i = 0; i < plane.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // diffusedByHand takes a picture, so the plane is wrapped in a grey one. Its luminance
            // gives the value back unchanged, (1000 v + 500) / 1000 = v. The plane's values must
            // lie in 0..255 to survive the cast.
            picture.pixels[3 * i + c] = static_cast<std::uint8_t>(plane[i]);
        }
    }
    const auto nearest = [top](long long v) {
        // The 127 makes the division round to the nearest level. For four levels, 128 gives 511 /
        // 255 = 2, which stands for 170, so -42 is passed on.
        long long level = (v * top + 127) / 255;
        // Errors received can carry v out of range: 300 in four levels gives 1027 / 255 = 4,
        // brought back to 3. Only the level is clamped; the error still counts from v and is 300 -
        // 255 = 45.
        level = level < 0 ? 0 : level > top ? top : level;
        const long long stands = static_cast<long long>(
            std::floor(static_cast<double>(level) * 255.0 / static_cast<double>(top) + 0.5));
        return Quantised{static_cast<std::uint32_t>(level), stands};
    };
    if (dither == Dither::floydSteinberg) {
        return diffusedByHand(picture, nearest, floydSteinberg);
    }
    return diffusedByHand(picture, nearest, atkinson);
}

std::vector<std::uint32_t> levelsByHand(const RgbPicture &picture, int levels, Dither dither) {
    return planeLevelsByHand(luminancePlane(picture), picture.width, picture.height, levels,
                             dither);
}

// Each channel on its own, its levels placed at their bits.
struct ChannelBits {
    int bits;
    int shift;
};

std::vector<std::uint32_t> coloursByHand(const RgbPicture &picture,
                                         const std::vector<ChannelBits> &channels, Dither dither) {
    // The grid starts at zero because each channel's bits are put in by OR. channels must list
    // red, green and blue in that order, since c picks both the byte of the pixel and the entry.
    std::vector<std::uint32_t> out(picture.pixels.size() / 3);
    for (std::size_t c = 0; c < 3; ++c) {
        Plane plane;
        for (std::size_t i = c; i < picture.pixels.size(); i += 3) {
            // The channel's own value is used here, not the luminance, and errors stay within
            // their channel.
            plane.push_back(picture.pixels[i]);
        }
        // A channel of b bits has 2^b levels: green's six bits in rgb565 give 64, and its top
        // level 63 shifted by 5 is 0x07E0. The channels' bits do not overlap.
        const std::vector<std::uint32_t> levels =
            planeLevelsByHand(plane, picture.width, picture.height, 1 << channels[c].bits, dither);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] |= levels[i] << channels[c].shift;
        }
    }
    return out;
}

// Checks the reference itself against a matrix written out, as the Bayer suites below rest on it.
// The table is indexed by row first, so y comes before x.
TEST(BayerByBits, isTheClassicFourByFourMatrix) {
    const int classic[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(bayerByBits(4, x, y), classic[y][x]) << x << "," << y;
        }
    }
}

struct PictureCase {
    const char *name;
    RgbPicture picture;
};

void PrintTo(const PictureCase &row, std::ostream *out) {
    *out << row.name;
}

// No side is a multiple of 4, so Bayer's matrix is cut off at the right and at the bottom. In the
// 1x9 picture only the shares that go straight down land, and in the 9x1 picture only those to the
// right.
const PictureCase kPictures[] = {
    {"gradient_61x17", horizontalGradient(61, 17)},
    {"seeded_37x23", seededPicture(37, 23, 20240611)},
    {"seeded_1x9", seededPicture(1, 9, 5)},
    {"seeded_9x1", seededPicture(9, 1, 6)},
};

struct MonoDitherCase {
    const char *name;
    Dither dither;
    int threshold;
};

void PrintTo(const MonoDitherCase &row, std::ostream *out) {
    *out << row.name;
}

// The thresholds away from 128 show that the threshold decides the pixel but not its error, which
// still counts from 0 or 255: at 90, a value of 100 is dark and passes on -155.
const MonoDitherCase kMonoDithers[] = {
    {"floyd_steinberg_at_128", Dither::floydSteinberg, 128},
    {"floyd_steinberg_at_90", Dither::floydSteinberg, 90},
    {"atkinson_at_128", Dither::atkinson, 128},
    {"atkinson_at_200", Dither::atkinson, 200},
    {"bayer4", Dither::bayer4, 128},
    {"bayer8", Dither::bayer8, 128},
};

using MonoParts = std::tuple<MonoDitherCase, PictureCase>;

class MonoDithering : public testing::TestWithParam<MonoParts> {};

TEST_P(MonoDithering, litsTheSamePixelsAsTheRulesWorkedByHand) {
    const auto &[dither, picture] = GetParam();
    // The settings are format, threshold, dither and whether red and blue change places, in this
    // order.
    const ValueGrid grid =
        quantise(picture.picture, {PixelFormat::mono, dither.threshold, dither.dither, false});
    const std::vector<std::uint32_t> expected =
        dither.dither == Dither::bayer4 ? bayerByHand(picture.picture, 4)
        : dither.dither == Dither::bayer8
            ? bayerByHand(picture.picture, 8)
            : monoByHand(picture.picture, dither.dither, dither.threshold);
    EXPECT_EQ(grid.values, expected);
}

INSTANTIATE_TEST_SUITE_P(Dithers, MonoDithering,
                         testing::Combine(testing::ValuesIn(kMonoDithers),
                                          testing::ValuesIn(kPictures)),
                         nameOfRow);

// levels has to be the number of values the format can hold, as the expected grid is worked from
// it and not from format.
struct LevelCase {
    const char *name;
    PixelFormat format;
    int levels;
};

void PrintTo(const LevelCase &row, std::ostream *out) {
    *out << row.name;
}

using LevelParts = std::tuple<LevelCase, PictureCase>;

class GreyDithering : public testing::TestWithParam<LevelParts> {};

TEST_P(GreyDithering, picksTheSameLevelsAsTheRulesWorkedByHand) {
    const auto &[format, picture] = GetParam();
    const ValueGrid grid =
        quantise(picture.picture, {format.format, 128, Dither::floydSteinberg, false});
    EXPECT_EQ(grid.values, levelsByHand(picture.picture, format.levels, Dither::floydSteinberg));
}

INSTANTIATE_TEST_SUITE_P(Dithers, GreyDithering,
                         testing::Combine(testing::Values(LevelCase{"gray2", PixelFormat::gray2, 4},
                                                          LevelCase{"gray4", PixelFormat::gray4,
                                                                    16}),
                                          testing::ValuesIn(kPictures)),
                         nameOfRow);

struct DitherCase {
    const char *name;
    Dither dither;
};

void PrintTo(const DitherCase &row, std::ostream *out) {
    *out << row.name;
}

const DitherCase kLevelDithers[] = {
    {"floyd_steinberg", Dither::floydSteinberg},
    {"atkinson", Dither::atkinson},
    {"bayer4", Dither::bayer4},
    {"bayer8", Dither::bayer8},
};

using GreyMethodParts = std::tuple<LevelCase, DitherCase, PictureCase>;

class GreyDitherMethods : public testing::TestWithParam<GreyMethodParts> {};

TEST_P(GreyDitherMethods, pickTheSameLevelsAsTheRulesWorkedByHand) {
    const auto &[format, dither, picture] = GetParam();
    // levelsByHand takes no threshold, so the 128 given here must have no influence on grey
    // levels.
    const ValueGrid grid = quantise(picture.picture, {format.format, 128, dither.dither, false});
    EXPECT_EQ(grid.values, levelsByHand(picture.picture, format.levels, dither.dither));
}

INSTANTIATE_TEST_SUITE_P(
    Dithers, GreyDitherMethods,
    testing::Combine(testing::Values(LevelCase{"gray2", PixelFormat::gray2, 4},
                                     LevelCase{"gray4", PixelFormat::gray4, 16}),
                     testing::ValuesIn(kLevelDithers), testing::ValuesIn(kPictures)),
    nameOfRow);

struct ColourFormatCase {
    const char *name;
    PixelFormat format;
    bool bgr;
    std::vector<ChannelBits> channels; // red, green, blue
};

void PrintTo(const ColourFormatCase &row, std::ostream *out) {
    *out << row.name;
}

// Each entry is a channel's width and the place of its lowest bit, always listed by the picture's
// red, green and blue. The bgr row keeps that order and changes only the places: red moves down to
// bit 0 and blue up to bit 11.
const ColourFormatCase kColourFormats[] = {
    {"rgb332", PixelFormat::rgb332, false, {{3, 5}, {3, 2}, {2, 0}}},
    {"rgb565", PixelFormat::rgb565, false, {{5, 11}, {6, 5}, {5, 0}}},
    {"rgb565_bgr", PixelFormat::rgb565, true, {{5, 0}, {6, 5}, {5, 11}}},
};

using ColourParts = std::tuple<ColourFormatCase, DitherCase, PictureCase>;

class ColourDithering : public testing::TestWithParam<ColourParts> {};

TEST_P(ColourDithering, picksEachChannelsLevelsAsTheRulesWorkedByHand) {
    const auto &[format, dither, picture] = GetParam();
    const ValueGrid grid =
        quantise(picture.picture, {format.format, 128, dither.dither, format.bgr});
    EXPECT_EQ(grid.values, coloursByHand(picture.picture, format.channels, dither.dither));
}

INSTANTIATE_TEST_SUITE_P(Dithers, ColourDithering,
                         testing::Combine(testing::ValuesIn(kColourFormats),
                                          testing::ValuesIn(kLevelDithers),
                                          testing::ValuesIn(kPictures)),
                         nameOfRow);

class FlatRed : public testing::TestWithParam<DitherCase> {};

// Red 128 lies between rgb565's levels 15 (123.4) and 16 (131.6): dithered,
// the two mix to about 128, where the nearest alone gives 131.6 everywhere
// (the rings of a gradient on a TFT).
TEST_P(FlatRed, mixesTheTwoNearestLevelsToItsMean) {
    // Green and blue stay at 0, which is a level of its own and leaves no error, so red alone is
    // dithered.
    RgbPicture flat = greyPicture(64, 64, 0);
    for (std::size_t i = 0; i < flat.pixels.size(); i += 3) {
        flat.pixels[i] = 128;
    }
    const ValueGrid grid = quantise(flat, {PixelFormat::rgb565, 128, GetParam().dither, false});
    double sum = 0;
    for (const std::uint32_t value : grid.values) {
        // Red takes the top five bits and nothing lies above it, so the shift needs no mask.
        const std::uint32_t red = value >> 11;
        EXPECT_TRUE(red == 15 || red == 16) << red;
        sum += red * 255.0 / 31.0;
    }
    // The two levels lie about 8.2 apart, so a mean of 128 needs some 56 in 100 pixels at level
    // 16. A picture left at the nearest level would give 131.6 and fall outside the tolerance.
    EXPECT_NEAR(sum / static_cast<double>(grid.values.size()), 128.0, 1.0);
}

// Atkinson passes e/8 in C's division, as mono's does: rgb565's red errors,
// under 8, pass nothing on, and it gives the nearest level alone.
INSTANTIATE_TEST_SUITE_P(Dithers, FlatRed,
                         testing::Values(DitherCase{"floyd_steinberg", Dither::floydSteinberg},
                                         DitherCase{"bayer4", Dither::bayer4},
                                         DitherCase{"bayer8", Dither::bayer8}),
                         nameOfRow);

TEST(FlatRed, staysAtTheNearestLevelWithAtkinsonWhoseSharesAreUnderOne) {
    RgbPicture flat = greyPicture(16, 16, 0);
    for (std::size_t i = 0; i < flat.pixels.size(); i += 3) {
        flat.pixels[i] = 128;
    }
    const ValueGrid grid = quantise(flat, {PixelFormat::rgb565, 128, Dither::atkinson, false});
    // The nearest level is (128 * 31 + 127) / 255 = 16, which stands for 132. The error is -4, and
    // -4 / 8 is 0, so each pixel is quantised as if it stood alone.
    EXPECT_EQ(grid.values, std::vector<std::uint32_t>(grid.values.size(), 16u << 11));
}

struct FlatCase {
    const char *name;
    Dither dither;
    int width;
    int height;
};

void PrintTo(const FlatCase &row, std::ostream *out) {
    *out << row.name;
}

const FlatCase kFlats[] = {
    {"floyd_steinberg_64x64", Dither::floydSteinberg, 64, 64},
    {"floyd_steinberg_45x31", Dither::floydSteinberg, 45, 31},
    {"atkinson_64x64", Dither::atkinson, 64, 64},
    {"atkinson_45x31", Dither::atkinson, 45, 31},
    {"bayer4_64x64", Dither::bayer4, 64, 64},
    {"bayer4_45x31", Dither::bayer4, 45, 31},
    {"bayer8_64x64", Dither::bayer8, 64, 64},
    {"bayer8_45x31", Dither::bayer8, 45, 31},
};

class FlatGrey : public testing::TestWithParam<FlatCase> {};

// Y = 128 with the threshold at 128: half the ink, whichever dither.
TEST_P(FlatGrey, lightsAboutHalfThePixels) {
    const FlatCase &row = GetParam();
    const RgbPicture grey = greyPicture(row.width, row.height, 128);
    const ValueGrid grid = quantise(grey, {PixelFormat::mono, 128, row.dither, false});
    std::size_t lit = 0;
    for (const std::uint32_t value : grid.values) {
        // Mono values are 0 or 1, so their sum counts the lit pixels.
        lit += value;
    }
    const double share = static_cast<double>(lit) / static_cast<double>(grid.values.size());
    // Bayer's whole matrix lights exactly half its entries at 128, for n = 4 those from 8 to 15.
    // The margin is for sizes such as 45x31, where the matrix is cut off, and for the diffusions,
    // which lose error at the borders.
    EXPECT_GE(share, 0.45);
    EXPECT_LE(share, 0.55);
}

INSTANTIATE_TEST_SUITE_P(Dithers, FlatGrey, testing::ValuesIn(kFlats), nameOfRow);

// Without a dither, the same flat grey is all dark: 128 is not under 128.
TEST(FlatGrey, isAllDarkWithoutADither) {
    const ValueGrid grid = quantise(greyPicture(5, 5, 128), {});
    EXPECT_EQ(grid.values, std::vector<std::uint32_t>(25, 0));
}

struct NameCase {
    const char *name;
    Dither dither;
};

TEST(DitherNames, areTheWordsOfTheOptionAndNothingElse) {
    const NameCase names[] = {{"none", Dither::none},
                              {"floyd-steinberg", Dither::floydSteinberg},
                              {"atkinson", Dither::atkinson},
                              {"bayer4", Dither::bayer4},
                              {"bayer8", Dither::bayer8}};
    for (const NameCase &row : names) {
        EXPECT_EQ(ditherNamed(row.name), row.dither) << row.name;
        // Checked in both directions, so that a name and its value cannot drift apart between the
        // two functions.
        EXPECT_EQ(ditherName(row.dither), row.name);
    }
    // Names match exactly: an underscore in place of the hyphen, or a capital letter, gives no
    // dither at all.
    EXPECT_EQ(ditherNamed("floyd_steinberg"), std::nullopt);
    EXPECT_EQ(ditherNamed("Bayer4"), std::nullopt);
}

struct SuitCase {
    const char *name;
    PixelFormat format;
    Dither dither;
    bool suits;
};

void PrintTo(const SuitCase &row, std::ostream *out) {
    *out << row.name;
}

// gray8 and rgb888 keep all eight bits of a channel and so have no coarser levels to mix, which is
// why they refuse a dither. Dither::none suits even rgb888.
const SuitCase kSuits[] = {
    {"mono_bayer8", PixelFormat::mono, Dither::bayer8, true},
    {"mono_atkinson", PixelFormat::mono, Dither::atkinson, true},
    {"gray2_floyd_steinberg", PixelFormat::gray2, Dither::floydSteinberg, true},
    {"gray4_floyd_steinberg", PixelFormat::gray4, Dither::floydSteinberg, true},
    {"gray4_atkinson", PixelFormat::gray4, Dither::atkinson, true},
    {"gray2_bayer4", PixelFormat::gray2, Dither::bayer4, true},
    {"gray8_floyd_steinberg", PixelFormat::gray8, Dither::floydSteinberg, false},
    {"gray8_bayer8", PixelFormat::gray8, Dither::bayer8, false},
    {"rgb565_floyd_steinberg", PixelFormat::rgb565, Dither::floydSteinberg, true},
    {"rgb565_bayer4", PixelFormat::rgb565, Dither::bayer4, true},
    {"rgb332_atkinson", PixelFormat::rgb332, Dither::atkinson, true},
    {"rgb888_floyd_steinberg", PixelFormat::rgb888, Dither::floydSteinberg, false},
    {"rgb888_none", PixelFormat::rgb888, Dither::none, true},
    {"rgb565_none", PixelFormat::rgb565, Dither::none, true},
};

class DitherSuits : public testing::TestWithParam<SuitCase> {};

TEST_P(DitherSuits, onlyWhereTheFormatHasLevelsToDitherBetween) {
    EXPECT_EQ(ditherSuits(GetParam().format, GetParam().dither), GetParam().suits);
}

INSTANTIATE_TEST_SUITE_P(Formats, DitherSuits, testing::ValuesIn(kSuits), nameOfRow);

} // namespace
