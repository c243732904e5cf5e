/*
 * Runs the font program's --decode on C sources and .bin files and compares the pictures it prints
 * with pictures known beforehand. The round-trip tests draw glyphs in one run, decode that run's
 * file in a second and hand the decoded text to a third as a patch, so an ASSERT after each run
 * stops the test before the next one reads a bad file. Tests on vendors' sources, bare binaries
 * and errors need no font: they pack a frame drawn here into bytes or C text. Files pass from run
 * to run through the scratch folder, and expected pictures go through systemLineEnds before they
 * are compared.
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
#include <tuple>
#include <vector>

// --decode: glyphs read back from the C files and .bin files firmware holds,
// as --patch reads them. What quelmar-font wrote comes back pixel for pixel,
// and patching any font with it gives the same bytes again.
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;
using Result = ProgramResult;

// The program's name goes in front as argument 0, so a test lists just what a user types after it.
// With input left out the program gets an empty text.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// The first list is taken by value and grown, so a named list such as drawing stays as it was and
// can start several command lines, while nested calls build one list from left to right.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every glyph's comment in the C file, "// 中 0xD6D0" and its rows, a blank
// line between two: what --decode gives back.
std::string picturesOf(const std::string &cFile) {
    const std::vector<std::string> lines = linesOf(cFile);
    std::string pictures;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // rfind takes the last " 0x", so a code is looked for at the end of the line. At least one
        // sign must follow it, a colon rules out head lines such as "// Cells: 16x16 ...", and the
        // next line must be made of # and . alone. A text drawn for this helper must therefore
        // hold no ':', whose own comment would be passed over.
        const std::size_t code = line.rfind(" 0x");
        const bool glyphHead = line.starts_with("// ") && code != std::string::npos &&
                               code + 3 < line.size() && line.find(':') == std::string::npos &&
                               i + 1 < lines.size() && lines[i + 1].starts_with("// ") &&
                               lines[i + 1].find_first_not_of("#.", 3) == std::string::npos;
        if (!glyphHead) {
            continue;
        }
        // The blank line goes in front of every picture but the first, so the text neither begins
        // nor ends with one.
        if (!pictures.empty()) {
            pictures += "\n";
        }
        pictures += line + "\n";
        for (++i; i < lines.size() && lines[i].starts_with("// ") &&
                  lines[i].find_first_not_of("#.", 3) == std::string::npos;
             ++i) {
            pictures += lines[i] + "\n";
        }
        --i;
    }
    return pictures;
}

// The C file from its first blank line on: its arrays, without the head
// that names the font and the patch file.
std::string arraysOf(const std::string &cFile) {
    // The result keeps the two line feeds it was found by, in both files compared alike. A file
    // without a blank line gives an empty string.
    const std::size_t blank = cFile.find("\n\n");
    return blank == std::string::npos ? std::string() : cFile.substr(blank);
}

// A font to patch that is not the one drawn from, where it is installed:
// every glyph comes from the patch.
const TestFont &otherFont() {
    // The first of the three that is installed is taken. With none of them, the font drawn from is
    // patched with its own glyphs, which still checks that the decoded text is accepted as a patch
    // and changes no byte.
    for (const TestFont *font : {&kDroidFallback, &kZenHei, &kUnifontOtf}) {
        if (present(*font)) {
            return *font;
        }
    }
    return kUnifontPcf;
}

// One value of a test parameter: a name and the options it adds to the command line. Empty options
// leave the program's default in force, so {} is a case of its own.
struct LayoutRow {
    const char *name;
    std::vector<std::string> options;
};

// Each scan comes once bare, with the program's own bit order, and once with a bit order given.
// The messages expected in kErrorCases show two of the defaults: rows go msb first and pages lsb
// first.
const LayoutRow kLayouts[] = {
    {"rows", {"--scan", "rows"}},
    {"rows_lsb", {"--scan", "rows", "--bit-order", "lsb"}},
    {"columns", {"--scan", "columns"}},
    {"columns_msb", {"--scan", "columns", "--bit-order", "msb"}},
    {"pages", {"--scan", "pages"}},
    {"pages_msb", {"--scan", "pages", "--bit-order", "msb"}},
    {"row_bands", {"--scan", "row-bands"}},
    {"row_bands_lsb", {"--scan", "row-bands", "--bit-order", "lsb"}},
};

const LayoutRow kInverts[] = {{"lit_is_1", {}}, {"inverted", {"--invert"}}};

// Unifont's own 8x16 and 16x16 cells, and 12x12 ones its glyphs are cut to.
const LayoutRow kCells[] = {
    {"cell_16x16", {}},
    {"cell_12x12", {"--cell", "12x12", "--half-cell", "6x12", "--crop"}},
};

const LayoutRow kForms[] = {{"index", {}}, {"records", {"--form", "records"}}};

// The tuple's order is layout, invert, cell, form, and Combine below must keep to it: 8 x 2 x 2 x
// 2 = 64 cases. The 12x12 cell matters because its rows end inside a byte: 12 pixels take 2 bytes,
// and the 4 bits left over must not come back as pixels.
class GlyphDecodeRoundTrip
    : public ScratchFolder,
      public testing::WithParamInterface<std::tuple<LayoutRow, LayoutRow, LayoutRow, LayoutRow>> {};

TEST_P(GlyphDecodeRoundTrip, givesThePixelsAndThePatchGivesTheBytes) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const auto &[layout, invert, cell, form] = GetParam();
    // One list serves both drawings, since the arrays can only match when layout, cell and form
    // are the same. --decode is given none of these options: it has to find them in font.c itself.
    const std::vector<std::string> drawing =
        joined(joined(joined(layout.options, invert.options), cell.options), form.options);
    // Double-byte and single-byte characters together, so that full and half cells are both
    // decoded.
    const std::string text = "中文字形 Ag~";
    const Result written =
        runFont(joined({"--font", kUnifontPcf.path, "--size", "16", "--ascii"}, drawing), text);
    ASSERT_EQ(written.status, 0) << written.errors;
    writeAll(folder / "font.c", written.output);

    const Result decoded = runFont({"--decode", u8(folder / "font.c")});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    EXPECT_EQ(decoded.errors, "");
    EXPECT_EQ(decoded.output, systemLineEnds(picturesOf(written.output)));
    writeAll(folder / "patch.txt", decoded.output);

    const Result patched = runFont(joined({"--font", otherFont().path, "--size", "16", "--ascii",
                                           "--patch", u8(folder / "patch.txt")},
                                          drawing),
                                   text);
    ASSERT_EQ(patched.status, 0) << patched.errors;
    EXPECT_EQ(arraysOf(patched.output), arraysOf(written.output));
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphDecodeRoundTrip,
                         testing::Combine(testing::ValuesIn(kLayouts), testing::ValuesIn(kInverts),
                                          testing::ValuesIn(kCells), testing::ValuesIn(kForms)),
                         nameOfRow);

class GlyphDecode : public ScratchFolder {};

// Not any font's glyph: a frame with a diagonal, and its bytes packed by hand.
const Rows kFrame = [] {
    // Left, right and bottom edges are lit but not the top, so the picture changes when it is
    // mirrored, turned upside down or has x and y exchanged, and a wrong scan or bit order shows.
    // Row 0 is "#..............#", row 1 is "##.............#".
    Rows rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            row.push_back(x == 0 || y == 15 || x == y || x == 15 ? '#' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}();

// Packs kFrame as rows, msb first, 2 bytes a row and 32 in all. Pixel x + k goes to bit 7 - k, so
// row 1, "##.............#", gives 0xC0 0x01. With invert, the != sets the bits of the dark pixels
// instead, and the same row gives 0x3F 0xFE.
std::string frameRows(bool invert) {
    std::string bytes;
    for (const std::string &row : kFrame) {
        for (std::size_t x = 0; x < 16; x += 8) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                if ((row[x + k] == '#') != invert) {
                    byte |= 0x80u >> k;
                }
            }
            bytes.push_back(static_cast<char>(byte));
        }
    }
    return bytes;
}

// Builds a glyph's comment block as --decode prints it. Lines end in a bare line feed here, so
// callers pass the finished text through systemLineEnds.
std::string pictureText(const std::string &head, const Rows &rows) {
    std::string text = "// " + head + "\n";
    for (const std::string &row : rows) {
        text += "// " + row + "\n";
    }
    return text;
}

// Gives the bytes as a C initializer without its braces: D6 D0 becomes 0xD6,0xD0. The cast to
// unsigned char keeps a byte from 0x80 up from being sign-extended to eight digits, so "0xFF," and
// its end fit in text. pop_back takes off the last comma and needs at least one byte in the input.
std::string hexList(const std::string &bytes) {
    std::string list;
    for (const char byte : bytes) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X,", static_cast<unsigned char>(byte));
        list += text;
    }
    list.pop_back();
    return list;
}

TEST_F(GlyphDecode, binaryWithItsOptionsNumbersItsGlyphs) {
    // Two glyphs of 32 bytes, one straight after the other. Under --invert a 1 is a dark pixel, so
    // the 32 bytes of 0xFF come back all dark. The file holds no codes, so the glyphs are numbered
    // from 1.
    writeAll(folder / "glyphs.bin", frameRows(true) + std::string(32, '\xFF'));
    const Result result =
        runFont({"--decode", u8(folder / "glyphs.bin"), "--cell", "16x16", "--invert"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, systemLineEnds(pictureText("#1", kFrame) + "\n" +
                                            pictureText("#2", Rows(16, std::string(16, '.')))));
}

// A vendor's driver: its own record type, GBK bytes then 32 bytes, written
// by hand as such drivers come.
TEST_F(GlyphDecode, vendorsRecordsReadBack) {
    // The two bytes in front of each glyph are its code and must not be taken for pixels: {0xD6,
    // 0xD0} is GBK 0xD6D0, 中. The second record's zero bytes are a dark glyph and still come out
    // as a picture, unlike the empty cells of a GB2312 image.
    const std::string source = "typedef struct {\n"
                               "    unsigned char Index[2];\n"
                               "    unsigned char Msk[32];\n"
                               "} typFNT_GB16;\n"
                               "\n"
                               "const typFNT_GB16 tfont16[] = {\n"
                               "    {{0xD6, 0xD0}, {" +
                               hexList(frameRows(false)) +
                               "}}, /* zhong */\n"
                               "    {{0xCE, 0xC4}, {" +
                               hexList(std::string(32, '\0')) + "}},\n};\n";
    writeAll(folder / "gui.c", source);
    const Result result = runFont({"--decode", u8(folder / "gui.c"), "--cell", "16x16"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output,
              systemLineEnds(pictureText("中 0xD6D0", kFrame) + "\n" +
                             pictureText("文 0xCEC4", Rows(16, std::string(16, '.')))));
}

