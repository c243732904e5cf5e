/*
 * Checks renderGlyphs with two fonts, where the half font draws the characters of one-byte codes
 * and the main font draws the hanzi. The first suite renders a mixed list, then compares its hanzi
 * with a run that has no half font and its ASCII with cells read plainly through FreeType. The
 * second puts one character that cannot be drawn between two that can, and checks which font the
 * error names. The third passes options that must be refused with no bytes drawn. Each test
 * asserts that its font files are present and load before it goes on.
 */
#include "bitmap/Packing.h"
#include "glyphs/Font.h"
#include "glyphs/GlyphRendering.h"

#include "jobs/font/GlyphWords.h"

#include "tests/glyphs/CellFonts.h"
#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/glyphs/PlainStrike.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

namespace {

// One pairing of a hanzi font with a fixed font. The test expects each fixed font's own cell to be
// sizePx / 2 wide and sizePx high, so a new row needs a font of exactly that shape.
struct HalfFontCase {
    const char *name;
    const TestFont *font;
    int sizePx;
    const TestFont *halfFont; // at its only strike
    CellSize halfCell;        // {0, 0}: the default
};

// GoogleTest finds PrintTo by the namespace of its argument, so it has to stay beside the type;
// without it a failing row would be printed as raw bytes.
void PrintTo(const HalfFontCase &row, std::ostream *out) {
    *out << row.name;
}

// The fixed fonts' cells are as wide as the default half cells of the
// hanzi's size: 6x12 beside 12 px, 8x16 beside 16 px.
const HalfFontCase kHalfFonts[] = {
    {"fixed_6x12_beside_wenquanyi_12", &kWenQuanYi12, 12, &kFixed6x12, {6, 12}},
    {"fixed_8x16_beside_wenquanyi_16", &kWenQuanYi16, 16, &kFixed8x16, {}},
};

// Printable ASCII, a hanzi of GB 2312 after every eighth.
std::vector<GlyphCharacter> asciiAmongHanzi() {
    std::vector<GlyphCharacter> hanzi = gb2312Characters();
    // GB 2312's hanzi begin at 0xB0A1; the symbols before them are dropped.
    std::erase_if(hanzi, [](const GlyphCharacter &c) { return c.gbCode < 0xB0A1; });
    std::vector<GlyphCharacter> characters;
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        characters.push_back({c, static_cast<std::uint16_t>(c)});
        if (c % 8 == 0) {
            // The index comes from the list's length so far, which spreads the picks over the set
            // and gives the same ones on each run. After the space the length is 1 and the pick is
            // hanzi 53; after U+0028 it is 10 and the pick is 530.
            characters.push_back(hanzi[characters.size() * 53 % hanzi.size()]);
        }
    }
    return characters;
}

// Glyph i lies between offsets[i] and offsets[i + 1], so offsets must hold one entry more than
// there are glyphs. The length is read from there too, as full and half cells differ in size.
Bytes glyphBytes(const RenderedGlyphs &rendered, std::size_t i) {
    return Bytes(rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i]),
                 rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i + 1]));
}

class HalfFontTest : public testing::TestWithParam<HalfFontCase> {};

