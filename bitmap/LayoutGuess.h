#pragma once

#include "bitmap/Layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Which layout, and which size, most likely wrote some bytes of one-bit
// glyphs or pictures. A right reading keeps strokes and areas whole across
// rows and columns, where a wrong one tears them at byte boundaries; between
// readings that tear nothing alike (a square cell transposed, each byte's
// pixels mirrored, ink and paper swapped) the one where the glyphs stand as
// fonts draw them comes first.
enum class GuessedKind { glyphs, pictures };

struct GuessSize {
    int width = 0;
    int height = 0;
};

struct LayoutReading {
    Layout layout;
    GuessSize size;
    // How many glyphs or pictures of that size the bytes hold.
    std::size_t count = 0;
    // Lower is likelier: the share of neighbouring pixels that differ, and
    // small terms that order readings which tear alike.
    double score = 0;
    // How likely it is the right one, of all the readings: 0 to 1.
    double likelihood = 0;
};

struct LayoutGuess {
    // Best first, at most as many as asked.
    std::vector<LayoutReading> readings;
    // Whether even the best looks like glyphs or pictures: random bytes do
    // not.
    bool sure = false;
};

// Every scan, bit order and invert, at the size given or, without one, at
// every size whose byte count divides the bytes: cells of 6x8 to 64x64 for
// glyphs, common display sizes for pictures. Bytes past the last whole
// glyph are not read; an empty result means no size fits.
LayoutGuess guessLayout(std::span<const std::uint8_t> bytes, GuessedKind kind,
                        std::optional<GuessSize> size, std::size_t best = 5);
