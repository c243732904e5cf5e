/*
 * Checks the program's icon file byte by byte, from the directory at its head to the pixels of its
 * images. The fixture reads the whole file before each test, cuts out an image by its directory
 * entry and decodes the bitmaps to colours and a transparency mask. The table of expected images
 * is in directory order, so an index into one serves for the other. The lower depths are checked
 * against the 32-bit image of the same size.
 */
#include "tests/assets/LittleEndian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace {

struct Colour {
    int r = 0, g = 0, b = 0, a = 255;
};

// PNG stores its numbers high byte first, unlike the icon around it: 00 00 01 00 reads as 256.
std::uint32_t read32BigEndian(const Bytes &bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) << 24 | bytes.at(at + 1) << 16 |
                                      bytes.at(at + 2) << 8 | bytes.at(at + 3));
}

// Rows are padded to whole 32-bit units: 48 pixels at 1 bit are 48 bits, rounded up to 2 units, so
// 8 bytes.
std::size_t rowBytes(int width, int bitsPerPixel) {
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// One bitmap image of the icon, decoded: colours, and the AND mask (true =
// transparent), top row first.
struct Bitmap {
    int size = 0;
    int bitsPerPixel = 0;
    std::vector<Colour> palette;
    std::vector<Colour> pixels;
    std::vector<bool> transparent;
};

// Expects a 40-byte header, then the palette, the colour rows and the mask rows, so the PNG image
// must not come here. Reads go through at(), which throws when the image is too short.
Bitmap decode(const Bytes &image, int size, int bitsPerPixel) {
    Bitmap bitmap{size, bitsPerPixel, {}, {}, {}};
    const std::size_t paletteSize = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
    // The header's count of colours used; 0 stands for the full palette of that depth.
    const std::uint32_t used = read32(image, 32);
    EXPECT_TRUE(used == 0 || used == paletteSize);
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const std::size_t at = 40 + 4 * i;
        // Palette entries are stored blue, green, red and a fourth byte, which is ignored here:
        // palette colours count as opaque.
        bitmap.palette.push_back({image.at(at + 2), image.at(at + 1), image.at(at), 255});
    }
    const std::size_t colours = 40 + 4 * paletteSize;
    const std::size_t colourRow = rowBytes(size, bitsPerPixel);
    const std::size_t mask = colours + colourRow * static_cast<std::size_t>(size);
    const std::size_t maskRow = rowBytes(size, 1);
    // Nothing may follow the mask. For 16 px at 4 bits: 40 + 64 of palette + 16 rows of 8 + 16
    // mask rows of 4 = 296 bytes.
    EXPECT_EQ(image.size(), mask + maskRow * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        const auto row = static_cast<std::size_t>(size - 1 - y); // stored bottom-up
        for (int x = 0; x < size; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const std::size_t at = colours + row * colourRow;
            if (bitsPerPixel == 32) {
                const std::size_t p = at + column * 4;
                bitmap.pixels.push_back(
                    {image.at(p + 2), image.at(p + 1), image.at(p), image.at(p + 3)});
            } else {
                const std::size_t bit = column * static_cast<std::size_t>(bitsPerPixel);
                // The leftmost pixel sits in the highest bits. At 4 bits, column 0 gets shift 4
                // and column 1 shift 0; at 1 bit, column 9 is bit 1 of its byte and gets shift 6.
                // Depths of 1, 4 and 8 divide a byte evenly, so no pixel crosses into the next
                // one.
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                const unsigned index =
                    (image.at(at + bit / 8) >> shift) & ((1u << bitsPerPixel) - 1);
                bitmap.pixels.push_back(bitmap.palette.at(index));
            }
            const std::uint8_t maskByte = image.at(mask + row * maskRow + column / 8);
            bitmap.transparent.push_back((maskByte & (0x80 >> (column % 8))) != 0);
        }
    }
    return bitmap;
}

struct ExpectedImage {
    int size;
    int bitsPerPixel;
    // The directory keeps this in one byte, so 256 colours or more are written as 0.
    unsigned colourCount;
};

// Must stay in the order of the icon's directory: bitmap() passes an index from here to image(),
// and the PNG test relies on entry 7 being the 256 px image.
const std::array<ExpectedImage, 12> kExpectedImages = {{
    {32, 1, 2},
    {48, 4, 16},
    {32, 4, 16},
    {16, 4, 16},
    {48, 8, 0},
    {32, 8, 0},
    {16, 8, 0},
    {256, 32, 0},
    {128, 32, 0},
    {48, 32, 0},
    {32, 32, 0},
    {16, 32, 0},
}};

class ProgramIcon : public testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(QUELMAR_ICON, std::ios::binary);
        ASSERT_TRUE(file) << QUELMAR_ICON;
        icon.assign(std::istreambuf_iterator<char>(file), {});
        // A 6-byte header and twelve entries of 16 bytes, 198 in all. A failure here keeps the
        // test body from running, so the directory test can index the entries without a check.
        ASSERT_GE(icon.size(), 6u + 16u * 12u);
    }

    // An entry holds the image's length at byte 8 and its offset from the start of the file at
    // byte 12.
    Bytes image(std::size_t entry) const {
        const std::size_t at = 6 + 16 * entry;
        const std::uint32_t size = read32(icon, at + 8);
        const std::uint32_t offset = read32(icon, at + 12);
        return {icon.begin() + offset, icon.begin() + offset + size};
    }

    // For the bitmap images, not the 256 px PNG. An unlisted pair of size and depth fails the test
    // and gives an empty bitmap.
    Bitmap bitmap(int size, int bitsPerPixel) const {
        for (std::size_t i = 0; i < kExpectedImages.size(); ++i) {
            if (kExpectedImages[i].size == size &&
                kExpectedImages[i].bitsPerPixel == bitsPerPixel) {
                return decode(image(i), size, bitsPerPixel);
            }
        }
        ADD_FAILURE() << "no " << size << " px image at " << bitsPerPixel << " bits";
        return {};
    }

    Bytes icon;
};

