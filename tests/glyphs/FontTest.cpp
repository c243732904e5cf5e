/*
 * Tests font loading and drawing on installed fonts and on small files made for the purpose. It
 * covers which files, faces and sizes are refused and in what words, how one bad glyph is reported
 * without spoiling its neighbours, how cropping cuts a glyph to its cell, what a font says of
 * itself, and when embedded bitmaps replace outlines. Parameterized tests take a font, face, size
 * and expected result from a table row, load the font, and then draw or query it. Expected values
 * belong to particular fonts, so a missing font fails the test with its own message before
 * anything is compared.
 */
#include "glyphs/Font.h"
#include "console/Files.h"
#include "glyphs/GlyphRendering.h"
#include "jobs/font/GlyphWords.h"

#include "tests/glyphs/GlyphTestSupport.h"
#include "tests/support/FontFace.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace {

namespace fs = std::filesystem;

struct LoadErrorCase {
    const char *name;
    // Either the rooted path of an installed font or a bare name in the scratch folder; pathOf
    // tells the two apart.
    const char *file;
    long faceIndex;
    int sizePx;
    // Nothing where the file layer refuses to read the file.
    std::optional<FontFailure> kind;
    // The message after "FILE: "; the system's reason may follow a prefix.
    const char *message;
    // True where only the start of the message is fixed. The test then also requires that some
    // reason follows it.
    bool prefixOnly;
};

