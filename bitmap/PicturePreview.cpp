/*
 * Draws labelled pictures one below another into an RGB buffer and encodes it as PNG bytes in a
 * string. A first pass checks the pictures and adds up the image's size; then the buffer is
 * allocated, filled with the background and drawn on by a second pass. Both passes advance by the
 * same height per entry, so a change to the geometry must be made in both, or pixels land outside
 * the buffer. The stb_image_write code is compiled in here as static functions and hands its
 * output to appendPng.
 */
#include "bitmap/PicturePreview.h"

#include <algorithm>
#include <array>
#include <string_view>

#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr std::size_t kMargin = 8;
constexpr std::size_t kLabelTop = 4;
// A label's five font rows end at 4 + 5 * 2 = 14, which leaves 4 pixels before the picture.
constexpr std::size_t kPictureTop = 18;
constexpr std::size_t kFontPixel = 2;
constexpr std::size_t kCharacterWidth = 8;
constexpr std::array<std::uint8_t, 3> kBackground{0xE8, 0xE8, 0xE4};
constexpr std::array<std::uint8_t, 3> kLabel{0x4A, 0x4A, 0x4A};

// Five rows of three pixels, the top row first, '#' lit.
std::string_view glyphOf(char c) {
    static const std::array<std::string_view, 36> alphanumerics = {
        ".#.#.####.#.#.#", "##.#.###.#.###.", ".###..#..#...##", "##.#.#.#.#.###.",
        "####..##.#..###", "####..##.#..#..", ".###..#.##.#.##", "#.##.####.##.#.#",
        "###.#..#..#.###", "..#..#..##.#.#.", "#.##.###.#.##.#", "#..#..#..#..###",
        "#.#######.##.#.", "##.#.##.##.##.#", ".#.#.##.##.#.#.", "##.#.###.#..#..",
        ".#.#.##.###..##", "##.#.###.#.##.#", ".###...#...###.", "###.#..#..#..#.",
        "#.##.##.##.####", "#.##.##.##.#.#.", "#.##.#######.#.", "#.##.#.#.#.##.#",
        "#.##.#.#..#..#.", "###..#.#.#..###", "####.##.##.####", ".#.##..#..#.###",
        "##...#.#.#..###", "##...#.#...###.", "#.##.####..#..#", "####..##...###.",
        ".###..####.####", "###..#.#..#..#.", "####.#####.####", "####.####..###."};
    if (c >= 'a' && c <= 'z') {
        return alphanumerics[static_cast<std::size_t>(c - 'a')];
    }
    if (c >= 'A' && c <= 'Z') {
        return alphanumerics[static_cast<std::size_t>(c - 'A')];
    }
    if (c >= '0' && c <= '9') {
        // Digits follow the 26 letters in the table: '7' is entry 33.
        return alphanumerics[26 + static_cast<std::size_t>(c - '0')];
    }
    if (c == '_') {
        return "............###";
    }
    if (c == ' ') {
        return "...............";
    }
    return "##...#.#......#.";
}

// The encoder's callback: context is the caller's png string, and appending keeps it right however
// many chunks arrive.
void appendPng(void *context, void *data, int size) {
    static_cast<std::string *>(context)->append(static_cast<const char *>(data),
                                                static_cast<std::size_t>(size));
}

} // namespace

