/*
 * Checks that --patch puts hand-drawn pictures in place of a font's glyphs. A test builds a patch
 * text from a picture, runs the program with it, then finds the glyph in the C file by its comment
 * line and compares both the picture there and the bytes below it. The expected bytes come from
 * two small packers written here, so the program's own packing is not used to check itself. The
 * fault tests spoil one good picture in different ways and expect the exact messages, places
 * included, and no file written.
 */
#include "programs/font/FontProgram.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// --patch: glyphs drawn by hand in the form of the C file's pictures, each
// in place of the font's, checked against bytes packed here from the same
// pictures; and every fault of a patch file, located, with nothing written.
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::string>;

using Result = ProgramResult;

// Argument 0, the program's name, is put in here; input is the text whose characters are drawn.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// A picture of w x h with pixel (x, y) lit where the rule says.
template <typename Lit> Rows pictureOf(int width, int height, Lit lit) {
    // Rows run from the top and x from the left, so rows[y][x] is the pixel that lit(x, y)
    // decided.
    Rows rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row.push_back(lit(x, y) ? '#' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

// Not any font's glyph: a frame with a diagonal, and a ladder.
const Rows kFrame =
    pictureOf(16, 16, [](int x, int y) { return x == 0 || y == 15 || x == y || x == 15; });
// Eight pixels wide, for a single-byte character's half cell. Every fourth row is "########" and
// the others ".#....#.", which pack to 0xFF and 0x42.
const Rows kLadder = pictureOf(8, 16, [](int x, int y) { return x == 1 || x == 6 || y % 4 == 0; });

// Rows msb first, or pages lsb first: the two layouts as the displays read
// them, packed here by hand.
Bytes packedRows(const Rows &rows, bool invert) {
    // One byte for 8 pixels of a row, the leftmost in bit 7: ".#....#." gives 0x42, or 0xBD
    // inverted. Where a row ends inside a byte, the bits left over stay 0, inverted or not.
    Bytes bytes;
    for (const std::string &row : rows) {
        for (std::size_t x = 0; x < row.size(); x += 8) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < 8 && x + k < row.size(); ++k) {
                if ((row[x + k] == '#') != invert) {
                    byte |= 0x80u >> k;
                }
            }
            bytes.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return bytes;
}

// A page is 8 rows high. Its bytes go from left to right, one a column, with the top pixel in bit
// 0, and then the next page follows. Column 1 of kFrame is lit at y = 1 and y = 15, so it gives
// 0x02 in the first page and 0x80 in the second; inverted, 0xFD and 0x7F.
Bytes packedPages(const Rows &rows, bool invert) {
    Bytes bytes;
    for (std::size_t y = 0; y < rows.size(); y += 8) {
        for (std::size_t x = 0; x < rows[0].size(); ++x) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < 8 && y + k < rows.size(); ++k) {
                if ((rows[y + k][x] == '#') != invert) {
                    byte |= 1u << k;
                }
            }
            bytes.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    return bytes;
}

// The picture and bytes written after a glyph's comment line.
struct Written {
    Rows picture;
    Bytes bytes;
};

// Works in three steps on one index: find the line that equals the comment, take the "// " lines
// under it as the picture, then collect bytes up to the line that closes the glyph with "},". When
// the comment is not there, i runs past the end, the later loops do nothing and the empty result
// fails the caller's comparison.
Written glyphAfter(const std::string &source, const std::string &comment) {
    const std::vector<std::string> lines = linesOf(source);
    Written written;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != comment) {
        ++i;
    }
    for (++i; i < lines.size() && lines[i].starts_with("// "); ++i) {
        written.picture.push_back(lines[i].substr(3));
    }
    for (; i < lines.size(); ++i) {
        // Each byte is written as 0x and two digits, so the two after the mark are read and the
        // search goes on 4 characters further.
        for (std::size_t at = lines[i].find("0x"); at != std::string::npos;
             at = lines[i].find("0x", at + 4)) {
            written.bytes.push_back(
                static_cast<std::uint8_t>(std::stoul(lines[i].substr(at + 2, 2), nullptr, 16)));
        }
        if (lines[i].ends_with("},")) {
            break;
        }
    }
    return written;
}

// The text in before goes in front of the head and of each row alike, so "// " gives the block as
// the C file has it and the default gives bare rows.
std::string patchText(std::string_view head, const Rows &rows, std::string_view before = "") {
    std::string text = std::string(before) + std::string(head) + "\n";
    for (const std::string &row : rows) {
        text += std::string(before) + row + "\n";
    }
    return text;
}

// One patch and the glyph expected from it. pages and invert must agree with options, as they
// choose the packer for the expected bytes; rows that use the default layout leave them out.
struct PatchCase {
    const char *name;
    const TestFont *font;
    const char *text;
    std::vector<std::string> options;
    std::string patch;
    const char *comment; // of the patched glyph in the C file
    Rows picture;
    bool pages = false;
    bool invert = false;
};

// Copies kFrame and kLadder while the globals are set up, so it must stay below them. The
// half-width case has blank lines round its picture, and the last case parts two pictures by a
// bare "//" and mixes the two styles in one file. 喆, 0x86B4, has a lead byte below 0xA1, where
// GB2312's codes begin.
const PatchCase kPatchCases[] = {
    {"replaced_double_byte",
     &kUnifontPcf,
     "中文",
     {},
     patchText("中", kFrame),
     "// 中 0xD6D0",
     kFrame},
    {"replaced_with_its_code_and_comment_marks",
     &kUnifontPcf,
     "中文",
     {},
     patchText("中 0xD6D0", kFrame, "// "),
     "// 中 0xD6D0",
     kFrame},
    {"replaced_in_pages_inverted",
     &kUnifontPcf,
     "中文",
     {"--scan", "pages", "--invert"},
     patchText("中", kFrame),
     "// 中 0xD6D0",
     kFrame,
     true,
     true},
    {"replaced_half_width",
     &kUnifontPcf,
     "AB中",
     {"--ascii"},
     "\n\n" + patchText("B 0x42", kLadder) + "\n",
     "// B 0x42",
     kLadder},
    {"added_where_a_gb2312_font_has_none",
     &kGuoBiao16,
     "喆中",
     {},
     patchText("喆 0x86B4", kFrame),
     "// 喆 0x86B4",
     kFrame},
    {"second_of_two_pictures",
     &kUnifontPcf,
     "中文",
     {},
     patchText("中", kFrame) + "//\n" + patchText("文", kFrame, "// "),
     "// 文 0xCEC4",
     kFrame},
};

class GlyphPatch : public ScratchFolder, public testing::WithParamInterface<PatchCase> {};

TEST_P(GlyphPatch, standsInTheCFileForTheFontsGlyph) {
    const PatchCase &row = GetParam();
    if (!present(*row.font)) {
        GTEST_SKIP() << missingText(*row.font);
    }
    const fs::path patch = folder / "patch.txt";
    writeAll(patch, row.patch);
    std::vector<std::string> arguments{"--font", row.font->path, "--size",
                                       "16",     "--patch",      u8(patch)};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    const Result result = runFont(arguments, row.text);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const Written written = glyphAfter(result.output, row.comment);
    EXPECT_EQ(written.picture, row.picture);
    EXPECT_EQ(written.bytes, row.pages ? packedPages(row.picture, row.invert)
                                       : packedRows(row.picture, row.invert));
    // Dropping "// " leaves the character and its code, as the head lists them. Where two glyphs
    // are patched, 文 is expected straight after the file's name though the patch has it second:
    // its code 0xCEC4 is below 0xD6D0.
    const std::string character = std::string(row.comment).substr(3);
    EXPECT_NE(result.output.find("\n// Glyphs patched by hand from patch.txt: " + character),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphPatch, testing::ValuesIn(kPatchCases), nameOfRow);

class GlyphPatchCopy : public ScratchFolder {};

// What a user does: copies a glyph's comment from the C file as it stands,
// CR LF and all, and lights a pixel.
TEST_F(GlyphPatchCopy, blockCopiedFromTheCFileIsAPatch) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const Result first =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--line-ends", "crlf"}, "中");
    ASSERT_EQ(first.status, 0) << first.errors;
    // The block runs from the head to the line before the opening brace, and end + 2 keeps the
    // last row's CR LF. If the head is not found, the second search starts at npos and fails too,
    // so the one ASSERT on end covers both.
    const std::size_t start = first.output.find("// 中 0xD6D0\r\n");
    const std::size_t end = first.output.find("\r\n{", start);
    ASSERT_NE(end, std::string::npos) << first.output;
    std::string block = first.output.substr(start, end + 2 - start);
    Rows picture = glyphAfter(first.output, "// 中 0xD6D0").picture;
    ASSERT_EQ(picture.size(), 16u);
    ASSERT_EQ(picture[0][0], '.');
    picture[0][0] = '#';
    // "\r\n// " is 5 characters, so this is the first pixel of the first row that begins dark. The
    // ASSERT above on picture[0][0] makes sure that this is row 0, the pixel also lit in the
    // expected picture.
    block[block.find("\r\n// .") + 5] = '#';
    writeAll(folder / "patch.txt", block);

    const Result patched = runFont(
        {"--font", kUnifontPcf.path, "--size", "16", "--patch", u8(folder / "patch.txt")}, "中");
    ASSERT_EQ(patched.status, 0) << patched.errors;
    const Written written = glyphAfter(patched.output, "// 中 0xD6D0");
    EXPECT_EQ(written.picture, picture);
    EXPECT_EQ(written.bytes, packedRows(picture, false));
}

// A GBK file has its file names in GBK too, the patch file's as the font's.
TEST_F(GlyphPatchCopy, fileNamesOfTheHeadAreInTheFilesEncoding) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const Result first =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--line-ends", "crlf"}, "中");
    ASSERT_EQ(first.status, 0) << first.errors;
    const std::size_t start = first.output.find("// 中 0xD6D0\r\n");
    const std::size_t end = first.output.find("\r\n{", start);
    ASSERT_NE(end, std::string::npos) << first.output;
    // The glyph is left unchanged, since only the names in the head are checked here.
    writeAll(folder / u8"字形.txt", first.output.substr(start, end + 2 - start));
    // The font is copied to get a name outside ASCII, which the head must then give in GBK.
    fs::copy_file(kUnifontPcf.path, folder / u8"字体.pcf.gz");

    const Result patched = runFont({"--font", u8(folder / u8"字体.pcf.gz"), "--size", "16",
                                    "--patch", u8(folder / u8"字形.txt"), "--encoding", "gbk"},
                                   "中");
    ASSERT_EQ(patched.status, 0) << patched.errors;
    // 字体 is D7D6 CCE5 and 字形 is D7D6 D0CE in GBK. Each run of escapes ends before a sign that is
    // no hexadecimal digit, which would otherwise be read as part of the last one.
    EXPECT_NE(patched.output.find("// Font: \xD7\xD6\xCC\xE5.pcf.gz"), std::string::npos)
        << patched.output;
    EXPECT_NE(patched.output.find("// Glyphs patched by hand from \xD7\xD6\xD0\xCE.txt: \xD6\xD0"),
              std::string::npos)
        << patched.output;
}

