/*
 * Builds PNG and JPEG files in memory from known samples, hands them to readPicture and compares
 * the format, the frame and the pixels that come back. Each table row holds what the writer is
 * given; PNG rows also hold the exact RGBA pixels expected, while JPEG rows are compared with
 * their flat colour within a tolerance. The same writers then supply whole files that are cut
 * short or have one bit flipped, for which the tests expect a failure of a particular kind. The
 * test tables fill their structs by position, so the order of the members matters.
 */
#include "images/PictureReading.h"

#include "tests/images/PictureFiles.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

// libjpeg's header needs the size types declared before it.
#include <cstddef>
#include <cstdio>
#include <png.h>

#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// PNGs written by libpng and JPEGs by libjpeg, against the pixels they were
// written from: the writers' side of the libraries the program reads with,
// which share none of the reading code.

namespace {

// What libpng is given: every sample as a number of its bit depth, row by
// row, packed here as the PNG format packs them (the first pixel of a byte
// in its high bits; 16 bits high byte first).
struct PngSource {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_GRAY;
    // Holds width * height * channels values, which pngFile reads without checking the size. A
    // value must fit in bitDepth bits: a larger one would spill into its neighbours when packed.
    std::vector<unsigned> samples = {};
    std::vector<Colour> palette = {};
    // May be shorter than the palette; entries past its end are opaque.
    std::vector<std::uint8_t> paletteAlpha = {};  // tRNS of a palette
    // One value for grey, three for RGB: pngFile takes a size other than 1 to mean that three are
    // there.
    std::vector<unsigned> transparentColour = {}; // tRNS of grey or RGB: one sample a channel
    bool interlaced = false;
};

// A palette picture falls under the default with grey, since it stores one index a pixel.
int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// libpng calls this repeatedly as it produces output. The io pointer is the string that pngFile
// passed to png_set_write_fn, so the file grows there piece by piece.
void appendTo(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::string *>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char *>(data), length);
}

// A string has nothing to flush, but passing null instead would make libpng use its default flush,
// which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

