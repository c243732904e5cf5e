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
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Result = ProgramResult;

// The program's name goes in front, so that the tests list what follows it on a command line.
// Standard input is not given here; StandardInput calls runProgram itself for that reason.
Result run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quelmar-image");
    return runProgram(runImageProgram, arguments);
}

// Encodes with libpng's simplified writer, as RGBA of 8 bits a channel, or of 16 if asked.
// Failures are counted with EXPECT, since ASSERT cannot be used in a function that returns a
// value.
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
            // 257 repeats the byte in both halves, so that 0 stays 0 and 0xFF becomes 0xFFFF.
            // libpng takes this format's values as linear light, where those of the 8-bit format
            // are sRGB, so only the channel values 0 and 255 stand for the same shade both ways.
            // Pictures for this branch should keep to those.
            wide.push_back(static_cast<png_uint_16>(v * 257));
        }
        pixels = wide.data();
    }
    png_alloc_size_t size = 0;
    // With no memory given, the writer just works out how many bytes it needs and leaves that in
    // size. A row stride of 0 means rows that follow each other without gaps.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr), 0);
    // The second call has put the number of bytes written in size, so the string is cut to them
    // and no filler follows the picture.
    bytes.resize(size);
    return bytes;
}

// The pixel at (0, 0) is black and its neighbours are white. At 2 x 2, in rows msb first, that
// packs to 0x80 and 0x40.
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
        // The arithmetic is unsigned, so it wraps at 32 bits as the language defines, and every
        // platform draws the same colours.
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken, because the lowest bits of such a generator repeat after a few
        // steps. Every fourth byte is the alpha and is set to 255; the walk takes a step for it
        // all the same.
        picture.pixels.push_back(i % 4 == 3 ? 255 : static_cast<std::uint8_t>(state >> 16));
    }
    return picture;
}

// The width must be at least 2, or the division below is by zero. Eleven columns give 0, 25, 51,
// 76, 102, 127, 153, 178, 204, 229 and 255, the same in each row.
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

// The weights add up to 1000 and the 500 rounds to the nearest, so white stays 255, red gives 76,
// green 150 and blue 29. Alpha is not looked at, so a picture with transparent pixels needs
// litOverWhite instead.
int luminance(const RgbaPicture &p, int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * p.width + x) * 4);
    return (299 * p.pixels[i] + 587 * p.pixels[i + 1] + 114 * p.pixels[i + 2] + 500) / 1000;
}

// Mono packed by the scans' descriptions in quelmar-font(1).
std::string packMono(const std::function<bool(int, int)> &lit, int w, int h,
                     const std::string &scan, bool msb, bool invert) {
    std::string out;
    // k counts along the scan: msb first puts pixel 0 in 0x80 and pixel 7 in 0x01, lsb first the
    // other way round.
    const auto bit = [&](int k) { return msb ? 0x80 >> k : 1 << k; };
    // Inversion is done pixel by pixel here and not on the finished byte, so that the bits past
    // the picture's edge are not turned to 1.
    const auto on = [&](int x, int y) { return lit(x, y) != invert; };
    if (scan == "rows" || scan == "row-bands") {
        const bool bands = scan == "row-bands";
        // Both scans take eight pixels side by side into a byte and differ in the order of the
        // bytes. Rows goes through the bytes of a row before the next row; row-bands goes down all
        // the rows of the first eight columns before the next eight. A 10x9 picture is 18 bytes in
        // either.
        for (int outer = 0; outer < (bands ? (w + 7) / 8 : h); ++outer) {
            for (int inner = 0; inner < (bands ? h : (w + 7) / 8); ++inner) {
                const int y = bands ? inner : outer;
                const int x0 = 8 * (bands ? outer : inner);
                int byte = 0;
                // The loop ends at the picture's right edge, which leaves the rest of the byte 0.
                // In a row 13 wide, the second byte holds pixels 8 to 12, and with msb first its
                // lowest three bits stay 0, inverted or not.
                for (int k = 0; k < 8 && x0 + k < w; ++k) {
                    byte |= on(x0 + k, y) ? bit(k) : 0;
                }
                out.push_back(static_cast<char>(byte));
            }
        }
    } else {
        const bool pages = scan == "pages";
        // Eight pixels one below the other make a byte here. Pages goes across all the columns of
        // eight rows before the next eight; any other name is packed as columns, each from top to
        // bottom before the next. A 10x9 picture is 20 bytes in either.
        for (int outer = 0; outer < (pages ? (h + 7) / 8 : w); ++outer) {
            for (int inner = 0; inner < (pages ? w : (h + 7) / 8); ++inner) {
                const int x = pages ? inner : outer;
                const int y0 = 8 * (pages ? outer : inner);
                int byte = 0;
                // The bottom edge cuts the byte short as the right edge does above: with 9 rows,
                // the second byte of a column has just the bit of row 8, 0x01 with lsb first and
                // 0x80 with msb first.
                for (int k = 0; k < 8 && y0 + k < h; ++k) {
                    byte |= on(x, y0 + k) ? bit(k) : 0;
                }
                out.push_back(static_cast<char>(byte));
            }
        }
    }
    return out;
}

// Gives the tests a scratch folder addressed by plain file names. What goes to the program must
// pass through path() and what is written or read here through put() and read(), so that both
// sides mean the same file.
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
        // The C file is sent to out.c, where a test can read it after this returns. A second call
        // writes to the same two names, so a test that compares two runs has to keep the first
        // result, as it can, the bytes being returned by value.
        options.insert(options.end(),
                       {path(picture), "--binary", path("out.bin"), "-o", path("out.c")});
        const Result result = run(options);
        // EXPECT, not ASSERT, because ASSERT returns from the function without a value. After a
        // failed run the comparison in the test fails too, with the program's own errors already
        // printed.
        EXPECT_EQ(result.status, 0) << result.errors;
        return read("out.bin");
    }
};

// The C file goes where it goes without --binary, so that the header beside
// the bytes declares arrays that something defines.
TEST_F(ImageProgram, binaryWithoutOutputLeavesTheCFileOnStandardOutput) {
    put("p.png", pngFile(borderPicture()));
    // No -o here, on purpose: the arrays have to come out in result.output although --binary and
    // --header both name files.
    const Result result =
        run({path("p.png"), "--binary", path("out.bin"), "--header", path("out.h")});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(result.output.starts_with("// Pictures for the display, written by quelmar-image."))
        << result.output;
    EXPECT_NE(result.output.find("unsigned char p["), std::string::npos) << result.output;
    EXPECT_NE(read("out.h").find("extern unsigned char p["), std::string::npos) << read("out.h");
    EXPECT_FALSE(read("out.bin").empty());
}

// The option values that a test passes on, and in msb the bit order they should come to, which is
// what packMono is told.
struct ScanRow {
    const char *name;
    const char *scan;
    const char *bitOrder; // "" for the scan's own
    bool msb;
};

// Left to themselves, rows and row-bands go msb first and columns and pages lsb first. Each scan
// stands here once with its own order and once with the other one asked for by name.
const ScanRow kScans[] = {
    {"rows", "rows", "", true},           {"rows_lsb", "rows", "lsb", false},
    {"columns", "columns", "", false},    {"columns_msb", "columns", "msb", true},
    {"pages", "pages", "", false},        {"pages_msb", "pages", "msb", true},
    {"row_bands", "row-bands", "", true}, {"row_bands_lsb", "row-bands", "lsb", false},
};

// The picture is held as a function, so it is drawn when a test calls it and not while the table
// is built.
struct MonoPictureRow {
    const char *name;
    std::function<RgbaPicture()> picture;
};

// None of the sides 13, 7, 10 and 9 is a multiple of 8, so each scan ends its lines in a byte that
// is only partly filled.
const MonoPictureRow kMonoPictures[] = {
    {"border13x7", borderPicture},
    {"checkerboard10x9", [] { return checkerboard(10, 9); }},
};

// Two pictures, eight scans and two inversions make 32 tests, each one run of the program.
class MonoLayouts : public ImageProgram,
                    public testing::WithParamInterface<std::tuple<MonoPictureRow, ScanRow, bool>> {
};

// Lit where Y < 128: black, red (Y 76) and blue (Y 29) on white.
TEST_P(MonoLayouts, packTheLitPixelsInEveryScanAndBitOrder) {
    const auto &[pictureRow, scan, invert] = GetParam();
    const RgbaPicture picture = pictureRow.picture();
    put("p.png", pngFile(picture));
    std::vector<std::string> options{"--scan", scan.scan};
    // An empty bit order leaves the option out altogether, so that the scan's own default is what
    // gets tested.
    if (*scan.bitOrder != '\0') {
        options.insert(options.end(), {"--bit-order", scan.bitOrder});
    }
    if (invert) {
        options.push_back("--invert");
    }
    // The expected bytes are packed from the picture as drawn, not from the PNG read back, so they
    // do not depend on the program's decoder.
    const std::string expected =
        packMono([&](int x, int y) { return luminance(picture, x, y) < 128; }, picture.width,
                 picture.height, scan.scan, scan.msb, invert);
    EXPECT_EQ(binaryOf("p.png", options), expected);
}

INSTANTIATE_TEST_SUITE_P(, MonoLayouts,
                         testing::Combine(testing::ValuesIn(kMonoPictures),
                                          testing::ValuesIn(kScans), testing::Values(false, true)),
                         [](const auto &row) {
                             // Joins the rows' names into one, such as
                             // border13x7_rows_lsb_inverted. GoogleTest wants names that are
                             // unique and made of letters, digits and underscores, so a new row
                             // must keep to that.
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::get<1>(row.param).name +
                                    (std::get<2>(row.param) ? "_inverted" : "");
                         });

// A row carries its own way to the expected bytes: the test draws the picture, runs the program
// with the options and compares the result with what pack makes of the same picture.
struct FormatRow {
    const char *name;
    std::vector<std::string> options;
    std::function<RgbaPicture()> picture;
    // The bytes of a picture by the format's rules.
    std::function<std::string(const RgbaPicture &)> pack;
};

// Packs grey levels of 2 or 4 bits in rows, each row starting on a new byte. The tone, if there is
// one, is done on the luminance before the level is chosen; an empty function counts as none.
std::string packLevels(const RgbaPicture &p, int bits, bool msb, bool invert = false,
                       const std::function<int(int)> &tone = nullptr) {
    std::string out;
    const int levels = 1 << bits;
    // Four pixels a byte at 2 bits and two at 4. The bits must divide 8, or a pixel would lie
    // across two bytes.
    const int perByte = 8 / bits;
    for (int y = 0; y < p.height; ++y) {
        for (int x0 = 0; x0 < p.width; x0 += perByte) {
            int byte = 0;
            for (int k = 0; k < perByte && x0 + k < p.width; ++k) {
                const int v = tone ? tone(luminance(p, x0 + k, y)) : luminance(p, x0 + k, y);
                // Adding 127 before dividing by 255 rounds to the nearest level. With the four
                // levels of gray2, a luminance of 127 gives 508 / 255 = 1 and 128 gives 511 / 255
                // = 2.
                const int nearestLevel = (v * (levels - 1) + 127) / 255;
                // The level is turned round among the levels, 3 to 0 and 2 to 1, before it goes
                // into the byte. Places with no pixel are not reached, so they stay 0 in an
                // inverted picture too.
                const int level = invert ? levels - 1 - nearestLevel : nearestLevel;
                // In a row of 11 greys, the third byte holds the levels 2, 3 and 3. With msb first
                // they go to the shifts 6, 4 and 2 and give 0xBC; with lsb first to 0, 2 and 4 and
                // give 0x3E.
                byte |= level << (msb ? 8 - bits * (k + 1) : bits * k);
            }
            out.push_back(static_cast<char>(byte));
        }
    }
    return out;
}

