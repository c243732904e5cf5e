#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

// RGBA PNG by stb_image_write, whose deflate is its own: byte for byte the
// same on every machine, with no compression library to vary. Empty if it
// failed. Pixels are anything with r, g, b and a bytes, row by row.
template <typename Pixels>
std::vector<std::uint8_t> pngOf(int width, int height, const Pixels &pixels) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (const auto &c : pixels) {
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint8_t> out;
    const auto append = [](void *context, void *data, int size) {
        const auto *bytes = static_cast<const std::uint8_t *>(data);
        auto &sink = *static_cast<std::vector<std::uint8_t> *>(context);
        sink.insert(sink.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4) == 0) {
        out.clear();
    }
    return out;
}
