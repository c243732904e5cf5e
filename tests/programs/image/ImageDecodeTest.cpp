// quelmar-image --decode on C files and .bin files it wrote from pictures the
// tests make, and on arrays written by hand: the PNGs read with libpng, which
// the program does not write them with, and converted again.

#include "programs/image/ImageProgram.h"
#include "tests/images/PictureFiles.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Result = ProgramResult;

// The program expects its own name as the first argument, as main would get it. The vector is
// taken by value, so inserting in front leaves a caller's list as it was and callers can use their
// options again.
Result run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quelmar-image");
    return runProgram(runImageProgram, arguments);
}

// Encodes the picture in memory with libpng's simplified interface, in two calls: one to learn the
// size and one to write. The checks are EXPECT because ASSERT returns without a value and cannot
// stand in a function that returns a string.
std::string pngFile(const RgbaPicture &picture) {
    png_image image{};
    // libpng refuses an image structure whose version is not set, so this has to come before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng writes no image and stores the number of bytes needed in size. The
    // row stride of 0 means rows packed one after another, which is how the pixels are held.
    EXPECT_NE(
        png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr), 0);
    std::string bytes(size, '\0');
    // On the way in size tells how much room the buffer has, on the way out how much was used. The
    // string is cut to that length afterwards so that no zero bytes trail the PNG.
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0,
                                        nullptr),
              0);
    bytes.resize(size);
    return bytes;
}

// The PNG's pixels as RGBA, whatever channels it holds.
testing::AssertionResult readPng(const std::string &bytes, RgbaPicture &picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads the header only, which fills in the width and height. If this fails, picture has not
    // been touched.
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return testing::AssertionFailure() << "not a PNG: " << image.message;
    }
    // Set between the two reading calls, this makes libpng convert whatever the file holds to four
    // channels. It also has to precede PNG_IMAGE_SIZE, which computes the buffer from the format:
    // 11 x 9 pixels take 396 bytes as RGBA.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    // A failure here leaves picture with its size set but pixels that are not to be used. Callers
    // look at the result first.
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        return testing::AssertionFailure() << "not read: " << image.message;
    }
    return testing::AssertionSuccess();
}

// Colours that each family of formats keeps exactly: greys on the levels of
// gray2 (and so of gray4 and gray8), and the corners of the colour cube.
const std::vector<Colour> kGreys = {
    {0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}};
// animationFile uses the positions in this list as GIF colour indices, and pixelOf steps through
// it. Colours added here have to survive rgb332 and rgb565 unchanged, or the comparisons of exact
// pixels fail.
const std::vector<Colour> kColours = {kBlack,
                                      kWhite,
                                      kRed,
                                      kGreen,
                                      kBlue,
                                      {255, 255, 0, 255},
                                      {0, 255, 255, 255},
                                      {255, 0, 255, 255}};

// Decides two things: the list of colours that pixelOf draws from, and whether becameOf expects
// the pixel to be reduced to black or white. Mono and grey pictures are drawn with the same four
// greys.
enum class Family { mono, grey, colour };

// One way of laying out the bytes, with the colours that suit it. Both the round trip through a C
// file and the one through a .bin file are run from these rows.
struct FormatRow {
    std::string name;
    std::vector<std::string> layout; // the options that give the bytes' layout
    Family family;
    // Options for the mask's own layout, added after --mask and so used in masked runs alone. A
    // row that sets them is not run without a mask. The default lets the other rows leave the
    // field out.
    std::vector<std::string> mask = {};
};

// Every pixel of frame `frame` (0 for a still picture), clear where `clear`
// says, a masked picture's every fifth pixel.
Colour pixelOf(Family family, int x, int y, int frame, bool clear) {
    // The factor 3 moves the clear pixels from row to row and the frame number moves them from
    // frame to frame. In frame 0 they are at x = 0, 5 and 10 in the first row and at x = 2 and 7
    // in the second.
    if (clear && (x + 3 * y + frame) % 5 == 0) {
        return kClear;
    }
    // The colour steps on by one for each pixel to the right or each frame, and by two for each
    // row down. In frame 1 the grey pixel at x = 10, y = 8 has index 27 % 4 = 3, white. Opaque
    // pixels at one place thus differ in neighbouring frames, so a picture taken from the wrong
    // frame is noticed.
    const std::vector<Colour> &colours = family == Family::colour ? kColours : kGreys;
    return colours[static_cast<std::size_t>(x + 2 * y + frame) % colours.size()];
}