// For the formats of whole bytes, where a row needs no padding and the pixels simply follow each
// other. The function is handed the pixel's four bytes in the order red, green, blue, alpha.
std::string packEach(const RgbaPicture &p,
                     const std::function<std::string(const std::uint8_t *)> &f) {
    std::string out;
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        out += f(&p.pixels[i]);
    }
    return out;
}

// The nearest of a channel's 2^bits levels.
int nearest(int v, int bits) {
    // With 5 bits the top level is 31, so 128 becomes (128 * 31 + 127) / 255 = 16, and 255 becomes
    // 31.
    const int top = (1 << bits) - 1;
    return (v * top + 127) / 255;
}

// Red and blue change places before they are packed, so bgr alters which colour stands in the high
// five bits and not the widths of the fields. Pure red is 0xF800, and 0x001F with bgr.
int rgb565(const std::uint8_t *c, bool bgr) {
    const int r = bgr ? c[2] : c[0];
    const int b = bgr ? c[0] : c[2];
    return nearest(r, 5) << 11 | nearest(c[1], 6) << 5 | nearest(b, 5);
}

// The widths are picked for the packed formats: 11 pixels of gray2 need three bytes, the last with
// three pixels in it, and 17 pixels of gray4 need nine, the last half filled. The colour formats
// have no padding, so any small picture of varied colours will do for them.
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
         // Each pixel is its luminance in a byte of its own, so there is no level to round to and
         // no bit order.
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
             // Red has the top three bits, green the next three and blue the lowest two. Shifts
             // bind tighter than the bitwise or, so each channel is moved to its place before they
             // are joined.
             return std::string(1, static_cast<char>(nearest(c[0], 3) << 5 | nearest(c[1], 3) << 2 |
                                                     nearest(c[2], 2)));
         });
     }},
    {"rgb888",
     {"--format", "rgb888"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             // The braces build the string from a list of three characters, so a channel of 0 is
             // kept as a byte and does not end the string.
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
             // The high byte goes first unless told otherwise: pure green, 0x07E0, is written
             // 0x07, 0xE0.
             return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
         });
     }},
    {"rgb565_swapped",
     {"--format", "rgb565", "--swap-bytes"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             const int v = rgb565(c, false);
             // The same value as without the option, its two bytes exchanged: pure green comes out
             // as 0xE0, 0x07.
             return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
         });
     }},
    {"rgb565_bgr",
     {"--format", "rgb565", "--bgr"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         return packEach(p, [](const std::uint8_t *c) {
             // Only the channels are exchanged; the bytes still go out high byte first. The two
             // options are therefore told apart, each by its own row.
             const int v = rgb565(c, true);
             return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
         });
     }},
    // Level L - 1 - v in the bits written; a row's last byte still padded
    // with 0 bits.
    {"gray2_inverted",
     {"--format", "gray2", "--invert"},
     [] { return horizontalGreys(11, 3); },
     [](const RgbaPicture &p) { return packLevels(p, 2, true, true); }},
    {"gray4_inverted_lsb",
     {"--format", "gray4", "--invert", "--bit-order", "lsb"},
     [] { return horizontalGreys(17, 2); },
     [](const RgbaPicture &p) { return packLevels(p, 4, false, true); }},
    {"gray8_inverted",
     {"--format", "gray8", "--invert"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         std::string out;
         for (int y = 0; y < p.height; ++y) {
             for (int x = 0; x < p.width; ++x) {
                 out.push_back(static_cast<char>(255 - luminance(p, x, y)));
             }
         }
         return out;
     }},
    // The tone's formulas on Y, then the nearest level: 128 + (v - 128) 1.3,
    // then + 10, then 255 (v / 255)^(1 / 2), each rounded half up and
    // clamped.
    {"gray4_toned",
     {"--format", "gray4", "--contrast", "30", "--brightness", "10", "--gamma", "2"},
     [] { return horizontalGreys(17, 2); },
     [](const RgbaPicture &p) {
         return packLevels(p, 4, true, false, [](int v) {
             // Each step rounds and clamps before the next one starts, so the order of the steps
             // matters. A luminance of 0 becomes -38.4 with the contrast and is clamped to 0, then
             // 10 with the brightness, then 50 with the gamma, which is level 3 of gray4.
             const auto clamp = [](double x) {
                 return static_cast<int>(std::clamp(std::floor(x + 0.5), 0.0, 255.0));
             };
             const int contrasted = clamp(128 + (v - 128) * 1.3);
             const int brightened = std::clamp(contrasted + 10, 0, 255);
             return clamp(255 * std::sqrt(brightened / 255.0));
         });
     }},
    {"gray8_darkened",
     {"--format", "gray8", "--contrast", "-20", "--brightness", "-40"},
     [] { return colourful(5, 4); },
     [](const RgbaPicture &p) {
         std::string out;
         for (int y = 0; y < p.height; ++y) {
             for (int x = 0; x < p.width; ++x) {
                 // At -20 % contrast the result lies between 25.6 and 229.6, so nothing needs
                 // clamping yet.
                 const double flattened = 128 + (luminance(p, x, y) - 128) * 0.8;
                 const int contrasted = static_cast<int>(std::floor(flattened + 0.5));
                 // Taking 40 away can pass only the lower end: black goes from 26 to -14 and is
                 // held at 0, while white goes from 230 to 190.
                 out.push_back(static_cast<char>(std::max(contrasted - 40, 0)));
             }
         }
         return out;
     }},
    {"mono_16_bit_png",
     {"--sixteen"},
     [] { return borderPicture(); },
     [](const RgbaPicture &p) {
         // The 16-bit PNG has to give the same bytes as the 8-bit one would, so the expectation is
         // packed from the 8-bit picture.
         return packMono([&](int x, int y) { return luminance(p, x, y) < 128; }, p.width, p.height,
                         "rows", true, false);
     }},
};

class Formats : public ImageProgram, public testing::WithParamInterface<FormatRow> {};

TEST_P(Formats, packEachPixelByTheFormatsRules) {
    const FormatRow &row = GetParam();
    const RgbaPicture picture = row.picture();
    std::vector<std::string> options = row.options;
    // "--sixteen" is a mark for this test and not an option of the program: it chooses the PNG's
    // depth and must not be passed on. It has to be the first option, and since the whole list is
    // then cleared, no other option can stand beside it.
    const bool sixteen = !options.empty() && options.front() == "--sixteen";
    if (sixteen) {
        options.clear();
    }
    put("p.png", pngFile(picture, sixteen));
    // The picture is drawn once and used for both sides, the PNG the program reads and the bytes
    // expected of it.
    EXPECT_EQ(binaryOf("p.png", options), row.pack(picture));
}

INSTANTIATE_TEST_SUITE_P(, Formats, testing::ValuesIn(kFormats), nameOfRow);

struct HeadRow {
    const char *name;
    std::vector<std::string> options;
    const char *format;
};

// The tone in the order it is done, whatever the order of the options.
const HeadRow kHeads[] = {
    {"grey_toned_dithered_inverted",
     {"--format", "gray4", "--gamma", "2.2", "--invert", "--brightness", "-40", "--dither",
      "atkinson", "--contrast", "-20", "--normalize"},
     "// Format: gray4, 16 levels, 0 black, atkinson dithering, inverted (15 - level written), "
     "normalized, contrast -20 %, brightness -40, gamma 2.2; layout: rows, the first pixel in "
     "the high bits."},
    {"rgb565_dithered",
     {"--format", "rgb565", "--dither", "bayer4", "--gamma", "0.45"},
     "// Format: rgb565, high byte first, bayer4 dithering, gamma 0.45; layout: rows."},
    {"neutral_tone_unsaid",
     {"--format", "gray8", "--contrast", "0", "--brightness", "0", "--gamma", "1"},
     "// Format: gray8, 256 levels, 0 black; layout: rows."},
};

class Head : public ImageProgram, public testing::WithParamInterface<HeadRow> {};

