/*
 * Runs the picture reader over files held in memory and checks three things: the format it takes
 * the first bytes for, the exact RGBA pixels it gives for a still picture, and the exact error it
 * gives for a refused one. Each check is one parameterised test body over a table of rows, so a
 * new case is usually one more row. The bytes come from the builders of PictureFiles.h, from
 * literals, or from the header-only builders below, which stop where the pixels would begin. Each
 * run over a row starts with its own empty picture and error, so the rows do not depend on their
 * order. Two plain tests at the end cover reading options: a limit met exactly, and a frame range
 * that leaves the picture out.
 */
#include "images/PictureReading.h"

#include "tests/images/PictureFiles.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Makes a string of raw bytes from numbers, so that zero bytes can be written: a plain literal
// turned into a std::string ends at its first zero. A value should be 0 to 255, as the cast keeps
// a single byte of it: height >> 8 of 65000 gives 0xFD, and 65000 & 0xFF gives 0xE8.
std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Grey g as an opaque RGBA pixel, row after row.
RgbaPicture greys(int width, int height, const std::vector<int> &levels) {
    // The pixels start empty and grow by four bytes a level. Nothing checks that there are width *
    // height levels, so a wrong count gives a picture whose pixels do not match its sides, seen
    // only when a test compares it.
    RgbaPicture picture{width, height, {}};
    for (const int level : levels) {
        // Levels are ints so that tables of them can be written plainly; one outside 0 to 255
        // would wrap here without a word.
        const auto g = static_cast<std::uint8_t>(level);
        picture.pixels.insert(picture.pixels.end(), {g, g, g, 255});
    }
    return picture;
}

// A row of the format test: the first bytes of a file, which need not be a whole one, and the
// format they should be known by. An expected value of nullopt says that the bytes must be taken
// for no format at all.
struct FormatCase {
    const char *name;
    std::string bytes;
    std::optional<PictureFormat> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row's type. Without it a failing row would be shown as a dump of the object's bytes in place of
// its name.
void PrintTo(const FormatCase &row, std::ostream *out) {
    *out << row.name;
}

// The table is built at the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<FormatCase> &formatCases() {
    // The literals become std::strings and would stop at a zero byte, so a row that needs one has
    // to use bytesOf. Several rows are near misses: the PNG signature with 6 of its 8 bytes, a GIF
    // of version 90a, and P5 followed by a letter where a newline or a '#' is accepted. The XBM
    // rows show that a comment before the #define, and spaces on either side of the '#', do not
    // hide it.
    static const std::vector<FormatCase> cases = {
        {"png", "\x89PNG\r\n\x1A\n....", PictureFormat::png},
        {"jpeg", "\xFF\xD8\xFF\xE0", PictureFormat::jpeg},
        {"bmp", "BM....", PictureFormat::bmp},
        {"gif87a", "GIF87a", PictureFormat::gif},
        {"gif89a", "GIF89a", PictureFormat::gif},
        {"plain_pbm", "P1\n", PictureFormat::pnm},
        {"raw_ppm_with_a_comment", "P6#", PictureFormat::pnm},
        {"empty", "", std::nullopt},
        {"text", "Hello, display\n", std::nullopt},
        {"png_signature_cut", "\x89PNG\r\n", std::nullopt},
        {"gif_of_no_known_version", "GIF90a", std::nullopt},
        {"pam_is_not_read", "P7\n", std::nullopt},
        {"p_digit_then_a_letter", "P5x", std::nullopt},
        {"xbm", "#define logo_width 8\n", PictureFormat::xbm},
        {"xbm_after_a_comment", "/* drawn by hand */\n  #  define logo_width 8\n",
         PictureFormat::xbm},
        {"c_that_is_not_a_define", "#include <stdio.h>\n", std::nullopt},
    };
    return cases;
}

// Empty, since the rows carry all that differs; it only ties the test body to its row type.
class PictureFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, knownByItsFirstBytes) {
    // Both sides are compared as optionals, so a row that expects nullopt fails if any format is
    // reported.
    EXPECT_EQ(pictureFormatOf(GetParam().bytes), GetParam().expected);
}

// The test body runs only for the rows handed to it here. GoogleTest takes each test's name from
// nameOfRow, and needs those names to be unique within the table and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Reading, PictureFormatTest, testing::ValuesIn(formatCases()), nameOfRow);

// A row of the pixel test: a whole file of one picture, the format that reading it should report,
// and the pixels it should give. The expected pixels are RGBA, four bytes each, from the top row
// down, whatever order the file stores them in.
struct StillCase {
    const char *name;
    std::string bytes;
    PictureFormat format;
    RgbaPicture expected;
};

void PrintTo(const StillCase &row, std::ostream *out) {
    *out << row.name;
}

