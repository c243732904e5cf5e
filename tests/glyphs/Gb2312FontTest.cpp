#include "glyphs/GlyphRendering.h"

#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/support/FontFace.h"
#include "tests/support/RowNames.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

namespace {

struct BdfGlyph {
    const char *name;
    GlyphCharacter character;
    // The glyph's BITMAP rows, as pcf2bdf writes guob16.pcf.gz out as BDF
    // (ENCODING is the GB code minus 0x8080; every BBX is 16 16 0 -2).
    std::uint16_t rows[16];
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BdfGlyph &row, std::ostream *out) {
    *out << row.name;
}

const BdfGlyph kBdfGlyphs[] = {
    {"a_first_hanzi_B0A1_encoding_12321",
     {U'啊', 0xB0A1},
     {0x0FFF, 0x0686, 0x7686, 0x5686, 0x56F6, 0x5756, 0x56D6, 0x56D6, 0x56D6, 0x56F6, 0x5686,
      0x7706, 0x5606, 0x0606, 0x061E, 0x0604}},
    {"zhong_D6D0_encoding_22096",
     {U'中', 0xD6D0},
     {0x0100, 0x0180, 0x0180, 0x2184, 0x3FFE, 0x318C, 0x318C, 0x318C, 0x318C, 0x3FFC, 0x2188,
      0x0180, 0x0180, 0x0180, 0x0180, 0x0100}},
    {"last_cell_F7FE_encoding_30590",
     {U'齄', 0xF7FE},
     {0x180C, 0x3F8C, 0x31BF, 0x3D9E, 0x37AD, 0x318C, 0x3FA9, 0x7FFF, 0x64F3, 0x7FFF, 0x64F3,
      0x7FFF, 0x0021, 0x7FC0, 0x1B3F, 0x3300}},
    {"middle_dot_A1A4_encoding_8484",
     {U'·', 0xA1A4},
     {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0180, 0x03C0, 0x03C0, 0x0180, 0x0000,
      0x0000, 0x0000, 0x0000, 0x0000, 0x0000}},
    {"em_dash_A1AA_encoding_8490",
     {U'—', 0xA1AA},
     {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x7FFF, 0x0000, 0x0000, 0x0000,
      0x0000, 0x0000, 0x0000, 0x0000, 0x0000}},
};

// Splits each row high byte first, so the leftmost eight pixels come first: 0x0FFF gives 0x0F,
// 0xFF, and 16 rows give 32 bytes.
Bytes bytesOfRows(const std::uint16_t (&rows)[16]) {
    Bytes bytes;
    for (const std::uint16_t row : rows) {
        bytes.push_back(static_cast<std::uint8_t>(row >> 8));
        bytes.push_back(static_cast<std::uint8_t>(row & 0xFF));
    }
    return bytes;
}

class Gb2312FontTest : public testing::TestWithParam<BdfGlyph> {};

TEST_P(Gb2312FontTest, glyphFoundByGbCodeIsTheBdfBitmap) {
    ASSERT_TRUE(present(kGuoBiao16)) << missingText(kGuoBiao16);
    const BdfGlyph &row = GetParam();
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kGuoBiao16.path, 0, 16, &font, &error)) << error;
    EXPECT_EQ(font.characterMap(), CharacterMap::gb2312Gl);
    RenderedGlyphs rendered;
    const GlyphCharacter characters[] = {row.character};
    ASSERT_TRUE(renderGlyphs(font, characters, RenderOptions{}, &rendered))
        << renderFailureText(rendered);
    EXPECT_EQ(rendered.bytes, bytesOfRows(row.rows));
}

INSTANTIATE_TEST_SUITE_P(GuoBiaoSong16, Gb2312FontTest, testing::ValuesIn(kBdfGlyphs), nameOfRow);

// FreeType's own reading of each cell's glyph, looked up by its BDF ENCODING,
// beside what the renderer gives for the character.
TEST(Gb2312Font, everyCellIsTheGlyphFreeTypeLoadsByItsEncoding) {
    ASSERT_TRUE(present(kGuoBiao16)) << missingText(kGuoBiao16);
    const FontFace guoBiao(kGuoBiao16.path, 0);
    const FT_Face face = guoBiao.get();
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);

    std::vector<GlyphCharacter> characters;
    std::vector<Bytes> expected;
    for (const GlyphCharacter &character : gb2312Characters()) {
        const FT_UInt glyph = FT_Get_Char_Index(face, character.gbCode - 0x8080u);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) {
            continue;
        }
        const FT_Bitmap &bitmap = face->glyph->bitmap;
        ASSERT_EQ(bitmap.width, 16u);
        ASSERT_EQ(bitmap.rows, 16u);
        ASSERT_EQ(face->glyph->bitmap_left, 0);
        ASSERT_EQ(face->glyph->bitmap_top, 14);
        Bytes rows;
        for (unsigned y = 0; y < 16; ++y) {
            rows.push_back(bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch)]);
            rows.push_back(bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + 1]);
        }
        characters.push_back(character);
        expected.push_back(rows);
    }
    EXPECT_GT(characters.size(), 7000u);

    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kGuoBiao16.path, 0, 16, &font, &error)) << error;
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, RenderOptions{}, &rendered))
        << renderFailureText(rendered);
    int mismatches = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Bytes actual(
            rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i]),
            rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i + 1]));
        if (actual != expected[i] && ++mismatches <= 5) {
            ADD_FAILURE() << std::hex << "GB " << characters[i].gbCode;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
