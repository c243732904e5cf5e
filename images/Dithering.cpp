/*
 * Turns samples on 0..255 into fewer levels, either lit and dark or the levels of a grey or colour
 * channel. Both kinds of output share one error diffusion walk, which takes its input, its choice
 * of level and its output as callables, and one builder of Bayer matrices. Diffusion depends on
 * the order of the walk, since a pixel's value includes error from pixels done before it; the
 * plain and ordered ways treat a pixel by its value and place alone. Channel levels are ORed into
 * a grid the caller owns, so several channels can be packed into one value.
 */
#include "images/Dithering.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// In the order of Dither's enumerators: names and enumerators are converted by position, so a
// change to one order must be made to the other.
constexpr std::array<std::string_view, 5> kDitherNames = {"none", "floyd-steinberg", "atkinson",
                                                          "bayer4", "bayer8"};

// The error carried to the rows a diffusion reaches, at most two below: three
// rows reused in turn. 64 bits: unclamped values grow with the picture.
class CarriedError {
public:
    explicit CarriedError(int pictureWidth, int pictureHeight)
        : width(pictureWidth), height(pictureHeight),
          rows{std::vector<std::int64_t>(static_cast<std::size_t>(pictureWidth)),
               std::vector<std::int64_t>(static_cast<std::size_t>(pictureWidth)),
               std::vector<std::int64_t>(static_cast<std::size_t>(pictureWidth))} {}

    std::int64_t at(int x, int y) const { return rowOf(y)[static_cast<std::size_t>(x)]; }

    // Dropped past an edge.
    void add(int x, int y, std::int64_t error) {
        // Row y needs no lower bound, as the walk passes error to its own row or to rows below.
        if (x >= 0 && x < width && y < height) {
            rowOf(y)[static_cast<std::size_t>(x)] += error;
        }
    }

    // Row y is done: its storage becomes row y + 3's.
    void finishRow(int y) { std::fill(rowOf(y).begin(), rowOf(y).end(), 0); }

private:
    // Rows y, y + 1 and y + 2 fall on different storage, so error meant for one is not mixed with
    // another's.
    std::vector<std::int64_t> &rowOf(int y) { return rows[static_cast<std::size_t>(y % 3)]; }
    const std::vector<std::int64_t> &rowOf(int y) const {
        return rows[static_cast<std::size_t>(y % 3)];
    }

    int width;
    int height;
    std::array<std::vector<std::int64_t>, 3> rows;
};

// The walk both error diffusions share: sample gives a pixel's 0..255,
// choose a value's output and the 0..255 that output stands for, put
// writes the output; the error is v minus what it stands for.
template <typename Sample, typename Choose, typename Put>
void diffuse(int width, int height, Dither dither, Sample sample, Choose choose, Put put) {
    CarriedError carried(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::int64_t v = sample(x, y) + carried.at(x, y);
            const auto [value, shown] = choose(v);
            // The output is written before the error is spread, but the sample callable must not
            // read what put writes, or v would count the choice twice.
            put(x, y, value);
            const std::int64_t e = v - shown;
            if (dither == Dither::floydSteinberg) {
                // Division drops fractions, so the last share is what remains and the four sum to
                // e. With e = 100 they are 43, 18, 31 and 8.
                const std::int64_t right = 7 * e / 16;
                const std::int64_t belowLeft = 3 * e / 16;
                const std::int64_t below = 5 * e / 16;
                carried.add(x + 1, y, right);
                carried.add(x - 1, y + 1, belowLeft);
                carried.add(x, y + 1, below);
                carried.add(x + 1, y + 1, e - right - belowLeft - below);
            } else {
                // Six of eight shares are passed on: e = 100 gives 12 to each of six neighbours,
                // and the other 28 are dropped.
                const std::int64_t share = e / 8;
                carried.add(x + 1, y, share);
                carried.add(x + 2, y, share);
                carried.add(x - 1, y + 1, share);
                carried.add(x, y + 1, share);
                carried.add(x + 1, y + 1, share);
                carried.add(x, y + 2, share);
            }
        }
        // Needed before the next row starts, because Atkinson on row y + 1 writes to row y + 3,
        // which uses this storage.
        carried.finishRow(y);
    }
}

// M1 = [0], M2k = [[4Mk, 4Mk + 2], [4Mk + 3, 4Mk + 1]]: Bayer's matrix, n x n
// row by row.
std::vector<int> bayerMatrix(int n) {
    // Doubles the side until it reaches n, so n must be a power of two. For n = 4 the first row
    // becomes 0, 8, 2, 10.
    std::vector<int> matrix{0};
    for (int k = 1; k < n; k *= 2) {
        const int side = 2 * k;
        std::vector<int> larger(static_cast<std::size_t>(side * side));
        constexpr int kQuadrant[2][2] = {{0, 2}, {3, 1}};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The remainders find the cell in the smaller matrix, repeated four times; y / k
                // and x / k, each 0 or 1, pick the quadrant's addend.
                const int inner = matrix[static_cast<std::size_t>((y % k) * k + x % k)];
                larger[static_cast<std::size_t>(y * side + x)] =
                    4 * inner + kQuadrant[y / k][x / k];
            }
        }
        matrix = std::move(larger);
    }
    return matrix;
}