// With --all-gb2312 --binary, the font image holds the patched cell: 啊,
// GB B0A1, is zone 16's first, after 15 zones of 94 cells.
TEST_F(GlyphPatchCopy, fontImageHoldsThePatchedCell) {
    if (!present(kGuoBiao16)) {
        GTEST_SKIP() << missingText(kGuoBiao16);
    }
    writeAll(folder / "patch.txt", patchText("啊", kFrame));
    const Result result =
        runFont({"--font", kGuoBiao16.path, "--size", "16", "--all-gb2312", "--missing", "blank",
                 "--binary", u8(folder / "font.bin"), "--patch", u8(folder / "patch.txt")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string image = readAll(folder / "font.bin");
    // 0xB0 - 0xA0 is zone 16 and 0xA1 - 0xA0 position 1, so 15 x 94 = 1410 cells of 32 bytes come
    // first and the cell starts at byte 45120. The size check below must pass before the iterators
    // are formed.
    const std::ptrdiff_t at = 15 * 94 * 32;
    ASSERT_GE(image.size(), 94u * 94u * 32u);
    EXPECT_EQ(Bytes(image.begin() + at, image.begin() + at + 32), packedRows(kFrame, false));
}

TEST_F(GlyphPatchCopy, patchNoCharacterUsesIsANote) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const fs::path patch = folder / "patch.txt";
    writeAll(patch, patchText("中", kFrame) + "\n" + patchText("// 温", kFrame));
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--patch", u8(patch)}, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, u8(patch) + ":19:4: note: '温' (U+6E29) is not among the characters "
                                         "drawn: its patch is not used\n");
    // The full stop right after 0xD6D0 shows that 中 is the only glyph listed: the unused patch is
    // told of in the note and not in the file's head.
    EXPECT_NE(result.output.find(
                  systemLineEnds("// Glyphs patched by hand from patch.txt: 中 0xD6D0.\r\n")),
              std::string::npos);
}