TEST_P(Head, saysTheDitherTheInversionAndTheTone) {
    put("p.png", pngFile(borderPicture()));
    std::vector<std::string> options = GetParam().options;
    // With no -o the C file comes out on standard output, where the test looks for its head.
    options.push_back(path("p.png"));
    const Result result = run(options);
    ASSERT_EQ(result.status, 0) << result.errors;
    // The line end is part of what is looked for, so nothing may follow the last words of the
    // format. That is how the neutral row proves that a contrast of 0, a brightness of 0 and a
    // gamma of 1 are left out.
    EXPECT_NE(result.output.find(systemLineEnds(std::string(GetParam().format) + "\r\n")),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(, Head, testing::ValuesIn(kHeads), nameOfRow);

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
    // The picture goes row by row, so the values come out in the order red, green, blue, white, as
    // the table has them.
    put("p.png", pngFile(pictureOf({"RG", "BW"}, colourKey())));
    std::vector<std::string> options{"--format", "rgb565", path("p.png")};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const Result result = run(options);
    ASSERT_EQ(result.status, 0) << result.errors;
    // The declaration, the one line of values and the closing brace must stand directly after one
    // another, so a value too many or too few is found as well.
    EXPECT_NE(result.output.find(systemLineEnds(std::string(GetParam().declaration) + "\r\n" +
                                                GetParam().values + "\r\n};")),
              std::string::npos)
        << result.output;
    // p_bytes counts bytes and not elements, so it is 8 both for the four shorts and for the eight
    // chars.
    EXPECT_NE(result.output.find("enum { p_width = 2, p_height = 2, p_bytes = 8 };"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, Rgb565Text, testing::ValuesIn(kRgb565Texts), nameOfRow);

// Three frames on a 4 x 2 screen, palette 0 red, 1 green, 2 blue, 3 the
// transparent index: frame 1 all red, kept (disposal 1); frame 2 blue over
// the left half, then cleared (2); frame 3 green over the right column,
// with a transparent pixel, then restored (3).
std::string threeFrameGif() {
    // The fourth colour fills the table up to four entries and is not seen, because frame 3 names
    // its index as transparent.
    const std::vector<Colour> palette{kRed, kGreen, kBlue, kWhite};
    // A GIF counts its delays in hundredths of a second, so 10, 25 and 7 are the 100, 250 and 70
    // ms that the tests look for. Frames 2 and 3 cover only a part of the screen, so what shows
    // beside them depends on how the frame before was disposed of.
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
    // The braces make each of these a list of three characters, in which the zeros count as bytes.
    const std::string w{'\xFF', '\xFF', '\xFF'};
    // One line here is one frame, the four pixels of its upper row and then the four of its lower
    // one. That makes 24 bytes a frame and 72 in all.
    const std::string expected = r + r + r + r + r + r + r + r + //
                                 b + b + r + r + b + b + r + r + //
                                 w + w + r + g + w + w + r + r;
    EXPECT_EQ(binaryOf("spin.gif", {"--format", "rgb888"}), expected);
    const std::string c = read("out.c");
    // spin_bytes is the size of a single frame, 4 * 2 pixels of 3 bytes, and spin_frame_count has
    // to be multiplied in to get the whole array.
    EXPECT_NE(c.find("enum { spin_width = 4, spin_height = 2, spin_bytes = 24, "
                     "spin_frame_count = 3 };"),
              std::string::npos)
        << c;
    EXPECT_NE(c.find("unsigned long spin_delays_ms[3] = {100,250,70};"), std::string::npos) << c;
    EXPECT_NE(c.find("unsigned char spin_frames[3][24] = {"), std::string::npos) << c;
}

TEST_F(ImageProgram, takesTheFramesOfARange) {
    put("spin.gif", threeFrameGif());
    // Frame 2 is blue over red that frame 1 left behind. The right half being red shows that the
    // frames before the range are still composed, though they are not written.
    const std::string b{0, 0, '\xFF'}, r{'\xFF', 0, 0};
    EXPECT_EQ(binaryOf("spin.gif", {"--format", "rgb888", "--frames", "2-2"}),
              b + b + r + r + b + b + r + r);
    EXPECT_NE(read("out.c").find("spin_frame_count = 1"), std::string::npos);
}

TEST_F(ImageProgram, readsAGifWithoutItsTrailerAndSaysSo) {
    std::string gif = threeFrameGif();
    // The last byte of a GIF is its trailer, so dropping it leaves every frame whole.
    gif.pop_back();
    put("spin.gif", gif);
    // Without options the format is mono at threshold 128, which is why warnings about lit frames
    // follow the note. Frame 3 gets none: its cleared white half and its green pixel, luminance
    // 150, stay dark.
    const Result result = run({path("spin.gif"), "-o", path("out.c")});
    EXPECT_EQ(result.status, 0) << result.errors;
    // Its first two frames, all red and then blue and red, light every pixel.
    EXPECT_EQ(result.errors,
              path("spin.gif") +
                  ": note: the GIF ends after its last whole frame without its "
                  "trailer byte (0x3B); it is read as browsers read it\n" +
                  path("spin.gif") +
                  ": warning: frame 1: every pixel is lit: the picture is all one shade, "
                  "luminance 76\n" +
                  path("spin.gif") +
                  ": warning: frame 2: every pixel is lit: every pixel's luminance is under the "
                  "threshold 128; --threshold auto leaves its lighter pixels dark\n");
    // The last frame must be kept even though the file ends right behind it.
    EXPECT_NE(read("out.c").find("spin_frame_count = 3"), std::string::npos);
}

// The lines are compared whole with those of the C file, so a line must be given from its slashes
// to its last character.
struct FrameCommentRow {
    const char *name;
    std::vector<std::string> options;
    std::vector<std::string> expectedLines;
};

// GoogleTest finds this overload through the row's type and prints a failing row by its name.
// Without it, the raw bytes of the struct would be printed.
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
        // Each line may stand anywhere in the file; the order is not looked at. The count below
        // closes the gap this leaves, since a frame comment too many would pass here.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << c;
    }
    // No frame comment but those expected.
    const auto frameComments = std::count_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.starts_with("// frame ");
    });
    // The expected lines are counted with the same filter because they may hold others, such as
    // the line that begins with the array's name.
    const auto expectedFrameComments =
        std::count_if(GetParam().expectedLines.begin(), GetParam().expectedLines.end(),
                      [](const std::string &l) { return l.starts_with("// frame "); });
    EXPECT_EQ(frameComments, expectedFrameComments) << c;
}

INSTANTIATE_TEST_SUITE_P(, FrameComments, testing::ValuesIn(kFrameComments), nameOfRow);

// Pictures of which a mono array would light nothing, or everything.
const std::map<char, Colour> &blankKey() {
    // Being a static inside the function, the map is built at the first call. That call comes from
    // drawn while kBlankPictures is being set up before main, when the order of construction
    // matters.
    static const std::map<char, Colour> key = {{'W', kWhite},
                                               {'.', kClear},
                                               {'K', kBlack},
                                               {'L', {200, 200, 200, 255}},
                                               {'D', {40, 40, 40, 255}},
                                               {'N', {250, 250, 250, 255}},
                                               {'R', kRed}};
    return key;
}

// Both colours, luminance 200 and 255, lie above the default threshold of 128, so none of the
// three frames lights a pixel. They still differ from each other, and a threshold found between
// the two shades parts them.
std::string lightSpinner() {
    const Colour grey{200, 200, 200, 255};
    return gifFile(4, 1, {grey, kWhite},
                   {{.width = 4, .height = 1, .indices = {0, 1, 1, 1}, .delay = 8},
                    {.width = 4, .height = 1, .indices = {1, 0, 1, 1}, .delay = 8},
                    {.width = 4, .height = 1, .indices = {1, 1, 0, 1}, .delay = 8}});
}

// Its first frame light grey and white, the others lit and dark.
std::string spinnerLitAfterItsFirstFrame() {
    // Frame 1 uses just the grey and the white, so nothing in it is lit; frames 2 and 3 each have
    // one black pixel. The warning must then name frame 1 and leave the others out.
    return gifFile(4, 1, {{200, 200, 200, 255}, kWhite, kBlack},
                   {{.width = 4, .height = 1, .indices = {0, 1, 1, 1}, .delay = 8},
                    {.width = 4, .height = 1, .indices = {2, 1, 1, 1}, .delay = 8},
                    {.width = 4, .height = 1, .indices = {1, 2, 1, 1}, .delay = 8}});
}

// @ in the file and the warnings is the scratch folder; no warning, no row
// of warnings.
struct BlankRow {
    // An empty list of warnings is an expectation too: the run must then say nothing at all.
    const char *name;
    std::function<std::string()> picture;
    std::vector<std::string> options;
    std::vector<std::string> warnings;
};

void PrintTo(const BlankRow &row, std::ostream *out) {
    *out << row.name;
}

// The picture is drawn at once and the lambda keeps a copy of it. It must not keep the rows, since
// the list they come in is gone once the call that passed it ends. The PNG is made anew at each
// call.
std::function<std::string()> drawn(std::initializer_list<std::string_view> rows) {
    const RgbaPicture picture = pictureOf(rows, blankKey());
    return [picture] { return pngFile(picture); };
}

// Has to stand before the table that uses it: the objects of one source file are built from top to
// bottom, and the table's strings are joined from this one while it is being built.
const std::string kLightOnTransparency =
    "no pixel is lit: the picture is light on transparency, over the white background; ";

// W, N and L have luminances of 255, 250 and 200, all above the threshold of 128, and D and K 40
// and 0, both below it. A row made of one group alone is therefore wholly dark or wholly lit at
// that threshold. A transparent pixel takes the background's shade, so the rows with a dot depend
// on --background as well.
const BlankRow kBlankPictures[] = {
    // A white logo on transparency, as a desktop's: the white background hides it.
    {"light_on_transparency",
     drawn({"W.W.", ".W.W"}),
     {},
     {kLightOnTransparency + "--background black --invert gives its light pixels the 1 bits"}},
    {"light_on_transparency_inverted",
     drawn({"W.W.", ".W.W"}),
     {"--invert"},
     {kLightOnTransparency + "--background black gives its light pixels the 1 bits"}},
    {"light_on_transparency_over_light_grey",
     drawn({"W.W.", ".W.W"}),
     {"--background", "#C0C0C0"},
     {"no pixel is lit: the picture is light on transparency, over a light background; "
      "--background black --invert gives its light pixels the 1 bits"}},
    {"light_picture",
     drawn({"LWLW", "WWWW"}),
     {},
     {"no pixel is lit: every pixel's luminance is the threshold 128 or more; --threshold auto "
      "lights its darker pixels"}},
    {"light_picture_under_a_threshold_given",
     drawn({"LWLW", "WWWW"}),
     {"--threshold", "100"},
     {"no pixel is lit: every pixel's luminance is the threshold 100 or more; --threshold auto "
      "lights its darker pixels"}},
    {"dark_picture",
     drawn({"KDDD", "DDDD"}),
     {},
     {"every pixel is lit: every pixel's luminance is under the threshold 128; --threshold auto "
      "leaves its lighter pixels dark"}},
    // One shade: nothing parts it, so nothing is named.
    {"all_white",
     drawn({"WW", "WW"}),
     {},
     {"no pixel is lit: the picture is all one shade, luminance 255"}},
    {"all_white_under_otsus_threshold",
     drawn({"WW", "WW"}),
     {"--threshold", "auto"},
     {"no pixel is lit: the picture is all one shade, luminance 255"}},
    {"all_black",
     drawn({"KK"}),
     {},
     {"every pixel is lit: the picture is all one shade, luminance 0"}},
    {"dark_on_transparency_over_black",
     drawn({"K.", ".K"}),
     {"--background", "black"},
     {"every pixel is lit: the picture is dark on transparency, over a dark background; "
      "--background white lights the picture alone"}},
    {"too_light_for_error_diffusion",
     drawn({"LWLW", "WWWW"}),
     {"--dither", "floyd-steinberg"},
     {"no pixel is lit: the picture is too light for the dithering to light a pixel; "
      "--threshold auto lights its darker pixels"}},
    // The ordered dithers have no threshold to name.
    {"too_light_for_bayer",
     drawn({"NWNW"}),
     {"--dither", "bayer4"},
     {"no pixel is lit: the picture is too light for the dithering to light a pixel"}},
    {"light_spinner_every_frame_at_once",
     lightSpinner,
     {},
     {"frames 1-3: no pixel is lit: every pixel's luminance is the threshold 128 or more; "
      "--threshold auto lights its darker pixels"}},
    {"one_frame_of_three",
     spinnerLitAfterItsFirstFrame,
     {},
     {"frame 1: no pixel is lit: every pixel's luminance is the threshold 128 or more; "
      "--threshold auto lights its darker pixels"}},
    // Counted as the file counts them.
    {"a_range_of_frames",
     lightSpinner,
     {"--frames", "2-3"},
     {"frames 2-3: no pixel is lit: every pixel's luminance is the threshold 128 or more; "
      "--threshold auto lights its darker pixels"}},
    // What the warnings name does light a part of the picture.
    {"background_black_and_invert_show_the_logo",
     drawn({"W.W.", ".W.W"}),
     {"--background", "black", "--invert"},
     {}},
    {"otsus_threshold_shows_the_light_picture",
     drawn({"LWLW", "WWWW"}),
     {"--threshold", "auto"},
     {}},
    {"otsus_threshold_shows_the_dark_picture",
     drawn({"KDDD", "DDDD"}),
     {"--threshold", "auto"},
     {}},
    {"white_background_shows_the_dark_picture", drawn({"K.", ".K"}), {}, {}},
    {"otsus_threshold_shows_the_spinner", lightSpinner, {"--threshold", "auto"}, {}},
    {"partly_lit", drawn({"KW", "WK"}), {}, {}},
    // Only mono lights pixels.
    {"white_in_grey", drawn({"WW", "WW"}), {"--format", "gray4"}, {}},
    {"white_in_colour", drawn({"WW", "WW"}), {"--format", "rgb565"}, {}},
};