ValueGrid ordered(const GreyPicture &grey, int n) {
    const std::vector<int> matrix = bayerMatrix(n);
    ValueGrid out(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            const int m = matrix[static_cast<std::size_t>((y % n) * n + x % n)];
            // The comparison is multiplied out to stay in integers. For n = 4 it means Y < 8 (2m +
            // 1), so the limits run from 8 at m = 0 to 248 at m = 15.
            out.set(x, y, 2 * grey.at(x, y) * n * n < (2 * m + 1) * 256 ? 1u : 0u);
        }
    }
    return out;
}

// A choice for one pixel: value goes to the output, shown is its equivalent on 0..255 from which
// the error is measured.
struct Chosen {
    std::uint32_t value;
    std::int64_t shown;
};

// What level k of top + 1 stands for on 0..255: k 255 / top, the nearest
// integer (top is odd for every format, so there is never a half).
std::int64_t shownLevel(std::int64_t k, std::int64_t top) {
    // Adding top before dividing by 2 top rounds to nearest: level 1 with top = 7 gives 517 / 14 =
    // 36.
    return (2 * k * 255 + top) / (2 * top);
}

} // namespace

std::string_view ditherName(Dither dither) {
    return kDitherNames[static_cast<std::size_t>(dither)];
}

std::optional<Dither> ditherNamed(std::string_view name) {
    // The match is exact, case included; an unknown name gives nullopt.
    const auto found = std::find(kDitherNames.begin(), kDitherNames.end(), name);
    if (found == kDitherNames.end()) {
        return std::nullopt;
    }
    return static_cast<Dither>(found - kDitherNames.begin());
}

ValueGrid monoOf(const GreyPicture &grey, int threshold, Dither dither) {
    switch (dither) {
    case Dither::none:
        break;
    case Dither::floydSteinberg:
    case Dither::atkinson: {
        ValueGrid out(grey.width, grey.height);
        diffuse(
            grey.width, grey.height, dither, [&grey](int x, int y) { return grey.at(x, y); },
            [threshold](std::int64_t v) {
                // Lit is 1 but stands for black, 0. With a threshold of 128, v = 200 is dark and
                // passes on 200 - 255 = -55.
                return v < threshold ? Chosen{1, 0} : Chosen{0, 255};
            },
            [&out](int x, int y, std::uint32_t value) { out.set(x, y, value); });
        return out;
    }
    case Dither::bayer4:
        return ordered(grey, 4);
    case Dither::bayer8:
        return ordered(grey, 8);
    }
    ValueGrid out(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            out.set(x, y, grey.at(x, y) < threshold ? 1u : 0u);
        }
    }
    return out;
}

void addLevelsOf(const ChannelSamples &channel, int levels, Dither dither, int shift,
                 ValueGrid &out) {
    // At least two levels keep top above 0, which shownLevel divides by.
    assert(levels >= 2 && levels <= 256);
    assert(out.width == channel.width && out.height == channel.height);
    const std::int64_t top = levels - 1;
    const auto put = [&out, shift](int x, int y, std::uint32_t level) {
        // The OR keeps other channels' bits, so the bits this level goes into must be 0
        // beforehand.
        out.set(x, y, out.at(x, y) | level << shift);
    };
    const auto sample = [&channel](int x, int y) { return std::int64_t{channel.at(x, y)}; };
    switch (dither) {
    case Dither::none:
        break;
    case Dither::floydSteinberg:
    case Dither::atkinson:
        diffuse(
            channel.width, channel.height, dither, sample,
            [top](std::int64_t v) {
                // The clamp is needed because carried error can push v outside 0..255: with top =
                // 3, v = 300 rounds to 4, is held to 3, and passes on 45.
                const std::int64_t level = std::clamp<std::int64_t>((v * top + 127) / 255, 0, top);
                return Chosen{static_cast<std::uint32_t>(level), shownLevel(level, top)};
            },
            put);
        return;
    case Dither::bayer4:
    case Dither::bayer8: {
        const int n = dither == Dither::bayer4 ? 4 : 8;
        const std::vector<int> matrix = bayerMatrix(n);
        const std::int64_t cells = n * n;
        for (int y = 0; y < channel.height; ++y) {
            for (int x = 0; x < channel.width; ++x) {
                // The cell adds a fraction of a level before rounding down. With top = 3, n = 4
                // and v = 100, the exact level is 1.18, so cells 13 to 15 give 2 and the others 1.
                const std::int64_t t = matrix[static_cast<std::size_t>((y % n) * n + x % n)];
                // (v (L - 1) + 255 (t + 1/2) / n^2) / 255, over 2 n^2.
                const std::int64_t level =
                    (2 * cells * sample(x, y) * top + 255 * (2 * t + 1)) / (510 * cells);
                put(x, y, static_cast<std::uint32_t>(std::min(level, top)));
            }
        }
        return;
    }
    }
    for (int y = 0; y < channel.height; ++y) {
        for (int x = 0; x < channel.width; ++x) {
            // No clamp is needed: a sample of 255 gives exactly top.
            put(x, y, static_cast<std::uint32_t>((sample(x, y) * top + 127) / 255));
        }
    }
}

ValueGrid levelsOf(const GreyPicture &grey, int levels, Dither dither) {
    ValueGrid out(grey.width, grey.height);
    // With 256 levels the rounding formula returns the sample itself, so a copy gives the same
    // result.
    if (levels == 256 && dither == Dither::none) {
        std::copy(grey.pixels.begin(), grey.pixels.end(), out.values.begin());
        return out;
    }
    addLevelsOf({grey.pixels, grey.width, grey.height, 1, 0}, levels, dither, 0, out);
    return out;
}