// GoogleTest finds this overload by argument lookup and shows the row's name in failures, where it
// would otherwise dump the struct's bytes.
void PrintTo(const LoadErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// The limits are tried just outside their range: face 3 where 0 to 2 exist, and sizes 3 and 257
// around 4 to 256. An empty file does have a kind, since reading it succeeds and it is loadFont
// that refuses it.
const LoadErrorCase kLoadErrors[] = {
    {"missing_file", "no-such-font.pcf", 0, 16, std::nullopt, "cannot read: ", true},
    {"folder", "folder.ttf", 0, 16, std::nullopt, "cannot read: ", true},
    {"empty_file", "empty.ttf", 0, 16, FontFailure::emptyFile, "the file is empty", false},
    {"text_file", "not-a-font.ttf", 0, 16, FontFailure::notAFont,
     "not a font FreeType reads: ", true},
    {"broken_gzip", "broken.pcf.gz", 0, 16, FontFailure::cannotUnpack, "cannot decompress: ", true},
    {"face_past_a_collection", kZenHei.path, 3, 16, FontFailure::noSuchFace,
     "no face 3: the file holds 3 faces (0 to 2)", false},
    {"second_face_of_one", kUnifontPcf.path, 1, 16, FontFailure::noSuchFace,
     "no face 1: the file holds 1 face (index 0)", false},
    {"negative_face", kUnifontPcf.path, -1, 16, FontFailure::noSuchFace,
     "no face -1: the file holds 1 face (index 0)", false},
    {"bitmap_font_at_another_size", kUnifontPcf.path, 0, 12, FontFailure::noStrikeOfSize,
     "no 12 px bitmaps: the font's sizes are 16 px", false},
    {"outline_font_without_a_size", kDroidFallback.path, 0, 0, FontFailure::sizeNeeded,
     "give a size: the font has outlines", false},
    {"size_too_small", kDroidFallback.path, 0, 3, FontFailure::sizeOutOfRange,
     "a size of 3 px is outside 4 to 256", false},
    {"size_too_large", kDroidFallback.path, 0, 257, FontFailure::sizeOutOfRange,
     "a size of 257 px is outside 4 to 256", false},
    {"charset_neither_unicode_nor_gb", kOmronUdc16.path, 0, 16, FontFailure::charsetNotGb,
     "the font has no Unicode character map, and its charset OMRON_UDC_ZH-0 is not GB2312, GBK "
     "or GB18030",
     false},
    {"charset_with_a_control_byte", "control-charset.bdf", 0, 16, FontFailure::charsetNotGb,
     R"(the font has no Unicode character map, and its charset GB\x1B2312\xFF-0 is not GB2312, )"
     "GBK or GB18030",
     false},
    // FreeType's BDF reader names no line of the file.
    {"bdf_character_without_encoding", "no-encoding.bdf", 0, 16, FontFailure::notAFont,
     "not a font FreeType reads: a damaged BDF file: a character has no ENCODING line", false},
    {"bdf_character_without_bbx", "no-bbx.bdf", 0, 16, FontFailure::notAFont,
     "not a font FreeType reads: a damaged BDF file: a character has no BBX line", false},
    // Cut within its hmtx table, before its loca table.
    {"truetype_cut_short", "cut.ttf", 0, 16, FontFailure::notAFont,
     "not a font FreeType reads: the font is damaged or truncated (FreeType: ", true},
};

// A BDF font of one 16 pixel glyph, 中 at GB2312 ENCODING 22096 (0x5650),
// with the lines given left out.
std::string bdfFont(const std::string &registry, std::initializer_list<std::string_view> without) {
    std::string font;
    // Leaves out a line when its first word is in the list. A line of one word has no space, so
    // find gives npos and substr takes the whole line. The match is on the full keyword: "BBX"
    // drops "BBX 16 16 0 -2" but keeps FONTBOUNDINGBOX.
    const auto line = [&](std::string_view text) {
        if (std::find(without.begin(), without.end(), text.substr(0, text.find(' '))) ==
            without.end()) {
            font.append(text).append("\n");
        }
    };
    for (const std::string_view text :
         {"STARTFONT 2.1", "FONT -quelmar-test-medium-r-normal--16-160-75-75-c-160-GB2312.1980-0",
          "SIZE 16 75 75", "FONTBOUNDINGBOX 16 16 0 -2", "STARTPROPERTIES 4"}) {
        line(text);
    }
    // The registry is put in unescaped, so that a caller can place control bytes in the charset
    // name.
    line("CHARSET_REGISTRY \"" + registry + "\"");
    for (const std::string_view text :
         {"CHARSET_ENCODING \"0\"", "FONT_ASCENT 14", "FONT_DESCENT 2", "ENDPROPERTIES", "CHARS 1",
          "STARTCHAR zhong", "ENCODING 22096", "SWIDTH 1000 0", "DWIDTH 16 0", "BBX 16 16 0 -2",
          "BITMAP"}) {
        line(text);
    }
    // Sixteen rows, to agree with the height in BBX. 0x0180 lights columns 7 and 8, a vertical bar
    // with the top and bottom rows blank.
    for (int row = 0; row < 16; ++row) {
        line(row == 0 || row == 15 ? "0000" : "0180");
    }
    line("ENDCHAR");
    line("ENDFONT");
    return font;
}

// Files that are no fonts, in the test's scratch folder.
class LoadErrorTest : public ScratchFolder, public testing::WithParamInterface<LoadErrorCase> {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp returns only from that function. The macro ends
        // this one too, so that no file is written without a ready folder.
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        // A directory with a font's name, which the file layer must refuse to read.
        fs::create_directories(folder / "folder.ttf");
        write("empty.ttf", "");
        write("not-a-font.ttf", "This is not a font, only a line of text.\n");
        // A gzip header, no deflate data, and a trailer that claims 100 bytes.
        write("broken.pcf.gz", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) +
                                   "not deflate data" + std::string("\x64\x00\x00\x00", 4));
        // The literal is split because a hex escape takes in every hex digit that follows:
        // "\x1B2312" would be a single escape out of range, not the byte 0x1B and then 2312.
        write("control-charset.bdf", bdfFont("GB\x1B"
                                             "2312\xFF",
                                             {}));
        write("no-encoding.bdf", bdfFont("GB2312.1980", {"ENCODING"}));
        write("no-bbx.bdf", bdfFont("GB2312.1980", {"BBX"}));
        // Only the row that needs the cut font depends on the installed one, so the other made-up
        // files are tested without it.
        if (GetParam().file == std::string_view("cut.ttf")) {
            ASSERT_TRUE(present(kDroidFallback)) << missingText(kDroidFallback);
            std::ifstream in(kDroidFallback.path, std::ios::binary);
            // The extra parentheses keep this from being parsed as the declaration of a function
            // named bytes.
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            // The cut needs a font longer than 100,000 bytes, as substr gives a shorter one back
            // whole.
            write("cut.ttf", bytes.substr(0, 100000));
        }
    }

    // A path from the root (a Debian font, on drive Z: under Wine), or a name in
    // the test's folder.
    std::string pathOf(const char *file) const {
        // Asks for a root directory and not for an absolute path: on Windows a path such as
        // /usr/share has no drive and so is not absolute.
        return fs::path(file).has_root_directory() ? std::string(file) : (folder / file).string();
    }

