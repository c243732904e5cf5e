// quelmar-image in-process on pictures the tests write with known pixels:
// PNG with libpng's writer, GIF, BMP and the hostile JPEGs byte by byte.
// Every byte expected is packed here by the layouts' own rules.

#include "programs/image/ImageProgram.h"
#include "tests/images/PictureFiles.h"
#include "tests/support/DecodedPng.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Result = ProgramResult;

Result run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quelmar-image");
    return runProgram(runImageProgram, arguments);
}

std::string pngFile(const RgbaPicture &picture, bool sixteenBits = false) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_uint_16> wide;
    const void *pixels = picture.pixels.data();
    if (sixteenBits) {
        image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
        for (const std::uint8_t v : picture.pixels) {
            wide.push_back(static_cast<png_uint_16>(v * 257));
        }
        pixels = wide.data();
    }
    png_alloc_size_t size = 0;
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr), 0);
    bytes.resize(size);
    return bytes;
}

RgbaPicture checkerboard(int width, int height) {
    RgbaPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour &c = (x + y) % 2 == 0 ? kBlack : kWhite;
            picture.pixels.insert(picture.pixels.end(), c.begin(), c.end());
        }
    }
    return picture;
}

// Colours that differ in every channel, from a fixed walk.
RgbaPicture colourful(int width, int height) {
    RgbaPicture picture{width, height, {}};
    std::uint32_t state = 12345;
    for (int i = 0; i < width * height * 4; ++i) {
        state = state * 1103515245u + 12345u;
        picture.pixels.push_back(i % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 16));
    }
    return picture;
}

RgbaPicture horizontalGreys(int width, int height) {
    RgbaPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto g = static_cast<std::uint8_t>(x * 255 / (width - 1));
            picture.pixels.insert(picture.pixels.end(), {g, g, g, 255});
        }
    }
    return picture;
}

int luminance(const RgbaPicture &p, int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * p.width + x) * 4);
    return (299 * p.pixels[i] + 587 * p.pixels[i + 1] + 114 * p.pixels[i + 2] + 500) / 1000;
}

// Mono packed by the scans' descriptions in quelmar-font(1).
std::string packMono(const std::function<bool(int, int)> &lit, int w, int h,
                     const std::string &scan, bool msb, bool invert) {
    std::string out;
    const auto bit = [&](int k) { return msb ? 0x80 >> k : 1 << k; };
    const auto on = [&](int x, int y) { return lit(x, y) != invert; };
    if (scan == "rows" || scan == "row-bands") {
        const bool bands = scan == "row-bands";
        for (int outer = 0; outer < (bands ? (w + 7) / 8 : h); ++outer) {
            for (int inner = 0; inner < (bands ? h : (w + 7) / 8); ++inner) {
                const int y = bands ? inner : outer;
                const int x0 = 8 * (bands ? outer : inner);
                int byte = 0;
                for (int k = 0; k < 8 && x0 + k < w; ++k) {
                    byte |= on(x0 + k, y) ? bit(k) : 0;
                }
                out.push_back(static_cast<char>(byte));
            }
        }
    } else {
        const bool pages = scan == "pages";
        for (int outer = 0; outer < (pages ? (h + 7) / 8 : w); ++outer) {
            for (int inner = 0; inner < (pages ? w : (h + 7) / 8); ++inner) {
                const int x = pages ? inner : outer;
                const int y0 = 8 * (pages ? outer : inner);
                int byte = 0;
                for (int k = 0; k < 8 && y0 + k < h; ++k) {
                    byte |= on(x, y0 + k) ? bit(k) : 0;
                }
                out.push_back(static_cast<char>(byte));
            }
        }
    }
    return out;
}

class ImageProgram : public ScratchFolder {
protected:
    // By UTF-8 name on every platform: a std::string path is in the system's
    // code page on Windows, which may lack the Chinese names.
    std::filesystem::path at(const std::string &name) const {
        return folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
    }

    std::string path(const std::string &name) const { return u8(at(name)); }

    void put(const std::string &name, const std::string &bytes) const { writeAll(at(name), bytes); }

    std::string read(const std::string &name) const { return readAll(at(name)); }

