#pragma once

#include "bitmap/ValueGrid.h"
#include "images/GreyPicture.h"

#include <optional>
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

// A grey format's levels, 0 black to levels - 1 white, for levels 2, 4, 16 or
// 256 (255 / (levels - 1) is then a whole step).
// - none: level = (Y (levels - 1) + 127) / 255, the nearest.
// - floydSteinberg: the walk and shares of mono's, with the nearest level in
//   place of lit and dark: v = Y + what was passed on, level =
//   clamp((v (levels - 1) + 127) / 255, 0, levels - 1) in C's division (a
//   negative v gives 0 either way), e = v - level 255 / (levels - 1).
// Other dithers are mono's alone: the caller refuses them (ditherSuits).
ValueGrid levelsOf(const GreyPicture &grey, int levels, Dither dither);
