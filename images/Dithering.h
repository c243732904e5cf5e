#pragma once

#include "bitmap/ValueGrid.h"
#include "images/GreyPicture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// How a grey picture becomes fewer levels.
enum class Dither {
    none,           // each pixel on its own
    floydSteinberg, // error diffusion: 7/16 right, 3/16, 5/16 and the rest below
    atkinson,       // error diffusion: 1/8 to each of six neighbours, the rest dropped
    bayer4,         // ordered, a 4 x 4 matrix
    bayer8,         // ordered, an 8 x 8 matrix
};

// "none", "floyd-steinberg", "atkinson", "bayer4", "bayer8".
std::string_view ditherName(Dither dither);
std::optional<Dither> ditherNamed(std::string_view name);

// Mono's values: 1 lit, 0 dark.
// - none: lit where Y < threshold.
// - floydSteinberg, atkinson: left to right on every row, top down. A pixel's
//   value v is its Y plus what its neighbours passed on, never clamped; it is
//   lit where v < threshold, and passes on e = v - 0 when lit, v - 255 when
//   dark, in C's integer division (toward zero): Floyd-Steinberg 7e/16 right,
//   3e/16 below left, 5e/16 below and e less those three below right;
//   Atkinson e/8 to each of right, two right, below left, below, below right
//   and two below. What would go past an edge is dropped.
// - bayer4, bayer8 (N = 4, 8): lit where 2 Y N^2 < (2 M[y mod N][x mod N] + 1) 256,
//   with M1 = [0] and M2k = [[4Mk, 4Mk + 2], [4Mk + 3, 4Mk + 1]]; the
//   threshold is not used.
ValueGrid monoOf(const GreyPicture &grey, int threshold, Dither dither);

// One channel of a picture, width x height samples on 0..255 row by row
// from the top left, `stride` apart from `first` on: a grey picture's bytes
// (stride 1), or R, G or B of interleaved RGB (stride 3).
struct ChannelSamples {
    std::span<const std::uint8_t> samples;
    int width = 0;
    int height = 0;
    std::size_t stride = 1;
    std::size_t first = 0;

    int at(int x, int y) const {
        return samples[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                           stride +
                       first];
    }
};

// A channel's levels, 0 to L - 1 (L = levels, 2 to 256), each shifted left
// by `shift` and ORed into out's value at its place. Level k stands for
// k 255 / (L - 1).
// - none: k = (v (L - 1) + 127) / 255, the nearest level.
// - floydSteinberg, atkinson: mono's walk and shares, with the nearest level
//   in place of lit and dark: v = the sample + what was passed on, k =
//   clamp((v (L - 1) + 127) / 255, 0, L - 1) in C's division (a negative v
//   gives 0 either way), e = v - floor(k 255 / (L - 1) + 1/2).
// - bayer4, bayer8 (N = 4, 8): k = min(L - 1, floor((v (L - 1) +
//   255 (M[y mod N][x mod N] + 1/2) / N^2) / 255)), with mono's M.
void addLevelsOf(const ChannelSamples &channel, int levels, Dither dither, int shift,
                 ValueGrid &out);

// A grey format's levels, 0 black to levels - 1 white (addLevelsOf of the
// picture's bytes); 256 levels without a dither are Y as it is.
ValueGrid levelsOf(const GreyPicture &grey, int levels, Dither dither);
