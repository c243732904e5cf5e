/*
 * Builds a 256-entry lookup table from a channel's histogram and the tone settings, then rewrites
 * samples in place through it. The settings' arithmetic thus runs once for each possible value,
 * not once for each sample. Each step takes the previous step's clamped integer, so their order
 * affects the result.
 */
#include "images/Tone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

int clamped(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255));
}

// floor(a / b) for b > 0, whatever a's sign: C's division rounds toward 0.
std::int64_t floorDivided(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

// The value at which `count` pixels are reached from the dark end.
int valueAtRank(const Histogram &histogram, std::uint64_t rank) {
    std::uint64_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (seen >= rank) {
            return v;
        }
    }
    return 255;
}

} // namespace

ToneTable toneTableOf(const Tone &tone, const Histogram &histogram) {
    int lo = 0;
    int hi = 255;
    if (tone.normalize) {
        std::uint64_t pixels = 0;
        for (const std::uint64_t count : histogram) {
            pixels += count;
        }
        // Rounded up and at least 1: 1000 pixels give rank 5, so lo is the 5th value from the dark
        // end and hi the 996th. An empty histogram also gives rank 1, hi then falls back to lo,
        // and nothing is stretched.
        const std::uint64_t rank = std::max<std::uint64_t>(1, (pixels + 199) / 200);
        lo = valueAtRank(histogram, rank);
        hi = pixels >= rank ? valueAtRank(histogram, pixels - rank + 1) : lo;
    }
    const bool stretch = tone.normalize && hi > lo;
    ToneTable table{};
    for (int v = 0; v < 256; ++v) {
        std::int64_t out = v;
        if (stretch) {
            // (v - lo) 255 / (hi - lo) + 1/2, in halves.
            out = clamped(floorDivided(2 * (out - lo) * 255 + (hi - lo), 2 * (hi - lo)));
        }
        if (tone.contrast != 0) {
            // With contrast 50, 101 gives 128 + floor(-8000 / 200) = 88, the exact 87.5 rounded
            // up.
            out = clamped(128 + floorDivided(2 * (out - 128) * (100 + tone.contrast) + 100, 200));
        }
        out = clamped(out + tone.brightness);
        if (tone.gamma != 1.0) {
            const double shaped =
                255.0 * std::pow(static_cast<double>(out) / 255.0, 1.0 / tone.gamma);
            out = clamped(static_cast<std::int64_t>(std::floor(shaped + 0.5)));
        }
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(out);
    }
    return table;
}

void applyToneTable(const ToneTable &table, std::span<std::uint8_t> samples, std::size_t first,
                    std::size_t stride) {
    // stride must be above 0, or i never moves on.
    for (std::size_t i = first; i < samples.size(); i += stride) {
        samples[i] = table[samples[i]];
    }
}