private:
    void write(const char *name, const std::string &bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
};

// A row passes through two stages that can each refuse it: reading the file, then loading its
// bytes. Whichever one fails supplies the text, and both must start with the path as it was given.
TEST_P(LoadErrorTest, isRefusedWithTheFileAndTheReason) {
    const LoadErrorCase &row = GetParam();
    const std::string path = pathOf(row.file);
    if (fs::path(row.file).has_root_directory()) {
        // Tells a package that is not installed apart from the refusal the row is about.
        ASSERT_TRUE(fs::exists(path)) << path << " is missing: install its Debian package";
    }
    // Read as the programs read a font, then loaded from its bytes.
    std::string bytes;
    std::string error;
    const bool read = files::readFile(path, bytes, &error);
    // A row without a kind expects the read itself to fail; any other row must get past it, so
    // that the failure comes from loadFont.
    ASSERT_EQ(read, row.kind.has_value()) << error;
    Font font;
    if (read) {
        FontError failure;
        ASSERT_FALSE(loadFont(path, std::move(bytes), row.faceIndex, row.sizePx, &font, &failure));
        EXPECT_EQ(failure.kind, *row.kind);
        // Only for files that were read. Otherwise error still holds readFile's own text, which is
        // compared as it stands.
        error = fontFailureText(path, failure);
    }
    const std::string expected = path + ": " + row.message;
    if (row.prefixOnly) {
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
        EXPECT_GT(error.size(), expected.size()) << "no reason given";
    } else {
        EXPECT_EQ(error, expected);
    }
    // Holds for both stages: a Font that was never loaded, or whose load failed, must not count as
    // loaded.
    EXPECT_FALSE(font.loaded());
}

INSTANTIATE_TEST_SUITE_P(Fonts, LoadErrorTest, testing::ValuesIn(kLoadErrors), nameOfRow);

// One character that the font cannot draw at 16 pixels, either because it has no glyph or because
// the glyph does not fit the cell.
struct GlyphErrorCase {
    const char *name;
    const TestFont *font;
    long faceIndex;
    GlyphCharacter character;
    const char *message; // after "FILE: "
    // True for the outline row, whose exact overflow is left open.
    bool prefixOnly;
};

void PrintTo(const GlyphErrorCase &row, std::ostream *out) {
    *out << row.name;
}

// wenquanyi_12pt's BDF (pcf2bdf): FONT_ASCENT 14, W is BBX 13 11 0 0 and g
// BBX 7 11 0 -3, one row deeper than a 16 pixel cell's two below the baseline.
const GlyphErrorCase kGlyphErrors[] = {
    {"gbk_only_hanzi_in_gb2312_font",
     &kGuoBiao16,
     0,
     {U'喆', 0x86B4},
     "no glyph for U+5586 喆 (GB 86B4)",
     false},
    {"ascii_in_gb2312_font", &kGuoBiao16, 0, {U'A', 0x41}, "no glyph for U+0041 A (GB 41)", false},
    {"latin_in_cjk_fallback_font",
     &kDroidFallback,
     0,
     {U'A', 0x41},
     "no glyph for U+0041 A (GB 41)",
     false},
    {"space_named_by_number", &kGuoBiao16, 0, {U' ', 0x20}, "no glyph for U+0020 (GB 20)", false},
    {"bitmap_glyph_wider_than_half_cell",
     &kWenQuanYi16,
     0,
     {U'W', 0x57},
     "the glyph of U+0057 W (GB 57) does not fit its 8x16 cell: 13 pixels wide",
     false},
    {"bitmap_glyph_below_cell",
     &kWenQuanYi16,
     0,
     {U'g', 0x67},
     "the glyph of U+0067 g (GB 67) does not fit its 8x16 cell: 1 row below it",
     false},
    {"outline_glyph_wider_than_half_cell",
     &kZenHei,
     0,
     {U'W', 0x57},
     "the glyph of U+0057 W (GB 57) does not fit its 8x16 cell: ",
     true},
};

