/*
 * Known glyphs are packed into bytes in each tested layout, and guessLayout must find that layout
 * again, with the cell size given or from the bytes alone. Unifont's .hex file supplies the
 * glyphs; glyphSets() builds the sets from them once, some scaled and some composed into screens,
 * and expectTrueLayoutFirst packs a set, guesses and compares. Random bytes check the other side,
 * that a guess without a pattern is not called sure. The font file must be present before
 * glyphSets() is first called.
 */
#include "bitmap/LayoutGuess.h"
#include "bitmap/Packing.h"
#include "tests/support/RowNames.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Unifont's glyphs from its .hex file, read here on their own: CODE:HEX,
// 32 digits for 8x16, 64 for 16x16, rows from the top, msb the leftmost.
std::map<char32_t, PixelGrid> unifontGlyphs(const std::u32string &text) {
    std::map<char32_t, PixelGrid> glyphs;
    std::ifstream file(kUnifontHex.path);
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        const auto code = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        if (text.find(code) == std::u32string::npos) {
            continue;
        }
        const std::string hex = line.substr(colon + 1);
        // 32 digits are 128 bits over 16 rows, so the glyph is 8 wide; 64 digits give 16.
        const int width = static_cast<int>(hex.size()) * 4 / 16;
        PixelGrid grid(width, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < width; ++x) {
                // Each digit holds four pixels. In a glyph 16 wide, pixel (5, 1) is in digit 16 /
                // 4 + 5 / 4 = 5, and a shift by 3 - 1 = 2 brings its bit down, as the digit's
                // highest bit is the leftmost pixel.
                const std::size_t digit = static_cast<std::size_t>(y * width / 4 + x / 4);
                const int nibble = std::stoi(hex.substr(digit, 1), nullptr, 16);
                if ((nibble >> (3 - x % 4) & 1) != 0) {
                    grid.light(x, y);
                }
            }
        }
        glyphs[code] = grid;
    }
    return glyphs;
}

// A glyph drawn at another size by nearest pixels, as a font of that size
// would stand in its cell.
PixelGrid scaled(const PixelGrid &glyph, int side) {
    PixelGrid grid(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Integer division picks the source pixel: at side 12 a glyph 16 wide loses columns 3,
            // 7, 11 and 15, and at side 24 its even columns are doubled. The largest index, 23 x
            // 16 / 24 = 15, stays inside the glyph.
            if (glyph.lit(x * glyph.width / side, y * glyph.height / side)) {
                grid.light(x, y);
            }
        }
    }
    return grid;
}

// The screens take four characters a step for six steps, so this text needs at least 24.
const std::u32string kChinese =
    U"欢迎使用液晶显示模块测试中文字体版本设置确定返回温度时间日期电压电流";
// It must contain the characters of ERROR 404, because screens() looks them up among the glyphs
// read for this text.
const std::u32string kAscii = U"The quick brown fox jumps over 13 lazy dogs, ERROR 404!";

void fillRectangle(PixelGrid &grid, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            grid.light(x, y);
        }
    }
}

// A character without a glyph makes at() throw. Pixels beyond the right or bottom edge are
// dropped, which the screens rely on: ERROR 404 is 72 wide and starts at 70 in a grid of 128.
void drawText(PixelGrid &grid, const std::map<char32_t, PixelGrid> &glyphs,
              std::u32string_view text, int left, int top) {
    for (const char32_t c : text) {
        const PixelGrid &glyph = glyphs.at(c);
        for (int y = 0; y < glyph.height && top + y < grid.height; ++y) {
            for (int x = 0; x < glyph.width && left + x < grid.width; ++x) {
                if (glyph.lit(x, y)) {
                    grid.light(left + x, top + y);
                }
            }
        }
        left += glyph.width;
    }
}

// A module's screens: a title, a reading, a bar that fills and a mark
// that moves.
std::vector<PixelGrid> screens(const std::map<char32_t, PixelGrid> &chinese,
                               const std::map<char32_t, PixelGrid> &ascii) {
    std::vector<PixelGrid> made;
    for (int step = 0; step < 6; ++step) {
        PixelGrid screen(128, 64);
        drawText(screen, chinese,
                 std::u32string(kChinese).substr(static_cast<std::size_t>(step) * 4, 4), 4, 4);
        drawText(screen, ascii, U"ERROR 404", 70, 4);
        // The bar's right end goes from 26 to 116 over the six steps. The mark drawn after it
        // moves from rows 28 to 33 down to rows 33 to 38, still above the bar's top at 40.
        fillRectangle(screen, 8, 40, 8 + 18 * (step + 1), 52);
        fillRectangle(screen, 90, 28 + step, 120, 34 + step);
        made.push_back(screen);
    }
    return made;
}

