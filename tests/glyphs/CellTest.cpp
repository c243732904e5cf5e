/*
 * Renders glyphs into cells of many sizes and compares them with a second reading of the same font
 * files. readPlainStrike takes the bitmaps from the file, placedInCell puts them in the cell by a
 * baseline written down here, and packGlyph packs them; the result must equal the pictures and
 * bytes of renderGlyphs. One test does the placing for the hanzi of GB 2312 in 11 columns, and the
 * last ones check what cropping reports as cut. The fonts must be installed, as a missing one
 * fails the test.
 */
#include "bitmap/Packing.h"
#include "conversion/Cp936Decoding.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include "tests/glyphs/CellFonts.h"
#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/glyphs/PlainStrike.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A font and the row its baseline lies on in a cell of its size, from the
// font's own BDF (pcf2bdf).
struct PlacedFont {
    const TestFont *font;
    int sizePx;
    // Counted in a cell of sizePx rows and not in the case's cell, so placedInCell is given both
    // numbers and the cell as well.
    int baseline;
};

// wenquanyi_12pt (16 px): 中 is BBX 16 16 0 -2, its line of 18 rows taller
// than the cell: 中 fills the cell, baseline 14.
constexpr PlacedFont kWenQuanYiAt16{&kWenQuanYi16, 16, 14};
// wenquanyi_9pt (12 px): 中 is BBX 11 11 0 -1, its line of 15 rows taller
// than the cell: 中 centred in 12 rows from row 0, baseline 10.
constexpr PlacedFont kWenQuanYiAt12{&kWenQuanYi12, 12, 10};
// FONT_ASCENT and FONT_DESCENT fill the cell: baseline at the ascent.
constexpr PlacedFont kFixedAt12{&kFixed6x12, 12, 10};
constexpr PlacedFont kFixedAt16{&kFixed8x16, 16, 14};
constexpr PlacedFont kCleanAt8{&kClean6x8, 8, 7};

struct CellCase {
    const char *name;
    PlacedFont font;
    const PlacedFont *halfFont;
    CellSize cell;     // {0, 0}: the default
    CellSize halfCell; // {0, 0}: the default
    // Set where the half cell has fewer rows than the font drawn in it: 8 or 12 rows for a 16 px
    // font.
    bool crop;
    std::vector<GlyphCharacter> characters;
};

void PrintTo(const CellCase &row, std::ostream *out) {
    *out << row.name;
}

// kCells copies this vector and kDigits during its own initialisation, which runs in the order of
// definition within one source. Kept in another source, they could still be empty when they are
// copied.
const std::vector<GlyphCharacter> kHanzi = {
    {U'中', 0xD6D0}, {U'文', 0xCEC4}, {U'国', 0xB9FA}, {U'一', 0xD2BB}, {U'字', 0xD7D6}};
const std::vector<GlyphCharacter> kDigits = {{U'0', 0x30}, {U'1', 0x31}, {U'2', 0x32}, {U'3', 0x33},
                                             {U'4', 0x34}, {U'5', 0x35}, {U'6', 0x36}, {U'7', 0x37},
                                             {U'8', 0x38}, {U'9', 0x39}};

const CellCase kCells[] = {
    {"clean_6x8_ascii_beside_16px_hanzi",
     kWenQuanYiAt16,
     &kCleanAt8,
     {},
     {6, 8},
     false,
     {{U'中', 0xD6D0}, {U'A', 0x41}, {U'g', 0x67}, {U'm', 0x6D}, {U'文', 0xCEC4}, {U'~', 0x7E}}},
    // Every hanzi of the font is 11 pixels wide or less on a 12 px advance.
    {"wenquanyi_12_hanzi_in_11x12", kWenQuanYiAt12, nullptr, {11, 12}, {}, false, kHanzi},
    {"wenquanyi_12_digits_in_12x12_half_cell",
     kWenQuanYiAt12,
     nullptr,
     {},
     {12, 12},
     false,
     kDigits},
    {"fixed_6x12_digits_in_12x12_half_cell",
     kWenQuanYiAt12,
     &kFixedAt12,
     {},
     {12, 12},
     false,
     kDigits},
    {"wenquanyi_12_hanzi_in_16x16", kWenQuanYiAt12, nullptr, {16, 16}, {}, false, kHanzi},
    // m and M: 11 pixels of ink on an advance of 12.
    {"advance_wider_than_half_cell",
     kWenQuanYiAt16,
     nullptr,
     {},
     {11, 16},
     false,
     {{U'm', 0x6D}, {U'M', 0x4D}, {U'A', 0x41}}},
    {"wenquanyi_16_ascii_cropped_to_6x8",
     kWenQuanYiAt16,
     nullptr,
     {},
     {6, 8},
     true,
     {{U'A', 0x41}, {U'g', 0x67}, {U'm', 0x6D}, {U'W', 0x57}, {U'0', 0x30}}},
    {"fixed_8x16_cropped_to_8x12",
     kWenQuanYiAt16,
     &kFixedAt16,
     {},
     {8, 12},
     true,
     {{U'A', 0x41}, {U'g', 0x67}, {U'|', 0x7C}, {U'中', 0xD6D0}}},
};