TEST_P(HalfFontTest, asciiIsTheFixedFontsCellsAndHanziAreTheFontsAlone) {
    const HalfFontCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    ASSERT_TRUE(present(*row.halfFont)) << missingText(*row.halfFont);
    Font font;
    Font halfFont;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, 0, row.sizePx, &font, &error)) << error;
    ASSERT_TRUE(loadFontFile(row.halfFont->path, 0, 0, &halfFont, &error)) << error;
    const std::vector<GlyphCharacter> characters = asciiAmongHanzi();
    std::u32string ascii;
    std::vector<GlyphCharacter> hanzi;
    for (const GlyphCharacter &character : characters) {
        // The loop over the results splits by this same condition; the two must agree for
        // nextHanzi to stay in step with the hanzi rendered alone.
        if (character.gbCode > 0xFF) {
            hanzi.push_back(character);
        } else {
            ascii += character.codePoint;
        }
    }
    const PlainStrike strike = readPlainStrike(row.halfFont->path, ascii);
    ASSERT_TRUE(strike.error.empty()) << strike.error;
    // readPlainStrike leaves out characters the font lacks, and ascii has no duplicates, so equal
    // counts mean that glyphs.at below finds each one.
    ASSERT_EQ(strike.glyphs.size(), ascii.size()) << "the fixed font has every printable ASCII";

    RenderOptions options;
    options.keepPictures = true;
    options.halfFont = &halfFont;
    options.halfCell = row.halfCell;
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, options, &rendered)) << renderFailureText(rendered);
    // The reference run sees neither the half font nor the ASCII, so whatever effect they have on
    // a hanzi shows up as a difference.
    RenderOptions alone;
    alone.keepPictures = true;
    RenderedGlyphs hanziAlone;
    ASSERT_TRUE(renderGlyphs(font, hanzi, alone, &hanziAlone)) << renderFailureText(hanziAlone);

    std::size_t nextHanzi = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const GlyphCharacter &character = characters[i];
        if (character.gbCode > 0xFF) {
            EXPECT_EQ(rendered.pictures[i].pixels, hanziAlone.pictures[nextHanzi].pixels)
                << "hanzi " << i;
            EXPECT_EQ(glyphBytes(rendered, i), glyphBytes(hanziAlone, nextHanzi)) << "hanzi " << i;
            ++nextHanzi;
            continue;
        }
        const PixelGrid expected = ownCell(strike, strike.glyphs.at(character.codePoint));
        // ownCell does no centring. The comparison holds only while the fixed font's own cell is
        // exactly the half cell, 6x12 for 12 px, so this is asserted first.
        ASSERT_EQ(expected.width, row.sizePx / 2);
        ASSERT_EQ(expected.height, row.sizePx);
        EXPECT_EQ(rendered.pictures[i].width, expected.width);
        EXPECT_EQ(rendered.pictures[i].height, expected.height);
        EXPECT_EQ(rendered.pictures[i].pixels, expected.pixels)
            << "U+" << std::hex << static_cast<unsigned>(character.codePoint);
        // The expected bytes are packed from FreeType's pixels with a default Layout, matching
        // options, which leaves its layout alone. Pictures and bytes are thus checked separately.
        Bytes packed(bytesPerGlyph(Scan::rows, expected.width, expected.height));
        packGlyph(expected, Layout{}, packed);
        EXPECT_EQ(glyphBytes(rendered, i), packed);
    }
    EXPECT_EQ(nextHanzi, hanzi.size());
}

INSTANTIATE_TEST_SUITE_P(FixedFonts, HalfFontTest, testing::ValuesIn(kHalfFonts), nameOfRow);

// One character that cannot be drawn and the font to blame. fromHalfFont serves twice: it is the
// flag expected in the error, and it picks whose path stands before message.
struct HalfFontErrorCase {
    const char *name;
    const TestFont *font;
    const TestFont *halfFont;
    GlyphCharacter character;
    bool fromHalfFont;
    const char *message; // after the failing font's "FILE: "
};