// Neither side is a multiple of 8, so packed bits do not fill their last byte in rows or in
// columns: 11 pixels need two bytes with five bits over, and 9 need two with seven over.
// BinaryDecoding writes the same size as the text 11x9, which has to change with these.
constexpr int kWidth = 11;
constexpr int kHeight = 9;

// Appends four bytes for each pixel, row by row from the top, so a picture ends with 4 x 11 x 9 =
// 396 bytes. readPng gives its pixels in the same order, which lets the tests use one index
// formula.
RgbaPicture pictureOfFrame(Family family, int frame, bool clear) {
    RgbaPicture picture{kWidth, kHeight, {}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Colour c = pixelOf(family, x, y, frame, clear);
            picture.pixels.insert(picture.pixels.end(), c.begin(), c.end());
        }
    }
    return picture;
}

// What the pixel became: laid over the white background; mono lit (black)
// under luminance 128, else white; clear pixels transparent where a mask
// says so.
Colour becameOf(Family family, Colour pixel, bool masked) {
    // Remembered before the colour is replaced, because white brings its own alpha and the last
    // step still has to know that the pixel was clear.
    const bool clear = pixel[3] == 0;
    if (clear) {
        pixel = kWhite;
    }
    if (family == Family::mono) {
        // One channel is enough, as mono pictures are drawn from greys with three equal channels.
        // 0 and 85 become black, 170 and 255 white.
        pixel = pixel[0] < 128 ? kBlack : kWhite;
    }
    // A clear pixel stays transparent just when the run had a mask. Without one it ends as opaque
    // white, the background it was laid over.
    pixel[3] = clear && masked ? 0 : 255;
    return pixel;
}

// Three frames, each its own picture (disposal 2: the screen cleared after
// it), the transparent colour last in the table.
std::string animationFile(Family family, bool clear) {
    // A copy, since the transparent entry is added to it. Its index is the size before the
    // addition: 4 for the greys, 8 for the colours. The black added there merely fills the slot,
    // as pixels with that index are not drawn.
    std::vector<Colour> table = family == Family::colour ? kColours : kGreys;
    const auto transparent = static_cast<int>(table.size());
    table.push_back(kBlack);
    std::vector<GifFrame> frames;
    for (int f = 0; f < 3; ++f) {
        GifFrame frame{.left = 0, .top = 0, .width = kWidth, .height = kHeight};
        frame.disposal = 2;
        // The delays are 5, 6 and 7, so no two frames have the same one.
        frame.delay = 5 + f;
        frame.transparent = transparent;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Colour c = pixelOf(family, x, y, f, clear);
                // The search leaves out the last entry, so an opaque colour cannot be given the
                // transparent index. For a clear pixel the result is not used; the index is set
                // straight to transparent.
                const auto found = std::find(table.begin(), table.end() - 1, c);
                frame.indices.push_back(c[3] == 0
                                            ? static_cast<std::uint8_t>(transparent)
                                            : static_cast<std::uint8_t>(found - table.begin()));
            }
        }
        frames.push_back(std::move(frame));
    }
    return gifFile(kWidth, kHeight, table, frames);
}