std::string pngFile(const PngSource &source) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here. ADD_FAILURE does
    // not end the test, so the caller carries on with an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the picture";
        return {};
    }
    png_set_write_fn(png, &out, appendTo, flushNothing);
    // The header goes in first, because libpng checks the palette and the transparency against its
    // colour type and bit depth.
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width),
                 static_cast<png_uint_32>(source.height), source.bitDepth, source.colourType,
                 source.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE stores only red, green and blue; a palette's alpha travels apart from it, in tRNS.
    std::vector<png_color> palette;
    for (const Colour &colour : source.palette) {
        palette.push_back({colour[0], colour[1], colour[2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    std::vector<std::uint8_t> alpha = source.paletteAlpha;
    png_color_16 key{};
    if (!source.transparentColour.empty()) {
        const auto &t = source.transparentColour;
        if (t.size() == 1) {
            key.gray = static_cast<png_uint_16>(t[0]);
        } else {
            key.red = static_cast<png_uint_16>(t[0]);
            key.green = static_cast<png_uint_16>(t[1]);
            key.blue = static_cast<png_uint_16>(t[2]);
        }
    }
    // tRNS has two forms. A palette uses the alpha array and its count; grey and RGB use the key
    // colour, and then the array is null and the count 0.
    if (!alpha.empty() || !source.transparentColour.empty()) {
        png_set_tRNS(png, info, alpha.empty() ? nullptr : alpha.data(),
                     static_cast<int>(alpha.size()), &key);
    }
    const std::size_t perRow = static_cast<std::size_t>(source.width) *
                               static_cast<std::size_t>(channelsOf(source.colourType));
    // Rounds up to whole bytes, as a PNG row starts on a byte boundary: three samples of 4 bits
    // are 12 bits, and (12 + 7) / 8 gives 2 bytes.
    const std::size_t rowBytes = (perRow * static_cast<std::size_t>(source.bitDepth) + 7) / 8;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(source.height),
                                            std::vector<png_byte>(rowBytes));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < perRow; ++i) {
            const unsigned sample = source.samples[y * perRow + i];
            if (source.bitDepth == 16) {
                rows[y][2 * i] = static_cast<png_byte>(sample >> 8);
                rows[y][2 * i + 1] = static_cast<png_byte>(sample & 0xFF);
            } else {
                const std::size_t bit = i * static_cast<std::size_t>(source.bitDepth);
                // Counts the shift from the high end of the byte. With 2 bits, sample 1 starts at
                // bit 2 and shifts by 8 - 2 - 2 = 4, so 0, 1, 2, 3 pack into 0x1B. With 8 bits the
                // shift is 0.
                const std::size_t shift = 8 - static_cast<std::size_t>(source.bitDepth) - bit % 8;
                // Samples that share a byte are merged with OR, which relies on the rows starting
                // out zeroed.
                rows[y][bit / 8] = static_cast<png_byte>(rows[y][bit / 8] | (sample << shift));
            }
        }
    }
    // libpng is given pointers into rows, not a copy, so rows must stay alive and unresized until
    // png_write_png returns.
    std::vector<png_bytep> pointers;
    for (auto &row : rows) {
        pointers.push_back(row.data());
    }
    png_set_rows(png, info, pointers.data());
    // Writes the header chunks, the image and IEND in one call. The identity transform leaves the
    // packed bytes as they are, and for an interlaced picture libpng picks the passes out of the
    // full rows itself.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Flattens the colours, four bytes each, in row order. The caller must give width * height of
// them; nothing here checks it.
RgbaPicture rgba(int width, int height, const std::vector<Colour> &pixels) {
    RgbaPicture picture{width, height, {}};
    for (const Colour &pixel : pixels) {
        picture.pixels.insert(picture.pixels.end(), pixel.begin(), pixel.end());
    }
    return picture;
}

Colour grey(int level, int alpha = 255) {
    const auto g = static_cast<std::uint8_t>(level);
    return {g, g, g, static_cast<std::uint8_t>(alpha)};
}

struct PngCase {
    const char *name;
    PngSource source;
    RgbaPicture expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// messages instead of the struct's bytes.
void PrintTo(const PngCase &row, std::ostream *out) {
    *out << row.name;
}

// Takes the first channels bytes of each four-byte pixel, so 3 drops the alpha. The values are
// 8-bit ones and suit a PngSource of bit depth 8.
std::vector<unsigned> samplesOf(const RgbaPicture &picture, int channels) {
    std::vector<unsigned> samples;
    for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
        for (int c = 0; c < channels; ++c) {
            samples.push_back(picture.pixels[i + static_cast<std::size_t>(c)]);
        }
    }
    return samples;
}

// Low bit depths widen to 8 bits as v * 255 / (2^d - 1): 1 bit 0 and 255,
// 2 bits steps of 85, 4 bits of 17; 16 bits narrow to v * 255 / 65535, to
// the nearest.
std::vector<PngCase> pngCases() {
    const RgbaPicture border = borderPicture();
    std::vector<unsigned> checker;
    std::vector<Colour> checkerPixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker.push_back(static_cast<unsigned>((x + y) % 2));
            checkerPixels.push_back(grey((x + y) % 2 * 255));
        }
    }
    std::vector<unsigned> gradient;
    std::vector<Colour> gradientPixels;
    for (unsigned x = 0; x < 13; ++x) {
        gradient.push_back(x * 20);
        gradientPixels.push_back(grey(static_cast<int>(x * 20)));
    }
    std::vector<unsigned> ramp;
    std::vector<Colour> rampPixels;
    for (unsigned x = 0; x < 16; ++x) {
        // The colour stays pure green even where alpha is 0, so a reader that premultiplied or
        // cleared transparent pixels would fail this row. Alpha climbs in steps of 17 to 15 * 17 =
        // 255.
        ramp.insert(ramp.end(), {0, 255, 0, x * 17});
        rampPixels.push_back({0, 255, 0, static_cast<std::uint8_t>(x * 17)});
    }
    // The 16-bit values sit around the rounding points, where one grey level is 257 steps. 0x00FF
    // / 257 is 0.99 and gives 1, though its high byte is 0; 0x7FFF gives 127.498 and so 127,
    // 0x8000 gives 127.502 and so 128. In the RGB row 0x0080 / 257 is 0.498 and gives 0.
    return {
        {"grey_1_bit_checkerboard",
         {8, 8, 1, PNG_COLOR_TYPE_GRAY, checker},
         rgba(8, 8, checkerPixels)},
        {"grey_2_bits",
         {4, 1, 2, PNG_COLOR_TYPE_GRAY, {0, 1, 2, 3}},
         rgba(4, 1, {grey(0), grey(85), grey(170), grey(255)})},
        {"grey_4_bits",
         {3, 1, 4, PNG_COLOR_TYPE_GRAY, {0, 7, 15}},
         rgba(3, 1, {grey(0), grey(119), grey(255)})},
        {"grey_8_bits_horizontal_gradient",
         {13, 1, 8, PNG_COLOR_TYPE_GRAY, gradient},
         rgba(13, 1, gradientPixels)},
        {"grey_16_bits_rounded_to_nearest",
         {6, 1, 16, PNG_COLOR_TYPE_GRAY, {0, 0x00FF, 0x7FFF, 0x8000, 100 * 257, 0xFFFF}},
         rgba(6, 1, {grey(0), grey(1), grey(127), grey(128), grey(100), grey(255)})},
        {"grey_with_a_transparent_level",
         {3, 1, 8, PNG_COLOR_TYPE_GRAY, {6, 7, 8}, {}, {}, {7}},
         rgba(3, 1, {grey(6), grey(7, 0), grey(8)})},
        {"grey_and_alpha",
         {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {10, 0, 200, 128}},
         rgba(2, 1, {grey(10, 0), grey(200, 128)})},
        {"rgb_8_bits_border", {13, 7, 8, PNG_COLOR_TYPE_RGB, samplesOf(border, 3)}, border},
        {"rgb_8_bits_border_interlaced",
         {13, 7, 8, PNG_COLOR_TYPE_RGB, samplesOf(border, 3), {}, {}, {}, true},
         border},
        {"rgb_16_bits",
         {2, 1, 16, PNG_COLOR_TYPE_RGB, {0xFFFF, 0, 0x8000, 0x0080, 0x7F7F, 257 * 3}},
         rgba(2, 1, {{255, 0, 128, 255}, {0, 127, 3, 255}})},
        {"rgba_alpha_ramp", {16, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, ramp}, rgba(16, 1, rampPixels)},
        {"rgba_16_bits",
         {1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {0xFFFF, 0x8000, 0, 0x7FFF}},
         rgba(1, 1, {{255, 128, 0, 127}})},
        // The palette's alpha runs short: the last entry stays opaque.
        {"palette_2_bits_with_alpha",
         {4,
          1,
          2,
          PNG_COLOR_TYPE_PALETTE,
          {3, 2, 1, 0},
          {kRed, kGreen, kBlue, kWhite},
          {255, 0, 128}},
         rgba(4, 1, {kWhite, {0, 0, 255, 128}, {0, 255, 0, 0}, kRed})},
        {"palette_8_bits",
         {3, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 1, 0}, {kBlack, kBlue}},
         rgba(3, 1, {kBlue, kBlue, kBlack})},
    };
}

