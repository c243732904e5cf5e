/*
 * Renders single characters from Unifont's bitmap and outline files at 16 px and compares the
 * bytes with the rows in the font's hex source. readHex turns that source into bytes by code
 * point, and unifontHex keeps one parsed copy. With default options the rendered bytes run row by
 * row with the leftmost pixel in the high bit, as the hex does, so they compare directly; only a
 * half-width glyph in a full cell has to be moved first.
 */
#include "glyphs/GlyphRendering.h"

#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// unifont.hex, the font's own source: "CODE:ROWS", each row of an 8 pixel
// wide glyph in two hex digits, of a 16 pixel wide one in four.
std::map<char32_t, Bytes> readHex(const char *path) {
    std::map<char32_t, Bytes> glyphs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        Bytes rows;
        // Digits are taken in pairs, so "0041:0018" gives 0x00 and 0x18; a lone character at the
        // end of the line is left out.
        for (std::size_t i = colon + 1; i + 1 < line.size(); i += 2) {
            rows.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(i, 2), nullptr, 16)));
        }
        glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = rows;
    }
    return glyphs;
}

const std::map<char32_t, Bytes> &unifontHex() {
    // The file is read at the first call and kept. The test asserts present(kUnifontHex) before
    // that, since a file that does not open would leave an empty map for the rest of the run.
    static const std::map<char32_t, Bytes> glyphs = readHex(kUnifontHex.path);
    return glyphs;
}

// The rows of an 8 pixel wide glyph centred in a 16 pixel wide cell.
Bytes centredInFullCell(const Bytes &halfRows) {
    Bytes rows;
    for (const std::uint8_t row : halfRows) {
        // Four blank columns go on either side: 0xFF becomes 0x0F 0xF0. The cast drops the bits
        // that the left shift pushes out of the byte.
        rows.push_back(static_cast<std::uint8_t>(row >> 4));
        rows.push_back(static_cast<std::uint8_t>(row << 4));
    }
    return rows;
}

struct UnifontCharacter {
    const char *name;
    GlyphCharacter character;
};

struct UnifontFont {
    const char *name;
    const TestFont *font;
    bool outlines;
};

void PrintTo(const UnifontCharacter &row, std::ostream *out) {
    *out << row.name;
}
void PrintTo(const UnifontFont &row, std::ostream *out) {
    *out << row.name;
}

const UnifontCharacter kCharacters[] = {
    {"common_hanzi_zhong", {U'中', 0xD6D0}},
    {"gbk_only_hanzi_zhe", {U'喆', 0x86B4}},
    {"middle_dot_half_width_in_full_cell", {U'·', 0xA1A4}},
    {"em_dash_half_width_in_full_cell", {U'—', 0xA1AA}},
    {"full_width_comma", {U'，', 0xA3AC}},
    {"ascii_a_in_half_cell", {U'A', 0x41}},
};

const UnifontFont kFonts[] = {
    {"pcf", &kUnifontPcf, false},
    {"otf", &kUnifontOtf, true},
};

class UnifontTest : public testing::TestWithParam<std::tuple<UnifontFont, UnifontCharacter>> {};

TEST_P(UnifontTest, rowsMsbAreTheHexSourceRows) {
    const auto &[font, row] = GetParam();
    ASSERT_TRUE(present(*font.font)) << missingText(*font.font);
    ASSERT_TRUE(present(kUnifontHex)) << missingText(kUnifontHex);
    const auto hex = unifontHex().find(row.character.codePoint);
    ASSERT_NE(hex, unifontHex().end());

    Font loaded;
    std::string error;
    ASSERT_TRUE(loadFontFile(font.font->path, 0, 16, &loaded, &error)) << error;
    EXPECT_EQ(loaded.fromOutlines(), font.outlines);
    RenderedGlyphs rendered;
    const GlyphCharacter characters[] = {row.character};
    ASSERT_TRUE(renderGlyphs(loaded, characters, RenderOptions{}, &rendered))
        << renderFailureText(rendered);

    // The cell follows the code and not the glyph: a two-byte code gets 16x16, a one-byte code
    // 8x16. Sixteen source bytes are 16 rows of 8 pixels, so a narrow glyph with a two-byte code
    // is centred, while A with code 41 is compared as it stands.
    const bool fullCell = row.character.gbCode > 0xFF;
    const bool halfGlyph = hex->second.size() == 16;
    const Bytes expected = fullCell && halfGlyph ? centredInFullCell(hex->second) : hex->second;
    EXPECT_EQ(rendered.bytes, expected);
    // Together with fromOutlines above, this makes sure that the pcf row tests bitmaps and the otf
    // row outlines.
    EXPECT_EQ(rendered.outlineGlyphs, font.outlines ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, UnifontTest,
                         testing::Combine(testing::ValuesIn(kFonts),
                                          testing::ValuesIn(kCharacters)),
                         nameOfRow);

} // namespace