// Builds the rows in three parts: 14 grey and colour formats, 16 mono layouts from four scans, two
// bit orders and inverted or not, and two with a mask layout of their own, 32 in all.
std::vector<FormatRow> formatRows() {
    std::vector<FormatRow> rows = {
        {"gray2", {"--format", "gray2"}, Family::grey},
        {"gray2InvertedLsb", {"--format", "gray2", "--invert", "--bit-order", "lsb"}, Family::grey},
        {"gray4", {"--format", "gray4"}, Family::grey},
        {"gray4Inverted", {"--format", "gray4", "--invert"}, Family::grey},
        {"gray8", {"--format", "gray8"}, Family::grey},
        {"gray8Inverted", {"--format", "gray8", "--invert"}, Family::grey},
        {"rgb332", {"--format", "rgb332"}, Family::colour},
        {"rgb565Shorts", {"--format", "rgb565"}, Family::colour},
        {"rgb565Bytes", {"--format", "rgb565", "--bytes"}, Family::colour},
        {"rgb565Swapped", {"--format", "rgb565", "--swap-bytes"}, Family::colour},
        {"rgb565SwappedBytes", {"--format", "rgb565", "--swap-bytes", "--bytes"}, Family::colour},
        {"rgb565Bgr", {"--format", "rgb565", "--bgr"}, Family::colour},
        {"rgb888", {"--format", "rgb888"}, Family::colour},
        {"rgb888Bgr", {"--format", "rgb888", "--bgr"}, Family::colour},
    };
    // Mono is the one family whose scan direction can be chosen, so its rows are made from each
    // combination and not listed by hand.
    for (const char *scan : {"rows", "columns", "pages", "row-bands"}) {
        for (const char *order : {"msb", "lsb"}) {
            for (const bool invert : {false, true}) {
                std::string name =
                    std::string("mono-") + scan + "-" + order + (invert ? "-inverted" : "");
                // lowerCamel: monoRowBandsLsbInverted.
                std::string camel;
                // GoogleTest does not accept a dash in the name of a parameter, so the dashes are
                // dropped and the letter after each is raised. For example
                // mono-row-bands-lsb-inverted turns into monoRowBandsLsbInverted, and no two
                // combinations get the same name.
                bool upper = false;
                for (const char c : name) {
                    if (c == '-') {
                        upper = true;
                    } else {
                        camel += upper ? static_cast<char>(std::toupper(c)) : c;
                        upper = false;
                    }
                }
                // No --format is given, so these rows also rely on mono being what the program
                // takes without one.
                FormatRow row{camel, {"--scan", scan, "--bit-order", order}, Family::mono};
                if (invert) {
                    row.layout.push_back("--invert");
                }
                rows.push_back(std::move(row));
            }
        }
    }
    // Masks in a layout of their own.
    rows.push_back({"monoMaskInColumns",
                    {"--scan", "pages"},
                    Family::mono,
                    {"--mask-scan", "columns", "--mask-bit-order", "msb"}});
    rows.push_back(
        {"gray4MaskInPages", {"--format", "gray4"}, Family::grey, {"--mask-scan", "pages"}});
    return rows;
}

// The values serve as indices into the names in nameOfDecodeRow, so their order is part of the
// meaning.
enum class Source { stillPicture, animation, stillWithMask, animationWithMask };

struct DecodeRow {
    FormatRow format;
    Source source;
};

// The text is chosen by the position of the enumerator, so a new Source needs its word at the same
// place in this array, or the cast reads past its end. A row of gray4 with a masked animation is
// called gray4AnimationWithMask.
std::string nameOfDecodeRow(const testing::TestParamInfo<DecodeRow> &info) {
    constexpr const char *kSources[] = {"Still", "Animation", "StillWithMask", "AnimationWithMask"};
    return info.param.format.name + kSources[static_cast<int>(info.param.source)];
}

// Pairs each format with the sources that make sense for it. The 30 rows without mask options get
// all four sources and the two with them get the masked ones, which gives 30 x 4 + 2 x 2 = 124
// tests.
std::vector<DecodeRow> decodeRows() {
    std::vector<DecodeRow> rows;
    for (const FormatRow &format : formatRows()) {
        const bool ownMask = !format.mask.empty();
        for (const Source source : {Source::stillPicture, Source::animation, Source::stillWithMask,
                                    Source::animationWithMask}) {
            const bool masked =
                source == Source::stillWithMask || source == Source::animationWithMask;
            // Without --mask there would be no mask for the layout options to apply to, so such a
            // format is left out for unmasked sources.
            if (!ownMask || masked) {
                rows.push_back({format, source});
            }
        }
    }
    return rows;
}

// The first list is a copy, so the caller's own stays as it was. The round trip depends on this,
// as it extends options several times.
std::vector<std::string> joinedWith(std::vector<std::string> first,
                                    const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The C file without its line naming the files it came from.
std::string withoutSources(const std::string &text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Each line is taken with its newline, so the kept text is joined unchanged. A last line
        // without a newline ends at the end of the text, and as next is always beyond start the
        // loop comes to an end.
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        // The 8 is the number of characters in the text it is compared with, counting the blank at
        // its end.
        if (text.compare(start, 8, "// From ") != 0) {
            kept += text.substr(start, next - start);
        }
        start = next;
    }
    return kept;
}

