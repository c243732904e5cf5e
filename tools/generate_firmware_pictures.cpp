// Draws the pictures of the firmware-like project in tests/programs/firmware/:
// logo.png, the program's LCD module showing 中 beside its name, opaque, in
// colours whose luminance puts each part clearly on one side of the mono
// threshold; and battery.png, a battery symbol whose inside is transparent
// black (the colour a careless reader shows), with one bar opaque, one at
// alpha 200 and one at alpha 100, either side of the mask's 128, and a light
// opaque line under its top: dark on the display, set in the mask. Heights
// that are no multiple of 8 leave the last page of each picture part filled.
//
// Usage: generate_firmware_pictures FIRMWARE_DIR

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include "tools/PngOf.h"

namespace {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

using Bytes = std::vector<std::uint8_t>;

struct Image {
    int width;
    int height;
    std::vector<Rgba> pixels; // top row first

    Image(int w, int h, Rgba fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    void set(int x, int y, Rgba colour) {
        pixels[static_cast<std::size_t>(y * width + x)] = colour;
    }
    void fill(int left, int top, int w, int h, Rgba colour) {
        for (int y = top; y < top + h; ++y) {
            for (int x = left; x < left + w; ++x) {
                set(x, y, colour);
            }
        }
    }
};

// The icon's colours (tools/generate_icon.cpp), on a white page.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBezel{36, 48, 42, 255};
constexpr Rgba kGlass{181, 211, 52, 255};
constexpr Rgba kDot{27, 42, 16, 255};
constexpr Rgba kBoard{42, 138, 58, 255};
constexpr Rgba kOutline{14, 61, 35, 255};

// 中 on a 7 × 7 dot matrix, as the icon shows it.
constexpr std::array<const char *, 7> kGlyph = {
    "...#...", "#######", "#..#..#", "#..#..#", "#######", "...#...", "...#...",
};

// The letters of the name, 5 × 7 each.
struct Letter {
    char name;
    std::array<const char *, 7> rows;
};
constexpr std::array<Letter, 7> kLetters = {{
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
}};

// 63 × 20: a bezel 2 px wide round a glass with 中 at two pixels a dot, then
// QUELMAR in the board's green, one column between letters.
Image logo() {
    Image image(63, 20, kWhite);
    image.fill(0, 0, 20, 20, kBezel);
    image.fill(2, 2, 16, 16, kGlass);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (kGlyph[static_cast<std::size_t>(row)][column] == '#') {
                image.fill(3 + 2 * column, 3 + 2 * row, 2, 2, kDot);
            }
        }
    }
    int left = 22;
    for (const Letter &letter : kLetters) {
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if (letter.rows[static_cast<std::size_t>(row)][column] == '#') {
                    image.set(left + column, 7 + row, kBoard);
                }
            }
        }
        left += 6;
    }
    return image;
}

// 14 × 12: the body's outline 12 wide, the terminal 2 more, three bars inside.
Image battery() {
    Image image(14, 12, Rgba{0, 0, 0, 0});
    image.fill(0, 0, 12, 1, kOutline);
    image.fill(0, 11, 12, 1, kOutline);
    image.fill(0, 0, 1, 12, kOutline);
    image.fill(11, 0, 1, 12, kOutline);
    image.fill(12, 4, 2, 4, kOutline);
    image.fill(1, 1, 10, 1, kGlass);
    image.fill(2, 2, 2, 8, kOutline);
    image.fill(5, 2, 2, 8, Rgba{kOutline.r, kOutline.g, kOutline.b, 200});
    image.fill(8, 2, 2, 8, Rgba{kOutline.r, kOutline.g, kOutline.b, 100});
    return image;
}

Bytes png(const Image &image) {
    return pngOf(image.width, image.height, image.pixels);
}

bool write(const std::filesystem::path &path, const Bytes &bytes) {
    if (bytes.empty()) {
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: generate_firmware_pictures FIRMWARE_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool written =
        write(folder / "logo.png", png(logo())) && write(folder / "battery.png", png(battery()));
    if (!written) {
        std::fputs("could not write the pictures\n", stderr);
        return 1;
    }
    return 0;
}