class PngReadingTest : public testing::TestWithParam<PngCase> {};

TEST_P(PngReadingTest, readsThePixelsLibpngWrote) {
    const PngCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    ASSERT_TRUE(readPicture(pngFile(row.source), {}, &decoded, &error))
        << static_cast<int>(error.kind) << " " << error.decoderReason;
    EXPECT_EQ(decoded.format, PictureFormat::png);
    // Must stop the test on a mismatch, as frames[0] is read next. The size checks below do not
    // stop it, so wrong pixels are reported along with a wrong size.
    ASSERT_EQ(decoded.frames.size(), 1u);
    const RgbaPicture &got = decoded.frames[0].picture;
    EXPECT_EQ(got.width, row.expected.width);
    EXPECT_EQ(got.height, row.expected.height);
    EXPECT_EQ(got.pixels, row.expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Libpng, PngReadingTest, testing::ValuesIn(pngCases()), nameOfRow);

// A flat colour through libjpeg's lossy coding comes back within a few
// steps of a channel.
struct JpegCase {
    const char *name;
    int components; // 1 grey, 3 colour, 4 CMYK
    // Samples in the order the writer takes them: the first byte alone for grey, three for colour,
    // and all four as C, M, Y and K for CMYK.
    Colour colour;
    bool progressive;
    bool arithmetic = false;
};

void PrintTo(const JpegCase &row, std::ostream *out) {
    *out << row.name;
}

std::string jpegFile(const JpegCase &row, int width, int height) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors. The standard one ends the whole process on a fatal error, so this function has no
    // failure return.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and enlarges it as needed. The buffer
    // belongs to this function, which frees it at the end.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    compress.input_components = row.components;
    compress.in_color_space = row.components == 1   ? JCS_GRAYSCALE
                              : row.components == 4 ? JCS_CMYK
                                                    : JCS_RGB;
    // Chooses the file's colour space from in_color_space, so that must be set already. It also
    // resets the scan script and the entropy coding, so the progressive and arithmetic choices
    // have to come after it.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 95, TRUE);
    if (row.progressive) {
        jpeg_simple_progression(&compress);
    }
    compress.arith_code = row.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&compress, TRUE);
    // One scanline serves for the whole picture, since each row has the same flat colour.
    std::vector<JSAMPLE> line;
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < row.components; ++c) {
            line.push_back(row.colour[static_cast<std::size_t>(c)]);
        }
    }
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW rows[] = {line.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    // Writes out what is still pending and stores the final address and length in buffer and size;
    // before this call they may be out of date.
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    // Copies the bytes out before the free below; destroying the compressor does not release the
    // memory destination's buffer.
    std::string out(reinterpret_cast<const char *>(buffer), size);
    std::free(buffer);
    return out;
}