class Decoding : public ScratchFolder, public testing::WithParamInterface<DecodeRow> {};

// Goes round once in full: a picture is written as a C file and a .bin, the C file is decoded to
// PNGs, their pixels are compared with what the format should have kept, and each PNG is converted
// again to see that it gives the same bytes.
TEST_P(Decoding, pngsShowWhatThePictureBecameAndConvertBackToTheSameBytes) {
    const DecodeRow &row = GetParam();
    const Family family = row.format.family;
    const bool animated =
        row.source == Source::animation || row.source == Source::animationWithMask;
    const bool masked =
        row.source == Source::stillWithMask || row.source == Source::animationWithMask;
    // The stem logo comes back in the names of the PNGs and of the array, so the expected names
    // further down depend on it.
    const std::string picture = u8(folder / (animated ? "logo.gif" : "logo.png"));
    if (animated) {
        writeAll(picture, animationFile(family, masked));
    } else {
        writeAll(picture, pngFile(pictureOfFrame(family, 0, masked)));
    }
    // Holds only what describes the layout and the mask. The output files and the frames are added
    // in another list, so that the same options can be used again for the PNGs.
    std::vector<std::string> options = row.format.layout;
    if (masked) {
        options.push_back("--mask");
        options = joinedWith(options, row.format.mask);
    }
    const std::string cFile = u8(folder / "logo.c");
    const std::string binary = u8(folder / "logo.bin");
    std::vector<std::string> writing = joinedWith(options, {"-o", cFile, "--binary", binary});
    if (animated) {
        // Leaving out the first of three frames shows whether the PNGs keep the numbers of the
        // original frames or are counted afresh.
        writing = joinedWith(writing, {"--frames", "2-3"});
    }
    writing.push_back(picture);
    const Result written = run(writing);
    ASSERT_EQ(written.status, 0) << written.errors;

    // The test makes neither out nor pngs, so the program has to create both levels of the folder.
    const std::string out = u8(folder / "out" / "pngs");
    // No layout options are passed: format, size, scan and mask have to come from what the C file
    // says of itself. That the error output is empty as well means no remark was made about it.
    const Result decoded = run({"--decode", "-o", out, cFile});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    EXPECT_EQ(decoded.errors, "");

    // Numbered as the C file numbers its frames.
    const std::vector<std::pair<std::string, int>> pngs =
        animated ? std::vector<std::pair<std::string, int>>{{"logo-2.png", 1}, {"logo-3.png", 2}}
                 : std::vector<std::pair<std::string, int>>{{"logo.png", 0}};
    // Both sides are sets because a directory is listed in no particular order. Comparing them
    // whole also shows a PNG too many.
    std::set<std::string> expectedNames;
    for (const auto &[name, frame] : pngs) {
        expectedNames.insert(name);
    }
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder / "out" / "pngs")) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, expectedNames);

    // The bytes as first written, read once before the loop. Each frame is compared with its own
    // part of them.
    const std::string allBytes = readAll(binary);
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        const auto &[name, frame] = pngs[i];
        const std::string png = readAll(folder / "out" / "pngs" / name);
        RgbaPicture shown;
        ASSERT_TRUE(readPng(png, shown)) << name;
        ASSERT_EQ(shown.width, kWidth);
        ASSERT_EQ(shown.height, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Uses the frame number from the list and not i, as these differ for an animation:
                // logo-2.png is the first PNG, but shows frame 1 counted from 0.
                const Colour expected =
                    becameOf(family, pixelOf(family, x, y, frame, masked), masked);
                // The index of the pixel's red byte, with four bytes to a pixel: x = 2, y = 1 is
                // at 4 x (11 + 2) = 52.
                const std::size_t at = 4 * static_cast<std::size_t>(y * kWidth + x);
                const Colour got{shown.pixels[at], shown.pixels[at + 1], shown.pixels[at + 2],
                                 shown.pixels[at + 3]};
                // For a transparent pixel the alpha alone matters; the colour beneath it is not
                // seen and is left open. Other pixels have to agree in all four channels.
                if (expected[3] == 0) {
                    EXPECT_EQ(got[3], 0) << name << " at " << x << "," << y;
                } else {
                    EXPECT_EQ(got, expected) << name << " at " << x << "," << y;
                }
            }
        }
        // The PNG converted again with the same options: its bytes, then its
        // mask's, as the frame's in the bytes of the whole, all frames, then
        // all masks.
        const std::string again = u8(folder / ("again-" + name + ".c"));
        const std::string againBinary = u8(folder / ("again-" + name + ".bin"));
        const std::string frameFile = u8(folder / "out" / "pngs" / name);
        // The name is given with -n because an animation's PNGs are called logo-2 and logo-3,
        // while the first C file named its data after logo.
        const Result converted = run(
            joinedWith(options, {"-n", "logo", "-o", again, "--binary", againBinary, frameFile}));
        ASSERT_EQ(converted.status, 0) << converted.errors;
        const std::string pictureBinary = u8(folder / ("picture-" + name + ".bin"));
        // Converts the PNG once more without the mask options. The size of this file tells where
        // the picture's bytes end and the mask's begin in the other one, without working out the
        // sizes for each format here.
        ASSERT_EQ(run(joinedWith(row.format.layout, {"-n", "logo", "-o", u8(folder / "picture.c"),
                                                     "--binary", pictureBinary, frameFile}))
                      .status,
                  0);
        const std::size_t frameBytes = readAll(pictureBinary).size();
        const std::string bytes = readAll(againBinary);
        // Comes to 0 without a mask, and the second comparison below is then between two empty
        // strings.
        const std::size_t maskBytes = bytes.size() - frameBytes;
        // As an example, let a frame take 99 bytes and its mask 18. With two frames the pictures
        // start at 0 and 99 and the masks at 198 and 216, so for i = 1 the parts compared are 99
        // to 197 and 216 to 233.
        EXPECT_EQ(bytes.substr(0, frameBytes), allBytes.substr(i * frameBytes, frameBytes)) << name;
        EXPECT_EQ(bytes.substr(frameBytes),
                  allBytes.substr(pngs.size() * frameBytes + i * maskBytes, maskBytes))
            << name;
        // An animation's C file holds two frames and the new one a single picture, so their texts
        // cannot be equal. For a still picture they should be, apart from the line of sources.
        if (!animated) {
            EXPECT_EQ(withoutSources(readAll(again)), withoutSources(readAll(cFile)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, Decoding, testing::ValuesIn(decodeRows()), nameOfDecodeRow);

// The bytes alone, read with the options that wrote them.
class BinaryDecoding : public ScratchFolder, public testing::WithParamInterface<FormatRow> {};

// A .bin has no head to tell its layout, so the decoding run repeats the layout options and adds
// the size. Left out, --size is an error, as binWithoutSize below shows.
TEST_P(BinaryDecoding, binFileReadWithItsOptionsGivesThePicture) {
    const FormatRow &row = GetParam();
    const std::string picture = u8(folder / "icon.png");
    writeAll(picture, pngFile(pictureOfFrame(row.family, 0, false)));
    const std::string binary = u8(folder / "icon.bin");
    const Result written =
        run(joinedWith(row.layout, {"-o", u8(folder / "icon.c"), "--binary", binary, picture}));
    ASSERT_EQ(written.status, 0) << written.errors;
    // The size is kWidth by kHeight written as text. No name is given, and the PNG is expected
    // under the stem of the binary file.
    const Result decoded = run(
        joinedWith(row.layout, {"--decode", "--size", "11x9", "-o", u8(folder / "out"), binary}));
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    RgbaPicture shown;
    ASSERT_TRUE(readPng(readAll(folder / "out" / "icon.png"), shown));
    ASSERT_EQ(shown.width, kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Drawn without clear pixels and without a mask, so each expected pixel is opaque.
            const Colour expected =
                becameOf(row.family, pixelOf(row.family, x, y, 0, false), false);
            const std::size_t at = 4 * static_cast<std::size_t>(y * kWidth + x);
            EXPECT_EQ((Colour{shown.pixels[at], shown.pixels[at + 1], shown.pixels[at + 2],
                              shown.pixels[at + 3]}),
                      expected)
                << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BinaryDecoding, testing::ValuesIn(formatRows()), nameOfRow);

// "#.." rows of a mono PNG, as its pixels are lit (black) or not.
std::vector<std::string> litRows(const std::string &png) {
    RgbaPicture picture;
    // EXPECT, because the function returns a value. If the PNG cannot be read at all, the picture
    // has no rows and the list comes back empty.
    EXPECT_TRUE(readPng(png, picture));
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) {
            // Looking at the red channel is enough for a picture in black and white. A grey or
            // coloured pixel with any red in it would count as unlit.
            row += picture.pixels[4 * static_cast<std::size_t>(y * picture.width + x)] == 0 ? '#'
                                                                                            : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// An old driver's arrays, written by hand: a toolchain word, a size, decimal
// and hexadecimal, comments, a two-dimensional array of frames.
constexpr std::string_view kHandWritten = R"(/* Logo of the old board, columns, lsb at the top. */
#include "oled.h"
static const unsigned char old_logo[8] PROGMEM = {
    0x01, 0x02, 0x04, 8, /* a diagonal */
    0x10, 0x20, 0x40, 0x80
};
const unsigned char spinner[2][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0xFF},
};
int unrelated[3] = {1, 2, 3};
)";

// Adds nothing to the scratch folder; it gives these tests a common name of their own.
class HandWritten : public ScratchFolder {};

// Each byte is a column with its lowest bit at the top. 0x01 lights row 0 of column 0, 0x02 row 1
// of column 1, and so on to 0x80 in row 7 of column 7, which draws the diagonal. The decimal 8 in
// the fourth place has to be read like 0x08 or the line has a gap.
TEST_F(HandWritten, foreignArraysReadWithTheOptionsTheyWereWrittenWith) {
    const std::string source = u8(folder / "oled.c");
    writeAll(source, kHandWritten);
    // A mono picture of 8x8 takes 8 bytes. old_logo is therefore one picture and spinner, with 16
    // bytes in all, two.
    const Result decoded =
        run({"--decode", "--scan", "columns", "--size", "8x8", "-o", u8(folder / "out"), source});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    EXPECT_EQ(litRows(readAll(folder / "out" / "old_logo.png")),
              (std::vector<std::string>{"#.......", ".#......", "..#.....", "...#....", "....#...",
                                        ".....#..", "......#.", ".......#"}));
    // Two pictures of the size in one array: an animation's frames.
    EXPECT_EQ(litRows(readAll(folder / "out" / "spinner-1.png")).front(), "#.......");
    // The second frame has its 0xFF in the last column, so the rightmost pixel is lit in the top
    // row and in the bottom one. Mixing up the frames would show it on the left.
    EXPECT_EQ(litRows(readAll(folder / "out" / "spinner-2.png")).front(), ".......#");
    EXPECT_EQ(litRows(readAll(folder / "out" / "spinner-2.png")).back(), ".......#");
}

TEST_F(HandWritten, nameOptionPicksOneArrayOfSeveral) {
    const std::string source = u8(folder / "oled.c");
    writeAll(source, kHandWritten);
    const Result decoded = run({"--decode", "--scan", "columns", "--size", "8x8", "-n", "old_logo",
                                "-o", u8(folder / "out"), source});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    // The listing is compared whole, so a PNG of spinner, which is in the same source and also
    // fits 8x8, would fail the test. Folders are listed with a slash at the end.
    EXPECT_EQ(listing(), (std::set<std::string>{"oled.c", "out/", "out/old_logo.png"}));
}

TEST_F(HandWritten, unsignedShortsReadAsTheirValues) {
    const std::string source = u8(folder / "tft.c");
    // Red, green, blue, white as rgb565 values, written as shorts.
    writeAll(source, "const unsigned short dots[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};\n");
    // Without --swap-bytes the shorts are taken as the numbers they are written as. 0xF800 has the
    // five red bits set, 0x07E0 the six green and 0x001F the five blue.
    const Result decoded =
        run({"--decode", "--format", "rgb565", "--size", "4x1", "-o", u8(folder / "out"), source});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    RgbaPicture shown;
    ASSERT_TRUE(readPng(readAll(folder / "out" / "dots.png"), shown));
    // Full channels have to come out as 255 and not as 248 or 252, which a plain shift of five or
    // six bits would give. Four pixels of four bytes make the 16 values.
    EXPECT_EQ(shown.pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255,
                                                       255, 255, 255, 255, 255}));
}