// Black where x + y is even, so the top left pixel is black and the row below starts with white.
// With checkerIndices of the same sides it forms a pair: one is the picture wanted, the other the
// palette indices to store.
RgbaPicture checkerboard(int width, int height) {
    std::vector<int> levels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Neighbours differ both across and down, so a row read one bit off, or rows taken in
            // the wrong order when their number is even, come out inverted.
            levels.push_back((x + y) % 2 == 0 ? 0 : 255);
        }
    }
    return greys(width, height, levels);
}

// Follows the parity rule of checkerboard: index 0 stands where that has level 0, and index 1
// where it has 255. The two agree only if the palette is black first, then white; change the rule
// in one and the other must follow.
std::vector<std::uint8_t> checkerIndices(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices.push_back((x + y) % 2 == 0 ? 0 : 1);
        }
    }
    return indices;
}

// For colours that the letters of colourKey do not have, such as a scaled 132, 134, 132. The
// colours go row by row from the top, and their number has to be width * height.
RgbaPicture rgba(int width, int height, const std::vector<Colour> &pixels) {
    RgbaPicture picture{width, height, {}};
    for (const Colour &pixel : pixels) {
        picture.pixels.insert(picture.pixels.end(), pixel.begin(), pixel.end());
    }
    return picture;
}

// The same pixels, every alpha 0.
RgbaPicture transparent(RgbaPicture picture) {
    // Alpha is the fourth byte of a pixel, so the walk starts at 3 and steps by 4. The colour
    // bytes stay as they were: the row that uses this expects the original opaque picture back.
    // The picture is taken by value, so the caller's own is not changed.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 0;
    }
    return picture;
}

// An alpha ramp: green, alpha 0, 17, ..., 255.
RgbaPicture alphaRamp() {
    // Sixteen pixels, because 15 * 17 is 255: the ramp meets both ends exactly, in even steps.
    RgbaPicture picture{16, 1, {}};
    for (int x = 0; x < 16; ++x) {
        // The cast is needed, as a braced list does not allow an int variable to narrow to a byte.
        // Pixel 5, for example, gets alpha 85.
        picture.pixels.insert(picture.pixels.end(), {0, 255, 0, static_cast<std::uint8_t>(x * 17)});
    }
    return picture;
}