    // The --binary bytes of one picture.
    std::string binaryOf(const std::string &picture, std::vector<std::string> options) const {
        options.insert(options.end(),
                       {path(picture), "--binary", path("out.bin"), "-o", path("out.c")});
        const Result result = run(options);
        EXPECT_EQ(result.status, 0) << result.errors;
        return read("out.bin");
    }
};

// The C file goes where it goes without --binary, so that the header beside
// the bytes declares arrays that something defines.
TEST_F(ImageProgram, binaryWithoutOutputLeavesTheCFileOnStandardOutput) {
    put("p.png", pngFile(borderPicture()));
    const Result result =
        run({path("p.png"), "--binary", path("out.bin"), "--header", path("out.h")});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(result.output.starts_with("// Pictures for the display, written by quelmar-image."))
        << result.output;
    EXPECT_NE(result.output.find("unsigned char p["), std::string::npos) << result.output;
    EXPECT_NE(read("out.h").find("extern unsigned char p["), std::string::npos) << read("out.h");
    EXPECT_FALSE(read("out.bin").empty());
}

struct ScanRow {
    const char *name;
    const char *scan;
    const char *bitOrder; // "" for the scan's own
    bool msb;
};

const ScanRow kScans[] = {
    {"rows", "rows", "", true},           {"rows_lsb", "rows", "lsb", false},
    {"columns", "columns", "", false},    {"columns_msb", "columns", "msb", true},
    {"pages", "pages", "", false},        {"pages_msb", "pages", "msb", true},
    {"row_bands", "row-bands", "", true}, {"row_bands_lsb", "row-bands", "lsb", false},
};

struct MonoPictureRow {
    const char *name;
    std::function<RgbaPicture()> picture;
};

const MonoPictureRow kMonoPictures[] = {
    {"border13x7", borderPicture},
    {"checkerboard10x9", [] { return checkerboard(10, 9); }},
};

class MonoLayouts : public ImageProgram,
                    public testing::WithParamInterface<std::tuple<MonoPictureRow, ScanRow, bool>> {
};

// Lit where Y < 128: black, red (Y 76) and blue (Y 29) on white.
TEST_P(MonoLayouts, packTheLitPixelsInEveryScanAndBitOrder) {
    const auto &[pictureRow, scan, invert] = GetParam();
    const RgbaPicture picture = pictureRow.picture();
    put("p.png", pngFile(picture));
    std::vector<std::string> options{"--scan", scan.scan};
    if (*scan.bitOrder != '\0') {
        options.insert(options.end(), {"--bit-order", scan.bitOrder});
    }
    if (invert) {
        options.push_back("--invert");
    }
    const std::string expected =
        packMono([&](int x, int y) { return luminance(picture, x, y) < 128; }, picture.width,
                 picture.height, scan.scan, scan.msb, invert);
    EXPECT_EQ(binaryOf("p.png", options), expected);
}

INSTANTIATE_TEST_SUITE_P(, MonoLayouts,
                         testing::Combine(testing::ValuesIn(kMonoPictures),
                                          testing::ValuesIn(kScans), testing::Values(false, true)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name +
                                    (std::get<2>(row.param) ? "_inverted" : "");
                         });

struct FormatRow {
    const char *name;
    std::vector<std::string> options;
    std::function<RgbaPicture()> picture;
    // The bytes of a picture by the format's rules.
    std::function<std::string(const RgbaPicture &)> pack;
};