class GlyphErrorTest : public testing::TestWithParam<GlyphErrorCase> {};

// One bad glyph makes renderGlyphs return false, yet the call still draws the rest. The test
// therefore checks the result, the error list and the bytes of all three glyphs.
TEST_P(GlyphErrorTest, failsTheGlyphNamingTheFileAndTheCharacter) {
    const GlyphErrorCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, row.faceIndex, 16, &font, &error)) << error;
    // Between two good glyphs: the error is the middle one's, and theirs are drawn.
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}, row.character, {U'文', 0xCEC4}};
    RenderedGlyphs rendered;
    ASSERT_FALSE(renderGlyphs(font, characters, RenderOptions{}, &rendered));
    // The failure must be put down to the glyphs, with setupError left at its default, so that a
    // caller does not take it for a font that could not be set up.
    EXPECT_EQ(rendered.failure, RenderFailure::glyphs);
    EXPECT_EQ(rendered.setupError, FontError{});
    EXPECT_EQ(rendered.errorCount, 1u);
    ASSERT_EQ(rendered.errors.size(), 1u);
    // The index is the position in the characters passed in, here the middle one, and not the
    // position in the error list.
    EXPECT_EQ(rendered.errors[0].index, 1u);
    EXPECT_EQ(rendered.errors[0].character, row.character);
    const std::string text = glyphErrorText(rendered.errors[0]);
    const std::string expected = std::string(row.font->path) + ": " + row.message;
    if (row.prefixOnly) {
        EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
    } else {
        EXPECT_EQ(text, expected);
    }
    // Glyph i takes the bytes from offsets[i] up to offsets[i + 1], so offsets has one entry more
    // than there are glyphs. A fixed stride would not do: a 16x16 cell packs into 32 bytes and an
    // 8x16 cell into 16.
    const auto glyphBytes = [&](std::size_t i) {
        return Bytes(rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i]),
                     rendered.bytes.begin() + static_cast<std::ptrdiff_t>(rendered.offsets[i + 1]));
    };
    EXPECT_EQ(glyphBytes(1), Bytes(glyphBytes(1).size(), 0)) << "a failed glyph is left zero";
    // Comparing with zeros of the slice's own length also fails on an empty slice, so the
    // neighbours must have both bytes and lit pixels.
    EXPECT_NE(glyphBytes(0), Bytes(glyphBytes(0).size(), 0));
    EXPECT_NE(glyphBytes(2), Bytes(glyphBytes(2).size(), 0));
}

INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphErrorTest, testing::ValuesIn(kGlyphErrors), nameOfRow);

struct CropCase {
    const char *name;
    GlyphCharacter character;
    // For example, W's top row 8208 has columns 0, 6 and 12 lit. Of columns 3 to 10 only 6 is
    // left, as the fourth pixel of the cell, which gives 0x10. The row 28A0 lights 2, 4, 8 and 10,
    // and the last three become 0x45.
    Bytes rows; // rows/msb of the 8x16 cell
};

void PrintTo(const CropCase &row, std::ostream *out) {
    *out << row.name;
}