// Builds the rows anew at each call and returns them by value; ValuesIn keeps a copy of its own.
// Where a builder takes a picture, the same picture is usually the expected one, so the file has
// to survive the round trip. Where it takes indices or text, the expected pixels are written out
// separately.
std::vector<StillCase> stillCases() {
    // The width of 13 makes padding matter: a row is 39 bytes at 24 bits a pixel, stored as 40,
    // and 26 bytes at 16 bits, stored as 28. Its channels are all 0 or 255, which 5 and 6 bit
    // fields hold without loss, so it can be expected back unchanged.
    const RgbaPicture border = borderPicture();
    // The small widths leave rows that end inside a byte. In the 2-bit row the indices 3, 2, 1, 0
    // fill 0xE4, and the last 3 stands alone in the high bits of 0xC0. The two 32-bit BI_RGB rows
    // belong together: a file whose alphas are all 0 is read as opaque, while the ramp, where just
    // one pixel has alpha 0, keeps its alphas. In the hot spot row, bits 0 and 2 of 0x05 give
    // pixels 0 and 2 black, and bit 1 of 0xfe gives pixel 9.
    return {
        {"bmp_24_bits_bottom_up_rows_padded", bmpFile(border, 24), PictureFormat::bmp, border},
        {"bmp_24_bits_top_down", bmpFile(border, 24, true), PictureFormat::bmp, border},
        {"bmp_32_bits_alpha_ramp", bmpFile(alphaRamp(), 32), PictureFormat::bmp, alphaRamp()},
        {"bmp_1_bit_checkerboard",
         palettedBmpFile(10, 3, 1, {kBlack, kWhite}, checkerIndices(10, 3)), PictureFormat::bmp,
         checkerboard(10, 3)},
        {"bmp_8_bits_palette",
         palettedBmpFile(3, 2, 8, {kRed, kGreen, kBlue, kWhite}, {0, 1, 2, 3, 2, 1}),
         PictureFormat::bmp, pictureOf({"RGB", "WBG"}, colourKey())},
        {"bmp_4_bits_palette", palettedBmpFile(3, 1, 4, {kRed, kGreen, kBlue}, {2, 0, 1}),
         PictureFormat::bmp, pictureOf({"BRG"}, colourKey())},
        {"bmp_2_bits_palette",
         palettedBmpFile(5, 1, 2, {kRed, kGreen, kBlue, kWhite}, {3, 2, 1, 0, 3}),
         PictureFormat::bmp, pictureOf({"WBGRW"}, colourKey())},
        {"bmp_os2_header_8_bits", coreBmpFile(3, 2, {kRed, kGreen, kBlue}, {0, 1, 2, 2, 1, 0}),
         PictureFormat::bmp, pictureOf({"RGB", "BGR"}, colourKey())},
        {"bmp_16_bits_x1r5g5b5", maskedBmpFile(border, 16, {}, 40, false), PictureFormat::bmp,
         border},
        {"bmp_16_bits_r5g6b5_bit_fields", bitFieldsBmpFile(border, 16, {0xF800, 0x07E0, 0x001F, 0}),
         PictureFormat::bmp, border},
        // 31 of 5 bits and 63 of 6 scale to 255; 16 of 31 to 131.6, 132; 33
        // of 63 to 133.6, 134.
        {"bmp_16_bits_levels_scaled_to_the_nearest",
         bitFieldsBmpFile(greys(3, 1, {0, 132, 255}), 16, {0xF800, 0x07E0, 0x001F, 0}),
         PictureFormat::bmp, rgba(3, 1, {{0, 0, 0, 255}, {132, 134, 132, 255}, kWhite})},
        {"bmp_32_bits_v5_header_alpha_mask",
         maskedBmpFile(alphaRamp(), 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 124),
         PictureFormat::bmp, alphaRamp()},
        {"bmp_32_bits_alpha_bit_fields",
         bitFieldsBmpFile(alphaRamp(), 32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}),
         PictureFormat::bmp, alphaRamp()},
        {"bmp_32_bits_every_alpha_0_is_opaque", bmpFile(transparent(border), 32),
         PictureFormat::bmp, border},
        {"bmp_v4_header_24_bits", maskedBmpFile(border, 24, {}, 108, false), PictureFormat::bmp,
         border},
        // The DC scan and 99 AC scans: the most a progressive JPEG may have.
        {"progressive_jpeg_of_100_scans", repeatedScansJpeg(16, 8, 99), PictureFormat::jpeg,
         greys(16, 8, std::vector<int>(16 * 8, 128))},
        // PNM: 1 is black in PBM; samples scale to v * 255 / maxval, halves up.
        {"plain_pbm_digits_unseparated_with_comments", "P1\n# a comment\n3 2\n010\n1 0 1\n",
         PictureFormat::pnm, greys(3, 2, {255, 0, 255, 0, 255, 0})},
        {"raw_pbm_row_of_ten_padded_to_two_bytes",
         "P4 10 2\n" + bytesOf({0b10100000, 0b01000000, 0b00000000, 0b11000000}),
         PictureFormat::pnm, greys(10, 2, {0,   255, 0,   255, 255, 255, 255, 255, 255, 0,
                                           255, 255, 255, 255, 255, 255, 255, 255, 0,   0})},
        {"plain_pgm_maxval_15", "P2 4 1 15\n0 1 8 15\n", PictureFormat::pnm,
         greys(4, 1, {0, 17, 136, 255})},
        // 1 * 255 / 2 = 127.5 rounds up to 128.
        {"plain_pgm_maxval_2_half_up", "P2\t3 1 2 0 1 2", PictureFormat::pnm,
         greys(3, 1, {0, 128, 255})},
        {"plain_ppm", "P3 2 1 255 255 0 0  0 0 255\n", PictureFormat::pnm,
         pictureOf({"RB"}, colourKey())},
        {"raw_pgm_8_bits", "P5 3 1 255\n" + bytesOf({0, 100, 255}), PictureFormat::pnm,
         greys(3, 1, {0, 100, 255})},
        // 16 bits high byte first: 0x00FF is 0.99, 0x7FFF 127.498, 0x8000 127.502.
        {"raw_pgm_16_bits",
         "P5 4 1 65535\n" + bytesOf({0x00, 0xFF, 0x7F, 0xFF, 0x80, 0x00, 0xFF, 0xFF}),
         PictureFormat::pnm, greys(4, 1, {1, 127, 128, 255})},
        {"raw_ppm_comment_before_maxval", "P6 2 1\n#x\n255\n" + bytesOf({0, 0, 255, 0, 255, 0}),
         PictureFormat::pnm, pictureOf({"BG"}, colourKey())},
        // XBM: rows of bytes, the leftmost pixel in the lowest bit, 1 black;
        // a row's last bits past the width are not pixels.
        {"xbm_rows_lsb_first_with_a_hot_spot",
         "#define arrow_width 10\n#define arrow_height 2\n#define arrow_x_hot 1\n"
         "#define arrow_y_hot -1\nstatic unsigned char arrow_bits[] = {\n   0x05, 0xfe, 0xff, "
         "0x03 };\n",
         PictureFormat::xbm,
         greys(10, 2, {0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"xbm_old_char_decimal_values_a_size_and_a_last_comma",
         "/* by hand */\n#define i_height 3\n#define i_width 3\nchar i_bits[3] = {1, 0x2, 0X04,};",
         PictureFormat::xbm, greys(3, 3, {0, 255, 255, 255, 0, 255, 255, 255, 0})},
        // X10: 16 bits a value, a row's 17 pixels in two.
        {"xbm_x10_shorts",
         "#define w_width 17\n#define w_height 1\nstatic short w_bits[] = { 0x8001, 0x0001 };\n",
         PictureFormat::xbm,
         greys(17, 1,
               {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0})},
        {"xbm_const_crlf_and_line_comments",
         "#define c_width 2\r\n#define c_height 1 // one row\r\nstatic const unsigned char "
         "c_bits[] = {\r\n  0x02 };\r\n",
         PictureFormat::xbm, greys(2, 1, {255, 0})},
    };
}

class StillPictureTest : public testing::TestWithParam<StillCase> {};

// Reads a row's file with default options and compares the whole result: the format, the frame
// count, the sides, each byte of the pixels, and the delay.
TEST_P(StillPictureTest, readsTheKnownPixels) {
    const StillCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    // An assertion that ends the test, since a failed reading leaves nothing to compare. The kind
    // is printed as its number, followed by the reason given.
    ASSERT_TRUE(readPicture(row.bytes, {}, &decoded, &error))
        << static_cast<int>(error.kind) << " " << error.decoderReason;
    EXPECT_EQ(decoded.format, row.format);
    EXPECT_EQ(decoded.frameCount, 1u);
    // This has to stop the test on failure: the lines below use frames[0], which does not exist in
    // an empty list. It is checked apart from frameCount because the frames kept can be fewer than
    // the frames counted.
    ASSERT_EQ(decoded.frames.size(), 1u);
    const RgbaPicture &got = decoded.frames[0].picture;
    // The sides are compared as well as the pixels, since a picture of one colour has the same
    // bytes at 16 x 8 as at 8 x 16.
    EXPECT_EQ(got.width, row.expected.width);
    EXPECT_EQ(got.height, row.expected.height);
    EXPECT_EQ(got.pixels, row.expected.pixels);
    // A still picture has no timing, so its one frame is expected to have a delay of 0.
    EXPECT_EQ(decoded.frames[0].delay, 0);
}

INSTANTIATE_TEST_SUITE_P(Reading, StillPictureTest, testing::ValuesIn(stillCases()), nameOfRow);

// A row of the refusal test: a file, the pixel limit to read it under, and the whole error
// expected. The limit is set by each row, so that the same file can be tried just below the size
// it needs.
struct RefusalCase {
    const char *name;
    std::string bytes;
    std::uint64_t maxPixels;
    PictureError expected;
};

// Keeps the file itself out of the messages; the JPEG of 6000 scans alone is about 80 KB.
void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// The error expected when no reason text is given. The sides and the limit are passed for the
// refusals that report them, those for too many pixels; for a file cut short they stay 0. Rows
// that expect a reason call pictureError directly.
PictureError refusal(PictureFailure kind, PictureFormat format, std::uint64_t width = 0,
                     std::uint64_t height = 0, std::uint64_t limit = 0) {
    PictureError error = pictureError(kind, format);
    error.width = width;
    error.height = height;
    error.limit = limit;
    return error;
}

// A PNG of its signature and IHDR alone: a decoder that went on would find
// no image data, so only a refusal from the header gives tooManyPixels.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The chunk's length, high byte first: 13 is four bytes for each side and the five added at
    // the end.
    bytes += bytesOf({0, 0, 0, 13}) + "IHDR";
    // Width first, then height, each as four bytes from the high one down: 100000 is 0x000186A0,
    // written 00 01 86 A0. The masks keep every value given to bytesOf within a byte.
    for (const std::uint32_t side : {width, height}) {
        bytes += bytesOf({static_cast<int>(side >> 24), static_cast<int>((side >> 16) & 0xFF),
                          static_cast<int>((side >> 8) & 0xFF), static_cast<int>(side & 0xFF)});
    }
    return bytes + bytesOf({8, 2, 0, 0, 0}) + "CRC!";
}

