#pragma once

#include "images/Luminance.h"

#include <array>
#include <cstdint>
#include <span>

// What is done to a picture's tone before it is quantised, on the channels
// its format keeps: the luminance Y for mono and the grey formats, each of
// R, G and B for the colour formats. In this order, each clamped to 0..255
// and rounded half up (floor(x + 1/2)):
// - normalize: v' = (v - lo) 255 / (hi - lo), lo the value of the
//   ceil(N / 200)-th darkest of the N pixels, hi that of the ceil(N / 200)-th
//   lightest, so that the darkest and the lightest 0.5 % become 0 and 255; a
//   channel with hi = lo is left as it is;
// - contrast C (percent): v' = 128 + (v - 128) (100 + C) / 100;
// - brightness B: v' = v + B;
// - gamma G: v' = 255 (v / 255)^(1 / G).
struct Tone {
    bool normalize = false;
    int contrast = 0;   // -100 to 100
    int brightness = 0; // -255 to 255
    double gamma = 1.0; // 0.1 to 10

    bool leavesAsItIs() const {
        return !normalize && contrast == 0 && brightness == 0 && gamma == 1.0;
    }
};

// A channel's every value through the tone.
using ToneTable = std::array<std::uint8_t, 256>;

// The table for a channel of this histogram (normalize's lo and hi are its).
ToneTable toneTableOf(const Tone &tone, const Histogram &histogram);

// Every `stride`-th sample from `first` on through its table: one channel of
// interleaved samples, or a grey picture's bytes with stride 1.
void applyToneTable(const ToneTable &table, std::span<std::uint8_t> samples, std::size_t first,
                    std::size_t stride);