std::string packLevels(const RgbaPicture &p, int bits, bool msb) {
    std::string out;
    const int levels = 1 << bits;
    const int perByte = 8 / bits;
    for (int y = 0; y < p.height; ++y) {
        for (int x0 = 0; x0 < p.width; x0 += perByte) {
            int byte = 0;
            for (int k = 0; k < perByte && x0 + k < p.width; ++k) {
                const int level = (luminance(p, x0 + k, y) * (levels - 1) + 127) / 255;
                byte |= level << (msb ? 8 - bits * (k + 1) : bits * k);
            }
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

std::string packEach(const RgbaPicture &p,
                     const std::function<std::string(const std::uint8_t *)> &f) {
    std::string out;
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        out += f(&p.pixels[i]);
    }
    return out;
}

int rgb565(const std::uint8_t *c, bool bgr) {
    const int r = bgr ? c[2] : c[0];
    const int b = bgr ? c[0] : c[2];
    return (r >> 3) << 11 | (c[1] >> 2) << 5 | b >> 3;
}

const FormatRow kFormats[] = {
    {"gray2_msb",
     {"--format", "gray2"},
     [] { return horizontalGreys(11, 3); },
     [](const RgbaPicture &p) { return packLevels(p, 2, true); }},
    {"gray2_lsb",
     {"--format", "gray2", "--bit-order", "lsb"},
     [] { return horizontalGreys(11, 3); },
     [](const RgbaPicture &p) { return packLevels(p, 2, false); }},
    {"gray4_msb",
     {"--format", "gray4"},
     [] { return horizontalGreys(17, 2); },
     [](const RgbaPicture &p) { return packLevels(p, 4, true); }},
    {"gray4_lsb",
     {"--format", "gray4", "--bit-order", "lsb"},
     [] { return horizontalGreys(17, 2); },
     [](const RgbaPicture &p) { return packLevels(p, 4, false); }},
    {"gray8",
     {"--format", "gray8"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         std::string out;
         for (int y = 0; y < p.height; ++y) {
             for (int x = 0; x < p.width; ++x) {
                 out.push_back(static_cast<char>(luminance(p, x, y)));
             }
         }
         return out;
     }},
    {"rgb332",
     {"--format", "rgb332"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             return std::string(1,
                                static_cast<char>((c[0] >> 5) << 5 | (c[1] >> 5) << 2 | c[2] >> 6));
         });
     }},
    {"rgb888",
     {"--format", "rgb888"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             return std::string{static_cast<char>(c[0]), static_cast<char>(c[1]),
                                static_cast<char>(c[2])};
         });
     }},
    {"rgb888_bgr",
     {"--format", "rgb888", "--bgr"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             return std::string{static_cast<char>(c[2]), static_cast<char>(c[1]),
                                static_cast<char>(c[0])};
         });
     }},
    {"rgb565",
     {"--format", "rgb565"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             const int v = rgb565(c, false);
             return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
         });
     }},
    {"rgb565_swapped",
     {"--format", "rgb565", "--swap-bytes"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             const int v = rgb565(c, false);
             return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
         });
     }},
    {"rgb565_bgr",
     {"--format", "rgb565", "--bgr"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             const int v = rgb565(c, true);
             return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
         });
     }},
    {"mono_16_bit_png",
     {"--sixteen"},
     [] { return borderPicture(); },
     [](const RgbaPicture &p) {
         return packMono([&](int x, int y) { return luminance(p, x, y) < 128; }, p.width, p.height,
                         "rows", true, false);
     }},
};

class Formats : public ImageProgram, public testing::WithParamInterface<FormatRow> {};

TEST_P(Formats, packEachPixelByTheFormatsRules) {
    const FormatRow &row = GetParam();
    const RgbaPicture picture = row.picture();
    std::vector<std::string> options = row.options;
    const bool sixteen = !options.empty() && options.front() == "--sixteen";
    if (sixteen) {
        options.clear();
    }
    put("p.png", pngFile(picture, sixteen));
    EXPECT_EQ(binaryOf("p.png", options), row.pack(picture));
}

INSTANTIATE_TEST_SUITE_P(, Formats, testing::ValuesIn(kFormats), nameOfRow);

// The C file's values, as the firmware's compiler reads them: unsigned
// short values from the high byte, or unsigned char pairs.
struct Rgb565TextRow {
    const char *name;
    std::vector<std::string> options;
    const char *declaration;
    const char *values;
};

// Red 0xF800, green 0x07E0, blue 0x001F, white 0xFFFF.
const Rgb565TextRow kRgb565Texts[] = {
    {"shorts", {}, "unsigned short p[4] = {", "0xF800,0x07E0,0x001F,0xFFFF,"},
    {"shorts_swapped", {"--swap-bytes"}, "unsigned short p[4] = {", "0x00F8,0xE007,0x1F00,0xFFFF,"},
    {"shorts_bgr", {"--bgr"}, "unsigned short p[4] = {", "0x001F,0x07E0,0xF800,0xFFFF,"},
    {"pairs", {"--bytes"}, "unsigned char p[8] = {", "0xF8,0x00,0x07,0xE0,0x00,0x1F,0xFF,0xFF,"},
    {"pairs_swapped",
     {"--bytes", "--swap-bytes"},
     "unsigned char p[8] = {",
     "0x00,0xF8,0xE0,0x07,0x1F,0x00,0xFF,0xFF,"},
};