// From wenquanyi_12pt's BDF rows: W (8208 8208 8208 4510 4510 4510 28A0 28A0
// 28A0 1040 1040, top at row 14 - 11 = 3) keeps its middle eight columns, 3
// to 10; g (3A 46 82 82 82 82 46 3A 02 44 38, top at row 14 - 8 = 6) loses
// its last row.
const CropCase kCropCases[] = {
    {"too_wide_keeps_the_middle",
     {U'W', 0x57},
     {0x00, 0x00, 0x00, 0x10, 0x10, 0x10, 0x28, 0x28, 0x28, 0x45, 0x45, 0x45, 0x82, 0x82, 0x00,
      0x00}},
    {"too_deep_loses_the_bottom",
     {U'g', 0x67},
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x46, 0x82, 0x82, 0x82, 0x82, 0x46, 0x3A, 0x02,
      0x44}},
};

class CropTest : public testing::TestWithParam<CropCase> {};

// The same W and g that GlyphErrorTest sees refused must now succeed and be counted as cropped.
// The eleven rows of g start at row 6 and would end at row 16, one past the cell, so its last row
// 38 is lost.
TEST_P(CropTest, cutsTheGlyphToItsCell) {
    ASSERT_TRUE(present(kWenQuanYi16)) << missingText(kWenQuanYi16);
    const CropCase &row = GetParam();
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kWenQuanYi16.path, 0, 16, &font, &error)) << error;
    RenderOptions options;
    options.crop = true;
    const GlyphCharacter characters[] = {row.character};
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, options, &rendered)) << renderFailureText(rendered);
    EXPECT_EQ(rendered.bytes, row.rows);
    EXPECT_EQ(rendered.croppedGlyphs, 1u);
}

INSTANTIATE_TEST_SUITE_P(WenQuanYi16, CropTest, testing::ValuesIn(kCropCases), nameOfRow);

struct InfoCase {
    const char *name;
    const TestFont *font;
    long faceIndex;
    const char *family;
    long faceCount;
    // Compared as a prefix only, so the rest of a long notice need not be repeated here.
    const char *copyrightStart;
    // Null means that neither the licence nor its address is checked. An empty string is a real
    // expectation: the font must give none.
    const char *license;
    const char *licenseUrl;
};

void PrintTo(const InfoCase &row, std::ostream *out) {
    *out << row.name;
}

// From the fonts themselves: pcf2bdf's COPYRIGHT property, `strings -e b` of
// the TrueType name tables.
const InfoCase kInfoCases[] = {
    {"unifont_pcf_copyright_property", &kUnifontPcf, 0, "Unifont", 1,
     "Copyright (C) 1998-2022 Roman Czyborra, Paul Hardy", "", ""},
    {"guobiao_public_domain", &kGuoBiao16, 0, "Song", 1, "Public Domain.", "", ""},
    {"droid_name_table", &kDroidFallback, 0, "Droid Sans Fallback", 1,
     "Digitized data copyright Google Corporation \u00A9 2006",
     "Licensed under the Apache License, Version 2.0",
     "http://www.apache.org/licenses/LICENSE-2.0"},
    {"zenhei_third_face_of_collection", &kZenHei, 2, "WenQuanYi Zen Hei Sharp", 3,
     "Copyright (c) Qianqian Fang and WenQuanYi Board of Trustees", nullptr, nullptr},
};

class FontInfoTest : public testing::TestWithParam<InfoCase> {};

// The info is held by the Font, so the reference is good only as long as font lives. The file name
// in it must be the path exactly as it was passed to the loader.
TEST_P(FontInfoTest, namesTheFontAndItsTerms) {
    const InfoCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, row.faceIndex, 16, &font, &error)) << error;
    const FontInfo &info = font.info();
    EXPECT_EQ(info.fileName, row.font->path);
    EXPECT_EQ(info.familyName, row.family);
    EXPECT_EQ(info.faceCount, row.faceCount);
    EXPECT_TRUE(info.copyright.starts_with(row.copyrightStart)) << info.copyright;
    if (row.license != nullptr) {
        EXPECT_EQ(info.license, row.license);
        EXPECT_EQ(info.licenseUrl, row.licenseUrl);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontInfoTest, testing::ValuesIn(kInfoCases), nameOfRow);