TEST_F(HandWritten, previewDrawsThePicturesAsTheConsoleDoes) {
    const std::string source = u8(folder / "oled.c");
    writeAll(source, kHandWritten);
    // Asks for the preview together with the PNGs in one run; the options that describe the arrays
    // serve for both.
    const Result decoded =
        run({"--decode", "--scan", "columns", "--size", "8x8", "-o", u8(folder / "out"),
             "--preview", u8(folder / "look.png"), "--panel", "oled", source});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    RgbaPicture shown;
    ASSERT_TRUE(readPng(readAll(folder / "look.png"), shown));
    // The exact look is left open. It is enough that the preview can be read as a PNG and is wider
    // than a single 8x8 picture.
    EXPECT_GT(shown.width, 8);
}

TEST_F(HandWritten, displayStandsForTheLayoutAndSizeOfItsScreen) {
    const std::string binary = u8(folder / "screen.bin");
    // An SSD1306's first page: the top pixel of the first column lit.
    std::string bytes(512, '\0');
    // 128 x 32 pixels at eight to a byte fill the 512 bytes. The first byte covers the top eight
    // pixels of the first column, and its lowest bit is the topmost.
    bytes[0] = '\x01';
    writeAll(binary, bytes);
    // Neither --size nor --scan is given, so both have to follow from --display.
    const Result decoded =
        run({"--decode", "--display", "ssd1306-128x32", "-o", u8(folder / "out"), binary});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    const std::vector<std::string> rows = litRows(readAll(folder / "out" / "screen.png"));
    ASSERT_EQ(rows.size(), 32u);
    // One lit pixel and 127 dark ones make the full width of 128. If the bytes were read in rows
    // or with the highest bit on top, the lit pixel would be elsewhere.
    EXPECT_EQ(rows[0], std::string(1, '#').append(127, '.'));
    EXPECT_EQ(rows[1], std::string(128, '.'));
}

