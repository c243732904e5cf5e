#pragma once

#include "images/Picture.h"

#include <cstddef>
#include <cstdint>
#include <random>

// Pictures the quantising tests share, the same on every run.

inline RgbPicture greyPicture(int width, int height, std::uint8_t grey) {
    RgbPicture picture{
        width, height,
        std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width * height), grey)};
    return picture;
}

// Black on the left to white on the right, in grey.
inline RgbPicture horizontalGradient(int width, int height) {
    RgbPicture picture = greyPicture(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto grey = static_cast<std::uint8_t>(x * 255 / (width - 1));
            for (int c = 0; c < 3; ++c) {
                picture.pixels[static_cast<std::size_t>(3 * (y * width + x) + c)] = grey;
            }
        }
    }
    return picture;
}

// Every channel of every pixel drawn from a seeded generator.
inline RgbPicture seededPicture(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    RgbPicture picture = greyPicture(width, height, 0);
    for (std::uint8_t &channel : picture.pixels) {
        channel = static_cast<std::uint8_t>(random() & 0xFF);
    }
    return picture;
}