struct ScanCase {
    const char *name;
    Layout layout;
};

// The expected picture of a character is the same under all four; the layout changes its packed
// bytes and may change their number.
const ScanCase kScans[] = {
    {"rows", {Scan::rows, BitOrder::msbFirst, false}},
    {"columns", {Scan::columns, BitOrder::lsbFirst, false}},
    {"pages", {Scan::pages, BitOrder::lsbFirst, false}},
    {"row_bands", {Scan::rowBands, BitOrder::msbFirst, false}},
};

class CellTest : public testing::TestWithParam<std::tuple<CellCase, ScanCase>> {};

TEST_P(CellTest, glyphsArePlacedInTheirCellsByTheFontsOwnBitmaps) {
    const auto &[row, scan] = GetParam();
    ASSERT_TRUE(present(*row.font.font)) << missingText(*row.font.font);
    Font font;
    Font halfFont;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font.font->path, 0, row.font.sizePx, &font, &error)) << error;
    RenderOptions options;
    if (row.halfFont != nullptr) {
        ASSERT_TRUE(present(*row.halfFont->font)) << missingText(*row.halfFont->font);
        ASSERT_TRUE(
            loadFontFile(row.halfFont->font->path, 0, row.halfFont->sizePx, &halfFont, &error))
            << error;
        // options holds the address alone, so halfFont is declared outside this block to live
        // until renderGlyphs has run.
        options.halfFont = &halfFont;
    }
    options.layout = scan.layout;
    options.cell = row.cell;
    options.halfCell = row.halfCell;
    options.crop = row.crop;
    options.keepPictures = true;
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, row.characters, options, &rendered))
        << renderFailureText(rendered);

    std::u32string codePoints;
    for (const GlyphCharacter &character : row.characters) {
        // Both values of a character are written by hand: renderGlyphs gets the pair, but the
        // strike is looked up by code point alone. This stops the test if the two name different
        // characters.
        ASSERT_EQ(Cp936Decoding::instance().unitOf(character.gbCode), character.codePoint);
        codePoints += character.codePoint;
    }
    const PlainStrike fullStrike = readPlainStrike(row.font.font->path, codePoints);
    // With no half font this reads the main file a second time. Either strike is asked for all the
    // characters, though its font may lack some; a glyph is later looked up only in the strike its
    // code selects.
    const PlainStrike halfStrike = readPlainStrike(
        (row.halfFont != nullptr ? row.halfFont : &row.font)->font->path, codePoints);
    ASSERT_TRUE(fullStrike.error.empty()) << fullStrike.error;
    ASSERT_TRUE(halfStrike.error.empty()) << halfStrike.error;
    Bytes expectedBytes;
    for (std::size_t i = 0; i < row.characters.size(); ++i) {
        const GlyphCharacter &character = row.characters[i];
        // Codes up to FF are single bytes and take the half cell: 41 for A does, D6D0 for 中 does
        // not.
        const bool half = character.gbCode <= 0xFF;
        const PlacedFont &placed = half && row.halfFont != nullptr ? *row.halfFont : row.font;
        const PlainStrike &strike = half ? halfStrike : fullStrike;
        const CellSize given = half ? row.halfCell : row.cell;
        // A default cell takes its size from the main font even when a half font draws the
        // character: at 16 px it is 16x16 for hanzi and 8x16 for single bytes, whatever the half
        // font's size.
        const CellSize cell =
            given != CellSize{}
                ? given
                : CellSize{half ? row.font.sizePx / 2 : row.font.sizePx, row.font.sizePx};
        const PixelGrid expected = placedInCell(strike.glyphs.at(character.codePoint), cell,
                                                placed.sizePx, placed.baseline);
        EXPECT_EQ(rendered.pictures[i].width, cell.width);
        EXPECT_EQ(rendered.pictures[i].height, cell.height);
        EXPECT_EQ(rendered.pictures[i].pixels, expected.pixels)
            << "U+" << std::hex << static_cast<unsigned>(character.codePoint);
        // Full and half cells mix in one text, so glyph lengths can differ and each is read from
        // neighbouring offsets. For the last glyph, offsets must hold one entry more than there
        // are characters.
        EXPECT_EQ(rendered.offsets[i + 1] - rendered.offsets[i],
                  bytesPerGlyph(scan.layout.scan, cell.width, cell.height));
        Bytes packed(bytesPerGlyph(scan.layout.scan, cell.width, cell.height));
        packGlyph(expected, scan.layout, packed);
        expectedBytes.insert(expectedBytes.end(), packed.begin(), packed.end());
    }
    // Comparing the joined bytes also catches a gap between glyphs or a wrong order.
    EXPECT_EQ(rendered.bytes, expectedBytes);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellTest,
                         testing::Combine(testing::ValuesIn(kCells), testing::ValuesIn(kScans)),
                         nameOfRow);