TEST_F(HandWritten, layoutOptionsBesideQuelmarImagesOwnFileAreNoted) {
    const std::string picture = u8(folder / "dot.png");
    writeAll(picture, pngFile(pictureOf({"K."}, colourKey())));
    const std::string cFile = u8(folder / "dot.c");
    // Written in pages, then read below with --scan rows, so the option contradicts what the file
    // says of itself.
    ASSERT_EQ(run({"--scan", "pages", "-o", cFile, picture}).status, 0);
    const Result decoded = run({"--decode", "--scan", "rows", "-o", u8(folder / "out"), cFile});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    // The contradiction gets a note and not an error: the status is still 0, and the picture below
    // comes out right.
    EXPECT_NE(decoded.errors.find("note:"), std::string::npos) << decoded.errors;
    EXPECT_EQ(litRows(readAll(folder / "out" / "dot.png")), (std::vector<std::string>{"#."}));
}

// One refused run. The test puts --decode in front, and an output folder unless the row has its
// own -o.
struct ErrorRow {
    const char *name;
    std::string source; // written as the file named last, unless empty
    // The file has to come last, as the test writes source under that name.
    std::vector<std::string> arguments;
    // The rows use 2 where the command line is at fault and 1 where the file is, be it missing or
    // wrong in its contents.
    int status;
    // A part of the error text, found anywhere in it, so a row can leave out the program's name
    // and the path.
    std::string words;
};