// Each row runs twice, with and without --werror, so one list of warnings serves for both forms of
// the message.
class BlankPictures : public ImageProgram,
                      public testing::WithParamInterface<std::tuple<BlankRow, bool>> {};

// Warned of, the files written and the exit status 0; under --werror each
// warning is an error, exit status 1, and nothing is written.
TEST_P(BlankPictures, areWarnedOfWithTheOptionThatShowsThem) {
    const auto &[row, werror] = GetParam();
    // The file's name follows from the bytes: a GIF begins with those three letters, and whatever
    // does not is a PNG here.
    const std::string file = row.picture().starts_with("GIF") ? "icon.gif" : "icon.png";
    put(file, row.picture());
    std::vector<std::string> arguments = row.options;
    if (werror) {
        arguments.push_back("--werror");
    }
    arguments.insert(arguments.end(), {path(file), "-o", path("out.c"), "--header", path("out.h"),
                                       "--binary", path("out.bin"), "--preview", path("out.png")});
    // The listing is taken after the input has been written, so that in the comparison below only
    // files made by the program could make a difference.
    const auto before = listing();
    const Result result = run(arguments);
    std::string expected;
    // The warnings must come in the row's order, each on a line of its own. With --werror the
    // words stay the same; the label changes to error, and the option that made it one is added in
    // brackets.
    for (const std::string &warning : row.warnings) {
        expected += path(file) + (werror ? ": error: " + warning + " [--werror]\n"
                                         : ": warning: " + warning + "\n");
    }
    EXPECT_EQ(result.errors, expected);
    // A row without warnings goes on to the checks below even with --werror, since the option must
    // not change a run that has nothing to warn of. A row with warnings stops here, as the files
    // looked for below must not exist.
    if (werror && !row.warnings.empty()) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(listing(), before);
        return;
    }
    EXPECT_EQ(result.status, 0);
    // A warning alone holds back none of the four outputs.
    for (const char *written : {"out.c", "out.h", "out.bin", "out.png"}) {
        EXPECT_TRUE(std::filesystem::exists(folder / written)) << written;
    }
}

INSTANTIATE_TEST_SUITE_P(, BlankPictures,
                         testing::Combine(testing::ValuesIn(kBlankPictures),
                                          testing::Values(false, true)),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_werror" : "");
                         });

TEST_F(ImageProgram, givesTheThresholdFoundForEachPicture) {
    // Left half black, right half white: Otsu's threshold is the first
    // luma past black; the grey one is split between its two greys.
    put("halves.png", pngFile(pictureOf({"KKWW", "KKWW"}, colourKey())));
    // The two greys are 60 and 200, and a pixel is lit when it lies under the threshold. The
    // lowest value that parts them is 61, which lights the first and leaves the second dark.
    RgbaPicture greys{2, 1, {60, 60, 60, 255, 200, 200, 200, 255}};
    put("greys.png", pngFile(greys));
    // Both pictures go into one run, so a threshold kept from the first one would show in the
    // second.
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
    // --invert turns the picture's bits, not the mask's. The mask is 1 for the alphas 255 and 128
    // and 0 for 127 and 0, which gives 0xC0 with msb first and the lower half of the byte as
    // padding.
    const Result inverted = run({path("a.png"), "--mask", "--invert", "-o", path("a.c")});
    ASSERT_EQ(inverted.status, 0) << inverted.errors;
    const std::string c = read("a.c");
    EXPECT_NE(c.find(systemLineEnds("unsigned char a_mask[1] = {\r\n0xC0,\r\n};")),
              std::string::npos)
        << c;
    // Fit's padding: a 4 x 1 picture in a 4 x 3 box stands in the middle row.
    const Result padded = run({path("a.png"), "--mask", "--size", "4x3", "-o", path("a.c")});
    ASSERT_EQ(padded.status, 0) << padded.errors;
    // The rows above and below the picture in the box count as transparent, so their mask bytes
    // are 0 and the picture's own row keeps its 0xC0.
    EXPECT_NE(
        read("a.c").find(systemLineEnds("unsigned char a_mask[3] = {\r\n0x00,0xC0,0x00,\r\n};")),
        std::string::npos)
        << read("a.c");
}

// Colours from colourful's walk, and every alpha from a second walk, so that
// the mask's 1s fall anywhere: 10 x 9, so that rows, columns and pages each
// end in a part of a byte.
RgbaPicture translucent(int width, int height) {
    // The colours are left as colourful draws them; the loop begins at byte 3 and goes in steps of
    // 4, so it replaces just the alphas.
    RgbaPicture picture = colourful(width, height);
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        // In a picture 10 wide a row is 40 bytes, so i / 40 is the row's number and moves the
        // pattern on from row to row. The first three alphas are 111, 3 and 151, of which only the
        // third counts as opaque.
        picture.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 40 * 91) % 256);
    }
    return picture;
}

// 128 is the first alpha that counts as opaque, the same border that the test with the alphas 128
// and 127 sets. The colour plays no part.
bool opaque(const RgbaPicture &p, int x, int y) {
    return p.pixels[static_cast<std::size_t>((y * p.width + x) * 4 + 3)] >= 128;
}

// A format and the layout its mask takes by default: the picture's own for
// mono (never inverted), rows msb first for the others.
struct MaskFormatRow {
    const char *name;
    std::vector<std::string> options;
    const char *scan;
    bool msb;
};

// The mask follows the picture's scan and bit order for mono alone. The gray4 row asks for lsb
// first, and its mask is still msb first, because the option speaks of the grey levels. The
// inverted mono row keeps a mask that is not inverted.
const MaskFormatRow kMaskFormats[] = {
    {"mono", {}, "rows", true},
    {"mono_pages_inverted", {"--scan", "pages", "--invert"}, "pages", false},
    {"mono_columns_msb", {"--scan", "columns", "--bit-order", "msb"}, "columns", true},
    {"gray2", {"--format", "gray2"}, "rows", true},
    {"gray4_lsb", {"--format", "gray4", "--bit-order", "lsb"}, "rows", true},
    {"gray8", {"--format", "gray8"}, "rows", true},
    {"rgb332", {"--format", "rgb332"}, "rows", true},
    {"rgb565", {"--format", "rgb565"}, "rows", true},
    {"rgb565_swapped_pairs", {"--format", "rgb565", "--swap-bytes", "--bytes"}, "rows", true},
    {"rgb888_bgr", {"--format", "rgb888", "--bgr"}, "rows", true},
};

// The mask's own layout, as given: a scan given brings its own bit order, a
// bit order alone keeps the format's default scan.
struct MaskLayoutRow {
    const char *name;
    std::vector<std::string> options;
    const char *scan; // none: the format's default
    std::optional<bool> msb;
};

// Where the scan is null or the order is not set, the test works out what applies from the
// format's row. The row in capitals expects the same as the option in small letters would.
const MaskLayoutRow kMaskLayouts[] = {
    {"by_default", {}, nullptr, std::nullopt},
    {"lsb_first", {"--mask-bit-order", "lsb"}, nullptr, false},
    {"msb_first_in_capitals", {"--mask-bit-order", "MSB"}, nullptr, true},
    {"rows", {"--mask-scan", "rows"}, "rows", true},
    {"columns", {"--mask-scan", "columns"}, "columns", false},
    {"pages", {"--mask-scan", "pages"}, "pages", false},
    {"pages_msb", {"--mask-scan", "pages", "--mask-bit-order", "msb"}, "pages", true},
    {"row_bands_lsb", {"--mask-scan", "row-bands", "--mask-bit-order", "lsb"}, "row-bands", false},
};

// Ten formats and eight layouts make 80 tests, of two runs each.
class MaskLayouts : public ImageProgram,
                    public testing::WithParamInterface<std::tuple<MaskFormatRow, MaskLayoutRow>> {};

// The binary holds the picture's bytes, then its mask's: the picture's are
// those it has without --mask.
TEST_P(MaskLayouts, followThePictureWithItsOpaquePixelsInTheMasksLayout) {
    const auto &[format, layout] = GetParam();
    const RgbaPicture picture = translucent(10, 9);
    put("p.png", pngFile(picture));
    // The run without a mask comes first and serves as the measure: its bytes must stand unchanged
    // at the front of the masked file, and its length says where the mask begins.
    const std::string alone = binaryOf("p.png", format.options);
    std::vector<std::string> options = format.options;
    options.push_back("--mask");
    options.insert(options.end(), layout.options.begin(), layout.options.end());
    const std::string masked = binaryOf("p.png", options);
    // Asserted, since substr throws when it is asked to start past the end of the string.
    ASSERT_GE(masked.size(), alone.size());
    EXPECT_EQ(masked.substr(0, alone.size()), alone);
    // The mask's own scan wins if one is given; otherwise the format's default holds.
    const std::string scan = layout.scan != nullptr ? layout.scan : format.scan;
    const bool ownDefault = scan == "rows" || scan == "row-bands";
    // A bit order given for the mask wins. Failing that, a scan given brings its own order, and
    // with neither the format's default stays. For mono_columns_msb with --mask-scan pages the
    // order is lsb first, although the picture's is msb first.
    const bool msb = layout.msb.value_or(layout.scan != nullptr ? ownDefault : format.msb);
    // The inversion is false whatever the format's options say, since a mask has 1 for opaque in
    // an inverted picture as well.
    EXPECT_EQ(masked.substr(alone.size()),
              packMono([&](int x, int y) { return opaque(picture, x, y); }, picture.width,
                       picture.height, scan, msb, false));
}

INSTANTIATE_TEST_SUITE_P(, MaskLayouts,
                         testing::Combine(testing::ValuesIn(kMaskFormats),
                                          testing::ValuesIn(kMaskLayouts)),
                         nameOfRow);

// What the header declares of a mask and the C file says of it: the mask's
// size as NAME_mask_bytes where its layout is not the picture's, the arrays
// a frame a row for an animation.
struct MaskDeclarationRow {
    // animation chooses which of the two inputs the test hands to the program, and with it the
    // names, p or spin, that the row's lines must use.
    const char *name;
    std::vector<std::string> options;
    bool animation;
    std::vector<std::string> headerLines;
    std::vector<std::string> cLines;
};

void PrintTo(const MaskDeclarationRow &row, std::ostream *out) {
    *out << row.name;
}