// Failure paths write to error without a null check, so the caller must pass a real string;
// success leaves it untouched.
bool picturePreviewPng(const std::vector<PreviewPicture> &pictures, std::size_t scale,
                       std::string &png, std::string *error) {
    if (scale == 0 || scale > kMaxPicturePreviewSide) {
        *error = "the preview's scale must be 1 or more";
        return false;
    }
    std::size_t width = 0;
    std::size_t height = 0;
    for (const PreviewPicture &picture : pictures) {
        const auto w = static_cast<std::size_t>(std::max(picture.width, 0));
        const auto h = static_cast<std::size_t>(std::max(picture.height, 0));
        // The drawing pass reads rgb without a bounds check, so its size must match exactly here;
        // an empty picture needs an empty rgb.
        if (picture.rgb.size() != w * h * 3) {
            *error = "a picture's pixels do not match its size";
            return false;
        }
        // Bounding the sides before they are multiplied by scale keeps each product at 10^12 or
        // less, which a 64-bit size_t holds.
        if (w > kMaxPicturePreviewSide || h > kMaxPicturePreviewSide ||
            picture.label.size() > kMaxPicturePreviewSide) {
            *error = "the preview would be too large";
            return false;
        }
        width = std::max({width, w * scale, picture.label.size() * kCharacterWidth});
        height += kPictureTop + h * scale + kMargin;
        // Checked after each entry, so a long list stops at the limit instead of letting the sum
        // grow on.
        if (width > kMaxPicturePreviewSide || height > kMaxPicturePreviewSide) {
            *error = "the preview would be too large";
            return false;
        }
    }
    width += 2 * kMargin;
    // A 10 x 10 picture at scale 2 with a one-letter label gives 20 + 16 = 36 wide and 18 + 20 + 8
    // + 8 = 54 high. No pictures at all give a 16 x 8 image of background.
    height += kMargin;
    if (width * height > kMaxPicturePreviewPixels) {
        *error = "the preview would be " + std::to_string(width) + "x" + std::to_string(height) +
                 " pixels, more than " + std::to_string(kMaxPicturePreviewPixels) +
                 "; a smaller --preview-scale makes it smaller";
        return false;
    }
    std::vector<std::uint8_t> image(width * height * 3);
    for (std::size_t i = 0; i < width * height; ++i) {
        std::copy(kBackground.begin(), kBackground.end(), image.begin() + static_cast<long>(i * 3));
    }
    // Does no bounds check and relies on the first pass having sized the image for the entries.
    const auto put = [&](std::size_t x, std::size_t y, const std::uint8_t *colour) {
        std::copy_n(colour, 3, image.begin() + static_cast<long>((y * width + x) * 3));
    };
    std::size_t top = 0;
    for (const PreviewPicture &picture : pictures) {
        for (std::size_t k = 0; k < picture.label.size(); ++k) {
            const std::string_view glyph = glyphOf(picture.label[k]);
            for (std::size_t cell = 0; cell < glyph.size(); ++cell) {
                if (glyph[cell] != '#') {
                    continue;
                }
                // The remainder is the font column and the quotient the font row: cell 7 of the
                // second character starts at x = 8 + 8 + 1 * 2 = 18 and y = top + 4 + 2 * 2 = top
                // + 8.
                const std::size_t x0 = kMargin + k * kCharacterWidth + cell % 3 * kFontPixel;
                const std::size_t y0 = top + kLabelTop + cell / 3 * kFontPixel;
                for (std::size_t dy = 0; dy < kFontPixel; ++dy) {
                    for (std::size_t dx = 0; dx < kFontPixel; ++dx) {
                        put(x0 + dx, y0 + dy, kLabel.data());
                    }
                }
            }
        }
        const auto w = static_cast<std::size_t>(picture.width);
        const auto h = static_cast<std::size_t>(picture.height);
        for (std::size_t y = 0; y < h * scale; ++y) {
            for (std::size_t x = 0; x < w * scale; ++x) {
                // Integer division repeats each source pixel: at scale 3, x = 6, 7 and 8 read
                // source column 2.
                put(kMargin + x, top + kPictureTop + y,
                    &picture.rgb[((y / scale) * w + x / scale) * 3]);
            }
        }
        top += kPictureTop + h * scale + kMargin;
    }
    // Cleared this late, so a check that fails above leaves the caller's png as it was.
    png.clear();
    // Rows follow one another without padding, so the stride is width * 3; a result of 0 means
    // failure.
    if (stbi_write_png_to_func(appendPng, &png, static_cast<int>(width), static_cast<int>(height),
                               3, image.data(), static_cast<int>(width * 3)) == 0) {
        *error = "the PNG encoder failed";
        return false;
    }
    return true;
}