// The numbers can be worked out from the sources: 8x2 mono takes 2 bytes, so 3 are not a whole
// number of pictures, and 0x100 is 256, one more than an unsigned char holds. Its place 1:35
// counts lines and columns from 1. A .bin without --size is refused as a wrong use, whereas a C
// file might state its size in a head and gives status 1.
const std::vector<ErrorRow> kErrors = {
    {"lengthNotWholePictures",
     "const unsigned char logo[5] = {1, 2, 3, 4, 5};\n",
     {"--size", "8x8", "in.c"},
     1,
     "logo holds 5 bytes, not a whole number of 8x8 mono"},
    {"binLengthNotWholePictures",
     "\x01\x02\x03",
     {"--size", "8x2", "in.bin"},
     1,
     "holds 3 bytes, not a whole number of 8x2 mono pictures of 2 bytes"},
    {"binWithoutSize", "\x01", {"in.bin"}, 2, "--decode needs --size"},
    {"foreignWithoutSize",
     "const unsigned char logo[1] = {1};\n",
     {"in.c"},
     1,
     "--size WxH and the layout options"},
    {"valueTooLargeForItsType",
     "const unsigned char logo[2] = {1, 0x100};\n",
     {"--size", "8x2", "in.c"},
     1,
     "in.c:1:35: error: '0x100' is more than an unsigned char holds"},
    {"noArrayOfNumbers",
     "int values[2] = {1, 2};\n",
     {"--size", "8x2", "in.c"},
     1,
     "holds no array of unsigned char or unsigned short"},
    {"nameNotInTheFile",
     "const unsigned char logo[2] = {1, 2};\n",
     {"--size", "8x2", "-n", "icon", "in.c"},
     1,
     "holds no array icon"},
    {"nameThatIsNoIdentifier",
     "\x01\x02",
     {"--size", "8x2", "-n", "../up", "in.bin"},
     2,
     "'../up' is not a C identifier"},
    {"headNameThatIsNoFileName",
     "// Pictures for the display, written by quelmar-image.\n"
     "// Format: mono, threshold 128; layout: rows, msb first, a lit pixel is 1.\n"
     "// ../up: 8x1, 1 bytes.\n"
     "unsigned char up[1] = {0x01};\n",
     {"in.c"},
     1,
     "'../up' cannot name a PNG"},
    {"headArrayMissing",
     "// Pictures for the display, written by quelmar-image.\n"
     "// Format: mono, threshold 128; layout: rows, msb first, a lit pixel is 1.\n"
     "// logo: 8x1, 1 bytes.\n",
     {"in.c"},
     1,
     "the head names logo but logo is no array of numbers"},
    {"headLengthWrong",
     "// Pictures for the display, written by quelmar-image.\n"
     "// Format: mono, threshold 128; layout: rows, msb first, a lit pixel is 1.\n"
     "// logo: 8x2, 2 bytes.\n"
     "unsigned char logo[3] = {1, 2, 3};\n",
     {"in.c"},
     1,
     "logo holds 3 bytes, not the 2 bytes of its head's 1 8x2 mono picture"},
    {"headFormatUnknown",
     "// Pictures for the display, written by quelmar-image.\n"
     "// Format: rgb999; layout: rows.\n"
     "// logo: 8x2, 2 bytes.\n"
     "unsigned char logo[2] = {1, 2};\n",
     {"in.c"},
     1,
     "in.c:2:1: error: the head's format and layout are none"},
    {"missingFile", "", {"absent.c"}, 1, "absent.c: cannot read"},
    {"optionOfWriting", "", {"--mask", "in.c"}, 2, "--mask does not go with --decode"},
    {"twoFiles", "", {"in.c", "in2.c"}, 2, "--decode reads one FILE"},
    {"outputToStandardOutput", "", {"-o", "-", "in.c"}, 2, "-o names their folder"},
    {"layoutNotTheFormats",
     "",
     {"--format", "rgb565", "--scan", "pages", "--size", "2x2", "in.c"},
     2,
     "--scan is mono's"},
};