class Rgb565Text : public ImageProgram, public testing::WithParamInterface<Rgb565TextRow> {};

TEST_P(Rgb565Text, writesTheValuesAsTheCompilerTakesThem) {
    put("p.png", pngFile(pictureOf({"RG", "BW"}, colourKey())));
    std::vector<std::string> options{"--format", "rgb565", path("p.png")};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const Result result = run(options);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find(systemLineEnds(std::string(GetParam().declaration) + "\r\n" +
                                                GetParam().values + "\r\n};")),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("enum { p_width = 2, p_height = 2, p_bytes = 8 };"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, Rgb565Text, testing::ValuesIn(kRgb565Texts), nameOfRow);

// Three frames on a 4 x 2 screen, palette 0 red, 1 green, 2 blue, 3 the
// transparent index: frame 1 all red, kept (disposal 1); frame 2 blue over
// the left half, then cleared (2); frame 3 green over the right column,
// with a transparent pixel, then restored (3).
std::string threeFrameGif() {
    const std::vector<Colour> palette{kRed, kGreen, kBlue, kWhite};
    return gifFile(
        4, 2, palette,
        {{.width = 4, .height = 2, .indices = {0, 0, 0, 0, 0, 0, 0, 0}, .disposal = 1, .delay = 10},
         {.width = 2, .height = 2, .indices = {2, 2, 2, 2}, .disposal = 2, .delay = 25},
         {.left = 3,
          .width = 1,
          .height = 2,
          .indices = {1, 3},
          .disposal = 3,
          .transparent = 3,
          .delay = 7}});
}

TEST_F(ImageProgram, composesAnAnimationsFramesAsABrowserShowsThem) {
    put("spin.gif", threeFrameGif());
    // rgb888 a pixel: frame 1 red; frame 2 blue on the left, red on the
    // right; frame 3: the left half cleared to the background (white), the
    // right column green at the top, the red below its transparent pixel.
    const std::string r{'\xFF', 0, 0}, g{0, '\xFF', 0}, b{0, 0, '\xFF'};
    const std::string w{'\xFF', '\xFF', '\xFF'};
    const std::string expected = r + r + r + r + r + r + r + r + //
                                 b + b + r + r + b + b + r + r + //
                                 w + w + r + g + w + w + r + r;
    EXPECT_EQ(binaryOf("spin.gif", {"--format", "rgb888"}), expected);
    const std::string c = read("out.c");
    EXPECT_NE(c.find("enum { spin_width = 4, spin_height = 2, spin_bytes = 24, "
                     "spin_frame_count = 3 };"),
              std::string::npos)
        << c;
    EXPECT_NE(c.find("unsigned long spin_delays_ms[3] = {100,250,70};"), std::string::npos) << c;
    EXPECT_NE(c.find("unsigned char spin_frames[3][24] = {"), std::string::npos) << c;
}

TEST_F(ImageProgram, takesTheFramesOfARange) {
    put("spin.gif", threeFrameGif());
    const std::string b{0, 0, '\xFF'}, r{'\xFF', 0, 0};
    EXPECT_EQ(binaryOf("spin.gif", {"--format", "rgb888", "--frames", "2-2"}),
              b + b + r + r + b + b + r + r);
    EXPECT_NE(read("out.c").find("spin_frame_count = 1"), std::string::npos);
}

TEST_F(ImageProgram, readsAGifWithoutItsTrailerAndSaysSo) {
    std::string gif = threeFrameGif();
    gif.pop_back();
    put("spin.gif", gif);
    const Result result = run({path("spin.gif"), "-o", path("out.c")});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, path("spin.gif") +
                                 ": note: the GIF ends after its last whole frame without its "
                                 "trailer byte (0x3B); it is read as browsers read it\n");
    EXPECT_NE(read("out.c").find("spin_frame_count = 3"), std::string::npos);
}

struct FrameCommentRow {
    const char *name;
    std::vector<std::string> options;
    std::vector<std::string> expectedLines;
};

void PrintTo(const FrameCommentRow &row, std::ostream *out) {
    *out << row.name;
}

