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

std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Grey g as an opaque RGBA pixel, row after row.
RgbaPicture greys(int width, int height, const std::vector<int> &levels) {
    RgbaPicture picture{width, height, {}};
    for (const int level : levels) {
        const auto g = static_cast<std::uint8_t>(level);
        picture.pixels.insert(picture.pixels.end(), {g, g, g, 255});
    }
    return picture;
}

struct FormatCase {
    const char *name;
    std::string bytes;
    std::optional<PictureFormat> expected;
};

void PrintTo(const FormatCase &row, std::ostream *out) {
    *out << row.name;
}

const std::vector<FormatCase> &formatCases() {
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
    };
    return cases;
}

class PictureFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormatTest, knownByItsFirstBytes) {
    EXPECT_EQ(pictureFormatOf(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Reading, PictureFormatTest, testing::ValuesIn(formatCases()), nameOfRow);

struct StillCase {
    const char *name;
    std::string bytes;
    PictureFormat format;
    RgbaPicture expected;
};

void PrintTo(const StillCase &row, std::ostream *out) {
    *out << row.name;
}

RgbaPicture checkerboard(int width, int height) {
    std::vector<int> levels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            levels.push_back((x + y) % 2 == 0 ? 0 : 255);
        }
    }
    return greys(width, height, levels);
}

std::vector<std::uint8_t> checkerIndices(int width, int height) {
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            indices.push_back((x + y) % 2 == 0 ? 0 : 1);
        }
    }
    return indices;
}

RgbaPicture rgba(int width, int height, const std::vector<Colour> &pixels) {
    RgbaPicture picture{width, height, {}};
    for (const Colour &pixel : pixels) {
        picture.pixels.insert(picture.pixels.end(), pixel.begin(), pixel.end());
    }
    return picture;
}

// The same pixels, every alpha 0.
RgbaPicture transparent(RgbaPicture picture) {
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 0;
    }
    return picture;
}

// An alpha ramp: green, alpha 0, 17, ..., 255.
RgbaPicture alphaRamp() {
    RgbaPicture picture{16, 1, {}};
    for (int x = 0; x < 16; ++x) {
        picture.pixels.insert(picture.pixels.end(), {0, 255, 0, static_cast<std::uint8_t>(x * 17)});
    }
    return picture;
}

std::vector<StillCase> stillCases() {
    const RgbaPicture border = borderPicture();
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
    };
}

class StillPictureTest : public testing::TestWithParam<StillCase> {};

TEST_P(StillPictureTest, readsTheKnownPixels) {
    const StillCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    ASSERT_TRUE(readPicture(row.bytes, {}, &decoded, &error))
        << static_cast<int>(error.kind) << " " << error.decoderReason;
    EXPECT_EQ(decoded.format, row.format);
    EXPECT_EQ(decoded.frameCount, 1u);
    ASSERT_EQ(decoded.frames.size(), 1u);
    const RgbaPicture &got = decoded.frames[0].picture;
    EXPECT_EQ(got.width, row.expected.width);
    EXPECT_EQ(got.height, row.expected.height);
    EXPECT_EQ(got.pixels, row.expected.pixels);
    EXPECT_EQ(decoded.frames[0].delay, 0);
}

INSTANTIATE_TEST_SUITE_P(Reading, StillPictureTest, testing::ValuesIn(stillCases()), nameOfRow);

struct RefusalCase {
    const char *name;
    std::string bytes;
    std::uint64_t maxPixels;
    PictureError expected;
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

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
    bytes += bytesOf({0, 0, 0, 13}) + "IHDR";
    for (const std::uint32_t side : {width, height}) {
        bytes += bytesOf({static_cast<int>(side >> 24), static_cast<int>((side >> 16) & 0xFF),
                          static_cast<int>((side >> 8) & 0xFF), static_cast<int>(side & 0xFF)});
    }
    return bytes + bytesOf({8, 2, 0, 0, 0}) + "CRC!";
}

// SOI, then a baseline frame header of height x width and three components.
std::string jpegHeaderOnly(int width, int height) {
    return bytesOf({0xFF,       0xD8,         0xFF, 0xC0, 0,    17, 8, height >> 8, height & 0xFF,
                    width >> 8, width & 0xFF, 3,    1,    0x11, 0,  2, 0x11,        1,
                    3,          0x11,         1});
}

std::string bmpHeaderOnly(int width, int height) {
    RgbaPicture tiny{1, 1, {0, 0, 0, 255}};
    std::string bytes = bmpFile(tiny, 24).substr(0, 54);
    std::string sides;
    putLittle32(sides, static_cast<std::uint32_t>(width));
    putLittle32(sides, static_cast<std::uint32_t>(height));
    return bytes.replace(18, 8, sides);
}

std::vector<RefusalCase> refusalCases() {
    const std::string bmp = bmpFile(borderPicture(), 24);
    const std::string ppm = "P6 13 7 255\n" + std::string(13 * 7 * 3, '\x80');
    const std::string pgm = "P2 2 2 255\n1 2 3 4\n";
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

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, refusedWithItsKind) {
    const RefusalCase &row = GetParam();
    ReadingOptions options;
    options.maxPixels = row.maxPixels;
    DecodedPicture decoded;
    PictureError error;
    EXPECT_FALSE(readPicture(row.bytes, options, &decoded, &error));
    EXPECT_EQ(error.kind, row.expected.kind) << error.decoderReason;
    EXPECT_EQ(error, row.expected);
    EXPECT_TRUE(decoded.frames.empty());
}

INSTANTIATE_TEST_SUITE_P(Reading, RefusalTest, testing::ValuesIn(refusalCases()), nameOfRow);

// The limit is the most pixels allowed: a picture of exactly that many is read.
TEST(PixelLimit, pictureOfExactlyTheLimitIsRead) {
    ReadingOptions options;
    options.maxPixels = 13 * 7;
    DecodedPicture decoded;
    EXPECT_TRUE(readPicture(bmpFile(borderPicture(), 24), options, &decoded, nullptr));
    EXPECT_TRUE(
        readPicture("P6 13 7 255\n" + std::string(13 * 7 * 3, '\x80'), options, &decoded, nullptr));
}

// A still picture's only frame is frame 1: a range without it keeps nothing.
TEST(StillFrames, rangeWithoutFrameOneKeepsNone) {
    ReadingOptions options;
    options.firstFrame = 2;
    DecodedPicture decoded;
    ASSERT_TRUE(readPicture(bmpFile(borderPicture(), 24), options, &decoded, nullptr));
    EXPECT_EQ(decoded.frameCount, 1u);
    EXPECT_TRUE(decoded.frames.empty());
}

} // namespace