// The mask's size gets a name of its own as soon as its layout differs from the picture's, even
// where the two numbers might agree. Only mono with its default mask goes without, because p_bytes
// then holds for both arrays.
const MaskDeclarationRow kMaskDeclarations[] = {
    // 10 x 9: 2 bytes a row, mono's mask the same.
    {"mono_in_the_pictures_layout",
     {},
     false,
     {"// p: 10x9, 18 bytes, and as many in its mask.",
      "enum { p_width = 10, p_height = 9, p_bytes = 18 };", "extern unsigned char p[18];",
      "extern unsigned char p_mask[18];"},
     {"// Format: mono, threshold 128, with masks (1 where opaque); layout: rows, msb first, a "
      "lit pixel is 1.",
      "unsigned char p_mask[18] = {"}},
    // Pages of 8 rows: 2 pages of 10 columns.
    {"mono_with_a_layout_of_its_own",
     {"--mask-scan", "pages"},
     false,
     {"// p: 10x9, 18 bytes, and 20 bytes in its mask.",
      "enum { p_width = 10, p_height = 9, p_bytes = 18, p_mask_bytes = 20 };",
      "extern unsigned char p_mask[20];"},
     {"// Masks: pages, lsb first.", "unsigned char p_mask[20] = {"}},
    {"rgb565_in_rows_msb_first",
     {"--format", "rgb565", "--prefix", "const"},
     false,
     {"// p: 10x9, 180 bytes, and 18 bytes in its mask.",
      "enum { p_width = 10, p_height = 9, p_bytes = 180, p_mask_bytes = 18 };",
      "extern const unsigned short p[90];", "extern const unsigned char p_mask[18];"},
     {"// Format: rgb565, high byte first, with masks (1 where opaque); layout: rows.",
      "// Masks: rows, msb first.", "const unsigned short p[90] = {",
      "const unsigned char p_mask[18] = {"}},
    // The animation's frames 4 x 2: 24 bytes of rgb888, a byte a row of
    // mask; frame 3 opaque in its right half alone.
    {"rgb888_animation_a_mask_a_frame",
     {"--format", "rgb888"},
     true,
     {"// spin: 4x2, 3 frames of 24 bytes, 72 bytes in all, and 2 bytes a frame in its mask.",
      "enum { spin_width = 4, spin_height = 2, spin_bytes = 24, spin_frame_count = 3, "
      "spin_mask_bytes = 2 };",
      "extern unsigned char spin_frames[3][24];", "extern unsigned char spin_mask[3][2];"},
     {"unsigned char spin_mask[3][2] = {", "{0xF0,0xF0},", "{0x30,0x30},"}},
};

class MaskDeclarations : public ImageProgram,
                         public testing::WithParamInterface<MaskDeclarationRow> {};

TEST_P(MaskDeclarations, declareTheMaskWithItsOwnSize) {
    const MaskDeclarationRow &row = GetParam();
    put("p.png", pngFile(translucent(10, 9)));
    put("spin.gif", threeFrameGif());
    std::vector<std::string> arguments = row.options;
    arguments.insert(arguments.end(), {"--mask", path(row.animation ? "spin.gif" : "p.png"), "-o",
                                       path("out.c"), "--header", path("out.h")});
    const Result result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    // The header and the C file go through the same check, each paired with its own lines. The
    // text is read before the loop begins, and a line may stand anywhere in its file.
    for (const auto &[file, expected] :
         {std::pair(read("out.h"), row.headerLines), std::pair(read("out.c"), row.cLines)}) {
        const std::vector<std::string> lines = linesOf(file);
        for (const std::string &line : expected) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                                << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, MaskDeclarations, testing::ValuesIn(kMaskDeclarations), nameOfRow);

// 8 x 13: a pixel a row stepping right, then four, a gap and two; X11's
// writer puts twelve bytes a line, lower-case.
TEST_F(ImageProgram, writesAnXbmPictureAsX11DoesWithItsHeadAtTheEnd) {
    // Lsb first puts the leftmost pixel in bit 0, so the diagonal gives 0x01, 0x02, 0x04 and so on
    // to 0x80 and then starts again. The last row has the pixels 0 to 3, 6 and 7 lit: 0x0F + 0xC0
    // = 0xCF. Being the thirteenth byte, it is the one that needs a second line.
    put("diag.png", pngFile(pictureOf({"KWWWWWWW", "WKWWWWWW", "WWKWWWWW", "WWWKWWWW", "WWWWKWWW",
                                       "WWWWWKWW", "WWWWWWKW", "WWWWWWWK", "KWWWWWWW", "WKWWWWWW",
                                       "WWKWWWWW", "WWWKWWWW", "KKKKWWKK"},
                                      colourKey())));
    const Result result = run({"--form", "xbm", path("diag.png")});
    ASSERT_EQ(result.status, 0) << result.errors;
    // The whole output is compared, so the comments must come after the array and nothing may
    // stand before the first #define.
    EXPECT_EQ(result.output,
              systemLineEnds("#define diag_width 8\r\n"
                             "#define diag_height 13\r\n"
                             "static unsigned char diag_bits[] = {\r\n"
                             "   0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01, 0x02, "
                             "0x04, 0x08,\r\n"
                             "   0xcf};\r\n"
                             "\r\n"
                             "// Pictures for the display, written by quelmar-image.\r\n"
                             "// From diag.png.\r\n"
                             "// Format: mono, threshold 128; layout: rows, lsb first, a lit "
                             "pixel is 1.\r\n"
                             "// diag: 8x13, 13 bytes.\r\n"));
}

// One picture of an XBM file as its lines give it.
struct XbmRead {
    // For a mask this is the picture's name with _mask behind it, since the file gives a mask its
    // own #defines as it does a picture.
    std::string name;
    int width = 0;
    int height = 0;
    std::string bits;
    std::string declaration; // the line that opens NAME_bits

    // Compares all five members, which is what lets a test compare whole vectors of pictures in
    // one step.
    bool operator==(const XbmRead &) const = default;
};

// The bits are any bytes at all, so they are printed by GoogleTest's own printer, which escapes
// those that cannot be shown.
void PrintTo(const XbmRead &read, std::ostream *out) {
    *out << read.name << " " << read.width << "x" << read.height << " '" << read.declaration << "' "
         << testing::PrintToString(read.bits);
}

// Every picture of the file, read as X11's reader takes it: the #defines of
// each, then the bytes of NAME_bits to its "};".
std::vector<XbmRead> readXbm(const std::string &text) {
    // The list grows at each #define of a width. The lines that follow belong to its last entry,
    // until the next width.
    std::vector<XbmRead> pictures;
    bool inBits = false;
    for (const std::string &line : linesOf(text)) {
        std::istringstream words(line);
        std::string first, name;
        int value = 0;
        if (line.starts_with("#define ")) {
            words >> first >> name >> value;
            // A name that ends in _width opens a new picture, and the six characters of that
            // ending are cut off to get the picture's name. A mask comes through here as well:
            // a_mask_width opens the picture a_mask.
            if (name.ends_with("_width")) {
                pictures.push_back({name.substr(0, name.size() - 6), value, 0, "", ""});
            } else if (!pictures.empty() && name == pictures.back().name + "_height") {
                // The height is taken only under the same name as the width before it. If the
                // names do not agree it stays 0, and the comparison in the test fails.
                pictures.back().height = value;
            }
        } else if (line.starts_with("static ") && !pictures.empty()) {
            // The line is kept whole, so a prefix between static and the type is compared too. No
            // bytes are looked for in it; they are read from the next line on.
            pictures.back().declaration = line;
            inBits = true;
        } else if (inBits) {
            // Each 0x is a value. Going on two characters after the last find steps over that 0x
            // and cannot miss the next one.
            for (std::size_t at = line.find("0x"); at != std::string::npos;
                 at = line.find("0x", at + 2)) {
                // Just the two hexadecimal digits after 0x are read, as a byte in the file has no
                // more: "0xcf" gives 207, stored as one character.
                pictures.back().bits.push_back(
                    static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16)));
            }
            // Set after the line's bytes have been taken, because the last bytes stand on the same
            // line as the closing brace. The comments that follow it are then not searched for
            // values.
            inBits = !line.ends_with("};");
        }
    }
    return pictures;
}

// Lit where the luminance laid over white is under 128.
bool litOverWhite(const RgbaPicture &p, int x, int y) {
    // The index of the pixel's red byte; green, blue and alpha follow it.
    const std::size_t i = static_cast<std::size_t>((y * p.width + x) * 4);
    const int alpha = p.pixels[i + 3];
    int channels[3];
    for (std::size_t c = 0; c < 3; ++c) {
        // Each channel is mixed with white by its alpha and rounded to the nearest. An alpha of
        // 255 gives the channel itself, and an alpha of 0 gives 255 whatever the colour, so a
        // fully transparent pixel is never lit.
        channels[c] = (p.pixels[i + c] * alpha + 255 * (255 - alpha) + 127) / 255;
    }
    // The weights and the rounding are those of luminance, done on the mixed channels, so for an
    // opaque picture the two agree.
    return (299 * channels[0] + 587 * channels[1] + 114 * channels[2] + 500) / 1000 < 128;
}

// The expected picture in the one layout an XBM has: rows, lsb first, a lit pixel 1. lit decides
// what is packed, so the same function serves for a picture with litOverWhite and for its mask
// with opaque. The prefix has to bring the blank that parts it from the type.
XbmRead xbmOf(const std::string &name, const RgbaPicture &p,
              const std::function<bool(const RgbaPicture &, int, int)> &lit,
              const std::string &prefix = "") {
    return {name, p.width, p.height,
            packMono([&](int x, int y) { return lit(p, x, y); }, p.width, p.height, "rows", false,
                     false),
            "static " + prefix + "unsigned char " + name + "_bits[] = {"};
}

// For frames of an animation, which exist only once they are composed: the bits are written out by
// hand instead of being packed from a picture.
XbmRead xbmOf(const std::string &name, int width, int height, std::string bits) {
    return {name, width, height, std::move(bits), "static unsigned char " + name + "_bits[] = {"};
}

// The files an XBM run reads: p.png the border, a.png translucent, spin.gif
// the three frames; @ stands for the scratch folder.
struct XbmRow {
    const char *name;
    std::vector<std::string> arguments;
    std::function<std::vector<XbmRead>()> expected;
    // Empty unless a row gives it, so a row without lines to look for can end after its pictures.
    std::vector<std::string> tailLines = {};
};