const JpegCase kJpegCases[] = {
    {"flat_colour", 3, {200, 100, 50, 255}, false},
    {"flat_colour_progressive", 3, {30, 160, 220, 255}, true},
    {"flat_grey", 1, {77, 77, 77, 255}, false},
    {"flat_colour_arithmetic_coded", 3, {240, 20, 90, 255}, false, true},
    {"flat_colour_progressive_arithmetic_coded", 3, {10, 250, 128, 255}, true, true},
    // Adobe's CMYK, stored inverted: with K at 255, C, M and Y are the red,
    // green and blue.
    {"flat_adobe_cmyk", 4, {250, 120, 30, 255}, false},
};

class JpegReadingTest : public testing::TestWithParam<JpegCase> {};

// The height of 17 is no multiple of the 8-pixel block, and 24 is none of the 16-pixel unit used
// with halved chroma, so the reader must also crop the padding at the edges.
TEST_P(JpegReadingTest, flatColourWithinATolerance) {
    const JpegCase &row = GetParam();
    DecodedPicture decoded;
    PictureError error;
    ASSERT_TRUE(readPicture(jpegFile(row, 24, 17), {}, &decoded, &error))
        << static_cast<int>(error.kind) << " " << error.decoderReason;
    EXPECT_EQ(decoded.format, PictureFormat::jpeg);
    ASSERT_EQ(decoded.frames.size(), 1u);
    const RgbaPicture &got = decoded.frames[0].picture;
    ASSERT_EQ(got.width, 24);
    ASSERT_EQ(got.height, 17);
    for (std::size_t i = 0; i < got.pixels.size(); i += 4) {
        // Grey repeats its one sample in the three colour channels. For CMYK with K at 255 the
        // first three samples are the expected red, green and blue, and alpha is 255 for every
        // kind.
        const int expected[] = {row.colour[0], row.colour[row.components == 1 ? 0u : 1u],
                                row.colour[row.components == 1 ? 0u : 2u], 255};
        for (std::size_t c = 0; c < 4; ++c) {
            // Stops at the first channel that is off by more than 3, rather than reporting up to
            // 24 * 17 pixels.
            ASSERT_NEAR(got.pixels[i + c], expected[c], 3) << "pixel " << i / 4 << " channel " << c;
        }
    }
}

TEST_P(JpegReadingTest, cutInItsScanIsTruncated) {
    const std::string whole = jpegFile(GetParam(), 24, 17);
    DecodedPicture decoded;
    PictureError error;
    // The last 8 bytes are the two-byte end marker and the 6 bytes before it. The reader has to
    // refuse such a file, not return a picture with the rest filled in.
    EXPECT_FALSE(readPicture(whole.substr(0, whole.size() - 8), {}, &decoded, &error));
    EXPECT_EQ(error, pictureError(PictureFailure::truncated, PictureFormat::jpeg));
}

INSTANTIATE_TEST_SUITE_P(Libjpeg, JpegReadingTest, testing::ValuesIn(kJpegCases), nameOfRow);