// SOI, then a baseline frame header of height x width and three components.
std::string jpegHeaderOnly(int width, int height) {
    // The segment's length of 17 counts its own 2 bytes, 1 for the precision, 2 for each side, 1
    // for the number of components and 3 for each of the three. The height comes before the width.
    // A side has only 16 bits here, which is why the oversized JPEG row uses 65000 and not 100000.
    return bytesOf({0xFF,       0xD8,         0xFF, 0xC0, 0,    17, 8, height >> 8, height & 0xFF,
                    width >> 8, width & 0xFF, 3,    1,    0x11, 0,  2, 0x11,        1,
                    3,          0x11,         1});
}

// The 54 bytes of headers of a 24-bit BMP with the sides replaced and no pixels after them. The
// sides are signed: a negative height means rows from the top down, while a negative width is a
// fault that some rows test.
std::string bmpHeaderOnly(int width, int height) {
    RgbaPicture tiny{1, 1, {0, 0, 0, 255}};
    // Cutting at 54 drops the single row of the 1 x 1 picture. The file size and image size fields
    // still describe that picture; only the two sides are changed below.
    std::string bytes = bmpFile(tiny, 24).substr(0, 54);
    std::string sides;
    // A negative side is stored in two's complement: -13 becomes 0xFFFFFFF3, written F3 FF FF FF.
    putLittle32(sides, static_cast<std::uint32_t>(width));
    putLittle32(sides, static_cast<std::uint32_t>(height));
    // Width and height lie side by side at bytes 18 to 25. Eight bytes replace eight, so no later
    // field moves.
    return bytes.replace(18, 8, sides);
}