const FrameCommentRow kFrameComments[] = {
    {"every_frame",
     {"--format", "rgb888"},
     {"// frame 1, 100 ms", "// frame 2, 250 ms", "// frame 3, 70 ms"}},
    // Counted as the file counts them, as --frames and the preview do.
    {"a_range_past_the_first",
     {"--format", "rgb888", "--frames", "2-3"},
     {"// frame 2, 250 ms", "// frame 3, 70 ms"}},
    {"the_last_alone", {"--format", "rgb888", "--frames", "3"}, {"// frame 3, 70 ms"}},
    // Each frame its own threshold: all red splits nothing (1); blue (luma
    // 29) from red (76) at 30; red and green (150) from white at 151.
    {"otsus_threshold_by_each_frame",
     {"--threshold", "auto"},
     {"// spin: 4x2, 3 frames of 2 bytes, 6 bytes in all, Otsu's threshold by each frame.",
      "// frame 1, 100 ms, threshold 1", "// frame 2, 250 ms, threshold 30",
      "// frame 3, 70 ms, threshold 151"}},
};

class FrameComments : public ImageProgram, public testing::WithParamInterface<FrameCommentRow> {};

TEST_P(FrameComments, numberTheFramesAsTheFileDoes) {
    put("spin.gif", threeFrameGif());
    std::vector<std::string> arguments = GetParam().options;
    arguments.insert(arguments.end(), {path("spin.gif"), "-o", path("out.c")});
    const Result result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string c = read("out.c");
    const std::vector<std::string> lines = linesOf(c);
    for (const std::string &line : GetParam().expectedLines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << c;
    }
    // No frame comment but those expected.
    const auto frameComments = std::count_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.starts_with("// frame ");
    });
    const auto expectedFrameComments =
        std::count_if(GetParam().expectedLines.begin(), GetParam().expectedLines.end(),
                      [](const std::string &l) { return l.starts_with("// frame "); });
    EXPECT_EQ(frameComments, expectedFrameComments) << c;
}

INSTANTIATE_TEST_SUITE_P(, FrameComments, testing::ValuesIn(kFrameComments), nameOfRow);