struct CutPngCase {
    const char *name;
    std::size_t keptFromEnd; // bytes cut from the end
};

void PrintTo(const CutPngCase &row, std::ostream *out) {
    *out << row.name;
}

// IEND is the last 12 bytes; the image data comes before it.
const CutPngCase kCutPngCases[] = {
    {"without_iend", 12},
    {"inside_iend", 3},
    {"inside_the_image_data", 30},
};

class CutPngTest : public testing::TestWithParam<CutPngCase> {};

// Without IEND the pixels are all present, yet the file must still count as truncated. A cut of 30
// takes IEND's 12 bytes, the 4 of the image data's CRC and the 14 before those.
TEST_P(CutPngTest, isTruncated) {
    const RgbaPicture border = borderPicture();
    const std::string whole = pngFile({13, 7, 8, PNG_COLOR_TYPE_RGB, samplesOf(border, 3)});
    DecodedPicture decoded;
    PictureError error;
    EXPECT_FALSE(
        readPicture(whole.substr(0, whole.size() - GetParam().keptFromEnd), {}, &decoded, &error));
    EXPECT_EQ(error, pictureError(PictureFailure::truncated, PictureFormat::png));
}

INSTANTIATE_TEST_SUITE_P(Libpng, CutPngTest, testing::ValuesIn(kCutPngCases), nameOfRow);

struct DamagedPngCase {
    const char *name;
    const char *chunk; // the chunk one of whose bytes is changed
    bool inCrc;        // that byte: the CRC's first, or else the data's at offset
    // Counted from the first byte of the chunk's data; ignored when inCrc is set.
    std::size_t offset;
    // Compared as part of the whole error, so it must match the decoder's text exactly.
    const char *reason;
};

void PrintTo(const DamagedPngCase &row, std::ostream *out) {
    *out << row.name;
}

// A critical chunk whose CRC does not match, or whose data does not
// inflate, is damage, as libpng finds it.
const DamagedPngCase kDamagedPngCases[] = {
    {"image_data_crc_mismatch", "IDAT", true, 0, "IDAT: CRC error"},
    // The interlace method, 0 made 1: valid, but not what the CRC covers.
    {"header_crc_mismatch", "IHDR", false, 12, "IHDR: CRC error"},
    // libpng inflates a chunk's data before it reaches the CRC.
    {"image_data_not_a_zlib_stream", "IDAT", false, 0, "IDAT: incorrect header check"},
};

class DamagedPngTest : public testing::TestWithParam<DamagedPngCase> {};

TEST_P(DamagedPngTest, isRefusedInLibpngsWords) {
    const DamagedPngCase &row = GetParam();
    const RgbaPicture border = borderPicture();
    std::string png = pngFile({13, 7, 8, PNG_COLOR_TYPE_RGB, samplesOf(border, 3)});
    // Finds the chunk's type, which follows its four-byte length and precedes its data and CRC.
    const std::size_t at = png.find(row.chunk);
    ASSERT_NE(at, std::string::npos);
    std::size_t length = 0;
    for (std::size_t i = at - 4; i < at; ++i) {
        // The length is stored high byte first. The cast keeps a byte of 0x80 or more from being
        // sign-extended where char is signed.
        length = length << 8 | static_cast<std::uint8_t>(png[i]);
    }
    // Skips the four letters of the type to reach the data, or the data as well to reach the CRC.
    // For IHDR the type is at 12, so offset 12 gives byte 28, the interlace method.
    const std::size_t changed = at + 4 + (row.inCrc ? length : row.offset);
    // Flipping the lowest bit always changes the byte. On the first byte of the zlib stream it
    // moves the 16-bit header by 256, which is no multiple of 31, so the header's check must fail.
    png[changed] = static_cast<char>(png[changed] ^ 0x01);
    DecodedPicture decoded;
    PictureError error;
    EXPECT_FALSE(readPicture(png, {}, &decoded, &error));
    EXPECT_EQ(error, pictureError(PictureFailure::damaged, PictureFormat::png, row.reason))
        << error.decoderReason;
}

INSTANTIATE_TEST_SUITE_P(Libpng, DamagedPngTest, testing::ValuesIn(kDamagedPngCases), nameOfRow);

} // namespace