// Files that must be refused, with the error each should give. Some have a sound form but claim
// too many pixels, some are cut short, and some break a rule of their format. Of the two Huffman
// rows, one claims 16 * 255 = 4080 codes, and the other three codes of one bit, where only two can
// exist. The row of 6000 scans has 16,384 blocks, so without a cap on scans a small file would
// cost some 98 million block visits.
std::vector<RefusalCase> refusalCases() {
    // 54 bytes of headers and 7 rows of 40 bytes, 334 in all. The row that cuts this file takes 2
    // bytes, since the last one is only padding; a cut of 1 would lose no pixel.
    const std::string bmp = bmpFile(borderPicture(), 24);
    // A raster of 273 bytes with no padding, so a cut of one byte already loses a sample. The
    // limit of 90 used with this file and the BMP is one less than 13 * 7.
    const std::string ppm = "P6 13 7 255\n" + std::string(13 * 7 * 3, '\x80');
    // The cut of 4 characters takes "3 4" and the newline, leaving two samples of four. Cutting
    // one character would remove just the newline and leave the picture whole.
    const std::string pgm = "P2 2 2 255\n1 2 3 4\n";
    // Several BMP rows patch one field of a good file: byte 10 is where the pixels start (0x20 is
    // 32, inside the 54 bytes of headers), 14 the header's size, 28 the bits a pixel and 30 the
    // compression. The replacement must be as long as what it replaces, or the fields after it
    // shift. The colour table cut at 60 would have run from 54 to 70. The overlapping masks 0xF800
    // and 0x0FE0 share bit 0x0800, and 0xF801 has bit 0 apart from its run of five.
    return {
        {"png_header_of_100000_by_100000", pngHeaderOnly(100000, 100000), kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::png, 100000, 100000,
                 kDefaultMaxPixels)},
        {"jpeg_header_of_65000_by_65000", jpegHeaderOnly(65000, 65000), kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::jpeg, 65000, 65000,
                 kDefaultMaxPixels)},
        {"bmp_header_of_100000_by_100000", bmpHeaderOnly(100000, -100000), kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::bmp, 100000, 100000,
                 kDefaultMaxPixels)},
        {"ppm_header_of_100000_by_100000", "P6 100000 100000 255\n", kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::pnm, 100000, 100000,
                 kDefaultMaxPixels)},
        // The default is 64 Mi pixels: 8192 x 8192 passes the header (and is
        // then cut short), a row more does not.
        {"png_header_of_the_default_limit_passes_it", pngHeaderOnly(8192, 8192), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::png)},
        {"png_header_of_48_megapixels_passes_the_default", pngHeaderOnly(8000, 6000),
         kDefaultMaxPixels, refusal(PictureFailure::truncated, PictureFormat::png)},
        {"png_header_a_row_over_the_default", pngHeaderOnly(8192, 8193), kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::png, 8192, 8193, 67'108'864)},
        // Whatever the limit, more than memory may hold is refused from the header.
        {"png_header_past_what_memory_may_hold", pngHeaderOnly(65535, 65535),
         std::numeric_limits<std::uint64_t>::max(),
         refusal(PictureFailure::pastMostPixels, PictureFormat::png, 65535, 65535,
                 kMostPicturePixels)},
        {"ppm_header_past_what_memory_may_hold", "P6 100000 100000 255\n",
         std::numeric_limits<std::uint64_t>::max(),
         refusal(PictureFailure::pastMostPixels, PictureFormat::pnm, 100000, 100000,
                 kMostPicturePixels)},
        {"bmp_one_pixel_over_a_low_limit", bmp, 90,
         refusal(PictureFailure::tooManyPixels, PictureFormat::bmp, 13, 7, 90)},
        {"ppm_one_pixel_over_a_low_limit", ppm, 90,
         refusal(PictureFailure::tooManyPixels, PictureFormat::pnm, 13, 7, 90)},
        {"text", "width=13 height=7\n", kDefaultMaxPixels,
         refusal(PictureFailure::notAPicture, PictureFormat::png)},
        {"empty", "", kDefaultMaxPixels, refusal(PictureFailure::notAPicture, PictureFormat::png)},
        {"bmp_cut_in_the_last_row", bmp.substr(0, bmp.size() - 2), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::bmp)},
        {"bmp_cut_in_the_header", bmp.substr(0, 20), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::bmp)},
        {"png_cut_after_its_header", pngHeaderOnly(13, 7), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::png)},
        {"jpeg_cut_after_its_frame_header", jpegHeaderOnly(13, 7), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::jpeg)},
        {"ppm_cut_in_the_raster", ppm.substr(0, ppm.size() - 1), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::pnm)},
        {"ppm_cut_in_the_header", "P6 13 7", kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::pnm)},
        {"plain_pgm_cut_in_the_raster", pgm.substr(0, pgm.size() - 4), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::pnm)},
        {"pgm_sample_over_maxval", "P2 1 1 7\n8\n", kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::pnm,
                      "a sample over the maximum value")},
        {"pgm_maxval_0", "P2 1 1 0\n0\n", kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::pnm,
                      "a maximum value outside 1 to 65535")},
        {"pgm_words_for_numbers", "P2 one 1 7\n", kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::pnm, "a header that is not numbers")},
        {"pbm_of_no_pixels", "P4 0 5\n", kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::pnm, "a picture of no pixels")},
        {"plain_pbm_pixel_of_2", "P1 2 1 0 2", kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::pnm,
                      "a PBM pixel that is neither 0 nor 1")},
        {"bmp_of_a_negative_width", bmpHeaderOnly(-13, 7), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "a negative width")},
        {"bmp_of_no_width", bmpHeaderOnly(0, 7), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "a picture of no pixels")},
        {"bmp_of_no_height", bmpHeaderOnly(13, 0), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "a picture of no pixels")},
        {"png_of_no_width", pngHeaderOnly(0, 7), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::png, "a picture of no pixels")},
        {"jpeg_of_no_width", jpegHeaderOnly(0, 7), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::jpeg, "a picture of no pixels")},
        // libjpeg takes a precision other than 0 for 1 and reads 128 bytes
        // where the segment holds 64: past it, into EOI and the file's end.
        {"jpeg_of_a_table_of_precision_4",
         bytesOf({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0x40}) + std::string(64, '\x01') +
             bytesOf({0xFF, 0xD9}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                      "a marker segment whose contents are longer than its length")},
        {"bmp_of_an_unknown_header_size", bmpHeaderOnly(13, 7).replace(14, 1, 1, '\x14'),
         kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::bmp,
                      "a bitmap header of 20 bytes")},
        // Lossless coding: a SOF3 frame header, which libjpeg-turbo does not decode.
        {"lossless_jpeg", bytesOf({0xFF, 0xD8, 0xFF, 0xC3, 0, 11, 8, 0, 7, 0, 13, 1, 1, 0x11, 0}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::jpeg, "lossless JPEG")},
        // Files made to break decoders.
        {"jpeg_huffman_table_of_more_than_256_codes",
         jpegWithDcCodeCounts(
             {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                      "bogus Huffman table definition")},
        {"jpeg_huffman_codes_past_their_lengths",
         jpegWithDcCodeCounts({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::jpeg,
                      "bogus Huffman table definition")},
        {"progressive_jpeg_of_6000_repeated_scans", repeatedScansJpeg(1024, 1024, 6000),
         kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::jpeg,
                      "a progressive JPEG of more than 100 scans")},
        // The DC scan and 100 AC scans: one over the most.
        {"progressive_jpeg_of_101_scans", repeatedScansJpeg(16, 8, 100), kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::jpeg,
                      "a progressive JPEG of more than 100 scans")},
        {"bmp_of_a_height_of_int_min", bmpHeaderOnly(13, INT32_MIN), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "a height of -2147483648")},
        {"bmp_of_a_width_of_int_min", bmpHeaderOnly(INT32_MIN, 7), kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "a negative width")},
        // 13 x 100000 is within the limit: refused by the rows it lacks,
        // before anything of its size is allocated.
        {"bmp_taller_than_its_rows", bmpHeaderOnly(13, 100000), kDefaultMaxPixels,
         refusal(PictureFailure::truncated, PictureFormat::bmp)},
        {"bmp_cut_in_its_colour_table",
         palettedBmpFile(3, 2, 8, {kRed, kGreen, kBlue, kWhite}, {0, 1, 2, 3, 2, 1}).substr(0, 60),
         kDefaultMaxPixels, refusal(PictureFailure::truncated, PictureFormat::bmp)},
        {"bmp_colour_index_past_its_table", palettedBmpFile(3, 1, 8, {kRed, kGreen}, {0, 1, 2}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp,
                      "a colour index past the colour table")},
        {"bmp_pixels_inside_its_headers", bmpFile(borderPicture(), 24).replace(10, 1, 1, '\x20'),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp,
                      "pixels that start inside the headers")},
        {"bmp_run_length_coded", bmpFile(borderPicture(), 24).replace(28, 4, bytesOf({8, 0, 1, 0})),
         kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::bmp,
                      "a run-length coded BMP (RLE8)")},
        {"bmp_of_3_bits_a_pixel", bmpFile(borderPicture(), 24).replace(28, 1, 1, '\x03'),
         kDefaultMaxPixels,
         pictureError(PictureFailure::unsupported, PictureFormat::bmp, "a BMP of 3 bits a pixel")},
        {"bmp_bit_fields_on_24_bits", bmpFile(borderPicture(), 24).replace(30, 1, 1, '\x03'),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp,
                      "bit-field masks on 24 bits a pixel")},
        {"bmp_bit_fields_that_overlap",
         bitFieldsBmpFile(pictureOf({"RG"}, colourKey()), 16, {0xF800, 0x0FE0, 0x001F, 0}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp, "bit-field masks that overlap")},
        {"bmp_bit_field_of_two_runs",
         bitFieldsBmpFile(pictureOf({"RG"}, colourKey()), 16, {0xF801, 0x07E0, 0x001E, 0}),
         kDefaultMaxPixels,
         pictureError(PictureFailure::damaged, PictureFormat::bmp,
                      "a bit-field mask that is not one run of the pixel's bits")},
    };
}