// All of GB 2312's hanzi in the 11 columns that 12 px firmware fonts keep.
TEST(ElevenColumnCell, holdsEveryHanziOfWenQuanYi12AsThePlacingRuleDoes) {
    ASSERT_TRUE(present(kWenQuanYi12)) << missingText(kWenQuanYi12);
    std::vector<GlyphCharacter> hanzi = gb2312Characters();
    // GB 2312 keeps its symbols below B0A1 and its hanzi from there on, so A1A4 goes and B0A1
    // stays.
    std::erase_if(hanzi, [](const GlyphCharacter &c) { return c.gbCode < 0xB0A1; });
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kWenQuanYi12.path, 0, 12, &font, &error)) << error;
    RenderOptions options;
    options.cell = {11, 12};
    options.keepPictures = true;
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, hanzi, options, &rendered)) << renderFailureText(rendered);
    std::u32string codePoints;
    for (const GlyphCharacter &character : hanzi) {
        codePoints += character.codePoint;
    }
    const PlainStrike strike = readPlainStrike(kWenQuanYi12.path, codePoints);
    ASSERT_TRUE(strike.error.empty()) << strike.error;
    for (std::size_t i = 0; i < hanzi.size(); ++i) {
        // Size 12 and baseline 10 are those of kWenQuanYiAt12.
        const PixelGrid expected =
            placedInCell(strike.glyphs.at(hanzi[i].codePoint), {11, 12}, 12, 10);
        // ASSERT ends the test at the first hanzi that differs; a shift of all of them would
        // otherwise print thousands of failures.
        ASSERT_EQ(rendered.pictures[i].pixels, expected.pixels)
            << "GB " << std::hex << hanzi[i].gbCode;
    }
}

struct CutCase {
    const char *name;
    const TestFont *font;
    const TestFont *halfFont; // at 16 px
    CellSize halfCell;        // {0, 0}: 8x16
    GlyphCharacter character;
    // Columns lost on the left and right, then rows lost above and below. A is 9 columns wide in a
    // cell of 6, so 3 go, 2 on the left and 1 on the right; its rows 3 to 13 against the kept 4 to
    // 11 lose 1 above and 2 below.
    GlyphCut cut;
};

void PrintTo(const CutCase &row, std::ostream *out) {
    *out << row.name;
}

// wenquanyi_12pt's BDF (pcf2bdf), FONT_ASCENT 14 at 16 px: m is BBX 11 8 0 0,
// M BBX 11 11 0 0 and W BBX 13 11 0 0, their middle 8 columns kept, the odd
// one on the left; g is BBX 7 11 0 -3, one row deeper than the cell. A
// (BBX 9 11 0 0) in 8 rows holds the em box's middle rows 4 to 11, its own
// rows 3 to 13.
const CutCase kCuts[] = {
    {"m_loses_2_columns_left_1_right", &kWenQuanYi16, nullptr, {}, {U'm', 0x6D}, {2, 1, 0, 0}},
    {"M_loses_2_columns_left_1_right", &kWenQuanYi16, nullptr, {}, {U'M', 0x4D}, {2, 1, 0, 0}},
    {"W_loses_3_columns_left_2_right", &kWenQuanYi16, nullptr, {}, {U'W', 0x57}, {3, 2, 0, 0}},
    {"g_loses_a_row_below", &kWenQuanYi16, nullptr, {}, {U'g', 0x67}, {0, 0, 0, 1}},
    {"A_in_6x8_loses_on_every_side", &kWenQuanYi16, nullptr, {6, 8}, {U'A', 0x41}, {2, 1, 1, 2}},
    {"m_of_the_half_font", &kGuoBiao16, &kWenQuanYi16, {}, {U'm', 0x6D}, {2, 1, 0, 0}},
};

class CutTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutTest, saysWhatCroppingCutByTheGlyphsIndex) {
    const CutCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    Font halfFont;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, 0, 16, &font, &error)) << error;
    RenderOptions options;
    if (row.halfFont != nullptr) {
        ASSERT_TRUE(present(*row.halfFont)) << missingText(*row.halfFont);
        ASSERT_TRUE(loadFontFile(row.halfFont->path, 0, 16, &halfFont, &error)) << error;
        options.halfFont = &halfFont;
    }
    options.halfCell = row.halfCell;
    options.crop = true;
    // The glyph under test stands between two hanzi that fit, so its index must be 1; an index
    // among the cut glyphs alone would be 0.
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}, row.character, {U'文', 0xCEC4}};
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, options, &rendered)) << renderFailureText(rendered);
    EXPECT_EQ(rendered.croppedGlyphs, 1u);
    // cuts[0] is read next, so an empty list has to end the test here.
    ASSERT_EQ(rendered.cuts.size(), 1u);
    EXPECT_EQ(rendered.cuts[0].index, 1u);
    const GlyphCut &cut = rendered.cuts[0].cut;
    EXPECT_EQ(cut.left, row.cut.left);
    EXPECT_EQ(cut.right, row.cut.right);
    EXPECT_EQ(cut.above, row.cut.above);
    EXPECT_EQ(cut.below, row.cut.below);
}

INSTANTIATE_TEST_SUITE_P(WenQuanYi16, CutTest, testing::ValuesIn(kCuts), nameOfRow);

} // namespace