class DecodingErrors : public ScratchFolder, public testing::WithParamInterface<ErrorRow> {};

// Checks the status, a part of the message, the empty standard output and the folder, so a run
// that complains but still leaves a PNG or the folder out behind does not pass.
TEST_P(DecodingErrors, refusedInWordsWithNothingWritten) {
    const ErrorRow &row = GetParam();
    // The rows name their files without a folder, and out is relative too, so the run depends on
    // this call to meet the file that is written next.
    enterFolder();
    // Rows without a source leave their file missing. A missing file alone gives status 1, as in
    // the missingFile row, so those expecting 2 also show that the options are judged first.
    if (!row.source.empty()) {
        writeAll(folder / row.arguments.back(), row.source);
    }
    std::vector<std::string> arguments{"--decode"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    if (std::find(arguments.begin(), arguments.end(), "-o") == arguments.end()) {
        // Put right after --decode, so the file stays at the end. The row that tests -o with a
        // dash brings its own and is left alone.
        arguments.insert(arguments.begin() + 1, {"-o", "out"});
    }
    // Taken once the source is in the folder, so that file is in both listings and does not count
    // as something the program wrote.
    const std::set<std::string> before = listing();
    const Result result = run(arguments);
    EXPECT_EQ(result.status, row.status) << result.errors;
    EXPECT_NE(result.errors.find(row.words), std::string::npos) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(, DecodingErrors, testing::ValuesIn(kErrors), nameOfRow);

} // namespace
