// Draws the programs' icons and writes each as assets/NAME.ico (the twelve
// images Windows asks for), as PNGs for the desktop's hicolor theme and as an
// SVG of the same shapes for desktops that prefer a vector icon: quelmar's,
// an LCD module showing 中 in dot-matrix pixels, and quelmar-studio's, the
// same module as an OLED showing a picture, a sun over a mountain.
//
// Usage: generate_icon ASSETS_DIR
//
// Every depth below 32 bits maps each pixel of the same drawing to the nearest
// colour of its palette, so small depths are the artwork reduced, not dithered.

#include <algorithm>
#include <array>
#include <cmath>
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

// The default value is transparent black, which colourAt returns for a point outside the drawing.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A palette entry; transparency at the palette depths lives in the icon's mask instead.
struct Rgb {
    std::uint8_t r, g, b;
};

using Bytes = std::vector<std::uint8_t>;

// A square image, so one size serves as width, height and row stride. Coordinates are not checked:
// both must lie in 0 to size - 1.
struct Image {
    int size;
    std::vector<Rgba> pixels; // top row first
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

constexpr Rgba kOutline{14, 61, 35, 255};
constexpr Rgba kBoard{42, 138, 58, 255};
constexpr Rgba kPin{212, 160, 23, 255};
constexpr Rgba kBezel{36, 48, 42, 255};

// What the module shows: its glass, its dots and the 7 × 7 dots lit.
struct Screen {
    Rgba glass;
    Rgba dot;
    std::array<const char *, 7> glyph;
};

// 中 on a green STN LCD.
constexpr Screen kWindowScreen{{181, 211, 52, 255},
                               {27, 42, 16, 255},
                               {
                                   "...#...",
                                   "#######",
                                   "#..#..#",
                                   "#..#..#",
                                   "#######",
                                   "...#...",
                                   "...#...",
                               }};
// A sun over a mountain on a blue OLED.
constexpr Screen kStudioScreen{{16, 22, 34, 255},
                               {96, 196, 255, 255},
                               {
                                   ".....##",
                                   ".....##",
                                   ".......",
                                   "...#...",
                                   "..###..",
                                   ".#####.",
                                   "#######",
                               }};

// Half-open: the left and top edges belong to the box, the right and bottom ones do not. Boxes
// that share an edge therefore never both claim a point.
struct Box {
    double left, top, right, bottom;
    bool holds(double x, double y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
};

// Clamping finds the nearest point of the box shrunk by the radius, and the test is the distance
// to it. Along the straight sides that distance stays within the radius, so only the corners are
// cut. The box must be at least two radii wide and high, or the clamp limits would cross.
bool insideRounded(const Box &box, double radius, double x, double y) {
    if (!box.holds(x, y)) {
        return false;
    }
    const double cx = std::clamp(x, box.left + radius, box.right - radius);
    const double cy = std::clamp(y, box.top + radius, box.bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The drawing at one size, laid out on whole pixels so that the glyph stays
// crisp down to 16 × 16.
class Artwork {
public:
    Artwork(int pixels, const Screen &shown) : size(pixels), screen(shown) {
        const double s = size;
        const double margin = std::max(1.0, std::round(s * 0.04));
        const double top = std::round(s * 0.12);
        board = {margin, top, s - margin, s - top};
        radius = s * 0.08;
        outline = std::max(1.0, std::round(s / 32));
        const double bezelInset = std::max(1.0, std::round(s * 0.07));
        bezel = {board.left + bezelInset, board.top + bezelInset, board.right - bezelInset,
                 board.bottom - bezelInset};
        const double glassInset = std::max(1.0, std::round(s * 0.03));
        glass = {bezel.left + glassInset, bezel.top + glassInset, bezel.right - glassInset,
                 bezel.bottom - glassInset};
        const double room = std::min(glass.right - glass.left, glass.bottom - glass.top);
        cell = std::max(1.0, std::floor(room * 0.9 / 7));
        dot = cell >= 4 ? cell - std::max(1.0, std::floor(cell / 5)) : cell;
        glyphLeft = glass.left + std::floor((glass.right - glass.left - 7 * cell) / 2);
        glyphTop = glass.top + std::floor((glass.bottom - glass.top - 7 * cell) / 2);
    }

    Rgba colourAt(double x, double y) const {
        if (holdsDot(x, y)) {
            return screen.dot;
        }
        if (glass.holds(x, y)) {
            return screen.glass;
        }
        if (bezel.holds(x, y)) {
            return kBezel;
        }
        if (insideRounded(board, radius, x, y)) {
            const Box inner{board.left + outline, board.top + outline, board.right - outline,
                            board.bottom - outline};
            return insideRounded(inner, std::max(0.0, radius - outline), x, y) ? kBoard : kOutline;
        }
        if (holdsPin(x, y)) {
            return kPin;
        }
        return {};
    }

    // The same shapes as vectors, at the 256-pixel layout.
    std::string svg() const {
        std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                          std::to_string(size) + "\" height=\"" + std::to_string(size) +
                          "\" viewBox=\"0 0 " + std::to_string(size) + " " + std::to_string(size) +
                          "\">\n";
        if (size >= 32) {
            const double pitch = (board.right - board.left - 2 * radius) / 8;
            const double pinTop = board.top - std::round(size * 0.08);
            for (int pin = 0; pin < 8; ++pin) {
                out += rect({board.left + radius + pin * pitch, pinTop,
                             board.left + radius + pin * pitch + pitch * 0.5, board.top},
                            0, kPin);
            }
        }
        out += rect(board, radius, kOutline);
        out += rect({board.left + outline, board.top + outline, board.right - outline,
                     board.bottom - outline},
                    std::max(0.0, radius - outline), kBoard);
        out += rect(bezel, 0, kBezel);
        out += rect(glass, 0, screen.glass);
        for (std::size_t row = 0; row < screen.glyph.size(); ++row) {
            for (std::size_t column = 0; column < 7; ++column) {
                if (screen.glyph[row][column] == '#') {
                    const double x = glyphLeft + static_cast<double>(column) * cell;
                    const double y = glyphTop + static_cast<double>(row) * cell;
                    out += rect({x, y, x + dot, y + dot}, 0, screen.dot);
                }
            }
        }
        return out + "</svg>\n";
    }

private:
    // Prints at most two decimals and drops trailing zeros: 20.48 stays, 65.00 becomes 65. The
    // format always writes a decimal point, so trimming cannot reach the zeros of a whole number
    // such as 100.
    static std::string number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        std::string trimmed = text;
        trimmed.erase(trimmed.find_last_not_of('0') + 1);
        if (trimmed.back() == '.') {
            trimmed.pop_back();
        }
        return trimmed;
    }

    static std::string rect(const Box &box, double cornerRadius, Rgba colour) {
        // Room for the hash, six hex digits and the terminating null.
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", colour.r, colour.g, colour.b);
        std::string out = "  <rect x=\"" + number(box.left) + "\" y=\"" + number(box.top) +
                          "\" width=\"" + number(box.right - box.left) + "\" height=\"" +
                          number(box.bottom - box.top) + "\"";
        if (cornerRadius > 0) {
            out += " rx=\"" + number(cornerRadius) + "\"";
        }
        return out + " fill=\"" + fill + "\"/>\n";
    }

    bool holdsDot(double x, double y) const {
        const double column = std::floor((x - glyphLeft) / cell);
        const double row = std::floor((y - glyphTop) / cell);
        if (column < 0 || column > 6 || row < 0 || row > 6) {
            return false;
        }
        if (x - glyphLeft - column * cell >= dot || y - glyphTop - row * cell >= dot) {
            return false;
        }
        return screen.glyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
    }

    // Header pins along the top edge, where the size leaves room for them.
    bool holdsPin(double x, double y) const {
        if (size < 32 || y < board.top - std::round(size * 0.08) || y >= board.top) {
            return false;
        }
        const double pitch = (board.right - board.left - 2 * radius) / 8;
        const double offset = x - board.left - radius;
        // The range check comes before fmod, which would give a negative remainder left of the
        // first pin and so pass the half-pitch test.
        return offset >= 0 && offset < 8 * pitch && std::fmod(offset, pitch) < pitch * 0.5;
    }

    int size;
    Screen screen;
    Box board{}, bezel{}, glass{};
    double radius = 0, outline = 0, cell = 0, dot = 0, glyphLeft = 0, glyphTop = 0;
};

// 4 × 4 samples a pixel: edges of the rounded board get partial alpha.
Image render(int size, const Screen &screen) {
    const Artwork artwork(size, screen);
    Image image{size, std::vector<Rgba>(static_cast<std::size_t>(size * size))};
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c =
                        artwork.colourAt(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    r += c.r * c.a / 255u;
                    g += c.g * c.a / 255u;
                    b += c.b * c.a / 255u;
                    a += c.a;
                }
            }
            Rgba &pixel = image.pixels[static_cast<std::size_t>(y * size + x)];
            const unsigned n = kSamples * kSamples;
            pixel.a = static_cast<std::uint8_t>(a / n);
            if (a > 0) {
                // Colour of the covered part only; alpha says how much is covered.
                pixel.r = static_cast<std::uint8_t>(r * 255 / a);
                pixel.g = static_cast<std::uint8_t>(g * 255 / a);
                pixel.b = static_cast<std::uint8_t>(b * 255 / a);
            }
        }
    }
    return image;
}