// Drivers that give a record's code as the character itself, in a GBK
// source or a UTF-8 one compiled to GBK; ASCII records as a character.
TEST_F(GlyphDecode, vendorsRecordsWithCharactersReadBack) {
    const std::string glyph = "{" + hexList(frameRows(false)) + "}";
    // 0x18 is 0001 1000 in binary, so each of the 16 rows reads "...##...".
    const std::string half = "{" + hexList(std::string(16, '\x18')) + "}";
    const std::string utf8 = "const typFNT_GB16 tfont16[] = {\n    {\"中\", " + glyph +
                             "},\n};\nconst typFNT_ASC16 asc16[] = {{'A', " + half + "}};\n";
    std::string gbk = utf8;
    // 中 is three bytes in UTF-8 and the two bytes D6 D0 in GBK. All else in the source is ASCII,
    // so this one exchange turns it into its GBK form.
    gbk.replace(gbk.find("中"), std::string("中").size(), "\xD6\xD0");
    // Both sources must give the same picture, the GBK one with --from gbk. The file also holds
    // asc16, so -n names the array wanted.
    for (const auto &[source, options] :
         {std::pair(utf8, std::vector<std::string>{}),
          std::pair(gbk, std::vector<std::string>{"--from", "gbk"})}) {
        writeAll(folder / "oledfont.c", source);
        const Result result = runFont(joined(
            {"--decode", u8(folder / "oledfont.c"), "--cell", "16x16", "-n", "tfont16"}, options));
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output, systemLineEnds(pictureText("中 0xD6D0", kFrame)));
    }
    // The loop left the GBK source in the file, so the UTF-8 one is written again. 'A' is a
    // single-byte character: its 16 bytes are cut by --half-cell, not by --cell.
    writeAll(folder / "oledfont.c", utf8);
    const Result both = runFont({"--decode", u8(folder / "oledfont.c"), "--cell", "16x16", "-n",
                                 "asc16", "--half-cell", "8x16"});
    ASSERT_EQ(both.status, 0) << both.errors;
    EXPECT_EQ(both.output,
              systemLineEnds(pictureText("A 0x41", Rows(16, std::string("...##...")))));
}