// An XBM's fault, at its line and column.
PictureError xbmFault(PictureFailure kind, std::size_t line, std::size_t column,
                      std::string reason = {}) {
    // The reason is left empty by the rows for files cut short, which are told apart by kind and
    // position alone.
    PictureError error = pictureError(kind, PictureFormat::xbm, std::move(reason));
    // Lines and columns both count from 1: in "#define a_width 0" the name starts at column 9 and
    // the value at 17.
    error.line = line;
    error.column = column;
    return error;
}

// A 3 x 2 XBM's head, two values to come.
const std::string kXbmHead = "#define a_width 3\n#define a_height 2\nstatic char a_bits[] = {\n";

// Refusals of XBM, a text format, so most rows also pin the place of the fault. The positions are
// counted by hand from the literals: a change to the spacing of a row, or to kXbmHead, moves them.
std::vector<RefusalCase> xbmRefusalCases() {
    const PictureFailure damaged = PictureFailure::damaged;
    // Shared by the rows whose declaration goes wrong at different words: at the type for an int
    // array, at the name for an array not ending in _bits.
    const std::string declaration = "expected 'static unsigned char NAME_bits[] = {'";
    return {
        {"xbm_value_over_a_byte", kXbmHead + "  0x05, 0x1FF };\n", kDefaultMaxPixels,
         xbmFault(damaged, 4, 9, "the value 0x1FF is more than a byte holds")},
        {"xbm_x10_value_over_16_bits",
         "#define a_width 3\n#define a_height 1\nstatic short a_bits[] = { 0x10000 };",
         kDefaultMaxPixels,
         xbmFault(damaged, 3, 27, "the value 0x10000 is more than 16 bits holds")},
        {"xbm_value_in_words", kXbmHead + "  0x05, 0xZZ };\n", kDefaultMaxPixels,
         xbmFault(damaged, 4, 9, "the value 0xZZ is not a number")},
        {"xbm_too_few_values", kXbmHead + "  0x05 };\n", kDefaultMaxPixels,
         xbmFault(damaged, 4, 8, "a picture of 3x2 needs 2 values; the bits end after 1")},
        {"xbm_too_many_values", kXbmHead + "  0x05, 0x02,\n  0x07 };\n", kDefaultMaxPixels,
         xbmFault(damaged, 5, 3, "more values than the 2 a picture of 3x2 needs")},
        {"xbm_values_without_commas", kXbmHead + "  0x05 0x02 };\n", kDefaultMaxPixels,
         xbmFault(damaged, 4, 8, "expected ',' or '}' after a value")},
        {"xbm_cut_in_the_values", kXbmHead + "  0x05, 0x02", kDefaultMaxPixels,
         xbmFault(PictureFailure::truncated, 4, 13)},
        {"xbm_comment_never_closed", kXbmHead + "  0x05, /* 0x02 };\n", kDefaultMaxPixels,
         xbmFault(PictureFailure::truncated, 5, 1)},
        {"xbm_without_the_semicolon", kXbmHead + "  0x05, 0x02 }\nint x;\n", kDefaultMaxPixels,
         xbmFault(damaged, 5, 1, "expected ';' after the values' '}'")},
        {"xbm_more_after_the_bits", kXbmHead + "  0x05, 0x02 };\nint x;\n", kDefaultMaxPixels,
         xbmFault(damaged, 5, 1, "more after the bits' ';'")},
        {"xbm_without_a_height", "#define a_width 3\nstatic char a_bits[] = { 0x05 };\n",
         kDefaultMaxPixels, xbmFault(damaged, 2, 1, "no #define NAME_height before the bits")},
        {"xbm_width_twice", "#define a_width 3\n#define a_width 4\n", kDefaultMaxPixels,
         xbmFault(damaged, 2, 9, "a second #define of NAME_width")},
        {"xbm_width_in_words", "#define a_width three\n", kDefaultMaxPixels,
         xbmFault(damaged, 1, 17, "a_width is not a decimal number")},
        {"xbm_width_past_32_bits", "#define a_width 4294967296\n", kDefaultMaxPixels,
         xbmFault(damaged, 1, 17, "a_width is not a decimal number up to 4294967295")},
        {"xbm_define_of_another_name", "#define a_width 3\n#define a_depth 1\n", kDefaultMaxPixels,
         xbmFault(damaged, 2, 9,
                  "#define a_depth is none of NAME_width, NAME_height, NAME_x_hot, NAME_y_hot")},
        {"xbm_an_include", "#define a_width 3\n#include <a.h>\n", kDefaultMaxPixels,
         xbmFault(damaged, 2, 2, "a '#' that is not #define")},
        {"xbm_of_no_pixels", "#define a_width 0\n#define a_height 2\n", kDefaultMaxPixels,
         xbmFault(damaged, 1, 17, "a picture of no pixels")},
        {"xbm_of_an_int_array", "#define a_width 3\n#define a_height 2\nstatic int a_bits[] = {",
         kDefaultMaxPixels, xbmFault(damaged, 3, 8, declaration)},
        {"xbm_array_not_named_bits",
         "#define a_width 3\n#define a_height 2\nstatic char a[] = { 0x05, 0x02 };",
         kDefaultMaxPixels, xbmFault(damaged, 3, 13, declaration)},
        {"xbm_array_size_not_the_values",
         "#define a_width 3\n#define a_height 2\nstatic char a_bits[4] = { 0x05, 0x02 };",
         kDefaultMaxPixels,
         xbmFault(damaged, 3, 20, "the array's size 4 is not the 2 values a picture of 3x2 needs")},
        {"xbm_cut_in_the_defines", "#define a_width 3\n#define a_height", kDefaultMaxPixels,
         xbmFault(PictureFailure::truncated, 2, 17)},
        // Known from the defines, before any of it is allocated.
        {"xbm_header_of_100000_by_100000", "#define a_width 100000\n#define a_height 100000\n",
         kDefaultMaxPixels,
         refusal(PictureFailure::tooManyPixels, PictureFormat::xbm, 100000, 100000,
                 kDefaultMaxPixels)},
        {"xbm_one_pixel_over_a_low_limit", kXbmHead + "  0x05, 0x02 };\n", 5,
         refusal(PictureFailure::tooManyPixels, PictureFormat::xbm, 3, 2, 5)},
    };
}