void PrintTo(const HalfFontErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// All at 16 px. 8x16 has no glyph for DEL; wenquanyi_12pt's W is BBX 13 11.
const HalfFontErrorCase kHalfFontErrors[] = {
    {"control_character_missing_in_half_font",
     &kWenQuanYi16,
     &kFixed8x16,
     {0x7F, 0x7F},
     true,
     "no glyph for U+007F (GB 7F)"},
    {"half_fonts_glyph_wider_than_half_cell",
     &kGuoBiao16,
     &kWenQuanYi16,
     {U'W', 0x57},
     true,
     "the glyph of U+0057 W (GB 57) does not fit its 8x16 cell: 13 pixels wide"},
    {"hanzi_missing_in_main_font",
     &kGuoBiao16,
     &kFixed8x16,
     {U'喆', 0x86B4},
     false,
     "no glyph for U+5586 喆 (GB 86B4)"},
};

class HalfFontErrorTest : public testing::TestWithParam<HalfFontErrorCase> {};

TEST_P(HalfFontErrorTest, namesTheFontTheGlyphIsMissingFrom) {
    const HalfFontErrorCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    ASSERT_TRUE(present(*row.halfFont)) << missingText(*row.halfFont);
    Font font;
    Font halfFont;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, 0, 16, &font, &error)) << error;
    ASSERT_TRUE(loadFontFile(row.halfFont->path, 0, 16, &halfFont, &error)) << error;
    // Between a hanzi and a digit that both fonts draw.
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}, row.character, {U'1', 0x31}};
    // Cropping is not asked for, so a W of 13 pixels in an 8 pixel cell is an error and not a cut
    // glyph.
    RenderOptions options;
    options.halfFont = &halfFont;
    RenderedGlyphs rendered;
    ASSERT_FALSE(renderGlyphs(font, characters, options, &rendered));
    EXPECT_EQ(rendered.failure, RenderFailure::glyphs);
    ASSERT_EQ(rendered.errors.size(), 1u);
    const GlyphError &glyphError = rendered.errors[0];
    EXPECT_EQ(glyphError.index, 1u);
    EXPECT_EQ(glyphError.fromHalfFont, row.fromHalfFont);
    const TestFont &failing = row.fromHalfFont ? *row.halfFont : *row.font;
    EXPECT_EQ(glyphErrorText(glyphError), std::string(failing.path) + ": " + row.message);
    // One failing glyph does not stop the others: both neighbours must hold ink, so their bytes
    // are compared with zeros of the same length. An empty glyph would fail here as well, since
    // two empty vectors are equal.
    EXPECT_NE(glyphBytes(rendered, 0), Bytes(glyphBytes(rendered, 0).size(), 0));
    EXPECT_NE(glyphBytes(rendered, 2), Bytes(glyphBytes(rendered, 2).size(), 0));
}

INSTANTIATE_TEST_SUITE_P(TwoFonts, HalfFontErrorTest, testing::ValuesIn(kHalfFontErrors),
                         nameOfRow);

// An empty CellSize asks for the default and is accepted, so each refused cell here has one usable
// and one unusable side, as in {0, 16} and {8, -1}.
struct RefusedCase {
    const char *name;
    CellSize cell;
    CellSize halfCell;
    bool unloadedHalfFont;
    FontFailure kind;
    const char *message; // naming no file
};

void PrintTo(const RefusedCase &row, std::ostream *out) {
    *out << row.name;
}

const RefusedCase kRefused[] = {
    {"cell_without_columns",
     {0, 16},
     {},
     false,
     FontFailure::unusableCell,
     "a cell of 0x16 pixels cannot be drawn"},
    {"half_cell_of_negative_rows",
     {},
     {8, -1},
     false,
     FontFailure::unusableCell,
     "a cell of 8x-1 pixels cannot be drawn"},
    {"half_font_not_loaded", {}, {}, true, FontFailure::notLoaded, "no half font loaded"},
};

class RefusedOptionsTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedOptionsTest, drawNothing) {
    const RefusedCase &row = GetParam();
    ASSERT_TRUE(present(kUnifontPcf)) << missingText(kUnifontPcf);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kUnifontPcf.path, 0, 16, &font, &error)) << error;
    const Font unloaded;
    RenderOptions options;
    options.cell = row.cell;
    options.halfCell = row.halfCell;
    // Null means that no half font is wanted, which is no error; a pointer to a Font that was
    // never loaded is one.
    options.halfFont = row.unloadedHalfFont ? &unloaded : nullptr;
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}, {U'A', 0x41}};
    RenderedGlyphs rendered;
    ASSERT_FALSE(renderGlyphs(font, characters, options, &rendered));
    EXPECT_EQ(rendered.failure, RenderFailure::setup);
    EXPECT_EQ(rendered.setupError.kind, row.kind);
    EXPECT_EQ(rendered.setupError.fromHalfFont, row.unloadedHalfFont);
    // The path is passed in but must not appear in the text, because the fault lies in the options
    // and not in the font file.
    EXPECT_EQ(fontFailureText(kUnifontPcf.path, rendered.setupError), row.message);
    EXPECT_TRUE(rendered.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, RefusedOptionsTest, testing::ValuesIn(kRefused), nameOfRow);

} // namespace