struct FaultCase {
    const char *name;
    std::string patch;
    const char *errors; // PATCH stands for the patch file's path
};

// Works on a copy, as the two helpers below do, so kFrame stays whole for the other cases. The
// index must be below the number of rows.
Rows withRow(Rows rows, std::size_t at, std::string row) {
    rows[at] = std::move(row);
    return rows;
}

Rows withoutLast(Rows rows) {
    rows.pop_back();
    return rows;
}

// Repeats the last row. push_back may be given an element of the same vector, even when it has to
// move its storage, but the picture must have at least one row.
Rows withExtra(Rows rows) {
    rows.push_back(rows.back());
    return rows;
}

const FaultCase kFaultCases[] = {
    {"rows_too_few", patchText("中", withoutLast(kFrame)),
     "PATCH:1:1: error: the picture of '中' (U+4E2D) has 15 rows, not the 16 of its 16x16 cell\n"},
    {"rows_too_many", patchText("中", withExtra(kFrame), "// "),
     "PATCH:18:4: error: the picture of '中' (U+4E2D) has more than the 16 rows of its 16x16 "
     "cell\n"},
    {"row_too_wide", patchText("中", withRow(kFrame, 2, kFrame[2] + "..")),
     "PATCH:4:17: error: a row of '中' (U+4E2D) is 18 pixels wide, not the 16 of its 16x16 "
     "cell\n"},
    {"half_width_row_in_a_full_cell", patchText("中", withRow(kFrame, 0, "........")),
     "PATCH:2:9: error: a row of '中' (U+4E2D) is 8 pixels wide, not the 16 of its 16x16 cell\n"},
    {"row_of_other_signs", patchText("中", withRow(kFrame, 6, "....o..........."), "// "),
     "PATCH:8:8: error: a row of '中' (U+4E2D) holds 'o' (U+006F): '#' is a lit pixel, '.' a "
     "dark one\n"},
    {"character_twice", patchText("中", kFrame) + "\n" + patchText("中 0xD6D0", kFrame),
     "PATCH:19:1: error: '中' (U+4E2D) is patched twice: first at line 1\n"},
    {"code_of_another_character", patchText("中 0xD6D1", kFrame),
     "PATCH:1:3: error: '中' (U+4E2D) is 0xD6D0 in code page 936, not 0xD6D1\n"},
    {"not_a_code_after_the_character", patchText("中 D6D0", kFrame),
     "PATCH:1:2: error: after '中' (U+4E2D) comes its code, as the C file writes it (0xD6D0), "
     "or nothing\n"},
    {"character_code_page_936_lacks", patchText("・", kFrame),
     "PATCH:1:1: error: '・' (U+30FB) is not in code page 936: a glyph is patched for a "
     "character the C file holds\n"},
    {"every_fault_at_once",
     patchText("中", withoutLast(kFrame)) + "\n" + patchText("文", withRow(kFrame, 0, "#")),
     "PATCH:1:1: error: the picture of '中' (U+4E2D) has 15 rows, not the 16 of its 16x16 cell\n"
     "PATCH:19:2: error: a row of '文' (U+6587) is 1 pixel wide, not the 16 of its 16x16 cell\n"},
};

class GlyphPatchFault : public ScratchFolder, public testing::WithParamInterface<FaultCase> {};

TEST_P(GlyphPatchFault, isLocatedAndNothingIsWritten) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const FaultCase &row = GetParam();
    const fs::path patch = folder / "patch.txt";
    writeAll(patch, row.patch);
    // Both a C file and a header are asked for, so the checks below would catch either one written
    // before the fault was found.
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16", "--patch", u8(patch),
                                   "-o", u8(folder / "font.c"), "--header", u8(folder / "font.h")},
                                  "中文");
    EXPECT_EQ(result.status, 1);
    std::string expected = row.errors;
    // Messages may name the file more than once, as in every_fault_at_once. The search starts from
    // the front after each replacement, so it relies on the path not holding PATCH itself.
    for (std::size_t at = 0; (at = expected.find("PATCH")) != std::string::npos;) {
        expected.replace(at, 5, u8(patch));
    }
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(fs::exists(folder / "font.c"));
    EXPECT_FALSE(fs::exists(folder / "font.h"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphPatchFault, testing::ValuesIn(kFaultCases), nameOfRow);

} // namespace