TEST_F(ImageProgram, givesTheThresholdFoundForEachPicture) {
    // Left half black, right half white: Otsu's threshold is the first
    // luma past black; the grey one is split between its two greys.
    put("halves.png", pngFile(pictureOf({"KKWW", "KKWW"}, colourKey())));
    RgbaPicture greys{2, 1, {60, 60, 60, 255, 200, 200, 200, 255}};
    put("greys.png", pngFile(greys));
    const Result result =
        run({"--threshold", "auto", path("halves.png"), path("greys.png"), "-o", path("out.c")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string c = read("out.c");
    const std::vector<std::string> lines = linesOf(c);
    for (const char *line : {"// halves: 4x2, 2 bytes, Otsu's threshold 1.",
                             "// greys: 2x1, 1 bytes, Otsu's threshold 61."}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << c;
    }
}

TEST_F(ImageProgram, masksTheOpaquePixelsAndPadsWithZero) {
    // Alpha 255, 128, 127, 0 along a row: the mask lights the first two.
    RgbaPicture picture{4, 1, {0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 127, 0, 0, 0, 0}};
    put("a.png", pngFile(picture));
    const Result inverted = run({path("a.png"), "--mask", "--invert", "-o", path("a.c")});
    ASSERT_EQ(inverted.status, 0) << inverted.errors;
    const std::string c = read("a.c");
    EXPECT_NE(c.find(systemLineEnds("unsigned char a_mask[1] = {\r\n0xC0,\r\n};")),
              std::string::npos)
        << c;
    // Fit's padding: a 4 x 1 picture in a 4 x 3 box stands in the middle row.
    const Result padded = run({path("a.png"), "--mask", "--size", "4x3", "-o", path("a.c")});
    ASSERT_EQ(padded.status, 0) << padded.errors;
    EXPECT_NE(
        read("a.c").find(systemLineEnds("unsigned char a_mask[3] = {\r\n0x00,0xC0,0x00,\r\n};")),
        std::string::npos)
        << read("a.c");
}

TEST_F(ImageProgram, aTransparentPictureBecomesTheBackground) {
    put("clear.png", pngFile(pictureOf({"..", ".."}, colourKey())));
    const std::string grey{'\x12', '\x34', '\x56'};
    EXPECT_EQ(binaryOf("clear.png", {"--format", "rgb888", "--background", "#123456"}),
              grey + grey + grey + grey);
}

struct NameRow {
    const char *name;
    const char *file;
    const char *array;
};

const NameRow kNames[] = {
    {"dash", "boot-logo.png", "boot_logo"}, {"digit_first", "3d.png", "image_3d"},
    {"keyword", "int.png", "int_image"},    {"main", "main.png", "main_image"},
    {"chinese", "图标.png", "image___"},    {"two_dots", "a.b.png", "a_b"},
};

class Names : public ImageProgram, public testing::WithParamInterface<NameRow> {};

TEST_P(Names, nameTheArrayAfterTheFileByTheManualsRules) {
    put(GetParam().file, pngFile(checkerboard(2, 2)));
    const Result result = run({path(GetParam().file)});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("unsigned char " + std::string(GetParam().array) + "[2] = {"),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(, Names, testing::ValuesIn(kNames), nameOfRow);

TEST_F(ImageProgram, aListNamesPicturesBesideIt) {
    std::filesystem::create_directory(folder / "art");
    put("art/a.png", pngFile(checkerboard(2, 2)));
    put("art/list.txt", "# the icons\nfirst = a.png\nsecond=a.png\n");
    const Result result = run({"--list", path("art/list.txt")});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("unsigned char first[2]"), std::string::npos);
    EXPECT_NE(result.output.find("unsigned char second[2]"), std::string::npos);
}

TEST_F(ImageProgram, previewsWhatTheBytesHold) {
    put("b.png", pngFile(borderPicture()));
    const Result result = run(
        {path("b.png"), "--preview", path("b-preview.png"), "--preview-scale", "2", "--invert"});
    ASSERT_EQ(result.status, 0) << result.errors;
    Picture shown;
    ASSERT_TRUE(decodePng(read("b-preview.png"), shown));
    // Under --invert the bytes light the white inside: it shows black.
    const std::size_t left = 8, top = 18;
    EXPECT_EQ(shown.at(left, top), (Rgb{255, 255, 255}));
    EXPECT_EQ(shown.at(left + 2 * 2, top + 2 * 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(shown.width, 13u * 2 + 16);
}

// A wrong use, as the program says it: its name first, the way to its help
// after.
std::string usage(std::string_view words) {
    return "quelmar-image: " + std::string(words) +
           "\nRun 'quelmar-image --help' for more information.\n";
}

// Said whole. @ stands for the scratch folder, in the arguments and in the
// messages alike.
struct ErrorRow {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    std::string errors;
};

const ErrorRow kErrors[] = {
    {"unknown_format",
     {"--format", "rgb444", "@p.png"},
     2,
     usage("--format: 'rgb444' is none of mono, gray2, gray4, gray8, rgb332, rgb565, rgb888")},
    {"size_zero",
     {"--size", "0x8", "@p.png"},
     2,
     usage("--size: '0x8': each side must be 1 to 65,535 pixels")},
    {"size_too_large",
     {"--size", "65536x8", "@p.png"},
     2,
     usage("--size: '65536x8': each side must be 1 to 65,535 pixels")},
    {"crop_malformed",
     {"--crop", "1,2,3", "@p.png"},
     2,
     usage("--crop: '1,2,3' is not X,Y,W,H: four whole numbers, W and H at least 1")},
    {"threshold_out_of_range",
     {"--threshold", "256", "@p.png"},
     2,
     usage("--threshold: '256' is neither auto nor a whole number from 0 to 255")},
    {"dither_unsuited",
     {"--format", "gray8", "--dither", "atkinson", "@p.png"},
     2,
     usage("--dither atkinson does not suit gray8: mono takes every method, gray2 and gray4 "
           "floyd-steinberg, the others none")},
    {"swap_bytes_not_rgb565",
     {"--swap-bytes", "@p.png"},
     2,
     usage("--swap-bytes and --bytes need --format rgb565")},
    {"bgr_mono", {"--bgr", "@p.png"}, 2, usage("--bgr needs --format rgb565 or rgb888")},
    {"static_prefix_with_the_header",
     {"--prefix", "static const", "@p.png"},
     2,
     usage("--prefix static and --header cannot be used together: other files cannot use the "
           "picture arrays made static")},
    {"bit_order_quoted_as_given",
     {"--bit-order", "LSBX", "@p.png"},
     2,
     usage("--bit-order: 'LSBX' is neither msb nor lsb")},
    {"bit_order_in_capitals_is_taken_and_then_crop_refused",
     {"--bit-order", "LSB", "--crop", "10,0,4,4", "@p.png"},
     1,
     "@p.png: error: --crop 10,0,4,4 is not inside the picture of 13x7 pixels\n"},
    {"mask_colour",
     {"--mask", "--format", "rgb565", "@p.png"},
     2,
     usage("--mask needs --format mono")},
    {"name_for_two",
     {"--name", "x", "@p.png", "@q.png"},
     2,
     usage("--name names a single IMAGE; several take their files' names or --list")},
    {"name_a_keyword",
     {"--name", "int", "@p.png"},
     2,
     usage("--name: 'int' is a C or C++ keyword, not a name for an array")},
    {"name_main",
     {"--name", "main", "@p.png"},
     2,
     usage("--name: 'main' is the name of the C program's main function, not a name for an "
           "array")},
    {"crop_outside",
     {"--crop", "10,0,4,4", "@p.png"},
     1,
     "@p.png: error: --crop 10,0,4,4 is not inside the picture of 13x7 pixels\n"},
    {"frames_past_the_end",
     {"--frames", "2-4", "@p.png"},
     1,
     "@p.png: error: --frames 2-4 goes past its last frame: it has 1 frame\n"},
    {"wider_than_the_display",
     {"--max-width", "12", "@p.png"},
     1,
     "@p.png: error: the picture is 13 px wide, more than the display's 12 px (--max-width)\n"},
    {"taller_than_the_display",
     {"--max-height", "6", "@p.png"},
     1,
     "@p.png: error: the picture is 7 px high, more than the display's 6 px (--max-height)\n"},
    {"over_max_bytes",
     {"--max-bytes", "13", "@p.png"},
     1,
     "@p.png: error: the picture data comes to 14 bytes with this picture, more than "
     "--max-bytes 13\n"},
    {"over_max_pixels",
     {"--max-pixels", "90", "@p.png"},
     1,
     "@p.png: error: the picture is 13x7, more than the 90 pixels of --max-pixels\n"},
    {"box_over_max_pixels",
     {"--max-pixels", "99", "--size", "10x10", "@p.png"},
     1,
     "@p.png: error: --size 10x10 is more than the 99 pixels of --max-pixels\n"},
    // Known before any of the box is allocated, and refused there.
    {"box_past_what_memory_may_hold",
     {"--max-pixels", "18446744073709551615", "--size", "65535x65535", "@p.png"},
     1,
     "@p.png: error: --size 65535x65535 is more than the 134217728 pixels a picture may have in "
     "memory, whatever --max-pixels allows\n"},
    {"no_picture", {"@bad.png"}, 1, "@bad.png: error: not a PNG, JPEG, BMP, GIF or PNM picture\n"},
    {"truncated",
     {"@cut.png"},
     1,
     "@cut.png: error: the PNG picture is truncated: the file ends inside it\n"},
    {"bmp_of_a_negative_width",
     {"@negative.bmp"},
     1,
     "@negative.bmp: error: the BMP picture is damaged: a negative width\n"},
    {"bmp_of_no_width",
     {"@flat.bmp"},
     1,
     "@flat.bmp: error: the BMP picture is damaged: a picture of no pixels\n"},
    {"png_of_no_height",
     {"@flat.png"},
     1,
     "@flat.png: error: the PNG picture is damaged: a picture of no pixels\n"},
    // libjpeg's reading of the table runs past its segment.
    {"jpeg_with_a_broken_table",
     {"@broken.jpg"},
     1,
     "@broken.jpg: error: the JPEG picture is damaged: a marker segment whose contents are longer "
     "than its length\n"},
    // Files made to break decoders: each refused in words, in well under a
    // second, with nothing written.
    {"jpeg_of_6000_repeated_scans",
     {"@scans.jpg"},
     1,
     "@scans.jpg: error: a kind of JPEG picture that cannot be read: a progressive JPEG of more "
     "than 100 scans\n"},
    {"jpeg_huffman_codes_past_their_lengths",
     {"@huffman.jpg"},
     1,
     "@huffman.jpg: error: the JPEG picture is damaged: bogus Huffman table definition\n"},
    {"jpeg_truncated",
     {"@cut.jpg"},
     1,
     "@cut.jpg: error: the JPEG picture is truncated: the file ends inside it\n"},
    {"bmp_of_a_height_of_int_min",
     {"@int-min.bmp"},
     1,
     "@int-min.bmp: error: the BMP picture is damaged: a height of -2147483648\n"},
    {"bmp_truncated",
     {"@cut.bmp"},
     1,
     "@cut.bmp: error: the BMP picture is truncated: the file ends inside it\n"},
    {"missing_file",
     {"@none.png"},
     1,
     "quelmar-image: @none.png: cannot read: No such file or directory\n"},
    {"one_name_twice",
     {"@p.png", "@sub/p.png"},
     1,
     "@sub/p.png: error: its array p defines p, as @p.png's p does: one of them needs another "
     "name\n"},
    // A list saved as GBK: quelmar-image has no --from to hint at.
    {"list_that_is_not_utf8",
     {"--list", "@gbk-list.txt"},
     1,
     "@gbk-list.txt:1:6: error: invalid UTF-8 at byte offset 5 (byte 0xD6)\n"},
    {"list_line_without_path",
     {"--list", "@list.txt"},
     1,
     "@list.txt:1:1: error: expected NAME=PATH, but the line has no '='\n"},
};

// The border picture as a BMP whose header gives other sides.
std::string withBmpSides(int width, int height) {
    std::string bytes = bmpFile(borderPicture(), 24);
    std::string sides;
    putLittle32(sides, static_cast<std::uint32_t>(width));
    putLittle32(sides, static_cast<std::uint32_t>(height));
    return bytes.replace(18, 8, sides);
}

// A PNG whose IHDR gives other sides; its CRC no longer matches, but a side
// of 0 is refused before libpng checks it.
std::string withPngSides(std::string png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[static_cast<std::size_t>(16 + i)] = static_cast<char>(width >> (24 - 8 * i));
        png[static_cast<std::size_t>(20 + i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

class Errors : public ImageProgram, public testing::WithParamInterface<ErrorRow> {
protected:
    std::string inFolder(const std::string &text) const { return replaced(text, "@", path("")); }
};

TEST_P(Errors, sayWhatIsWrongAndWriteNothing) {
    const std::string png = pngFile(borderPicture());
    put("p.png", png);
    put("q.png", png);
    std::filesystem::create_directory(folder / "sub");
    put("sub/p.png", png);
    put("bad.png", "no picture at all");
    put("cut.png", png.substr(0, png.size() / 2));
    put("list.txt", "logo\n");
    put("gbk-list.txt", "logo=\xD6\xD0.png\n");
    put("negative.bmp", withBmpSides(-13, 7));
    put("flat.bmp", withBmpSides(0, 7));
    put("flat.png", withPngSides(png, 13, 0));
    // SOI, a quantisation table of precision 4 (only 0 and 1 exist), EOI.
    put("broken.jpg",
        std::string("\xFF\xD8\xFF\xDB\x00\x43\x40", 7) + std::string(64, '\x01') + "\xFF\xD9");
    put("scans.jpg", repeatedScansJpeg(1024, 1024, 6000));
    put("huffman.jpg", jpegWithDcCodeCounts({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::string jpeg = repeatedScansJpeg(64, 64, 9);
    put("cut.jpg", jpeg.substr(0, jpeg.size() - 20));
    put("int-min.bmp", withBmpSides(13, INT32_MIN));
    const std::string bmp = bmpFile(borderPicture(), 24);
    put("cut.bmp", bmp.substr(0, bmp.size() - 10));
    const auto before = listing();
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        arguments.push_back(inFolder(argument));
    }
    arguments.insert(arguments.end(), {"-o", path("out.c"), "--header", path("out.h"), "--binary",
                                       path("out.bin"), "--preview", path("out.png")});
    const Result result = run(arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.errors, inFolder(GetParam().errors));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(, Errors, testing::ValuesIn(kErrors), nameOfRow);

} // namespace
