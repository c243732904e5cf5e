#pragma once

// The pictures the benchmarks convert, made by the bench itself: a 240 x 320
// photo-like picture (smooth gradients with noise) and a 128 x 64 GIF of 100
// frames (a ball crossing bars, by giflib).

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sample_pictures {

inline constexpr int kPhotoWidth = 240;
inline constexpr int kPhotoHeight = 320;
inline constexpr int kGifWidth = 128;
inline constexpr int kGifHeight = 64;
inline constexpr int kGifFrames = 100;

// Gradients across the picture in each channel, a soft round highlight, and
// noise of a few levels: what a photo gives a quantiser, and what deflate
// cannot fold away.
inline std::vector<std::uint8_t> photoPixels() {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(kPhotoWidth * kPhotoHeight * 3));
    std::mt19937 random(936);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const double dx = x - 150.0, dy = y - 110.0;
            const double glow = 90.0 * std::max(0.0, 1.0 - (dx * dx + dy * dy) / (90.0 * 90.0));
            const std::array<double, 3> base{
                40.0 + 150.0 * x / kPhotoWidth + glow, 30.0 + 180.0 * y / kPhotoHeight + glow / 2,
                200.0 - 120.0 * (x + y) / (kPhotoWidth + kPhotoHeight)};
            for (const double channel : base) {
                rgb.push_back(
                    static_cast<std::uint8_t>(std::clamp(channel + noise(random), 0.0, 255.0)));
            }
        }
    }
    return rgb;
}

inline bool writeFile(const std::string &path, const void *data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char *>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// 100 whole frames of 16 colours, 40 ms each: grey bars that drift, and a
// dark ball crossing them.
inline bool writeAnimation(const std::string &path) {
    int error = 0;
    GifFileType *gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) {
        return false;
    }
    std::array<GifColorType, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto level = static_cast<GifByteType>(i * 17);
        colours[i] = {level, level, static_cast<GifByteType>(255 - level)};
    }
    ColorMapObject *map = GifMakeMapObject(16, colours.data());
    bool written =
        map != nullptr && EGifPutScreenDesc(gif, kGifWidth, kGifHeight, 4, 0, map) == GIF_OK;
    std::vector<GifPixelType> line(kGifWidth);
    for (int frame = 0; written && frame < kGifFrames; ++frame) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = 4;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        written = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
                  EGifPutImageDesc(gif, 0, 0, kGifWidth, kGifHeight, false, nullptr) == GIF_OK;
        const int ballX = frame * (kGifWidth + 20) / kGifFrames - 10;
        const int ballY = 32 + (frame % 20 < 10 ? frame % 10 : 10 - frame % 10) * 2 - 10;
        for (int y = 0; written && y < kGifHeight; ++y) {
            for (int x = 0; x < kGifWidth; ++x) {
                const int dx = x - ballX, dy = y - ballY;
                line[static_cast<std::size_t>(x)] =
                    dx * dx + dy * dy < 100
                        ? 1
                        : static_cast<GifPixelType>(((x + frame) / 8 + y / 16) % 16);
            }
            written = EGifPutLine(gif, line.data(), kGifWidth) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && written;
}

} // namespace sample_pictures