// expected is a function, so the pictures are packed when the test runs and not while the table is
// built. The order of the vector is the order in the file: a mask comes right after its own
// picture, before the next one.
const XbmRow kXbmRows[] = {
    {"still", {"@p.png"}, [] { return std::vector{xbmOf("p", borderPicture(), litOverWhite)}; }},
    {"rows_lsb_first_given_as_xbms_own",
     {"--scan", "rows", "--bit-order", "LSB", "@p.png"},
     [] { return std::vector{xbmOf("p", borderPicture(), litOverWhite)}; }},
    {"prefix_between_static_and_the_type",
     {"--prefix", "const PROGMEM", "@p.png"},
     [] { return std::vector{xbmOf("p", borderPicture(), litOverWhite, "const PROGMEM ")}; }},
    {"named",
     {"-n", "logo", "@p.png"},
     [] { return std::vector{xbmOf("logo", borderPicture(), litOverWhite)}; }},
    {"mask_after_its_picture",
     {"--mask", "@a.png"},
     [] {
         const RgbaPicture a = translucent(10, 9);
         return std::vector{xbmOf("a", a, litOverWhite), xbmOf("a_mask", a, opaque)};
     },
     {"// Format: mono, threshold 128, with masks (1 where opaque); layout: rows, lsb first, a "
      "lit pixel is 1.",
      "// a: 10x9, 18 bytes, and as many in its mask."}},
    {"mask_in_xbms_own_layout_given",
     {"--mask", "--mask-scan", "rows", "--mask-bit-order", "lsb", "@a.png"},
     [] {
         const RgbaPicture a = translucent(10, 9);
         return std::vector{xbmOf("a", a, litOverWhite), xbmOf("a_mask", a, opaque)};
     }},
    {"several_pictures_one_after_another",
     {"@p.png", "@a.png"},
     [] {
         return std::vector{xbmOf("p", borderPicture(), litOverWhite),
                            xbmOf("a", translucent(10, 9), litOverWhite)};
     }},
    // Frame 2 blue and red, all lit and opaque; frame 3 white (cleared) on
    // the left, red lit, green dark; numbered as the file numbers them.
    {"frames_each_a_picture_with_its_mask",
     {"--mask", "--frames", "2-3", "@spin.gif"},
     [] {
         // Lsb first, x 0 is bit 0. Frame 3's upper row is white, white, red, green, so only bit 2
         // is lit, 0x04; its lower row has red at x 2 and 3, 0x0C. The mask takes the green pixel
         // as well, being opaque, and is 0x0C in both rows. A frame's number is part of its name.
         return std::vector{
             xbmOf("spin_2", 4, 2, "\x0F\x0F"), xbmOf("spin_2_mask", 4, 2, "\x0F\x0F"),
             xbmOf("spin_3", 4, 2, "\x04\x0C"), xbmOf("spin_3_mask", 4, 2, "\x0C\x0C")};
     },
     {"// spin_2: frame 2, 250 ms.", "// spin_3: frame 3, 70 ms."}},
};

class XbmPictures : public ImageProgram, public testing::WithParamInterface<XbmRow> {};

TEST_P(XbmPictures, readBackAsTheirPixelsInRowsLsbFirst) {
    const XbmRow &row = GetParam();
    // All three files are written for each row, whichever of them it reads, so the rows need not
    // say what they depend on.
    put("p.png", pngFile(borderPicture()));
    put("a.png", pngFile(translucent(10, 9)));
    put("spin.gif", threeFrameGif());
    std::vector<std::string> arguments{"--form", "xbm", "-o", path("out.xbm")};
    for (const std::string &argument : row.arguments) {
        // Appending an empty name to the folder leaves a separator at its end, so the sign can be
        // replaced in front of a file's name with nothing between them.
        arguments.push_back(replaced(argument, "@", path("")));
    }
    const Result result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string xbm = read("out.xbm");
    // The first characters matter in themselves: readXbm would step over a comment at the top, so
    // it could not tell that one was there.
    EXPECT_TRUE(xbm.starts_with("#define ")) << xbm;
    EXPECT_EQ(readXbm(xbm), row.expected()) << xbm;
    const std::vector<std::string> lines = linesOf(xbm);
    for (const std::string &line : row.tailLines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << xbm;
    }
}

INSTANTIATE_TEST_SUITE_P(, XbmPictures, testing::ValuesIn(kXbmRows), nameOfRow);