TEST_F(ProgramIcon, holdsTheTwelveImagesInOrder) {
    EXPECT_EQ(read16(icon, 0), 0u);
    EXPECT_EQ(read16(icon, 2), 1u);
    ASSERT_EQ(read16(icon, 4), 12u);
    std::size_t end = 6 + 16 * 12;
    for (std::size_t i = 0; i < kExpectedImages.size(); ++i) {
        const ExpectedImage &expected = kExpectedImages[i];
        const std::size_t at = 6 + 16 * i;
        SCOPED_TRACE(testing::Message()
                     << expected.size << " px, " << expected.bitsPerPixel << " bits");
        // Width and height have one byte each, so 256 is stored as 0.
        EXPECT_EQ(icon[at], expected.size % 256);
        EXPECT_EQ(icon[at + 1], expected.size % 256);
        EXPECT_EQ(icon[at + 2], expected.colourCount);
        EXPECT_EQ(read16(icon, at + 4), 1u);
        EXPECT_EQ(read16(icon, at + 6), static_cast<unsigned>(expected.bitsPerPixel));
        EXPECT_EQ(read32(icon, at + 12), end) << "images follow one another";
        // The first image must start at 198, right behind the directory, and each later one where
        // the last ended: no gaps, no overlaps.
        end = read32(icon, at + 12) + read32(icon, at + 8);
    }
    EXPECT_EQ(end, icon.size());
}

TEST_F(ProgramIcon, largestImageIsAnRgbaPng) {
    const Bytes png = image(7);
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // The 8-byte signature and the 4-byte chunk length come first, so the chunk's name is at 12,
    // width at 16, height at 20, bit depth at 24 and colour type at 25, where 6 means RGBA.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(read32BigEndian(png, 16), 256u);
    EXPECT_EQ(read32BigEndian(png, 20), 256u);
    EXPECT_EQ(png.at(24), 8);
    EXPECT_EQ(png.at(25), 6);
}

TEST_F(ProgramIcon, bitmapsHaveTheirHeadersAndMasks) {
    for (std::size_t i = 0; i < kExpectedImages.size(); ++i) {
        const ExpectedImage &expected = kExpectedImages[i];
        if (expected.size == 256) {
            continue;
        }
        SCOPED_TRACE(testing::Message()
                     << expected.size << " px, " << expected.bitsPerPixel << " bits");
        const Bytes bytes = image(i);
        EXPECT_EQ(read32(bytes, 0), 40u);
        EXPECT_EQ(read32(bytes, 4), static_cast<std::uint32_t>(expected.size));
        // The height in the header covers the colour rows and the mask rows together: 96 for a 48
        // px image.
        EXPECT_EQ(read32(bytes, 8), static_cast<std::uint32_t>(expected.size * 2));
        EXPECT_EQ(read16(bytes, 12), 1u);
        EXPECT_EQ(read16(bytes, 14), static_cast<unsigned>(expected.bitsPerPixel));
        EXPECT_EQ(read32(bytes, 16), 0u) << "uncompressed";
        const Bitmap bitmap = decode(bytes, expected.size, expected.bitsPerPixel);
        if (expected.bitsPerPixel == 32) {
            for (std::size_t p = 0; p < bitmap.pixels.size(); ++p) {
                // At 32 bits the mask marks just the fully clear pixels; a half-clear one with
                // alpha 100 stays unmasked. The lower depths draw the line at 128 instead.
                EXPECT_EQ(bitmap.transparent[p], bitmap.pixels[p].a == 0) << p;
            }
        }
    }
}

// The 1-, 4- and 8-bit images are the full-colour drawing reduced: the same
// shape, each pixel the palette colour nearest to the drawing's.
TEST_F(ProgramIcon, smallerDepthsReduceTheFullColourArtwork) {
    // Smallest squared distance in red, green and blue, leaving alpha out. On a tie the earlier
    // palette entry wins, so the order of the palette matters.
    const auto nearest = [](const std::vector<Colour> &palette, Colour c) {
        long best = -1;
        Colour chosen;
        for (const Colour &p : palette) {
            const long d =
                (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
            if (best < 0 || d < best) {
                best = d;
                chosen = p;
            }
        }
        return chosen;
    };
    for (const auto &[size, bits, colourCount] : kExpectedImages) {
        if (bits == 32) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << size << " px, " << bits << " bits");
        const Bitmap full = bitmap(size, 32);
        const Bitmap small = bitmap(size, bits);
        std::map<std::tuple<int, int, int>, int> used;
        int mismatches = 0;
        for (std::size_t p = 0; p < full.pixels.size(); ++p) {
            // Lower depths have no partial alpha: 128 and up becomes solid, 127 and below
            // transparent.
            const bool opaque = full.pixels[p].a >= 128;
            EXPECT_EQ(small.transparent[p], !opaque) << p;
            if (!opaque) {
                continue;
            }
            const Colour got = small.pixels[p];
            ++used[{got.r, got.g, got.b}];
            // The 1-bit images are held to the shape and to showing two colours, not to the
            // nearest colour.
            if (bits > 1) {
                const Colour want = nearest(small.palette, full.pixels[p]);
                // Adds 1 for a pixel that differs in at least one channel, so a wrong image gives
                // one failure with a count, not one for each pixel.
                mismatches += want.r != got.r || want.g != got.g || want.b != got.b;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GE(used.size(), 2u) << "the drawing shows in more than one colour";
    }
}

} // namespace