// Lit pixels moved to touch the top left, to compare glyphs wherever they sit.
std::set<std::pair<int, int>> shapeOf(const std::set<std::pair<int, int>> &pixels) {
    // Larger than any coordinate of these small glyphs, so the first pixel replaces it. With no
    // pixels both loops are skipped and the shape is empty. For example, (3,4) and (5,6) become
    // (0,0) and (2,2).
    int left = 1 << 20;
    int top = 1 << 20;
    for (const auto &[x, y] : pixels) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    std::set<std::pair<int, int>> shape;
    for (const auto &[x, y] : pixels) {
        shape.insert({x - left, y - top});
    }
    return shape;
}

// WenQuanYi Zen Hei Sharp carries bitmaps of 12 to 16 pixels beside its outlines.
TEST(EmbeddedStrike, isUsedAtItsOwnSizeAsFreeTypeLoadsIt) {
    // Draws the glyph twice, once by FreeType directly with the 16 pixel strike selected and once
    // through Font and renderGlyphs, and compares the lit pixels. FreeType's own result is the
    // reference, so no bitmap needs to be written out here.
    ASSERT_TRUE(present(kZenHei)) << missingText(kZenHei);
    const FontFace zenHei(kZenHei.path, 2);
    const FT_Face face = zenHei.get();
    ASSERT_NE(face, nullptr);
    int strike = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        // y_ppem is in 26.6 fixed point, 64 units to a pixel, so 16 pixels are 1024. Without a
        // match strike stays -1, and the assertion below stops the test before it is used as an
        // index.
        strike = face->available_sizes[i].y_ppem == 16 * 64 ? i : strike;
    }
    ASSERT_GE(strike, 0);
    ASSERT_EQ(FT_Select_Size(face, strike), 0);
    ASSERT_EQ(FT_Load_Char(face, U'中', FT_LOAD_DEFAULT), 0);
    // Makes sure that FreeType gave the embedded bitmap and not an outline, which would have no
    // pixels to read here.
    ASSERT_EQ(face->glyph->format, FT_GLYPH_FORMAT_BITMAP);
    std::set<std::pair<int, int>> embedded;
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Reads one bit a pixel, the leftmost in the highest bit, with rows pitch bytes apart.
            // Column 10 is in byte 1 under the mask 0x80 >> 2, or 0x20. The cast relies on a pitch
            // that is not negative, with the top row first.
            if ((bitmap.buffer[y * static_cast<unsigned>(bitmap.pitch) + x / 8] &
                 (0x80 >> (x % 8))) != 0) {
                embedded.insert({static_cast<int>(x), static_cast<int>(y)});
            }
        }
    }

    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kZenHei.path, 2, 16, &font, &error)) << error;
    EXPECT_FALSE(font.fromOutlines());
    RenderOptions options;
    // The pixel grids are kept only on request, and the loop below reads the first of them.
    options.keepPictures = true;
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}};
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, options, &rendered)) << renderFailureText(rendered);
    EXPECT_EQ(rendered.outlineGlyphs, 0u);
    std::set<std::pair<int, int>> drawn;
    const PixelGrid &picture = rendered.pictures[0];
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.lit(x, y)) {
                drawn.insert({x, y});
            }
        }
    }
    // The embedded pixels count from the bitmap's own corner and the drawn ones from the
    // picture's, so both are moved to the origin first. This compares the shape, not where the
    // glyph sits in its cell.
    EXPECT_EQ(shapeOf(drawn), shapeOf(embedded));
}

struct SourceCase {
    const char *name;
    const TestFont *font;
    long faceIndex;
    int sizePx;
    bool fromOutlines;
};

void PrintTo(const SourceCase &row, std::ostream *out) {
    *out << row.name;
}