TEST_F(ImageProgram, aTransparentPictureBecomesTheBackground) {
    // Every pixel is fully transparent, so the colours that come out are the background's alone:
    // 0x12, 0x34, 0x56 in rgb888's order, four times.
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

// The last extension goes, and each character that a C name cannot hold becomes an underscore.
// What is then still no usable name gets help: image_ in front of a digit, _image behind a keyword
// or main. The Chinese name has two characters and so two underscores, and with image_ before them
// it ends in three.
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
    // The size is part of what is looked for: the 2x2 picture is one byte a row, two in all. It
    // also makes sure that the array's name ends where the row says.
    EXPECT_NE(result.output.find("unsigned char " + std::string(GetParam().array) + "[2] = {"),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(, Names, testing::ValuesIn(kNames), nameOfRow);

// A picture on standard input, read as a file of its bytes would be.
struct StandardInputRow {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> expectedLines;
};

void PrintTo(const StandardInputRow &row, std::ostream *out) {
    *out << row.name;
}

// The pixels 1 0 and 0 1 of the standard input pack to 0x80 and 0x40, and q.pbm is its opposite,
// 0x40 and 0x80. The two cannot be taken for each other, then, when both are in one file.
const StandardInputRow kStandardInputs[] = {
    {"named_image", {"-"}, {"// From standard input.", "unsigned char image[2] = {", "0x80,0x40,"}},
    {"named_by_n", {"-n", "arrow", "-"}, {"unsigned char arrow[2] = {", "0x80,0x40,"}},
    {"beside_a_file",
     {"@q.pbm", "-"},
     {"// From q.pbm, standard input.", "unsigned char q[2] = {", "0x40,0x80,",
      "unsigned char image[2] = {", "0x80,0x40,"}},
};

class StandardInput : public ImageProgram, public testing::WithParamInterface<StandardInputRow> {};

TEST_P(StandardInput, readsThePictureFromStandardInput) {
    put("q.pbm", "P1 2 2 0 1 1 0\n");
    // The program's name is put first here, because run() has no way to pass standard input on.
    std::vector<std::string> arguments{"quelmar-image"};
    for (const std::string &argument : GetParam().arguments) {
        arguments.push_back(replaced(argument, "@", path("")));
    }
    // The text of a small PBM stands in for standard input. It is given in every row, and each of
    // them reads it, since each has a lone dash among its arguments.
    const Result result = runProgram(runImageProgram, arguments, "P1 2 2 1 0 0 1\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::vector<std::string> lines = linesOf(result.output);
    for (const std::string &line : GetParam().expectedLines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(, StandardInput, testing::ValuesIn(kStandardInputs), nameOfRow);

TEST_F(ImageProgram, aListNamesPicturesBesideIt) {
    std::filesystem::create_directory(folder / "art");
    put("art/a.png", pngFile(checkerboard(2, 2)));
    // The paths are a.png, although the file is in art: they must be looked up beside the list and
    // not where the test runs. The list also has a comment, blanks round one equals sign and none
    // round the other, and the same file under two names.
    put("art/list.txt", "# the icons\nfirst = a.png\nsecond=a.png\n");
    const Result result = run({"--list", path("art/list.txt")});
    ASSERT_EQ(result.status, 0) << result.errors;
    // Both names are looked for because one picture used twice must give two arrays.
    EXPECT_NE(result.output.find("unsigned char first[2]"), std::string::npos);
    EXPECT_NE(result.output.find("unsigned char second[2]"), std::string::npos);
}

struct PanelRow {
    // The rows are used by two fixtures, PreviewPanels for mono and ColourPreviewPanels, which
    // takes the panel's name and expects its colours not to show.
    const char *name;
    const char *panel; // none: the default
    Rgb ink;
    Rgb background;
    // Differs from ink for the two-colour OLED alone. A pixel in the first 16 rows has to be
    // compared with this one, and a pixel below them with ink.
    Rgb topInk; // in the first 16 rows of a picture
};

// The colours bitmap/Panel.h gives each panel.
const PanelRow kPanelRows[] = {
    {"default_lcd", nullptr, {0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}, {0x26, 0x30, 0x2A}},
    {"lcd", "lcd", {0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}, {0x26, 0x30, 0x2A}},
    {"lcd_green", "lcd-green", {0x1E, 0x2A, 0x14}, {0x9B, 0xBC, 0x0F}, {0x1E, 0x2A, 0x14}},
    {"lcd_blue", "lcd-blue", {0xE8, 0xF0, 0xFF}, {0x1E, 0x3C, 0xC8}, {0xE8, 0xF0, 0xFF}},
    {"oled", "oled", {0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
    {"oled_blue", "oled-blue", {0x5A, 0xC8, 0xFF}, {0, 0, 0}, {0x5A, 0xC8, 0xFF}},
    {"oled_yellow_blue", "oled-yellow-blue", {0x5A, 0xC8, 0xFF}, {0, 0, 0}, {0xFF, 0xD8, 0x20}},
    {"epaper", "epaper", {0, 0, 0}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
};

// A struct and not a plain bool, so that nameOfRow can take a name from it as from the other rows.
struct InvertRow {
    const char *name;
    bool invert;
};

const InvertRow kInvertRows[] = {{"lit_is_1", false}, {"inverted", true}};

void PrintTo(const PanelRow &row, std::ostream *out) {
    *out << row.name;
}

void PrintTo(const InvertRow &row, std::ostream *out) {
    *out << row.name;
}

// The preview of the arguments with --panel, if the row names one.
Picture panelPreview(const std::filesystem::path &folder, const PanelRow &panel,
                     std::vector<std::string> arguments) {
    // Without a name the option is left out, and the program's default panel is what the row then
    // tests.
    if (panel.panel != nullptr) {
        arguments.insert(arguments.end(), {"--panel", panel.panel});
    }
    arguments.insert(arguments.end(), {"--preview", (folder / "shown.png").string(), "-o",
                                       (folder / "p.c").string()});
    const Result result = run(arguments);
    // EXPECT, since the function returns the picture and ASSERT cannot leave it early. After a
    // failure an empty or partial picture may come back, so the first message is the one to read.
    EXPECT_EQ(result.status, 0) << result.errors;
    Picture shown;
    EXPECT_TRUE(decodePng(readAll(folder / "shown.png"), shown));
    return shown;
}

// Every panel is run with and without --invert, 16 tests for each body, and the bodies expect the
// same picture both ways.
class PreviewPanels : public ImageProgram,
                      public testing::WithParamInterface<std::tuple<PanelRow, InvertRow>> {
protected:
    Picture preview(std::vector<std::string> arguments) {
        // The option is added here and not in the tests, so none of them can forget it or expect
        // anything else of it.
        if (std::get<1>(GetParam()).invert) {
            arguments.push_back("--invert");
        }
        return panelPreview(folder, std::get<0>(GetParam()), arguments);
    }
};

// The black border is lit, the white inside dark, with and without
// --invert: the preview is decoded from the bytes written and shows the
// light, in the panel's colours.
TEST_P(PreviewPanels, lightsTheLitPixelsInThePanelsInk) {
    put("b.png", pngFile(borderPicture()));
    // In pages, with the scan's own bit order, the bytes differ from the default layout's. A
    // preview that took them for rows would not show the border.
    const Picture shown = preview({path("b.png"), "--scan", "pages", "--preview-scale", "2"});
    const PanelRow &panel = std::get<0>(GetParam());
    // The margin left of the first picture and the height above it, where the heading stands;
    // neither grows with the scale.
    const std::size_t left = 8, top = 22;
    EXPECT_EQ(shown.at(left, top), panel.topInk);
    // At scale 2 the 13x7 picture covers 26 x 14 pixels, so this is the last of them, in the lower
    // right corner. With the one above, it shows that the border is whole from corner to corner.
    // All seven rows are in the first 16, hence topInk.
    EXPECT_EQ(shown.at(left + 25, top + 13), panel.topInk);
    EXPECT_EQ(shown.at(left + 2 * 2, top + 2 * 2), panel.background);
    // 13 pixels at scale 2 and a margin of 8 on either side, 42 in all.
    EXPECT_EQ(shown.width, 13u * 2 + 16);
}

// A mask beside its picture, lit where the picture is opaque.
TEST_P(PreviewPanels, drawsTheMaskBesideThePictureInThePanelsColours) {
    put("m.png", pngFile(pictureOf({"K.", ".W"}, colourKey())));
    // The white pixel tells the two drawings apart: it is dark in the picture and lit in the mask,
    // being opaque. The transparent ones are dark in both.
    const Picture shown = preview({path("m.png"), "--mask", "--preview-scale", "4"});
    const PanelRow &panel = std::get<0>(GetParam());
    // The picture at (8, 22 + 18), its mask 8 pixels to its right.
    const std::size_t top = 40, maskLeft = 8 + 8 + 8;
    // The pixels are four wide at this scale, so an offset of 4 is the next pixel over. (0, 0) is
    // black, (1, 0) transparent and (1, 1) white; each is checked in its upper left corner.
    EXPECT_EQ(shown.at(8, top), panel.topInk);
    EXPECT_EQ(shown.at(8 + 4, top + 4), panel.background);
    EXPECT_EQ(shown.at(maskLeft, top), panel.topInk);
    EXPECT_EQ(shown.at(maskLeft + 4, top), panel.background);
    EXPECT_EQ(shown.at(maskLeft + 4, top + 4), panel.topInk);
}

// A two-colour OLED's yellow ends with row 15 of each picture.
TEST_P(PreviewPanels, splitsThePicturesRowsAtSixteenOnlyOnTheTwoColourOled) {
    put("k.png", pngFile(pictureOf({"K"}, colourKey())));
    // Stretching one black pixel over 2x20 gives a picture that is lit all over, so any change of
    // colour in it is the panel's doing. Twenty rows reach past the sixteen of the upper part.
    std::vector<std::string> arguments{path("k.png"), "--size",          "2x20", "--resize",
                                       "stretch",     "--preview-scale", "1"};
    const Picture shown = preview(arguments);
    const PanelRow &panel = std::get<0>(GetParam());
    // At scale 1 a row of the picture is a row of the preview: rows 15 and 16 are the two sides of
    // the border, and row 19 at the second column is the picture's last pixel. On the other panels
    // ink and topInk are equal, and the same three checks show that nothing changes there.
    EXPECT_EQ(shown.at(8, 22 + 15), panel.topInk);
    EXPECT_EQ(shown.at(8, 22 + 16), panel.ink);
    EXPECT_EQ(shown.at(9, 22 + 19), panel.ink);
}

INSTANTIATE_TEST_SUITE_P(, PreviewPanels,
                         testing::Combine(testing::ValuesIn(kPanelRows),
                                          testing::ValuesIn(kInvertRows)),
                         nameOfRow);

class ColourPreviewPanels : public ImageProgram, public testing::WithParamInterface<PanelRow> {};

// Colour and grey formats are their own colours whatever the panel: red,
// green, blue, white (gray8: their luminance).
TEST_P(ColourPreviewPanels, leaveColourFormatsAsTheyAre) {
    put("c.png", pngFile(pictureOf({"RGBW"}, colourKey())));
    for (const char *format : {"rgb565", "rgb332", "rgb888", "gray8"}) {
        const Picture shown = panelPreview(
            folder, GetParam(), {path("c.png"), "--format", format, "--preview-scale", "1"});
        // Each channel in the picture is 0 or 255, which every one of the colour formats keeps
        // exactly, even rgb332 with its two bits of blue. One set of expected colours is therefore
        // enough for all three.
        const bool grey = std::string_view(format) == "gray8";
        // At scale 1 the four pixels stand at x 8 to 11, red first.
        EXPECT_EQ(shown.at(8, 22), grey ? (Rgb{76, 76, 76}) : (Rgb{255, 0, 0})) << format;
        EXPECT_EQ(shown.at(10, 22), grey ? (Rgb{29, 29, 29}) : (Rgb{0, 0, 255})) << format;
        EXPECT_EQ(shown.at(11, 22), (Rgb{255, 255, 255})) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(, ColourPreviewPanels, testing::ValuesIn(kPanelRows), nameOfRow);

// Five frames of 4 x 2 at scale 2: three columns of cells max(8, "1: 100 ms"
// 90) wide, 8 apart, in two rows of 18 + 4; each frame under its number.
TEST_F(ImageProgram, previewsAnAnimationsFramesInAGrid) {
    const std::vector<Colour> palette{kBlack, kWhite};
    std::vector<GifFrame> frames;
    // The frames are alike, black all over, so that each cell of the grid can be checked with the
    // same colours. Five of them leave the last place of the second row empty.
    for (int k = 0; k < 5; ++k) {
        frames.push_back(
            {.width = 4, .height = 2, .indices = std::vector<std::uint8_t>(8, 0), .delay = 10});
    }
    put("spin.gif", gifFile(4, 2, palette, frames));
    const Result result = run({path("spin.gif"), "--panel", "oled", "--preview-scale", "2",
                               "--preview", path("spin.png"), "-o", path("spin.c")});
    ASSERT_EQ(result.status, 0) << result.errors;
    Picture shown;
    ASSERT_TRUE(decodePng(read("spin.png"), shown));
    // Three cells of 90, two gaps of 8 between them and a margin of 8 at each side, 302 in all.
    // The label is wider than the 8 pixels of the frame, so it sets the width.
    EXPECT_EQ(shown.width, 3u * 90 + 2 * 8 + 16);
    EXPECT_EQ(shown.height, 22u + 2 * 22 + 8 + 8 + 8);
    for (std::size_t k = 0; k < 5; ++k) {
        // The modulo and the division come before the products: frame 5, with k = 4, is in column
        // 1 and row 1, so it begins at x 8 + 98 = 106 and y 22 + 30 + 18 = 70. The steps are a
        // cell and its gap, 90 + 8 and 22 + 8, and the 18 is the label's height.
        const std::size_t left = 8 + k % 3 * 98;
        const std::size_t top = 22 + k / 3 * 30 + 18;
        EXPECT_EQ(shown.at(left, top), (Rgb{255, 255, 255})) << "frame " << k + 1;
        // The last pixel of the frame, which is 8 x 4 at scale 2. The two checks after it look one
        // pixel further right and one further down, where the background must begin, so the size
        // is fixed from both sides.
        EXPECT_EQ(shown.at(left + 7, top + 3), (Rgb{255, 255, 255})) << "frame " << k + 1;
        EXPECT_EQ(shown.at(left + 8, top), kBackground) << "frame " << k + 1;
        EXPECT_EQ(shown.at(left, top + 4), kBackground) << "frame " << k + 1;
    }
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
    // For a wrong use the text comes from usage and the status is 2. For a fault in a picture, a
    // list or a limit, the text names the file and the status is 1.
    const char *name;
    std::vector<std::string> arguments;
    int status;
    std::string errors;
};

// The limits are set one short of what is needed. p.png is 13x7: 91 pixels against 90, and two
// bytes a row, 14 in all, against 13. Its width meets a limit of 12 and its height one of 6. The
// default limit is 8192 * 8192 = 67108864 pixels, which 8192x8193 passes by one row.
const ErrorRow kErrors[] = {
    {"unknown_panel",
     {"--panel", "tft", "@p.png"},
     2,
     usage("--panel: 'tft' is none of lcd, lcd-green, lcd-blue, oled, oled-blue, oled-yellow-blue, "
           "epaper")},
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
     usage("--dither atkinson does not suit gray8: it keeps every level, with nothing between "
           "them to dither")},
    {"dither_unsuited_rgb888",
     {"--format", "rgb888", "--dither", "bayer4", "@p.png"},
     2,
     usage("--dither bayer4 does not suit rgb888: it keeps every level, with nothing between "
           "them to dither")},
    {"swap_bytes_not_rgb565",
     {"--swap-bytes", "@p.png"},
     2,
     usage("--swap-bytes needs --format rgb565")},
    {"bytes_not_rgb565", {"--bytes", "@p.png"}, 2, usage("--bytes needs --format rgb565")},
    {"swap_bytes_and_bytes_not_rgb565",
     {"--swap-bytes", "--bytes", "--format", "rgb888", "@p.png"},
     2,
     usage("--swap-bytes and --bytes need --format rgb565")},
    {"resize_without_size", {"--resize", "fill", "@p.png"}, 2, usage("--resize needs --size")},
    {"filter_without_size", {"--filter", "nearest", "@p.png"}, 2, usage("--filter needs --size")},
    // Only what was given: no word of --scan.
    {"invert_rgb565",
     {"--format", "rgb565", "--invert", "@p.png"},
     2,
     usage("--invert is for mono and the grey formats: rgb565's colours are not inverted (a TFT "
           "inverts them itself, with its INVON command)")},
    {"scan_gray4",
     {"--format", "gray4", "--scan", "pages", "--invert", "@p.png"},
     2,
     usage("--scan is mono's: gray4 goes in rows")},
    {"gamma_under_a_tenth",
     {"--gamma", "0.05", "@p.png"},
     2,
     usage("--gamma: '0.05' is not a number from 0.1 to 10")},
    {"gamma_over_ten",
     {"--gamma", "10.5", "@p.png"},
     2,
     usage("--gamma: '10.5' is not a number from 0.1 to 10")},
    {"gamma_with_a_comma",
     {"--gamma", "2,2", "@p.png"},
     2,
     usage("--gamma: '2,2' is not a number from 0.1 to 10")},
    {"gamma_with_an_exponent",
     {"--gamma", "1e0", "@p.png"},
     2,
     usage("--gamma: '1e0' is not a number from 0.1 to 10")},
    {"brightness_over_255",
     {"--brightness", "256", "@p.png"},
     2,
     usage("--brightness: '256' is not a whole number from -255 to 255")},
    {"brightness_under_minus_255",
     {"--brightness", "-256", "@p.png"},
     2,
     usage("--brightness: '-256' is not a whole number from -255 to 255")},
    {"brightness_not_whole",
     {"--brightness", "1.5", "@p.png"},
     2,
     usage("--brightness: '1.5' is not a whole number from -255 to 255")},
    {"contrast_over_100",
     {"--contrast", "101", "@p.png"},
     2,
     usage("--contrast: '101' is not a whole number of percent from -100 to 100")},
    {"contrast_under_minus_100",
     {"--contrast", "-101", "@p.png"},
     2,
     usage("--contrast: '-101' is not a whole number of percent from -100 to 100")},
    {"contrast_with_a_percent_sign",
     {"--contrast", "20%", "@p.png"},
     2,
     usage("--contrast: '20%' is not a whole number of percent from -100 to 100")},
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
    {"mask_scan_without_mask",
     {"--mask-scan", "pages", "@p.png"},
     2,
     usage("--mask-scan and --mask-bit-order need --mask")},
    {"mask_bit_order_without_mask",
     {"--format", "rgb565", "--mask-bit-order", "lsb", "@p.png"},
     2,
     usage("--mask-scan and --mask-bit-order need --mask")},
    {"mask_scan_unknown",
     {"--mask", "--mask-scan", "diagonal", "@p.png"},
     2,
     usage("--mask-scan: 'diagonal' is none of rows, columns, pages, row-bands")},
    {"mask_bit_order_quoted_as_given",
     {"--mask", "--mask-bit-order", "Middle", "@p.png"},
     2,
     usage("--mask-bit-order: 'Middle' is neither msb nor lsb")},
    {"standard_input_twice",
     {"-", "-"},
     2,
     usage("'-' is given twice: standard input holds one picture")},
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
    {"box_taller_than_the_display",
     {"--size", "13x70", "--max-height", "32", "@p.png"},
     1,
     "@p.png: error: the picture is 70 px high, more than the display's 32 px (--max-height)\n"},
    {"max_height_zero",
     {"--max-height", "0", "@p.png"},
     2,
     usage("--max-height must be at least 1")},
    {"over_max_bytes",
     {"--max-bytes", "13", "@p.png"},
     1,
     "@p.png: error: the picture data comes to 14 bytes with this picture, more than "
     "--max-bytes 13\n"},
    {"over_max_pixels",
     {"--max-pixels", "90", "@p.png"},
     1,
     "@p.png: error: the picture is 13x7, more than the 90 pixels of --max-pixels\n"},
    // Without --max-pixels, 64 Mi pixels: a PPM header a row over it.
    {"over_the_default_max_pixels",
     {"@large.ppm"},
     1,
     "@large.ppm: error: the picture is 8192x8193, more than the 67108864 pixels of "
     "--max-pixels\n"},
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
    {"no_picture",
     {"@bad.png"},
     1,
     "@bad.png: error: not a PNG, JPEG, BMP, GIF, PNM or XBM picture\n"},
    // Standard input, empty here, is no picture either.
    {"standard_input_of_no_picture",
     {"-"},
     1,
     "-: error: not a PNG, JPEG, BMP, GIF, PNM or XBM picture\n"},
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
    // At its place, which an editor jumps to.
    {"xbm_value_over_a_byte",
     {"@bad.xbm"},
     1,
     "@bad.xbm:4:9: error: the XBM picture is damaged: the value 0x1FF is more than a byte "
     "holds\n"},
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
    // Only the header is changed, so the file keeps the pixel data of a 13x7 picture whatever
    // sides it claims.
    std::string bytes = bmpFile(borderPicture(), 24);
    std::string sides;
    // The cast keeps the bits of a negative number, so -13 is stored as 0xFFFFFFF3 and is read as
    // -13 again.
    putLittle32(sides, static_cast<std::uint32_t>(width));
    putLittle32(sides, static_cast<std::uint32_t>(height));
    // In a BMP the width stands at byte 18 and the height at 22, four bytes each and the lowest
    // first, so the eight new bytes take the place of both.
    return bytes.replace(18, 8, sides);
}

// A PNG whose IHDR gives other sides; its CRC no longer matches, but a side
// of 0 is refused before libpng checks it.
std::string withPngSides(std::string png, std::uint32_t width, std::uint32_t height) {
    // The signature, the chunk's length and its type take up 16 bytes, so the width stands at 16
    // and the height at 20. PNG puts the highest byte first, hence the shifts 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) {
        png[static_cast<std::size_t>(16 + i)] = static_cast<char>(width >> (24 - 8 * i));
        png[static_cast<std::size_t>(20 + i)] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

class Errors : public ImageProgram, public testing::WithParamInterface<ErrorRow> {
protected:
    // Used for the arguments and for the expected message alike, so that a path is the same text
    // in both.
    std::string inFolder(const std::string &text) const { return replaced(text, "@", path("")); }
};

TEST_P(Errors, sayWhatIsWrongAndWriteNothing) {
    const std::string png = pngFile(borderPicture());
    put("p.png", png);
    put("q.png", png);
    std::filesystem::create_directory(folder / "sub");
    put("sub/p.png", png);
    put("bad.png", "no picture at all");
    // Half of the file still has the signature, so it is taken for a PNG and refused as truncated,
    // not as unknown.
    put("cut.png", png.substr(0, png.size() / 2));
    put("list.txt", "logo\n");
    // The two bytes after the equals sign are GBK. 0xD6 would begin a character of two bytes in
    // UTF-8, but 0xD0 cannot continue it. Five bytes stand before it, so the offset is 5 and the
    // column 6.
    put("gbk-list.txt", "logo=\xD6\xD0.png\n");
    put("negative.bmp", withBmpSides(-13, 7));
    put("flat.bmp", withBmpSides(0, 7));
    put("flat.png", withPngSides(png, 13, 0));
    // Just a header and no pixels at all. The size has to be refused from the header, since a
    // reader that went on to the pixels would find the file truncated instead.
    put("large.ppm", "P6 8192 8193 255\n");
    // The value that does not fit is on the fourth line, after two blanks, 0x05, a comma and a
    // blank: eight characters, so the message points to column 9.
    put("bad.xbm", "#define a_width 3\n#define a_height 2\nstatic char a_bits[] = {\n  0x05, 0x1FF "
                   "};\n");
    // SOI, a quantisation table of precision 4 (only 0 and 1 exist), EOI.
    put("broken.jpg",
        std::string("\xFF\xD8\xFF\xDB\x00\x43\x40", 7) + std::string(64, '\x01') + "\xFF\xD9");
    put("scans.jpg", repeatedScansJpeg(1024, 1024, 6000));
    // Three codes of one bit each, where a single bit can tell only two apart, so the table cannot
    // be a valid one.
    put("huffman.jpg", jpegWithDcCodeCounts({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Nine scans stay under the limit of 100, so the missing end is the only thing left to
    // complain of.
    const std::string jpeg = repeatedScansJpeg(64, 64, 9);
    put("cut.jpg", jpeg.substr(0, jpeg.size() - 20));
    // A negative height means rows stored from the top down, so a reader turns the sign round.
    // This one value has no positive counterpart in 32 bits and needs an answer of its own.
    put("int-min.bmp", withBmpSides(13, INT32_MIN));
    const std::string bmp = bmpFile(borderPicture(), 24);
    put("cut.bmp", bmp.substr(0, bmp.size() - 10));
    // Taken once all the inputs are there, so a difference at the end can come only from the
    // program.
    const auto before = listing();
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        arguments.push_back(inFolder(argument));
    }
    // Every kind of output is asked for, to see that none of them is written. The --header among
    // them also takes part in the row on the static prefix, which does not give it itself.
    arguments.insert(arguments.end(), {"-o", path("out.c"), "--header", path("out.h"), "--binary",
                                       path("out.bin"), "--preview", path("out.png")});
    const Result result = run(arguments);
    EXPECT_EQ(result.status, GetParam().status);
    // The whole text is compared, so a second message or a warning beside the expected one fails
    // the test too.
    EXPECT_EQ(result.errors, inFolder(GetParam().errors));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(, Errors, testing::ValuesIn(kErrors), nameOfRow);

// What an XBM file cannot hold, refused with nothing written; @ stands for
// the scratch folder.
const ErrorRow kXbmErrors[] = {
    {"form_unknown", {"--form", "xpm", "@p.png"}, 2, usage("--form: 'xpm' is none of arrays, xbm")},
    {"grey_format",
     {"--form", "xbm", "--format", "gray4", "@p.png"},
     2,
     usage("--form xbm holds one bit a pixel: it needs --format mono, and gray4 goes in C "
           "arrays")},
    {"header",
     {"--form", "xbm", "--header", "@out.h", "@p.png"},
     2,
     usage("--form xbm has no --header: the XBM file is included where its pictures are drawn "
           "(#include \"logo.xbm\")")},
    {"include",
     {"--form", "xbm", "--include", "config.h", "@p.png"},
     2,
     usage("--include does not go with --form xbm: an XBM file begins with its first picture's "
           "#define, as image viewers read it")},
    {"static_prefix",
     {"--form", "xbm", "--prefix", "static const", "@p.png"},
     2,
     usage("--prefix static does not go with --form xbm: its arrays are static already")},
    {"scan_pages",
     {"--form", "xbm", "--scan", "pages", "@p.png"},
     2,
     usage("--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: --scan pages does not "
           "go with it")},
    {"bit_order_msb",
     {"--form", "xbm", "--bit-order", "msb", "@p.png"},
     2,
     usage("--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: --bit-order msb does "
           "not go with it")},
    {"invert",
     {"--form", "xbm", "--invert", "@p.png"},
     2,
     usage("--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: --invert does not go "
           "with it")},
    {"mask_scan_columns",
     {"--form", "xbm", "--mask", "--mask-scan", "columns", "@p.png"},
     2,
     usage("--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: --mask-scan columns "
           "does not go with it")},
    {"mask_bit_order_msb",
     {"--form", "xbm", "--mask", "--mask-bit-order", "msb", "@p.png"},
     2,
     usage("--form xbm writes rows, lsb first, a lit pixel 1, as X11 does: --mask-bit-order msb "
           "does not go with it")},
    // spin.gif's frames are spin_1 to spin_3.
    // The frames of the two-colour spinner light every pixel, and say so.
    {"a_frames_names_met",
     {"--form", "xbm", "@spin.gif", "@spin_2.png"},
     1,
     "@spin.gif: warning: frame 1: every pixel is lit: the picture is all one shade, luminance "
     "76\n"
     "@spin.gif: warning: frame 2: every pixel is lit: every pixel's luminance is under the "
     "threshold 128; --threshold auto leaves its lighter pixels dark\n"
     "@spin_2.png: error: its array spin_2 defines spin_2_width, as @spin.gif's spin does: one "
     "of them needs another name\n"},
    {"a_masks_names_met",
     {"--form", "xbm", "--mask", "@p.png", "@p_mask.png"},
     1,
     "@p_mask.png: error: its array p_mask defines p_mask_width, as @p.png's p does: one of "
     "them needs another name\n"},
};

// Has the helper and the parameter type from Errors, but is a suite by itself: the rows in
// kXbmErrors run only through the body below, with its own files and outputs.
class XbmErrors : public Errors {};

TEST_P(XbmErrors, sayWhatIsWrongAndWriteNothing) {
    const std::string png = pngFile(borderPicture());
    put("p.png", png);
    // The two copies carry the names that other inputs lead to: p_mask is what --mask adds to p,
    // and spin_2 is the second frame of spin.gif. The picture in them does not matter.
    put("p_mask.png", png);
    put("spin_2.png", png);
    put("spin.gif", threeFrameGif());
    const auto before = listing();
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        arguments.push_back(inFolder(argument));
    }
    // There is no --header here, unlike in the test for Errors, because --form xbm refuses it and
    // that message would hide the others. The row about the header gives the option itself.
    arguments.insert(arguments.end(), {"-o", path("out.xbm"), "--binary", path("out.bin"),
                                       "--preview", path("out.png")});
    const Result result = run(arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.errors, inFolder(GetParam().errors));
    // A clash of names is found only when the later picture is reached, after the earlier ones
    // have been read and warned of. Even then nothing may have been written.
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(, XbmErrors, testing::ValuesIn(kXbmErrors), nameOfRow);

} // namespace
