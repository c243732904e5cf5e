/*
 * Reduces a grey picture to a grid of a few values, working on integers throughout. monoOf and
 * levelsOf are the ways in: each either decides every pixel on its own or hands its rule to
 * diffuse, which walks the picture once and keeps the error still owed in a CarriedError. monoOf
 * can also go through ordered, which compares pixels with a repeating matrix built by bayerMatrix
 * and ignores the threshold. The rules passed to diffuse return a Chosen, so one walk serves both
 * two-value and multi-level output.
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

// Kept in the order of Dither's enumerators: ditherName indexes by the enumerator, and ditherNamed
// casts a position back into one.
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
        // No lower bound is tested for y, since diffuse passes only its current row or one of the
        // two after it.
        if (x >= 0 && x < width && y < height) {
            rowOf(y)[static_cast<std::size_t>(x)] += error;
        }
    }

    // Row y is done: its storage becomes row y + 3's.
    void finishRow(int y) { std::fill(rowOf(y).begin(), rowOf(y).end(), 0); }

private:
    // Rows y to y + 2 fall in different vectors, for y = 4 in 1, 2 and 0. A share sent three rows
    // down would land in the current row.
    std::vector<std::int64_t> &rowOf(int y) { return rows[static_cast<std::size_t>(y % 3)]; }
    const std::vector<std::int64_t> &rowOf(int y) const {
        return rows[static_cast<std::size_t>(y % 3)];
    }

    int width;
    int height;
    std::array<std::vector<std::int64_t>, 3> rows;
};

// The walk both error diffusions share: choose gives a value's output and
// the 0..255 that output stands for; the error is v minus that.
template <typename Choose>
ValueGrid diffuse(const GreyPicture &grey, Dither dither, Choose choose) {
    ValueGrid out(grey.width, grey.height);
    CarriedError carried(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            // Shares go only rightwards or to later rows, so whatever this pixel will receive has
            // arrived by now.
            const std::int64_t v = grey.at(x, y) + carried.at(x, y);
            const auto [value, shown] = choose(v);
            out.set(x, y, value);
            const std::int64_t e = v - shown;
            if (dither == Dither::floydSteinberg) {
                const std::int64_t right = 7 * e / 16;
                const std::int64_t belowLeft = 3 * e / 16;
                const std::int64_t below = 5 * e / 16;
                carried.add(x + 1, y, right);
                carried.add(x - 1, y + 1, belowLeft);
                carried.add(x, y + 1, below);
                // The rest, not e / 16, so that truncation loses nothing: e = -10 gives -4, -1 and
                // -3, which leaves -2 here.
                carried.add(x + 1, y + 1, e - right - belowLeft - below);
            } else {
                // Six eighths at most travel on: e = 100 passes 12 six times and drops 28, and an
                // error under 8 either way passes nothing.
                const std::int64_t share = e / 8;
                carried.add(x + 1, y, share);
                carried.add(x + 2, y, share);
                carried.add(x - 1, y + 1, share);
                carried.add(x, y + 1, share);
                carried.add(x + 1, y + 1, share);
                carried.add(x, y + 2, share);
            }
        }
        // Only after the row's last pixel, as at still reads the row until then; uncleared, its
        // errors would count again in row y + 3.
        carried.finishRow(y);
    }
    return out;
}

// M1 = [0], M2k = [[4Mk, 4Mk + 2], [4Mk + 3, 4Mk + 1]]: Bayer's matrix, n x n
// row by row.
std::vector<int> bayerMatrix(int n) {
    // n must be a power of two, since the side doubles until it reaches n. The result holds each
    // of 0 to n * n - 1 once.
    std::vector<int> matrix{0};
    for (int k = 1; k < n; k *= 2) {
        const int side = 2 * k;
        std::vector<int> larger(static_cast<std::size_t>(side * side));
        constexpr int kQuadrant[2][2] = {{0, 2}, {3, 1}};
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The remainders pick the place in the smaller matrix, the quotients the quadrant.
                // For k = 2, y = 3, x = 2: inner is 3, the quadrant adds 1, giving 13.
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
            // Cross-multiplied to stay exact. For n = 4 it means Y < 8 (2m + 1), so the limits run
            // from 8 to 248: black is lit and white dark at every position.
            out.set(x, y, 2 * grey.at(x, y) * n * n < (2 * m + 1) * 256 ? 1u : 0u);
        }
    }
    return out;
}

struct Chosen {
    std::uint32_t value;
    std::int64_t shown;
};

} // namespace

std::string_view ditherName(Dither dither) {
    return kDitherNames[static_cast<std::size_t>(dither)];
}

std::optional<Dither> ditherNamed(std::string_view name) {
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
    case Dither::atkinson:
        return diffuse(grey, dither, [threshold](std::int64_t v) {
            // Lit stands for black. With threshold 128, a grey of 100 is lit and passes 43 right;
            // an equal neighbour becomes 143, goes dark and passes on a negative error.
            return v < threshold ? Chosen{1, 0} : Chosen{0, 255};
        });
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

ValueGrid levelsOf(const GreyPicture &grey, int levels, Dither dither) {
    assert(levels >= 2 && 255 % (levels - 1) == 0);
    assert(dither == Dither::none || dither == Dither::floydSteinberg);
    const std::int64_t top = levels - 1;
    const std::int64_t step = 255 / top;
    const auto nearest = [top, step](std::int64_t v) {
        // Adding 127 rounds to the nearest level: with 4 levels, 42 gives 0 and 43 gives 1. The
        // clamp is for diffused values outside 0..255: 300 would give level 4, but becomes 3 and
        // leaves an error of 45.
        const std::int64_t level = std::clamp<std::int64_t>((v * top + 127) / 255, 0, top);
        return Chosen{static_cast<std::uint32_t>(level), level * step};
    };
    if (dither == Dither::floydSteinberg) {
        return diffuse(grey, dither, nearest);
    }
    ValueGrid out(grey.width, grey.height);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            out.set(x, y, nearest(grey.at(x, y)).value);
        }
    }
    return out;
}