struct GlyphSet {
    const char *name;
    std::vector<PixelGrid> glyphs;
    GuessedKind kind = GuessedKind::glyphs;
};

// The sets are built at the first call and shared from then on, so later tests do not read the
// font again. A glyph absent from the font makes at() throw during the build.
const std::map<std::string, GlyphSet> &glyphSets() {
    static const std::map<std::string, GlyphSet> sets = [] {
        const auto chinese = unifontGlyphs(kChinese);
        const auto ascii = unifontGlyphs(kAscii);
        std::map<std::string, GlyphSet> made;
        for (const char32_t c : kChinese) {
            made["chinese_16x16"].glyphs.push_back(chinese.at(c));
            made["chinese_12x12"].glyphs.push_back(scaled(chinese.at(c), 12));
            made["chinese_24x24"].glyphs.push_back(scaled(chinese.at(c), 24));
        }
        for (const char32_t c : kAscii) {
            made["ascii_8x16"].glyphs.push_back(ascii.at(c));
        }
        made["screens_128x64"] = {"screens_128x64", screens(chinese, ascii), GuessedKind::pictures};
        return made;
    }();
    return sets;
}

// Each glyph is packed into a zeroed buffer of its own, so it starts on a byte boundary and shares
// no byte with the next glyph.
std::vector<std::uint8_t> packed(const std::vector<PixelGrid> &glyphs, const Layout &layout) {
    std::vector<std::uint8_t> bytes;
    for (const PixelGrid &glyph : glyphs) {
        std::vector<std::uint8_t> one(bytesPerGlyph(layout.scan, glyph.width, glyph.height));
        packGlyph(glyph, layout, one);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

std::string shown(const LayoutReading &r) {
    std::ostringstream out;
    out << scanName(r.layout.scan) << (r.layout.bitOrder == BitOrder::msbFirst ? " msb" : " lsb")
        << (r.layout.invert ? " inverted " : " ") << r.size.width << "x" << r.size.height << " "
        << r.score;
    return out.str();
}

// A reading is the true one when it writes the same bytes: a cell one byte
// wide reads alike by rows and by row bands.
bool writesTheBytes(const LayoutReading &reading, const std::vector<PixelGrid> &glyphs,
                    const std::vector<std::uint8_t> &bytes) {
    // The size is compared as well because packed() takes it from the glyphs: a right layout at a
    // wrong size would otherwise pass. The front glyph stands for the whole set, whose glyphs are
    // all one size.
    return reading.size.width == glyphs.front().width &&
           reading.size.height == glyphs.front().height && packed(glyphs, reading.layout) == bytes;
}

// Only the name is stored and the set is looked up when the test runs, so registering the tests
// does not need the font file.
struct SetRow {
    const char *name;
};

struct LayoutRow {
    const char *name;
    Layout layout;
};

struct InvertRow {
    const char *name;
    bool invert;
};

const LayoutRow kLayouts[] = {
    {"rowsMsb", {Scan::rows, BitOrder::msbFirst, false}},
    {"rowsLsb", {Scan::rows, BitOrder::lsbFirst, false}},
    {"columnsMsb", {Scan::columns, BitOrder::msbFirst, false}},
    {"columnsLsb", {Scan::columns, BitOrder::lsbFirst, false}},
    {"pagesMsb", {Scan::pages, BitOrder::msbFirst, false}},
    {"pagesLsb", {Scan::pages, BitOrder::lsbFirst, false}},
    {"rowBandsMsb", {Scan::rowBands, BitOrder::msbFirst, false}},
    {"rowBandsLsb", {Scan::rowBands, BitOrder::lsbFirst, false}},
};

const InvertRow kInverts[] = {{"litIsOne", false}, {"litIsZero", true}};

using Row = std::tuple<SetRow, LayoutRow, InvertRow>;

void expectTrueLayoutFirst(const Row &row, bool sizeGiven) {
    // This comes before glyphSets(), which would throw without the font. GTEST_SKIP returns from
    // this function only, so the tests that call it do nothing after the call.
    if (!present(kUnifontHex)) {
        GTEST_SKIP() << missingText(kUnifontHex);
    }
    const GlyphSet &set = glyphSets().at(std::get<0>(row).name);
    Layout layout = std::get<1>(row).layout;
    layout.invert = std::get<2>(row).invert;
    const std::vector<std::uint8_t> bytes = packed(set.glyphs, layout);
    const GuessSize cell{set.glyphs.front().width, set.glyphs.front().height};
    const LayoutGuess guess =
        guessLayout(bytes, set.kind, sizeGiven ? std::optional<GuessSize>(cell) : std::nullopt);
    ASSERT_FALSE(guess.readings.empty());
    EXPECT_TRUE(writesTheBytes(guess.readings.front(), set.glyphs, bytes))
        << "first " << shown(guess.readings.front());
    EXPECT_TRUE(guess.sure);
    EXPECT_GT(guess.readings.front().likelihood, 0.0);
    EXPECT_LE(guess.readings.front().likelihood, 1.0);
}

class TrueLayoutWithTheSize : public testing::TestWithParam<Row> {};

TEST_P(TrueLayoutWithTheSize, comesFirstAndSure) {
    expectTrueLayoutFirst(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutGuess, TrueLayoutWithTheSize,
    testing::Combine(testing::Values(SetRow{"ascii_8x16"}, SetRow{"chinese_12x12"},
                                     SetRow{"chinese_16x16"}, SetRow{"chinese_24x24"},
                                     SetRow{"screens_128x64"}),
                     testing::ValuesIn(kLayouts), testing::ValuesIn(kInverts)),
    nameOfRow);

// Glyphs alone: a screen read in halves, or wrapped at another common
// width, tears about as little as whole.
class TrueLayoutFromTheBytesAlone : public testing::TestWithParam<Row> {};

TEST_P(TrueLayoutFromTheBytesAlone, comesFirstAndSure) {
    expectTrueLayoutFirst(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutGuess, TrueLayoutFromTheBytesAlone,
    testing::Combine(testing::Values(SetRow{"ascii_8x16"}, SetRow{"chinese_12x12"},
                                     SetRow{"chinese_16x16"}, SetRow{"chinese_24x24"}),
                     testing::ValuesIn(kLayouts), testing::ValuesIn(kInverts)),
    nameOfRow);

struct NotSureRow {
    const char *name;
    GuessedKind kind;
    std::optional<GuessSize> size;
};

class RandomBytes : public testing::TestWithParam<NotSureRow> {};

TEST_P(RandomBytes, areNotSure) {
    // A fixed seed gives the same bytes on every platform, as the standard fixes mt19937's
    // sequence. The 32768 bytes hold 1024 cells of 16 x 16 or 32 pictures of 128 x 64, so both
    // given sizes divide them evenly.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(32 * 1024);
    for (std::uint8_t &byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    const LayoutGuess guess = guessLayout(bytes, GetParam().kind, GetParam().size);
    EXPECT_FALSE(guess.readings.empty());
    EXPECT_FALSE(guess.sure) << shown(guess.readings.front());
}

INSTANTIATE_TEST_SUITE_P(
    LayoutGuess, RandomBytes,
    testing::Values(NotSureRow{"glyphsOfAnySize", GuessedKind::glyphs, {}},
                    NotSureRow{"glyphsOf16x16", GuessedKind::glyphs, GuessSize{16, 16}},
                    NotSureRow{"picturesOfAnySize", GuessedKind::pictures, {}},
                    NotSureRow{"picturesOf128x64", GuessedKind::pictures, GuessSize{128, 64}}),
    nameOfRow);

TEST(LayoutGuess, bytesNoSizeDividesGiveNoReading) {
    const std::vector<std::uint8_t> bytes(5, 0x5A);
    EXPECT_TRUE(guessLayout(bytes, GuessedKind::glyphs, std::nullopt).readings.empty());
    EXPECT_TRUE(guessLayout(bytes, GuessedKind::pictures, std::nullopt).readings.empty());
}

TEST(LayoutGuess, keepsTheBestAskedFor) {
    std::mt19937 random(3);
    std::vector<std::uint8_t> bytes(512);
    for (std::uint8_t &byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    // The last argument limits the readings kept. Four scans, two bit orders and inverting or not
    // make sixteen layouts for a 16 x 16 cell, more than the five asked for.
    EXPECT_EQ(guessLayout(bytes, GuessedKind::glyphs, GuessSize{16, 16}, 5).readings.size(), 5u);
}

} // namespace