// One fixture for both tables of refusals, which share the row type and the test body.
class RefusalTest : public testing::TestWithParam<RefusalCase> {};

// A refusal has three parts, all checked here: the reading returns false, the error says what was
// wrong and where, and no frame is left in the result.
TEST_P(RefusalTest, refusedWithItsKind) {
    const RefusalCase &row = GetParam();
    ReadingOptions options;
    options.maxPixels = row.maxPixels;
    DecodedPicture decoded;
    PictureError error;
    EXPECT_FALSE(readPicture(row.bytes, options, &decoded, &error));
    // Checked ahead of the whole error so that a wrong kind is reported by itself, together with
    // the reason that came with it.
    EXPECT_EQ(error.kind, row.expected.kind) << error.decoderReason;
    // Compares the complete error, so a right kind with a wrong size, limit, position or reason
    // does not go unnoticed.
    EXPECT_EQ(error, row.expected);
    // The picture was empty before the call, so a frame found here was put there by a reading that
    // then failed.
    EXPECT_TRUE(decoded.frames.empty());
}

INSTANTIATE_TEST_SUITE_P(Reading, RefusalTest, testing::ValuesIn(refusalCases()), nameOfRow);
// The prefix Xbm keeps these tests apart from those of the first table, so the two may use the
// same row name without a clash.
INSTANTIATE_TEST_SUITE_P(Xbm, RefusalTest, testing::ValuesIn(xbmRefusalCases()), nameOfRow);