// The module's layout, as the file was written with it.
TEST_F(GlyphDecode, displayGivesTheLayout) {
    // In pages a byte is 8 pixels down a column with bit 0 on top, so 0x01 in byte 0 lights the
    // top left pixel alone. Read as rows, msb first, it would light the eighth pixel of the first
    // row, so the picture tells which layout --display chose.
    std::string pages(32, '\0');
    pages[0] = '\x01';
    writeAll(folder / "glyph.bin", pages);
    const Result result =
        runFont({"--decode", u8(folder / "glyph.bin"), "--cell", "16x16", "--display", "ssd1306"});
    ASSERT_EQ(result.status, 0) << result.errors;
    Rows dot(16, std::string(16, '.'));
    dot[0][0] = '#';
    EXPECT_EQ(result.output, systemLineEnds(pictureText("#1", dot)));
}

TEST_F(GlyphDecode, oneArrayOfSeveralIsPickedByName) {
    const std::string source = "const unsigned char logo[] = {0x01};\n"
                               "const unsigned char glyphs[][32] = {{" +
                               hexList(frameRows(false)) + "}};\n";
    writeAll(folder / "lcd.c", source);
    const Result result =
        runFont({"--decode", u8(folder / "lcd.c"), "--cell", "16x16", "-n", "glyphs"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, systemLineEnds(pictureText("#1", kFrame)));
}

// GB2312's font image: its cells in zone and position order come back, the
// empty ones left out, and patching the font with them gives the image again.
TEST_F(GlyphDecode, gb2312FontImageRoundTrips) {
    if (!present(kGuoBiao16)) {
        GTEST_SKIP() << missingText(kGuoBiao16);
    }
    // Shared by both drawings, so the two images can differ only through the patch. --missing
    // blank lets characters the font lacks keep their cells, and with them every later cell its
    // place.
    const std::vector<std::string> drawing{"--font", kGuoBiao16.path, "--size",
                                           "16",     "--all-gb2312",  "--missing",
                                           "blank",  "--scan",        "pages"};
    const Result written = runFont(joined(drawing, {"--binary", u8(folder / "font.bin")}));
    ASSERT_EQ(written.status, 0) << written.errors;
    // A .bin has no head to read, so cell and scan are given again, and --all-gb2312 lets a cell's
    // place stand for its code.
    const Result decoded =
        runFont({"--decode", u8(folder / "font.bin"), "--all-gb2312", "--cell", "16x16", "--scan",
                 "pages", "-o", u8(folder / "patch.txt"), "--preview", u8(folder / "sheet.png")});
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    const std::string patch = readAll(folder / "patch.txt");
    // A1A1 is the ideographic space, blank in itself, so the patch is accepted whether it begins
    // there or at the next cell, A1A2.
    EXPECT_TRUE(patch.starts_with(systemLineEnds("// 　 0xA1A1\n")) ||
                patch.starts_with(systemLineEnds("// 、 0xA1A2\n")))
        << patch.substr(0, 40);
    EXPECT_TRUE(readAll(folder / "sheet.png").starts_with("\x89PNG"));
    const Result patched = runFont(joined(
        drawing, {"--binary", u8(folder / "again.bin"), "--patch", u8(folder / "patch.txt")}));
    ASSERT_EQ(patched.status, 0) << patched.errors;
    EXPECT_EQ(readAll(folder / "again.bin"), readAll(folder / "font.bin"));
}

// Puts four bytes together, highest first: 00 00 03 66 gives 3 x 256 + 102 = 870. The cast stops a
// byte from 0x80 up from being sign-extended over the bits already set. The caller makes sure that
// at + 4 bytes are there.
std::uint32_t bigEndianAt(const std::string &bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8u | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// A line for each code chart row of 16: 中 (D6D0) and 文 (CEC4) on two, each
// labelled with 4 digits of the label font (6 px each), 16 cells of 16 px,
// at the sheet's scale of 3: (24 + 256 + 10) x 3 wide, (2 x (16 + 6) + 2) x 3
// high; at 4 when asked.
TEST_F(GlyphDecode, sheetHasALineForEachRowOfTheCodeChart) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const Result written = runFont({"--font", kUnifontPcf.path, "--size", "16"}, "中文");
    ASSERT_EQ(written.status, 0) << written.errors;
    writeAll(folder / "font.c", written.output);
    const Result result = runFont({"--decode", u8(folder / "font.c"), "--preview",
                                   u8(folder / "sheet.png"), "--panel", "oled"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string png = readAll(folder / "sheet.png");
    ASSERT_GT(png.size(), 24u);
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of its IHDR
    // chunk, so the width is at byte 16 and the height at 20; the size check above covers both.
    // Here 290 x 3 = 870 and 46 x 3 = 138.
    EXPECT_EQ(bigEndianAt(png, 16), 870u);
    EXPECT_EQ(bigEndianAt(png, 20), 138u);
    const Result scaled = runFont({"--decode", u8(folder / "font.c"), "--preview",
                                   u8(folder / "scaled.png"), "--preview-scale", "4"});
    ASSERT_EQ(scaled.status, 0) << scaled.errors;
    const std::string scaledPng = readAll(folder / "scaled.png");
    ASSERT_GT(scaledPng.size(), 24u);
    EXPECT_EQ(bigEndianAt(scaledPng, 16), 1160u);
    EXPECT_EQ(bigEndianAt(scaledPng, 20), 184u);
}

// One input that must be refused. Status 1 goes with what the file holds, status 2 with options
// that do not suit --decode or are lacking, and the messages of status 2 end with the line that
// points to --help.
struct ErrorCase {
    const char *name;
    std::string file;   // written as IN
    std::string source; // its bytes
    std::vector<std::string> options;
    int status;
    const char *errors; // IN stands for the file's path
};

// Two codes and a closing 0, which is not counted, against one glyph of 32 bytes. It must stay
// above kErrorCases, which copies it while the globals of this file are set up in order.
const std::string kIndexed = "// Cells: 16x16 (8x16 for single-byte characters); layout: rows, "
                             "msb first, a lit pixel is 1.\n"
                             "unsigned short font_index[] = {\n0xD6D0,0xCEC4,0};\n"
                             "unsigned char font_glyphs[][32] = {\n{" +
                             hexList(std::string(32, '\0')) + "},\n};\n";

// Places are line:column from 1: font_index starts at column 16, after "unsigned short ", and
// 0xFFFF at column 32. Sizes are picked to bring out one rule: 33 bytes are a glyph and a byte
// over, 64 are two whole glyphs but not 8836 x 32 = 282752, and a cell of 8x1 takes just the one
// byte that 0x100 overflows.
const ErrorCase kErrorCases[] = {
    {"binary_not_whole_glyphs",
     "font.bin",
     std::string(33, '\0'),
     {"--cell", "16x16"},
     1,
     "quelmar-font: IN: 33 bytes are not a whole number of 32-byte glyphs (16x16, rows, msb "
     "first, a lit pixel is 1)\n"},
    {"binary_not_a_gb2312_image",
     "font.bin",
     std::string(64, '\0'),
     {"--cell", "16x16", "--all-gb2312"},
     1,
     "quelmar-font: IN: 64 bytes are not GB2312's 8836 cells of 32-byte glyphs (16x16, rows, msb "
     "first, a lit pixel is 1)\n"},
    {"counts_disagree",
     "font.c",
     kIndexed,
     {},
     1,
     "IN:2:16: error: font_index holds 2 codes but font_glyphs 1 glyph of 32 bytes\n"},
    {"code_not_gbk",
     "font.c",
     "unsigned short font_index[] = {0xFFFF,0};\n"
     "unsigned char font_glyphs[][32] = {{" +
         hexList(std::string(32, '\0')) + "}};\n",
     {"--cell", "16x16"},
     1,
     "IN:1:32: error: 0xFFFF in font_index is no GBK code of a character\n"},
    {"head_says_another_layout",
     "font.c",
     kIndexed,
     {"--scan", "pages"},
     1,
     "quelmar-font: IN: its head says the layout is rows, msb first, a lit pixel is 1, not the "
     "options' pages, lsb first, a lit pixel is 1\n"},
    {"no_cell_without_a_head",
     "lcd.c",
     "const unsigned char glyphs[] = {0x00};\n",
     {},
     1,
     "quelmar-font: IN: without quelmar-font's head its glyphs' cell is not known: give it with "
     "--cell WxH, and --half-cell for single-byte glyphs\n"},
    {"several_arrays_without_a_name",
     "lcd.c",
     "const unsigned char a[] = {0x00};\nconst unsigned char b[] = {0x00};\n",
     {"--cell", "8x8"},
     1,
     "quelmar-font: IN: it holds 2 glyph arrays (a, b): pick one with -n NAME\n"},
    {"byte_too_large",
     "lcd.c",
     "const unsigned char glyph[] = {0x100};\n",
     {"--cell", "8x1"},
     1,
     "IN:1:32: error: 0x100 in glyph is not a byte\n"},
    {"font_is_for_drawing",
     "font.c",
     kIndexed,
     {"--font", "FONT"},
     2,
     "quelmar-font: --font draws glyphs: --decode reads them back\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"binary_without_a_cell",
     "font.bin",
     std::string(32, '\0'),
     {},
     2,
     "quelmar-font: --decode of a .bin needs --cell WxH (or --size): the bytes do not say it\n"
     "Run 'quelmar-font --help' for more information.\n"},
};

class GlyphDecodeError : public ScratchFolder, public testing::WithParamInterface<ErrorCase> {};

TEST_P(GlyphDecodeError, isSaidInWordsAndNothingIsWritten) {
    const ErrorCase &row = GetParam();
    const fs::path in = folder / row.file;
    writeAll(in, row.source);
    // Both a patch file and a preview are asked for in every case, so a fault found only after
    // writing had begun would show as a file left behind.
    const Result result = runFont(joined(
        {"--decode", u8(in), "-o", u8(folder / "patch.txt"), "--preview", u8(folder / "sheet.png")},
        row.options));
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.errors, replaced(row.errors, "IN", u8(in)));
    EXPECT_EQ(result.output, "");
    EXPECT_FALSE(fs::exists(folder / "patch.txt"));
    EXPECT_FALSE(fs::exists(folder / "sheet.png"));
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphDecodeError, testing::ValuesIn(kErrorCases), nameOfRow);

} // namespace
