#pragma once

#include <gtest/gtest.h>
#ifdef QUELMAR_TESTS_LIBPNG
#include <png.h>
#endif

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A preview as libpng reads it back: the program writes it with
// stb_image_write, so the tests read it with another library.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Rgb &c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The colours bitmap/GlyphPreview.h documents; the panel and its lit
// pixels those of the default panel, lcd, as bitmap/Panel.h gives them.
inline constexpr Rgb kBackground{0xE8, 0xE8, 0xE4};
inline constexpr Rgb kLabelLit{0x4A, 0x4A, 0x4A};
inline constexpr Rgb kPanel{0xC6, 0xCF, 0xC0};
inline constexpr Rgb kCellLit{0x26, 0x30, 0x2A};
inline constexpr Rgb kEdge{0xE0, 0x20, 0x20};

struct Picture {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(std::size_t x, std::size_t y) const {
        // Rows lie end to end, three bytes a pixel: in a picture 10 wide, (2, 1) starts at (1 * 10
        // + 2) * 3 = 36. An x past the width reads from a later row; at() throws only past the
        // buffer's end.
        const std::size_t i = (y * width + x) * 3;
        return {rgb.at(i), rgb.at(i + 1), rgb.at(i + 2)};
    }
};

#ifdef QUELMAR_TESTS_LIBPNG
inline constexpr bool kHaveLibpng = true;

inline testing::AssertionResult decodePng(const std::string &png, Picture &picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        return testing::AssertionFailure() << "libpng: " << image.message;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.assign(picture.width * picture.height * 3, 0);
    // A stride of 0 means rows packed without padding, as Picture::at expects.
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return testing::AssertionFailure() << "libpng: " << image.message;
    }
    return testing::AssertionSuccess();
}
#else
inline constexpr bool kHaveLibpng = false;

inline testing::AssertionResult decodePng(const std::string &, Picture &) {
    return testing::AssertionFailure() << "no libpng";
}
#endif