// The limit is the most pixels allowed: a picture of exactly that many is read.
TEST(PixelLimit, pictureOfExactlyTheLimitIsRead) {
    ReadingOptions options;
    // 91 pixels. The rows with a limit of 90 refuse these same two files, so together they fix the
    // edge: a comparison that is off by one fails here or there.
    options.maxPixels = 13 * 7;
    DecodedPicture decoded;
    EXPECT_TRUE(readPicture(bmpFile(borderPicture(), 24), options, &decoded, nullptr));
    // The second reading goes into the picture that the first one filled, so success must not
    // depend on an empty result.
    EXPECT_TRUE(
        readPicture("P6 13 7 255\n" + std::string(13 * 7 * 3, '\x80'), options, &decoded, nullptr));
}

// A still picture's only frame is frame 1: a range without it keeps nothing.
TEST(StillFrames, rangeWithoutFrameOneKeepsNone) {
    ReadingOptions options;
    // Frames count from 1, so a range that starts at 2 lies past the only frame there is.
    options.firstFrame = 2;
    DecodedPicture decoded;
    // A range that matches nothing is not an error: the file is sound, and the reading still
    // succeeds.
    ASSERT_TRUE(readPicture(bmpFile(borderPicture(), 24), options, &decoded, nullptr));
    // The count tells how many frames the file has, not how many were kept, so it stays 1 while
    // the list is empty.
    EXPECT_EQ(decoded.frameCount, 1u);
    EXPECT_TRUE(decoded.frames.empty());
}

} // namespace