// The position of a colour is the index stored in the pixels, so the order is part of the result.
// Black must stay first, as iconBitmap gives transparent pixels index 0.
std::vector<Rgb> vgaPalette() {
    return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

// The 16 VGA colours, a 6 × 6 × 6 colour cube and 24 greys.
std::vector<Rgb> palette256() {
    // 16 + 216 + 24 makes 256 entries, so every index fits in a byte. Cube colour r, g, b sits at
    // 16 + 36r + 6g + b.
    std::vector<Rgb> palette = vgaPalette();
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                palette.push_back({static_cast<std::uint8_t>(r * 51),
                                   static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(b * 51)});
            }
        }
    }
    for (int i = 0; i < 24; ++i) {
        // Runs from 8 to 238 in steps of 10; black and white are already in the palette.
        const auto grey = static_cast<std::uint8_t>(8 + i * 10);
        palette.push_back({grey, grey, grey});
    }
    return palette;
}

// Smallest squared distance in RGB, alpha ignored. The glass colour 181, 211, 52 lands on cube
// colour 204, 204, 51, index 185. On a tie the earlier entry wins, which matters because the cube
// repeats some VGA colours.
std::uint8_t nearest(const std::vector<Rgb> &palette, Rgba c) {
    std::size_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// One bit: dark parts black, light parts white.
std::uint8_t blackOrWhite(Rgba c) {
    // The weights add up to 1000, so the limit is a luminance of 128. The glass scores 183904 and
    // turns white; the board scores 100176 and turns black.
    return 299 * c.r + 587 * c.g + 114 * c.b >= 128'000 ? 1 : 0;
}

// Low byte first, as ICO and DIB fields are stored; bits above the sixteenth are dropped.
void put16(Bytes &out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes &out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::size_t rowBytes(int size, int bitsPerPixel) {
    // DIB rows are padded to a multiple of four bytes: 48 pixels at one bit need 6 bytes but take
    // 8.
    return static_cast<std::size_t>((size * bitsPerPixel + 31) / 32 * 4);
}

// Decides coverage for depths without alpha. Eight of 16 samples give alpha 127 and count as
// transparent, nine give 143 and count as opaque.
bool opaque(Rgba c) {
    return c.a >= 128;
}

// A DIB as icons hold it: header with doubled height, palette, colour rows
// bottom-up, then the 1-bit AND mask (1 = transparent), also bottom-up.
Bytes iconBitmap(const Image &image, int bitsPerPixel) {
    const int size = image.size;
    // Stays empty at 32 bits, where pixels hold their colour themselves.
    std::vector<Rgb> palette;
    if (bitsPerPixel == 1) {
        palette = {{0, 0, 0}, {255, 255, 255}};
    } else if (bitsPerPixel == 4) {
        palette = vgaPalette();
    } else if (bitsPerPixel == 8) {
        palette = palette256();
    }
    const std::size_t colourRow = rowBytes(size, bitsPerPixel);
    const std::size_t maskRow = rowBytes(size, 1);
    Bytes out;
    // The 40-byte BITMAPINFOHEADER, field by field; the order and width of these writes are the
    // format.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    // Counts the colour rows and the mask rows together.
    put32(out, static_cast<std::uint32_t>(size * 2));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitsPerPixel));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * static_cast<std::size_t>(size)));
    put32(out, 0);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    for (const Rgb &c : palette) {
        // Palette entries are stored blue, green, red and a reserved zero.
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const Rgba c = image.at(x, y);
            const auto column = static_cast<std::size_t>(x);
            if (bitsPerPixel == 32) {
                row[column * 4 + 0] = c.b;
                row[column * 4 + 1] = c.g;
                row[column * 4 + 2] = c.r;
                row[column * 4 + 3] = c.a;
                continue;
            }
            // Transparent pixels get index 0, black in each palette: Windows combines colour with
            // the masked background by XOR, and black leaves the background as it is.
            const std::uint8_t index = !opaque(c)          ? 0
                                       : bitsPerPixel == 1 ? blackOrWhite(c)
                                                           : nearest(palette, c);
            const std::size_t bit = column * static_cast<std::size_t>(bitsPerPixel);
            // The leftmost pixel takes the highest bits. At 4 bits pixel 0 shifts by 4 and pixel 1
            // by 0; at 8 bits the shift is always 0.
            const auto shift =
                static_cast<int>(8 - static_cast<std::size_t>(bitsPerPixel) - bit % 8);
            row[bit / 8] |= static_cast<std::uint8_t>(index << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            const Rgba c = image.at(x, y);
            // At 32 bits the alpha channel carries soft edges, so only wholly empty pixels are
            // masked. The other depths must use the same test as their colour rows.
            const bool transparent = bitsPerPixel == 32 ? c.a == 0 : !opaque(c);
            if (transparent) {
                // Pixel 10 sets 0x20 in byte 1.
                row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes png(const Image &image) {
    return pngOf(image.size, image.size, image.pixels);
}

struct IconImage {
    int size;
    int bitsPerPixel;
};

// The images Windows looks for, in this order.
constexpr std::array<IconImage, 12> kIconImages = {{
    {32, 1},
    {48, 4},
    {32, 4},
    {16, 4},
    {48, 8},
    {32, 8},
    {16, 8},
    {256, 32},
    {128, 32},
    {48, 32},
    {32, 32},
    {16, 32},
}};

Bytes icon(const Screen &screen) {
    std::vector<Bytes> images;
    for (const IconImage &entry : kIconImages) {
        const Image image = render(entry.size, screen);
        images.push_back(entry.size == 256 ? png(image) : iconBitmap(image, entry.bitsPerPixel));
        if (images.back().empty()) {
            return {};
        }
    }
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, kIconImages.size());
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * kIconImages.size());
    for (std::size_t i = 0; i < kIconImages.size(); ++i) {
        const IconImage &entry = kIconImages[i];
        out.push_back(static_cast<std::uint8_t>(entry.size % 256));
        out.push_back(static_cast<std::uint8_t>(entry.size % 256));
        out.push_back(entry.bitsPerPixel == 1 ? 2 : entry.bitsPerPixel == 4 ? 16 : 0);
        out.push_back(0);
        put16(out, 1);
        put16(out, static_cast<unsigned>(entry.bitsPerPixel));
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes &image : images) {
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

bool write(const std::filesystem::path &path, const std::string &text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

// Empty bytes are an image that could not be encoded.
bool write(const std::filesystem::path &path, const Bytes &bytes) {
    // Returning before the file is opened leaves an earlier picture in place.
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
        std::fputs("usage: generate_icon ASSETS_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    std::filesystem::create_directories(assets / "icons");
    bool written = true;
    for (const auto &[name, screen] : {std::pair{std::string("quelmar"), kWindowScreen},
                                       std::pair{std::string("quelmar-studio"), kStudioScreen}}) {
        written = write(assets / (name + ".ico"), icon(screen)) && written;
        for (const int size : {16, 32, 48, 128, 256}) {
            written = write(assets / "icons" / (name + "-" + std::to_string(size) + ".png"),
                            png(render(size, screen))) &&
                      written;
        }
        written = write(assets / "icons" / (name + ".svg"), Artwork(256, screen).svg()) && written;
    }
    if (!written) {
        std::fputs("could not write the icon files\n", stderr);
        return 1;
    }
    return 0;
}