// The first two rows differ only in size: face 2 has a strike at 16 pixels and none at 17, so it
// falls back to outlines. The third shows that the choice belongs to the face, as face 0 of the
// same file uses outlines at 16.
const SourceCase kSourceCases[] = {
    {"strike_of_the_size", &kZenHei, 2, 16, false},
    {"no_strike_of_the_size", &kZenHei, 2, 17, true},
    {"outlines_only", &kZenHei, 0, 16, true},
    {"bitmap_font", &kUnifontPcf, 0, 16, false},
};

class GlyphSourceTest : public testing::TestWithParam<SourceCase> {};

TEST_P(GlyphSourceTest, saysWhenGlyphsAreRenderedFromOutlines) {
    const SourceCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, row.faceIndex, row.sizePx, &font, &error)) << error;
    EXPECT_EQ(font.fromOutlines(), row.fromOutlines);
    const GlyphCharacter characters[] = {{U'中', 0xD6D0}, {U'文', 0xCEC4}};
    RenderedGlyphs rendered;
    ASSERT_TRUE(renderGlyphs(font, characters, RenderOptions{}, &rendered))
        << renderFailureText(rendered);
    // The count is by glyph, so both characters or neither must come from outlines, in line with
    // what the font said before drawing.
    EXPECT_EQ(rendered.outlineGlyphs, row.fromOutlines ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphSourceTest, testing::ValuesIn(kSourceCases), nameOfRow);

// Size 0 leaves the choice to the font, which works here because it has a single strike. The row
// outline_font_without_a_size shows the same 0 refused where there are only outlines to scale.
TEST(BitmapFontSize, zeroTakesTheFontsOnlyStrike) {
    ASSERT_TRUE(present(kGuoBiao16)) << missingText(kGuoBiao16);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(kGuoBiao16.path, 0, 0, &font, &error)) << error;
    EXPECT_EQ(font.sizePx(), 16);
}

std::vector<GlyphCharacter> gb2312Hanzi() {
    std::vector<GlyphCharacter> hanzi = gb2312Characters();
    // 0xB0A1 is the first hanzi code of GB2312. Symbols, letters and other signs lie below it, and
    // those need not fit as hanzi do.
    std::erase_if(hanzi, [](const GlyphCharacter &c) { return c.gbCode < 0xB0A1; });
    return hanzi;
}

struct FitCase {
    const char *name;
    const TestFont *font;
    long faceIndex;
    int sizePx;
};

void PrintTo(const FitCase &row, std::ostream *out) {
    *out << row.name;
}

// Fonts whose hanzi all lie within an em box: one baseline must hold them all.
const FitCase kFitCases[] = {
    {"droid_outlines_16", &kDroidFallback, 0, 16}, {"droid_outlines_24", &kDroidFallback, 0, 24},
    {"droid_outlines_32", &kDroidFallback, 0, 32}, {"zenhei_sharp_strike_16", &kZenHei, 2, 16},
    {"unifont_outlines_16", &kUnifontOtf, 0, 16},
};

class HanziFitTest : public testing::TestWithParam<FitCase> {};

// Cropping is off by default, so a hanzi that reaches even one pixel outside its cell is an error.
// A baseline set too high or too low for a font would show up here.
TEST_P(HanziFitTest, everyGb2312HanziFitsItsCell) {
    const FitCase &row = GetParam();
    ASSERT_TRUE(present(*row.font)) << missingText(*row.font);
    Font font;
    std::string error;
    ASSERT_TRUE(loadFontFile(row.font->path, row.faceIndex, row.sizePx, &font, &error)) << error;
    const std::vector<GlyphCharacter> hanzi = gb2312Hanzi();
    // The number of hanzi in GB2312. Checking it first keeps a list cut short from passing as a
    // good fit.
    ASSERT_EQ(hanzi.size(), 6763u);
    RenderedGlyphs rendered;
    // Not fatal, so the error count below is reported as well.
    EXPECT_TRUE(renderGlyphs(font, hanzi, RenderOptions{}, &rendered))
        << renderFailureText(rendered);
    EXPECT_EQ(rendered.errorCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, HanziFitTest, testing::ValuesIn(kFitCases), nameOfRow);

} // namespace
