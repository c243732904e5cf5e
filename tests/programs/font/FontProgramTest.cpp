/*
 * Runs the font program on installed fonts and compares its files with the same facts obtained by
 * another route: unifont.hex for pixels, quelmar-table for the index, FreeType for names and
 * bitmaps, iconv for the GB2312 set and libpng for the preview. Expected bytes take one path: a
 * glyph becomes a Pixels grid, inCell centres it, and packed orders its bits, while writtenArray
 * reads the program's bytes back out of the C text. Tests skip when a font or library they need is
 * absent. The FontImage tests share the result of one run, kept in static members.
 */
#include "programs/font/FontProgram.h"

#include "console/Files.h"
#include "conversion/TextEncoding.h"
#include "glyphs/CompressedFont.h"
#include "programs/table/TableProgram.h"
#include "tests/support/DecodedPng.h"
#include "tests/support/FontFace.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <gtest/gtest.h>

#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Why a test cannot run here, or nothing when every font it reads is there.
std::optional<std::string> absent(std::initializer_list<const TestFont *> fonts) {
    // Null entries are passed over, so a table row without an installed font can hand in its
    // pointer as it is. The first font that is missing decides the text.
    for (const TestFont *font : fonts) {
        if (font != nullptr && !present(*font)) {
            return missingText(*font);
        }
    }
    return std::nullopt;
}

using Result = ProgramResult;

// Puts the program's name first, as main would receive it, and takes the input as text, so a test
// needs no file for it.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// The second program, run as a reference for the font program's index and for the inputs it
// refuses.
Result runTable(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-table");
    return runProgram(runTableProgram, arguments, input);
}

// The first list is a copy that grows and is returned, so calls can be nested to build a command
// line from left to right, with the input file last.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A BDF property of the font that is an atom, or "".
std::string bdfAtom(FT_Face face, const char *name) {
    // FreeType returns an error when the font has no such property. The type is checked before the
    // union is read, since for an integer property the atom's pointer would be meaningless.
    BDF_PropertyRec property{};
    if (FT_Get_BDF_Property(face, name, &property) != 0 ||
        property.type != BDF_PROPERTY_TYPE_ATOM || property.u.atom == nullptr) {
        return {};
    }
    return property.u.atom;
}

// A name of the name table in its Windows English (UTF-16BE) record.
std::string sfntName(FT_Face face, FT_UShort id) {
    // The table may hold the same name several times, for other platforms and languages. The first
    // record that matches all three fields is used; when none does, the result is empty.
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) == 0 && name.name_id == id &&
            name.platform_id == TT_PLATFORM_MICROSOFT &&
            name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
            std::u16string units;
            // The length counts bytes and the string has no closing zero. The bytes are joined in
            // pairs, the high byte first, so 4E 2D becomes U+4E2D; a single byte left at the end
            // is dropped.
            for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
                units.push_back(static_cast<char16_t>(name.string[k] << 8 | name.string[k + 1]));
            }
            return text_encoding::toUtf8(units);
        }
    }
    return {};
}

// A glyph's pixels, row by row from the top left.
struct Pixels {
    // The list holds width times height entries, one row after another.
    int width = 0;
    int height = 0;
    std::vector<bool> lit;

    // No bounds are checked: callers must keep x below the width and y below the height. In a
    // 16-pixel glyph, (3, 2) is entry 2 * 16 + 3 = 35.
    bool at(int x, int y) const {
        return lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// unifont.hex, Unifont's own source: "CODE:DIGITS", a glyph 8 pixels wide in
// 32 hex digits (two a row), one 16 wide in 64 (four a row).
std::map<char32_t, Pixels> parseHex(std::string_view text) {
    // A line without a colon is skipped, and a code that appears twice keeps its last glyph.
    // Digits that are not hexadecimal make std::stoul throw, which fails the test that asked
    // first.
    std::map<char32_t, Pixels> glyphs;
    for (const std::string &line : linesOf(text)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string digits = line.substr(colon + 1);
        Pixels glyph;
        glyph.height = 16;
        // Each digit holds 4 pixels and the 16 rows are fixed, so the width is digits * 4 / 16: 32
        // digits give 8 pixels, 64 give 16.
        glyph.width = static_cast<int>(digits.size()) / 4;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const unsigned nibble =
                static_cast<unsigned>(std::stoul(digits.substr(i, 1), nullptr, 16));
            // The highest bit of a digit is its leftmost pixel, so A (1010) gives lit, dark, lit,
            // dark. The digits run along the rows, which is the order Pixels keeps.
            for (unsigned bit = 0; bit < 4; ++bit) {
                glyph.lit.push_back((nibble & (8u >> bit)) != 0);
            }
        }
        glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = glyph;
    }
    return glyphs;
}

// Debian's unifont.hex, plain or gzip-compressed, unpacked as the glyph core
// unpacks a font (its own tests check that on files they write).
std::string unifontHexText() {
    // The plain file is tried first and the compressed one only if that cannot be read. When
    // neither works the text is empty and so is the map made from it.
    std::string bytes;
    if (files::readFile(kUnifontHex.path, bytes, nullptr)) {
        return bytes;
    }
    FontError error;
    // The bytes are unpacked in place, under the same cap the program sets for a font.
    if (!files::readFile(kUnifontHexGz.path, bytes, nullptr) ||
        !unpackFont(bytes, kLargestUnpackedFont, &error)) {
        return {};
    }
    return bytes;
}

// The file is large and many tests need it, so it is parsed once, at the first call, and kept
// until the process ends. The references handed out stay valid that long.
const std::map<char32_t, Pixels> &unifontHex() {
    static const std::map<char32_t, Pixels> glyphs = parseHex(unifontHexText());
    return glyphs;
}

// Either form of the file is enough. When both are missing, the text names the plain one.
std::optional<std::string> unifontHexAbsent() {
    if (present(kUnifontHex) || present(kUnifontHexGz)) {
        return std::nullopt;
    }
    return absent({&kUnifontHex});
}

// A glyph in its cell: a narrower one centred, as the glyph core centres an
// 8-pixel Unifont glyph of a double-byte character in its 16-pixel cell.
Pixels inCell(const Pixels &glyph, int cellWidth) {
    // The cell starts with all its pixels dark, so what the glyph does not cover stays dark.
    Pixels cell{cellWidth, glyph.height,
                std::vector<bool>(static_cast<std::size_t>(cellWidth * glyph.height))};
    // An 8-pixel glyph in a 16-pixel cell starts at column 4 and ends at column 11. The glyph must
    // not be wider than its cell: a negative start would write into the row before.
    const int left = (cellWidth - glyph.width) / 2;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            cell.lit[static_cast<std::size_t>(y * cellWidth + left + x)] = glyph.at(x, y);
        }
    }
    return cell;
}

// The lookup throws when unifont.hex lacks the character or was not read, so a test checks
// unifontHexAbsent before it comes here.
Pixels unifontCell(char32_t codePoint, int cellWidth) {
    return inCell(unifontHex().at(codePoint), cellWidth);
}

// The manual's LAYOUT section: which pixels each byte holds, first pixel
// first. rows: a row at a time, ceil(W/8) bytes left to right; columns: a
// column at a time, ceil(H/8) bytes top to bottom; pages: bands of 8 rows,
// a byte a column; row-bands: bands of 8 columns, a byte a row.
using PixelRun = std::vector<std::pair<int, int>>;

// Returns one list of 8 pixel positions for each byte, in the order of the bytes. The positions
// may lie past the glyph's edge where a side is not a multiple of 8; packed leaves those bits at
// 0.
std::vector<PixelRun> byteRuns(std::string_view scan, int width, int height) {
    std::vector<PixelRun> runs;
    // Walks 8 pixels from (x0, y0): dx 1 makes a byte that lies along a row, dy 1 one that stands
    // in a column.
    const auto run = [&](int x0, int y0, int dx, int dy) {
        PixelRun pixels;
        for (int i = 0; i < 8; ++i) {
            pixels.emplace_back(x0 + i * dx, y0 + i * dy);
        }
        runs.push_back(pixels);
    };
    // A width of 20 needs three bytes a row, starting at columns 0, 8 and 16, so a 20 x 20 cell
    // has 60 runs.
    if (scan == "rows") {
        for (int y = 0; y < height; ++y)
            for (int band = 0; band * 8 < width; ++band)
                run(band * 8, y, 1, 0);
    } else if (scan == "columns") {
        // The two bytes of a 16-pixel column follow each other: bytes 0 and 1 are both column 0.
        for (int x = 0; x < width; ++x)
            for (int band = 0; band * 8 < height; ++band)
                run(x, band * 8, 0, 1);
    } else if (scan == "pages") {
        // The same upright bytes as in columns with the loops exchanged: in a 16 x 16 cell the
        // first 16 bytes are rows 0 to 7 of all the columns and the next 16 are rows 8 to 15.
        for (int band = 0; band * 8 < height; ++band)
            for (int x = 0; x < width; ++x)
                run(x, band * 8, 0, 1);
    } else {
        // Any other name is taken as row-bands. The bytes are those of rows with the loops
        // exchanged: the left 8 columns from top to bottom, then the next 8.
        for (int band = 0; band * 8 < width; ++band)
            for (int y = 0; y < height; ++y)
                run(band * 8, y, 1, 0);
    }
    return runs;
}

// msb: the first pixel in bit 7; lsb: in bit 0. Inverted, a lit pixel is 0;
// bits past the glyph's edge are 0 either way.
Bytes packed(const Pixels &cell, std::string_view scan, bool msb, bool invert) {
    // Computes the bytes the program ought to write for a cell, from the pixels alone and without
    // the program's own code.
    Bytes bytes;
    for (const PixelRun &run : byteRuns(scan, cell.width, cell.height)) {
        unsigned byte = 0;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const auto [x, y] = run[i];
            // The edge is tested first, both because at() checks no bounds and because a bit past
            // the edge must stay 0 even when inverted. The comparison with invert then flips the
            // meaning: a dark pixel sets its bit when invert is true.
            if (x < cell.width && y < cell.height && cell.at(x, y) != invert) {
                // The third pixel of a run (i = 2) is 0x20 with msb and 0x04 with lsb.
                byte |= msb ? 0x80u >> i : 1u << i;
            }
        }
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
    return bytes;
}

// The picture shows lit pixels whatever the byte layout, so it takes no scan, bit order or
// inversion.
std::vector<std::string> pictureOf(const Pixels &cell) {
    std::vector<std::string> rows;
    for (int y = 0; y < cell.height; ++y) {
        std::string row;
        for (int x = 0; x < cell.width; ++x) {
            row.push_back(cell.at(x, y) ? '#' : '.');
        }
        rows.push_back(row);
    }
    return rows;
}

// One glyph as the C file writes it: "// CHARACTER 0xCODE", its picture's
// rows as comments, then its bytes in braces.
struct WrittenGlyph {
    // The text as it stands in the file's comment, in whatever encoding the file was saved.
    std::string character;
    std::uint16_t code = 0;
    // Stays empty when the file was written with --no-pictures.
    std::vector<std::string> picture;
    Bytes bytes;
};

struct WrittenArray {
    // Taken from the array's declared second dimension, not counted from the bytes, so a test can
    // compare the two.
    std::size_t bytesPerGlyph = 0;
    std::vector<WrittenGlyph> glyphs;

    // The pointer leads into glyphs, so it is good only while this array lives and its list does
    // not change. Null means that no glyph has this code.
    const WrittenGlyph *find(std::uint16_t code) const {
        const auto glyph = std::find_if(glyphs.begin(), glyphs.end(),
                                        [&](const WrittenGlyph &g) { return g.code == code; });
        return glyph == glyphs.end() ? nullptr : &*glyph;
    }
};

// The array NAME[][BYTES] of a C file, read back from its text.
std::optional<WrittenArray> writtenArray(std::string_view source, const std::string &name) {
    // The character may be anything, a space included, so the pattern relies on the code at the
    // end of the line. A row of the picture holds only # and . and so cannot match it.
    static const std::regex glyphComment(R"(^// (.+) 0x([0-9A-F]{1,4})$)");
    static const std::regex pictureRow(R"(^// ([#.]+)$)");
    static const std::regex byteText(R"(0x([0-9A-F]{2}))");
    // The name follows 'unsigned char ' directly, so looking for font_glyphs does not stop at
    // font_half_glyphs. The optional group in front takes words such as const from --prefix. The
    // name goes into the pattern unescaped, which is fine for a C identifier.
    const std::regex head("^(.* )?unsigned char " + name + R"(\[\]\[([0-9]+)\] = \{$)");
    std::optional<WrittenArray> array;
    for (const std::string &line : linesOf(source)) {
        std::smatch match;
        // Lines before the declaration are ignored, which passes over the index and any other
        // array in the file.
        if (!array) {
            if (std::regex_match(line, match, head)) {
                array = WrittenArray{std::stoul(match[2]), {}};
            }
            continue;
        }
        // This line closes the array. If the text ends without it, the function returns nothing,
        // so a file that was cut short does not pass for a whole one.
        if (line == "};") {
            return array;
        }
        if (std::regex_match(line, match, glyphComment)) {
            array->glyphs.push_back(
                {match[1], static_cast<std::uint16_t>(std::stoul(match[2], nullptr, 16)), {}, {}});
        } else if (std::regex_match(line, match, pictureRow) && !array->glyphs.empty()) {
            array->glyphs.back().picture.push_back(match[1]);
        } else if (!array->glyphs.empty()) {
            // What is neither a glyph's comment nor a row of its picture holds bytes. They are
            // collected for the latest glyph, however many lines they take.
            for (auto it = std::sregex_iterator(line.begin(), line.end(), byteText);
                 it != std::sregex_iterator(); ++it) {
                array->glyphs.back().bytes.push_back(
                    static_cast<std::uint8_t>(std::stoul((*it)[1], nullptr, 16)));
            }
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Unifont's glyphs as its own source draws them.

struct UnifontFont {
    const char *name;
    const TestFont *font;
    bool outlines; // the OTF has no bitmap strike
};

struct UnifontCharacter {
    // Used for the font and the character alike, in the failure output.
    const char *name;
    // Goes to the program as its input and is expected back in the glyph's comment. The code point
    // finds the glyph in unifont.hex, and the code is the one the program's index uses.
    std::string_view text;
    char32_t codePoint;
    std::uint16_t code;
};

// These overloads stand beside their types so that GoogleTest finds them and prints a row by its
// name.
void PrintTo(const UnifontFont &row, std::ostream *out) {
    *out << row.name;
}
void PrintTo(const UnifontCharacter &row, std::ostream *out) {
    *out << row.name;
}

// The same glyphs from a bitmap font and from an outline font; the expected pixels do not differ
// between the two.
const UnifontFont kUnifonts[] = {
    {"pcf", &kUnifontPcf, false},
    {"otf", &kUnifontOtf, true},
};

// The middle dot and the dash are narrow glyphs under two-byte codes, so they test the centring.
// The euro sign is the opposite case: its code point is far above ASCII, but its code 0x80 is a
// single byte and puts it in the half cell.
const UnifontCharacter kUnifontCharacters[] = {
    {"common_hanzi_zhong", "中", U'中', 0xD6D0},
    {"gbk_only_hanzi_zhe", "喆", U'喆', 0x86B4},
    {"middle_dot_half_width_glyph_in_full_cell", "·", U'·', 0xA1A4},
    {"em_dash_half_width_glyph_in_full_cell", "—", U'—', 0xA1AA},
    {"full_width_comma", "，", U'，', 0xA3AC},
    {"ascii_capital_a_in_half_cell", "A", U'A', 0x41},
    {"ascii_digit_zero_in_half_cell", "0", U'0', 0x30},
    {"ascii_tilde_in_half_cell", "~", U'~', 0x7E},
    {"euro_sign_single_byte_in_half_cell", "€", U'€', 0x80},
};

// Each character is drawn from each of the two fonts, so 9 characters give 18 tests.
class UnifontGlyph : public testing::TestWithParam<std::tuple<UnifontFont, UnifontCharacter>> {};

// Checks one glyph completely: the array it goes into, its code, its character, its bytes and its
// picture.
TEST_P(UnifontGlyph, rowsMsbAreTheHexSourcesRowsAndPicture) {
    const auto &[font, row] = GetParam();
    if (const auto why = absent({font.font})) {
        GTEST_SKIP() << *why;
    }
    if (const auto why = unifontHexAbsent()) {
        GTEST_SKIP() << *why;
    }
    // --ascii is given for each row. The single-byte characters need it to be drawn, and the
    // double-byte ones must come out the same with it.
    const Result result = runFont({"--font", font.font->path, "--size", "16", "--ascii", "--scan",
                                   "rows", "--bit-order", "msb"},
                                  std::string(row.text));
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string note = std::string("quelmar-font: note: no 16 px bitmap in ") +
                             fs::path(font.font->path).filename().string() +
                             ": outlines rendered; a bitmap font is sharper at this size\n";
    // Compared in both directions: the outline font must give exactly this note, the bitmap font
    // nothing at all.
    EXPECT_EQ(result.errors, font.outlines ? note : "");

    // The cell follows from the code and not from the code point, or the euro sign would be looked
    // for in the full cells.
    const bool fullCell = row.code > 0xFF;
    const auto array = writtenArray(result.output, fullCell ? "font_glyphs" : "font_half_glyphs");
    ASSERT_TRUE(array) << result.output;
    // 16 rows of two bytes make 32; a half cell's 16 rows of one byte make 16.
    EXPECT_EQ(array->bytesPerGlyph, fullCell ? 32u : 16u);
    ASSERT_EQ(array->glyphs.size(), 1u);
    const WrittenGlyph &glyph = array->glyphs.front();
    EXPECT_EQ(glyph.code, row.code);
    EXPECT_EQ(glyph.character, row.text);
    const Pixels cell = unifontCell(row.codePoint, fullCell ? 16 : 8);
    EXPECT_EQ(glyph.bytes, packed(cell, "rows", true, false));
    EXPECT_EQ(glyph.picture, pictureOf(cell));
}

INSTANTIATE_TEST_SUITE_P(Glyphs, UnifontGlyph,
                         testing::Combine(testing::ValuesIn(kUnifonts),
                                          testing::ValuesIn(kUnifontCharacters)),
                         nameOfRow);

// Draws the values of a strings file and checks that the names before the '=' add no glyphs: no
// letter of 'title' appears in the half-width array.
TEST(UnifontGlyphs, ofAWholeStringFileAreEachInIndexOrder) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    if (const auto why = unifontHexAbsent()) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--strings", "--ascii"},
                "title = 欢迎使用\nok=确定 OK\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    // Ascending GBK codes: 定 B6A8, 欢 BBB6, 确 C8B7, 使 CAB9, 迎 D3AD, 用 D3C3.
    const std::pair<std::uint16_t, char32_t> full[] = {{0xB6A8, U'定'}, {0xBBB6, U'欢'},
                                                       {0xC8B7, U'确'}, {0xCAB9, U'使'},
                                                       {0xD3AD, U'迎'}, {0xD3C3, U'用'}};
    const auto array = writtenArray(result.output, "font_glyphs");
    // The two arrays are checked one after the other, each against its own list, so a glyph in the
    // wrong array fails both the count and the order.
    ASSERT_TRUE(array);
    // The count is asserted before the loop, which indexes the program's glyphs by the expected
    // list's positions.
    ASSERT_EQ(array->glyphs.size(), std::size(full));
    for (std::size_t i = 0; i < std::size(full); ++i) {
        EXPECT_EQ(array->glyphs[i].code, full[i].first) << i;
        EXPECT_EQ(array->glyphs[i].bytes,
                  packed(unifontCell(full[i].second, 16), "rows", true, false))
            << i;
    }
    const std::pair<std::uint16_t, char32_t> half[] = {{0x20, U' '}, {0x4B, U'K'}, {0x4F, U'O'}};
    // O comes before K in the text but after it in the array: the order is that of the codes,
    // 0x20, 0x4B, 0x4F. The space between the words of the second value is drawn too.
    const auto halfArray = writtenArray(result.output, "font_half_glyphs");
    ASSERT_TRUE(halfArray);
    ASSERT_EQ(halfArray->glyphs.size(), std::size(half));
    for (std::size_t i = 0; i < std::size(half); ++i) {
        EXPECT_EQ(halfArray->glyphs[i].code, half[i].first) << i;
        EXPECT_EQ(halfArray->glyphs[i].bytes,
                  packed(unifontCell(half[i].second, 8), "rows", true, false))
            << i;
    }
}

// ---------------------------------------------------------------------------
// The index is quelmar-table's --unique table of the same characters.

struct IndexCase {
    const char *name;
    // Options such as --strings and --from change how the font program reads its input. The table
    // program is given the characters directly and does not need them.
    std::vector<std::string> fontOptions;   // quelmar-font's alone
    // These change the text of the table itself, such as its prefix or the encoding of its
    // comments, so both programs must have them for the outputs to match.
    std::vector<std::string> sharedOptions; // given to both programs
    std::string_view fontInput;
    // Repeats are left in, so that --unique has the same work to do as the font program.
    std::string_view fullInput; // its double-byte characters, for quelmar-table
    // The number of different characters, not of those given: 文中文中中 counts as 2.
    std::size_t fullCount;
    // When this is empty, the test demands that the C file does not mention a half-width array at
    // all.
    std::string_view halfInput; // its single-byte characters, or none
    std::size_t halfCount;
};

void PrintTo(const IndexCase &row, std::ostream *out) {
    *out << row.name;
}

// Ten and twenty characters end exactly at a full line of the table, and eleven start a new one
// with a single entry. In the row with --ascii, 'OK 中€文!' splits into two full cells and five half
// ones: O, K, the space, the euro sign and the exclamation mark.
const IndexCase kIndexCases[] = {
    {"one_character", {}, {}, "中", "中", 1, "", 0},
    {"repeated_and_out_of_order", {}, {}, "文中文中\n中", "文中文中中", 2, "", 0},
    {"ten_characters_a_full_line",
     {},
     {},
     "欢迎使用液晶显示模块",
     "欢迎使用液晶显示模块",
     10,
     "",
     0},
    {"eleven_characters", {}, {}, "欢迎使用液晶显示模块测", "欢迎使用液晶显示模块测", 11, "", 0},
    {"twenty_characters_two_full_lines",
     {},
     {},
     "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸",
     "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸",
     20,
     "",
     0},
    {"ascii_and_euro_go_to_the_half_index", {}, {"--ascii"}, "OK 中€文!", "中文", 2, "OK €!", 5},
    {"gbk_extension_and_full_width_signs", {}, {}, "喆，·—運", "喆，·—運", 5, "", 0},
    {"comment_ending_in_backslash_code_is_guarded", {}, {}, "運", "運", 1, "", 0},
    {"comment_saved_as_gbk", {}, {"--encoding", "gbk"}, "中運", "中運", 2, "", 0},
    {"prefix_words", {}, {"--prefix", "const"}, "中文", "中文", 2, "", 0},
    {"strings_file_every_string", {"--strings"}, {}, "a=中文\n\nb = 文字\n", "中文文字", 3, "", 0},
    {"input_read_as_gbk", {}, {"--from", "gbk"}, "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4", 2, "", 0},
};

// Cuts one index out of the C file, from the start of its declaration's line up to the enum that
// follows it. A missing part gives an empty text, which then fails the comparison.
std::string tablePart(const std::string &source, const std::string &name) {
    const std::size_t declared = source.find("unsigned short " + name + "[] = {");
    if (declared == std::string::npos) {
        return {};
    }
    // Going back to the line's start takes in a prefix such as 'const '. On the very first line
    // rfind finds nothing and returns npos, and adding 1 turns that into 0.
    const std::size_t start = source.rfind('\n', declared) + 1;
    const std::size_t end = source.find("enum { ", start);
    return end == std::string::npos ? std::string() : source.substr(start, end - start);
}

class Index : public testing::TestWithParam<IndexCase> {};

// The table program's whole output has to stand in the C file unchanged, once for the full cells
// and, where the row has them, once for the half ones.
TEST_P(Index, isTheTableOfQuelmarTableUnique) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const IndexCase &row = GetParam();
    const Result font =
        runFont(joined(joined({"--font", kUnifontPcf.path, "--size", "16"}, row.fontOptions),
                       row.sharedOptions),
                std::string(row.fontInput));
    ASSERT_EQ(font.status, 0) << font.errors;

    // The table gets the name the font program gives its index, so the declarations can be equal
    // to the letter.
    const Result full = runTable(joined({"--unique", "--name", "font_index"}, row.sharedOptions),
                                 std::string(row.fullInput));
    ASSERT_EQ(full.status, 0) << full.errors;
    EXPECT_EQ(tablePart(font.output, "font_index"), full.output);
    // Searching for both texts joined also shows that the count follows its table with nothing in
    // between.
    EXPECT_NE(font.output.find(systemLineEnds(full.output + "enum { font_count = " +
                                              std::to_string(row.fullCount) + " };\r\n")),
              std::string::npos)
        << font.output;

    // Without single-byte characters there must be neither an empty half-width array nor its
    // count.
    if (row.halfInput.empty()) {
        EXPECT_EQ(font.output.find("font_half"), std::string::npos);
        return;
    }
    const Result half =
        runTable(joined({"--unique", "--name", "font_half_index"}, row.sharedOptions),
                 std::string(row.halfInput));
    ASSERT_EQ(half.status, 0) << half.errors;
    EXPECT_EQ(tablePart(font.output, "font_half_index"), half.output);
    EXPECT_NE(font.output.find(systemLineEnds(half.output + "enum { font_half_count = " +
                                              std::to_string(row.halfCount) + " };\r\n")),
              std::string::npos)
        << font.output;
}

INSTANTIATE_TEST_SUITE_P(Characters, Index, testing::ValuesIn(kIndexCases), nameOfRow);

// ---------------------------------------------------------------------------
// Each layout option reaches the glyph core.

struct LayoutCase {
    const char *name;
    std::vector<std::string> options;
    std::string_view text;
    // Finds the expected glyph in unifont.hex, while the text beside it is what the program reads.
    char32_t codePoint;
    // The three values for packed: what the options in the row should come to, with the defaults
    // filled in.
    std::string_view scan;
    bool msb;
    bool invert;
    const char *layout; // as the head of the file names it
    std::size_t bytesPerGlyph;
};

void PrintTo(const LayoutCase &row, std::ostream *out) {
    *out << row.name;
}

// The rows without --bit-order pin the defaults: msb first for rows and row-bands, lsb first for
// columns and pages. One row spells the value MSB, and the head of the file must still say msb. A
// half cell has 16 bytes in each scan, since 8 x 16 pixels fill whole bytes either way.
const LayoutCase kLayouts[] = {
    {"rows_by_default",
     {},
     "中",
     U'中',
     "rows",
     true,
     false,
     "rows, msb first, a lit pixel is 1",
     32},
    {"rows_lsb",
     {"--scan", "rows", "--bit-order", "lsb"},
     "中",
     U'中',
     "rows",
     false,
     false,
     "rows, lsb first, a lit pixel is 1",
     32},
    {"rows_inverted",
     {"--invert"},
     "中",
     U'中',
     "rows",
     true,
     true,
     "rows, msb first, a lit pixel is 0",
     32},
    {"columns_lsb_by_default",
     {"--scan", "columns"},
     "中",
     U'中',
     "columns",
     false,
     false,
     "columns, lsb first, a lit pixel is 1",
     32},
    {"columns_msb",
     {"--scan", "columns", "--bit-order", "msb"},
     "中",
     U'中',
     "columns",
     true,
     false,
     "columns, msb first, a lit pixel is 1",
     32},
    {"pages_lsb_by_default",
     {"--scan", "pages"},
     "中",
     U'中',
     "pages",
     false,
     false,
     "pages, lsb first, a lit pixel is 1",
     32},
    {"pages_msb",
     {"--scan", "pages", "--bit-order", "MSB"},
     "中",
     U'中',
     "pages",
     true,
     false,
     "pages, msb first, a lit pixel is 1",
     32},
    {"pages_inverted",
     {"--scan", "pages", "--invert"},
     "中",
     U'中',
     "pages",
     false,
     true,
     "pages, lsb first, a lit pixel is 0",
     32},
    {"row_bands_msb_by_default",
     {"--scan", "row-bands"},
     "中",
     U'中',
     "row-bands",
     true,
     false,
     "row-bands, msb first, a lit pixel is 1",
     32},
    {"row_bands_lsb",
     {"--scan", "row-bands", "--bit-order", "lsb"},
     "中",
     U'中',
     "row-bands",
     false,
     false,
     "row-bands, lsb first, a lit pixel is 1",
     32},
    {"half_cell_pages",
     {"--scan", "pages", "--ascii"},
     "A",
     U'A',
     "pages",
     false,
     false,
     "pages, lsb first, a lit pixel is 1",
     16},
    {"half_cell_columns_msb_inverted",
     {"--scan", "columns", "--bit-order", "msb", "--invert", "--ascii"},
     "A",
     U'A',
     "columns",
     true,
     true,
     "columns, msb first, a lit pixel is 0",
     16},
    {"half_cell_row_bands",
     {"--scan", "row-bands", "--ascii"},
     "A",
     U'A',
     "row-bands",
     true,
     false,
     "row-bands, msb first, a lit pixel is 1",
     16},
};

class LayoutOption : public testing::TestWithParam<LayoutCase> {};

// Draws one glyph with the row's options and compares it with the same pixels packed independently
// by packed.
TEST_P(LayoutOption, packsTheHexSourcesPixelsAsTheManualOrdersThem) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    if (const auto why = unifontHexAbsent()) {
        GTEST_SKIP() << *why;
    }
    const LayoutCase &row = GetParam();
    const Result result = runFont(joined({"--font", kUnifontPcf.path, "--size", "16"}, row.options),
                                  std::string(row.text));
    ASSERT_EQ(result.status, 0) << result.errors;
    // The code point is enough to choose the cell here because the rows hold only 中 and A. A row
    // with the euro sign would have to go by its code, as in UnifontGlyph.
    const bool fullCell = row.codePoint > 0x7F;
    const auto array = writtenArray(result.output, fullCell ? "font_glyphs" : "font_half_glyphs");
    ASSERT_TRUE(array) << result.output;
    ASSERT_EQ(array->glyphs.size(), 1u);
    EXPECT_EQ(array->bytesPerGlyph, row.bytesPerGlyph);
    const Pixels cell = unifontCell(row.codePoint, fullCell ? 16 : 8);
    EXPECT_EQ(array->glyphs.front().bytes, packed(cell, row.scan, row.msb, row.invert));
    // The picture shows the glyph, not its bytes.
    EXPECT_EQ(array->glyphs.front().picture, pictureOf(cell));
    // The text must run to the full stop and the line's end, so the layout is the last thing named
    // on its line.
    EXPECT_NE(result.output.find(systemLineEnds("; layout: " + std::string(row.layout) + ".\r\n")),
              std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(Options, LayoutOption, testing::ValuesIn(kLayouts), nameOfRow);

// ---------------------------------------------------------------------------
// The head of the file: the font, its notice, the cells, the layout, the sizes.

TEST(Head, namesUnifontsFileFamilyAndCopyrightAsItsBdfPropertiesGiveThem) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const FontFace face(kUnifontPcf.path, 0);
    ASSERT_NE(face.get(), nullptr);
    const std::string copyright = bdfAtom(face.get(), "COPYRIGHT");
    ASSERT_FALSE(copyright.empty());
    // The expected head has no line for a notice. Were the font to gain one, this would fail first
    // and show why the head differs.
    ASSERT_EQ(bdfAtom(face.get(), "NOTICE"), "");
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--ascii"}, "中文ABC");
    ASSERT_EQ(result.status, 0) << result.errors;
    // Two hanzi of 32 bytes make 64 and three letters of 16 make 48, the totals in the two lines
    // on sizes. The first index must follow after one empty line.
    const std::string head =
        "// Glyphs for the LCD, written by quelmar-font.\r\n"
        "// Font: unifont.pcf.gz (" +
        std::string(face.get()->family_name) + " " + face.get()->style_name +
        ")\r\n"
        "// Copyright: " +
        copyright +
        "\r\n"
        "// Cells: 16x16 (8x16 for single-byte characters); layout: rows, msb first, a lit "
        "pixel is 1.\r\n"
        "// font_glyphs: 32 bytes a glyph, 64 bytes in all.\r\n"
        "// font_half_glyphs: 16 bytes a glyph, 48 bytes in all.\r\n"
        "\r\n"
        "unsigned short font_index[] = {\r\n";
    const std::string expected = systemLineEnds(head);
    // Only as many characters as the expected head has are compared; what follows it is the
    // business of other tests.
    EXPECT_EQ(result.output.substr(0, expected.size()), expected);
}

// An OpenType font keeps its names in the name table, so the expected texts come from sfntName and
// not from BDF properties.
TEST(Head, givesAnOpenTypeFontsCopyrightLicenceAndItsUrl) {
    if (const auto why = absent({&kUnifontOtf})) {
        GTEST_SKIP() << *why;
    }
    const FontFace face(kUnifontOtf.path, 0);
    ASSERT_NE(face.get(), nullptr);
    const Result result = runFont({"--font", kUnifontOtf.path, "--size", "16"}, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> lines = linesOf(result.output);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1], "// Font: unifont.otf (" + std::string(face.get()->family_name) + " " +
                            face.get()->style_name + ")");
    EXPECT_EQ(lines[2], "// Copyright: " + sfntName(face.get(), TT_NAME_ID_COPYRIGHT));
    EXPECT_EQ(lines[3], "// License: " + sfntName(face.get(), TT_NAME_ID_LICENSE));
    EXPECT_EQ(lines[4], "// License URL: " + sfntName(face.get(), TT_NAME_ID_LICENSE_URL));
    EXPECT_EQ(lines[6], "// font_glyphs: 32 bytes a glyph, 32 bytes in all.");
}

// Runs the program on the first two faces of one file. The cell and the character stay the same,
// so the font's line shows which face was opened.
TEST(Head, namesTheFaceOfACollectionThatFaceGives) {
    if (const auto why = absent({&kZenHei})) {
        GTEST_SKIP() << *why;
    }
    const FontFace first(kZenHei.path, 0);
    const FontFace second(kZenHei.path, 1);
    ASSERT_NE(first.get(), nullptr);
    ASSERT_NE(second.get(), nullptr);
    // If both faces had one family name, the check below could not tell whether --face had any
    // effect.
    ASSERT_STRNE(first.get()->family_name, second.get()->family_name);
    // Pairs the text given to --face with the face FreeType opened under the same index.
    for (const auto &[index, face] : {std::pair{"0", &first}, std::pair{"1", &second}}) {
        const Result result =
            runFont({"--font", kZenHei.path, "--face", index, "--size", "16"}, "中");
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(linesOf(result.output)[1], "// Font: wqy-zenhei.ttc (" +
                                                 std::string(face->get()->family_name) + " " +
                                                 face->get()->style_name + ")");
    }
}

struct CellCase {
    const char *name;
    std::vector<std::string> options;
    std::string cells;
    // Both lines in one text with their line ends, so the second has to follow the first directly.
    std::string sizes; // the lines of bytes a glyph
};

void PrintTo(const CellCase &row, std::ostream *out) {
    *out << row.name;
}

// 中 and A from WenQuanYi Zen Hei's outlines; A is wider than a 10-pixel
// half cell at 20 px, hence --crop.
const CellCase kCells[] = {
    {"twenty_pixels_in_rows",
     {"--size", "20", "--crop"},
     "20x20 (10x20 for single-byte characters)",
     "// font_glyphs: 60 bytes a glyph, 60 bytes in all.\r\n"
     "// font_half_glyphs: 40 bytes a glyph, 40 bytes in all.\r\n"},
    {"twenty_pixels_in_pages",
     {"--size", "20", "--crop", "--scan", "pages"},
     "20x20 (10x20 for single-byte characters)",
     "// font_glyphs: 60 bytes a glyph, 60 bytes in all.\r\n"
     "// font_half_glyphs: 30 bytes a glyph, 30 bytes in all.\r\n"},
    {"twelve_pixels_in_columns",
     {"--size", "12", "--scan", "columns"},
     "12x12 (6x12 for single-byte characters)",
     "// font_glyphs: 24 bytes a glyph, 24 bytes in all.\r\n"
     "// font_half_glyphs: 12 bytes a glyph, 12 bytes in all.\r\n"},
    {"thirteen_pixels_in_row_bands",
     {"--size", "13", "--scan", "row-bands", "--crop"},
     "13x13 (6x13 for single-byte characters)",
     "// font_glyphs: 26 bytes a glyph, 26 bytes in all.\r\n"
     "// font_half_glyphs: 13 bytes a glyph, 13 bytes in all.\r\n"},
};

class CellSize : public testing::TestWithParam<CellCase> {};

// A side that is not a multiple of 8 is rounded up to whole bytes. At 20 px in rows a full glyph
// takes 3 * 20 = 60 bytes and the 10-pixel half cell 2 * 20 = 40; in pages the half cell takes 10
// * 3 = 30. At 13 px the half cell is 6 wide, 13 / 2 rounded down, so row-bands need one band of
// 13 bytes for it and two bands, 26 bytes, for the full cell.
TEST_P(CellSize, setsTheCellsAndTheBytesOfEachGlyph) {
    if (const auto why = absent({&kZenHei})) {
        GTEST_SKIP() << *why;
    }
    const CellCase &row = GetParam();
    const Result result = runFont(joined({"--font", kZenHei.path, "--ascii"}, row.options), "中A");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("// Cells: " + row.cells + "; layout: "), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(systemLineEnds(row.sizes)), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CellSize, testing::ValuesIn(kCells), nameOfRow);

// ---------------------------------------------------------------------------
// Outlines are rendered only without a bitmap strike of the size, and said so.

struct NoteCase {
    const char *name;
    // A pointer, so that absent can be given it and can name the font that is missing.
    const TestFont *font;
    std::string size;
    std::string note; // empty: none
};

void PrintTo(const NoteCase &row, std::ostream *out) {
    *out << row.name;
}

// Two bitmap fonts at their own size give no note. The two outline fonts give one that names the
// size asked for and the font's file name without its folder.
const NoteCase kNotes[] = {
    {"bitmap_font_at_its_size", &kUnifontPcf, "16", ""},
    {"gb2312_bitmap_font_at_its_size", &kGuoBiao16, "16", ""},
    {"opentype_without_strikes", &kUnifontOtf, "16",
     "quelmar-font: note: no 16 px bitmap in unifont.otf: outlines rendered; a bitmap font is "
     "sharper at this size\n"},
    {"truetype_collection_at_twelve_pixels", &kZenHei, "12",
     "quelmar-font: note: no 12 px bitmap in wqy-zenhei.ttc: outlines rendered; a bitmap font is "
     "sharper at this size\n"},
};

class OutlineNote : public testing::TestWithParam<NoteCase> {};

// The run succeeds either way, so the note is no error. It must also stay out of the C file, which
// goes to standard output here.
TEST_P(OutlineNote, isOnStandardErrorOnlyForOutlines) {
    if (const auto why = absent({GetParam().font})) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont({"--font", GetParam().font->path, "--size", GetParam().size}, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, GetParam().note);
    EXPECT_EQ(result.output.find("note"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Fonts, OutlineNote, testing::ValuesIn(kNotes), nameOfRow);

// ---------------------------------------------------------------------------
// The rest of the C file and its header.

using Files = ScratchFolder;

// Without pictures the bytes must follow the comment line directly, which the search for both
// lines as one text proves.
TEST_F(Files, noPicturesLeavesTheCommentWithCharacterAndCodeAlone) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--ascii", "--no-pictures"}, "中A");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find(systemLineEnds("// 中 0xD6D0\r\n{0x")), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(systemLineEnds("// A 0x41\r\n{0x")), std::string::npos)
        << result.output;
    // A picture's rows are comments made of dots and hashes; a row that starts with a dark pixel
    // would be found by this.
    EXPECT_EQ(result.output.find("// ."), std::string::npos) << result.output;
    const auto array = writtenArray(result.output, "font_glyphs");
    ASSERT_TRUE(array);
    ASSERT_EQ(array->glyphs.size(), 1u);
    // Leaving out the pictures must not cost any data: the glyph still has its 32 bytes.
    EXPECT_EQ(array->glyphs.front().bytes.size(), 32u);
}

// The preview needs the glyphs' pictures even though the C file leaves them out, so the one option
// must not take them from the other.
TEST_F(Files, noPicturesHoldsBesideAPreviewThatDrawsThePictures) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16", "--no-pictures",
                                   "--preview", u8(folder / "lcd.png")},
                                  "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find(systemLineEnds("// 中 0xD6D0\r\n{0x")), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("// ."), std::string::npos) << result.output;
    EXPECT_TRUE(fs::exists(folder / "lcd.png"));
}

// The name replaces 'font' in the arrays and in the counts. The prefix goes before the four arrays
// but not before the enums, which are constants and no stored data.
TEST_F(Files, nameAndPrefixNameAndQualifyEveryArray) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16", "--ascii", "--name",
                                   "lcd", "--prefix", "__code"},
                                  "中A");
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char *line :
         {"__code unsigned short lcd_index[] = {\r\n", "enum { lcd_count = 1 };\r\n",
          "__code unsigned char lcd_glyphs[][32] = {\r\n",
          "__code unsigned short lcd_half_index[] = {\r\n", "enum { lcd_half_count = 1 };\r\n",
          "__code unsigned char lcd_half_glyphs[][16] = {\r\n"}) {
        EXPECT_NE(result.output.find(systemLineEnds(line)), std::string::npos) << line;
    }
}

// Each index is declared one element longer than its count, for the 0 at its end: 4 glyphs and
// font_index[5]. The guard is the file name lcd_font.h in capitals. The extern "C" block lets C++
// files use arrays that a C file defines, and 'glyph' stands in the singular where there is only
// one.
constexpr std::string_view kMenuHeader =
    "// The glyphs written by quelmar-font, for the files that use them.\r\n"
    "#ifndef LCD_FONT_H\r\n"
    "#define LCD_FONT_H\r\n"
    "\r\n"
    "#ifdef __cplusplus\r\n"
    "extern \"C\" {\r\n"
    "#endif\r\n"
    "\r\n"
    "// 4 glyphs of 32 bytes, found by binary search in font_index.\r\n"
    "enum { font_count = 4 };\r\n"
    "extern const unsigned short font_index[5];\r\n"
    "extern const unsigned char font_glyphs[4][32];\r\n"
    "\r\n"
    "// 1 glyph of 16 bytes, found by binary search in font_half_index.\r\n"
    "enum { font_half_count = 1 };\r\n"
    "extern const unsigned short font_half_index[2];\r\n"
    "extern const unsigned char font_half_glyphs[1][16];\r\n"
    "\r\n"
    "#ifdef __cplusplus\r\n"
    "}\r\n"
    "#endif\r\n"
    "\r\n"
    "#endif\r\n";

// Writes both files in one run, over an older C file, and compares the header in full. The input's
// 确定 and 返回 make the 4 full glyphs, and the A the half one.
TEST_F(Files, outputAndHeaderAreWrittenWithEveryArrayDeclared) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const fs::path input = folder / "lcd_strings.txt";
    writeAll(input, "ok = 确定\nback=返回A\n");
    // The older file must be replaced as a whole, so its text may not show before the head or
    // after the end.
    writeAll(folder / "lcd_font.c", "an earlier file, longer than nothing");
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16", "--strings",
                                   "--ascii", "--prefix", "const", "-o", u8(folder / "lcd_font.c"),
                                   "--header", u8(folder / "lcd_font.h"), u8(input)});
    ASSERT_EQ(result.status, 0) << result.errors;
    // With -o the C text goes to the file alone.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readAll(folder / "lcd_font.h"), systemLineEnds(kMenuHeader));
    const std::string source = readAll(folder / "lcd_font.c");
    EXPECT_TRUE(
        source.starts_with(systemLineEnds("// Glyphs for the LCD, written by quelmar-font.\r\n")));
    EXPECT_NE(source.find(systemLineEnds("const unsigned char font_glyphs[][32] = {\r\n")),
              std::string::npos);
    EXPECT_TRUE(source.ends_with(systemLineEnds("},\r\n};\r\n")));
    // The three are the strings file, the C file and the header.
    EXPECT_EQ(entries(), 3u) << "a temporary file was left behind";
}

// The header's folder does not exist, so the header cannot be written. The C file could be, but it
// must keep its old text: a new C file beside an old header or none would not fit together.
TEST_F(Files, outputAndHeaderAreWrittenBothOrNeither) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const fs::path input = folder / "lcd_strings.txt";
    writeAll(input, "ok = 确定\n");
    writeAll(folder / "lcd_font.c", "earlier\n");
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16", "--strings", "-o",
                                   u8(folder / "lcd_font.c"), "--header",
                                   u8(folder / "missing" / "lcd_font.h"), u8(input)});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("missing"), std::string::npos) << result.errors;
    EXPECT_EQ(readAll(folder / "lcd_font.c"), "earlier\n");
    // The strings file and the old C file, and nothing that was begun for the new one.
    EXPECT_EQ(entries(), 2u);
}

// Points each kind of output at the font being read. The run must fail and leave the font's bytes
// as they were.
TEST_F(Files, theFontCannotBeAnOutput) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const fs::path font = folder / "unifont.pcf.gz";
    // Works on a copy in the test's folder, so a failure can never damage the installed font.
    fs::copy_file(kUnifontPcf.path, font);
    const std::string before = readAll(font);
    for (const char *option : {"-o", "--header", "--preview"}) {
        const Result result = runFont({"--font", u8(font), "--size", "16", option, u8(font)}, "中");
        EXPECT_EQ(result.status, 1) << option;
        EXPECT_EQ(readAll(font), before) << option;
    }
    EXPECT_EQ(entries(), 1u);
}

// Both kinds of comment are checked: the one beside the index and the one over the glyph. 中 must
// stand there as the two bytes D6 D0, which are also its code.
TEST_F(Files, gbkOutputSavesTheCommentsAsGbk) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--encoding", "gbk"}, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find(systemLineEnds("0xD6D0,0};    //\xD6\xD0\r\n")),
              std::string::npos);
    EXPECT_NE(result.output.find(systemLineEnds("// \xD6\xD0 0xD6D0\r\n")), std::string::npos);
}

struct LimitCase {
    const char *name;
    // Added after the font and --size 16, which all the rows share.
    std::vector<std::string> options;
    std::string_view input;
};

void PrintTo(const LimitCase &row, std::ostream *out) {
    *out << row.name;
}

// Limits met exactly pass: 中文 and AB are 2 x 32 + 2 x 16 = 96 bytes, a
// string of 中文中 is 48 pixels and 中文AB 48.
const LimitCase kLimitsMet[] = {
    {"max_bytes_met", {"--ascii", "--max-bytes", "96"}, "中文AB"},
    {"max_width_met", {"--max-width", "48"}, "中文中\n文\n"},
    {"max_width_met_with_half_cells", {"--ascii", "--max-width", "48"}, "中文AB"},
    {"max_width_met_in_strings", {"--strings", "--max-width", "32"}, "a=中文\nb = 文中\n"},
    {"max_height_met", {"--max-height", "16"}, "中文中\n文\n"},
    {"max_height_met_with_half_cells", {"--ascii", "--max-height", "16"}, "中文AB"},
};

class LimitMet : public testing::TestWithParam<LimitCase> {};

// The limits are inclusive. The row with 96 bytes passes here, while the same text under
// --max-bytes 95 is one of kFailures. Width is measured for each line or string by itself: 中文中 and
// 文 on two lines are 48 pixels wide and not 64.
TEST_P(LimitMet, isNoError) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont(joined({"--font", kUnifontPcf.path, "--size", "16"}, GetParam().options),
                std::string(GetParam().input));
    EXPECT_EQ(result.status, 0) << result.errors;
    // Unifont has bitmaps at 16 px, so even the note about outlines must be absent.
    EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitMet, testing::ValuesIn(kLimitsMet), nameOfRow);

// ---------------------------------------------------------------------------
// Every error says where and why, and writes nothing.

struct FailureCase {
    const char *name;
    const TestFont *font; // none: the test makes font.bin from fontBytes, if any
    // No value and an empty text are different cases: an empty text makes a font.bin of no bytes,
    // while no value leaves the file missing.
    std::optional<std::string_view> fontBytes;
    std::vector<std::string> options;
    std::string_view input;
    // FILE, FONT and BIN are put in when the test runs, since the folder's path is not known when
    // the table is built.
    std::string errors; // FILE stands for the input's path, FONT for the font's
    bool reasonFollows; // the system's or FreeType's reason ends the message
    // font.bin's bytes, made by the test, where fontBytes cannot hold them;
    // BIN in the options and the errors stands for its path.
    std::string (*makeFontBytes)() = nullptr;
};

void PrintTo(const FailureCase &row, std::ostream *out) {
    *out << row.name;
}

// A std::string, so that the rows can join it to literals with +. It has to stand above kFailures:
// the variables of one file are initialised in the order they are defined.
const std::string kWenQuanYi(kWenQuanYi16.path);

// A gzip file that unpacks to a MiB past the cap on what a font may unpack
// to: a bomb, refused at the cap.
std::string gzipPastTheCap() {
    // The length is given because the header contains zero bytes, at which the literal would
    // otherwise end.
    std::string file("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // One fixed-code block: the literal 0, then lengths of 258 at distance 1.
    std::uint64_t bits = 0;
    // How many bits of the byte being built are filled. A byte goes to the file as soon as it has
    // 8, and the last one may be left unfinished.
    int count = 0;
    // Deflate fills each byte from its lowest bit. Plain fields go in lowest bit first but Huffman
    // codes highest bit first, and reversed selects the second.
    const auto put = [&](std::uint32_t code, int width, bool reversed) {
        for (int i = 0; i < width; ++i) {
            const int bit = reversed ? width - 1 - i : i;
            bits |= std::uint64_t{(code >> bit) & 1u} << count;
            if (++count == 8) {
                file += static_cast<char>(bits);
                bits = 0;
                count = 0;
            }
        }
    };
    put(1, 1, false); // BFINAL
    put(1, 2, false); // the fixed codes
    // The fixed 8-bit code of the literal 0. It gives the repeats that follow a byte to copy.
    put(0x30, 8, true);
    // One MiB more than the cap, so the limit is passed well before the data ends.
    const std::size_t zeros = kLargestUnpackedFont + (std::size_t{1} << 20);
    // Counting starts at 1 for the literal already written. The loop stops before it would exceed
    // the target and so falls short by 257 bytes at most, which the extra MiB more than covers.
    for (std::size_t written = 1; written + 258 <= zeros; written += 258) {
        // Code 0xC5 stands for a length of 258 and needs no extra bits; distance code 0 means 1
        // byte back. So 13 bits unpack to 258 zeros, and a file of about 1.7 MB holds more than
        // 256 MiB.
        put(0xC5, 8, true);
        put(0, 5, true);
    }
    put(0, 7, true); // end of block
    // The last byte is written even if it is only partly filled; its unused high bits are 0.
    if (count != 0) {
        file += static_cast<char>(bits);
    }
    // No checksum or size: the unpacking stops at the cap, before the trailer.
    return file + std::string(8, '\0');
}

// A place is FILE:line:column, counted in characters from 1. In 'b = 文喆' the 喆 is column 6. A
// width error points at the first character that crosses the limit but gives the whole width: in
// 'b = 中文AB中文' with 48 px, B ends exactly at 48, so the next 中 at column 9 is named, and the width
// is 80. A height error points at the first cell that is too tall.
const FailureCase kFailures[] = {
    {"missing_glyph_at_its_first_place",
     &kGuoBiao16,
     {},
     {"--size", "16"},
     "中文\n喆中喆\n",
     "FILE:2:1: error: '喆' (U+5586) has no glyph in guob16.pcf.gz\n",
     false},
    {"missing_glyph_in_a_strings_file",
     &kGuoBiao16,
     {},
     {"--size", "16", "--strings"},
     "a=中\nb = 文喆\nc=喆\n",
     "FILE:2:6: error: '喆' (U+5586) has no glyph in guob16.pcf.gz\n",
     false},
    {"missing_glyphs_in_the_order_of_the_input",
     &kGuoBiao16,
     {},
     {"--size", "16", "--ascii"},
     "镕A\n中喆\n",
     "FILE:1:1: error: '镕' (U+9555) has no glyph in guob16.pcf.gz\n"
     "FILE:1:2: error: 'A' (U+0041) has no glyph in guob16.pcf.gz\n"
     "FILE:2:2: error: '喆' (U+5586) has no glyph in guob16.pcf.gz\n",
     false},
    // The BDF's BBX of W is 13 pixels wide, of A 9 (pcf2bdf); M and m
    // are too wide as well.
    {"glyph_wider_than_its_half_cell",
     &kWenQuanYi16,
     {},
     {"--size", "16", "--ascii"},
     "中W\nA",
     "FILE:1:2: error: " + kWenQuanYi +
         ": the glyph of U+0057 W (GB 57) does not fit its 8x16 cell: 13 pixels wide; "
         "--half-font draws single-byte characters from a font of the half cell's size\n"
         "FILE:2:1: error: " +
         kWenQuanYi +
         ": the glyph of U+0041 A (GB 41) does not fit its 8x16 cell: 9 pixels wide; "
         "--half-font draws single-byte characters from a font of the half cell's size\n",
     false},
    {"single_byte_character_without_ascii",
     &kUnifontPcf,
     {},
     {"--size", "16"},
     "中U",
     "FILE:1:2: error: 'U' (U+0055) is a single-byte character: its glyph is drawn only with "
     "--ascii, in a half-width cell\n",
     false},
    {"string_named_by_a_keyword",
     &kUnifontPcf,
     {},
     {"--size", "16", "--strings"},
     "int=中\n",
     "FILE:1:1: error: 'int' is a C or C++ keyword, not a name for a string\n",
     false},
    {"string_wider_than_the_display",
     &kUnifontPcf,
     {},
     {"--size", "16", "--strings", "--ascii", "--max-width", "48"},
     "a=中文中文\nb = 中文AB中文\nc=中文中\n",
     "FILE:1:6: error: 'a' is 64 px wide, more than the display's 48 px (--max-width)\n"
     "FILE:2:9: error: 'b' is 80 px wide, more than the display's 48 px (--max-width)\n",
     false},
    {"line_wider_than_the_display",
     &kUnifontPcf,
     {},
     {"--size", "16", "--max-width", "40", "--name", "lcd"},
     "中文\n中文中文\n",
     "FILE:2:3: error: line 2 is 64 px wide, more than the display's 40 px (--max-width)\n",
     false},
    {"string_taller_than_the_display",
     &kUnifontPcf,
     {},
     {"--size", "16", "--cell", "16x24", "--strings", "--max-height", "16"},
     "a=中文\nb = 文\n",
     "FILE:1:3: error: 'a' is 24 px high, more than the display's 16 px (--max-height)\n"
     "FILE:2:5: error: 'b' is 24 px high, more than the display's 16 px (--max-height)\n",
     false},
    {"string_taller_at_its_first_tall_cell",
     &kUnifontPcf,
     {},
     {"--size", "16", "--ascii", "--half-cell", "8x20", "--max-height", "16"},
     "中文\n中A文\n",
     "FILE:2:2: error: line 2 is 20 px high, more than the display's 16 px (--max-height)\n",
     false},
    {"string_wider_and_taller_than_the_display",
     &kUnifontPcf,
     {},
     {"--size", "16", "--cell", "16x24", "--strings", "--max-width", "16", "--max-height", "16"},
     "a=中文\n",
     "FILE:1:3: error: 'a' is 24 px high, more than the display's 16 px (--max-height)\n"
     "FILE:1:4: error: 'a' is 32 px wide, more than the display's 16 px (--max-width)\n",
     false},
    {"width_and_glyph_errors_in_the_order_of_the_input",
     &kGuoBiao16,
     {},
     {"--size", "16", "--strings", "--max-width", "16"},
     "a=中文\nb=喆\n",
     "FILE:1:4: error: 'a' is 32 px wide, more than the display's 16 px (--max-width)\n"
     "FILE:2:3: error: '喆' (U+5586) has no glyph in guob16.pcf.gz\n",
     false},
    {"glyph_data_over_max_bytes",
     &kUnifontPcf,
     {},
     {"--size", "16", "--ascii", "--max-bytes", "95"},
     "中文AB",
     "quelmar-font: the glyph data is 96 bytes, more than --max-bytes 95\n",
     false},
    {"font_that_is_a_text_file",
     nullptr,
     "STARTFONT is not enough to be a font\n",
     {"--size", "16"},
     "中",
     "quelmar-font: FONT: not a font FreeType reads: ",
     true},
    {"font_that_is_empty",
     nullptr,
     "",
     {"--size", "16"},
     "中",
     "quelmar-font: FONT: the file is empty\n",
     false},
    {"font_that_does_not_exist",
     nullptr,
     std::nullopt,
     {"--size", "16"},
     "中",
     "quelmar-font: FONT: cannot read: ",
     true},
    {"face_out_of_range_of_a_single_face_font",
     &kUnifontPcf,
     {},
     {"--size", "16", "--face", "1"},
     "中",
     "quelmar-font: FONT: no face 1: the file holds 1 face (index 0)\n",
     false},
    // FreeType counts 3 faces in wqy-zenhei.ttc.
    {"face_out_of_range_of_a_collection",
     &kZenHei,
     {},
     {"--size", "16", "--face", "3"},
     "中",
     "quelmar-font: FONT: no face 3: the file holds 3 faces (0 to 2)\n",
     false},
    // The BDF's SIZE is 16.
    {"size_the_bitmap_font_lacks",
     &kUnifontPcf,
     {},
     {"--size", "12"},
     "中",
     "quelmar-font: FONT: no 12 px bitmaps: the font's sizes are 16 px\n",
     false},
    {"font_that_unpacks_past_the_cap",
     nullptr,
     {},
     {"--size", "16"},
     "中",
     "quelmar-font: FONT: cannot decompress: it unpacks to more than 256 MiB\n",
     false,
     gzipPastTheCap},
    {"half_font_that_unpacks_past_the_cap",
     &kUnifontPcf,
     {},
     {"--size", "16", "--ascii", "--half-font", "BIN"},
     "中A",
     "quelmar-font: BIN: cannot decompress: it unpacks to more than 256 MiB\n",
     false,
     gzipPastTheCap},
    {"gb2312_font_for_a_gbk_only_character_with_gb2312",
     &kGuoBiao16,
     {},
     {"--size", "16", "--gb2312"},
     "中喆",
     "FILE:1:2: error: '喆' (U+5586, code 0x86B4) is not in GB2312: a GB2312 font cannot show it\n",
     false},
};

// The folder starts empty for each row, so the test can count exactly which files it holds at the
// end.
class Failure : public ScratchFolder, public testing::WithParamInterface<FailureCase> {};

// Runs each failure with a C file and a header both asked for, then checks the message, the old C
// file, the absent header and the number of files.
TEST_P(Failure, saysWhereAndWhyAndWritesNothing) {
    const FailureCase &row = GetParam();
    if (const auto why = absent({row.font})) {
        GTEST_SKIP() << *why;
    }
    const std::string bin = u8(folder / "font.bin");
    // A row without an installed font uses font.bin, whether the file gets made below or is meant
    // to be missing.
    std::string font = row.font != nullptr ? row.font->path : bin;
    // The strings file and the older C file; a font.bin made by the test adds one.
    std::size_t files = 2;
    if (row.makeFontBytes != nullptr) {
        writeAll(folder / "font.bin", row.makeFontBytes());
        ++files;
    } else if (row.font == nullptr && row.fontBytes) {
        writeAll(folder / "font.bin", *row.fontBytes);
        ++files;
    }
    std::vector<std::string> options = row.options;
    for (std::string &option : options) {
        // Lets a row name font.bin in an option such as --half-font while --font still names an
        // installed font.
        option = replaced(option, "BIN", bin);
    }
    const fs::path input = folder / "lcd_strings.txt";
    const fs::path output = folder / "lcd_font.c";
    const fs::path header = folder / "lcd_font.h";
    writeAll(input, row.input);
    writeAll(output, "earlier\n");
    const Result result = runFont(joined(joined({"--font", font}, options),
                                         {"-o", u8(output), "--header", u8(header), u8(input)}));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    const std::string expected =
        replaced(replaced(replaced(row.errors, "BIN", bin), "FILE", u8(input)), "FONT", font);
    // The system's or FreeType's own words differ between machines, so only the start is compared.
    // The text must then be longer by more than the newline, which shows that a reason was given.
    if (row.reasonFollows) {
        EXPECT_EQ(result.errors.substr(0, expected.size()), expected);
        EXPECT_GT(result.errors.size(), expected.size() + 1) << result.errors;
        EXPECT_TRUE(result.errors.ends_with("\n"));
    } else {
        EXPECT_EQ(result.errors, expected);
    }
    // A failed run must not have replaced the file that was there before it.
    EXPECT_EQ(readAll(output), "earlier\n");
    EXPECT_FALSE(fs::exists(header));
    EXPECT_EQ(entries(), files) << "a file was written or a temporary left behind";
}

INSTANTIATE_TEST_SUITE_P(Errors, Failure, testing::ValuesIn(kFailures), nameOfRow);

struct RefusalCase {
    const char *name;
    std::vector<std::string> options;
    // A view can be given a length, which the rows with zero bytes need: 中 and a NUL are 4 bytes,
    // while a plain literal would end before the NUL.
    std::string_view input;
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Inputs quelmar-table refuses, with the options both programs share.
const RefusalCase kRefusals[] = {
    {"letter_without_ascii", {}, "中文A"},
    {"digits_and_signs_without_ascii", {}, "中1\n文y?z"},
    {"emoji", {}, "中😀文"},
    {"katakana_middle_dot_even_with_ascii", {"--ascii"}, "OK・"},
    {"nul", {}, std::string_view("中\0", 4)},
    {"invalid_utf8", {}, "中\n文\xC3\x28"},
    {"invalid_gbk", {"--from", "gbk"}, "\xD6\xD0\n\x81\x20"},
    {"utf16_without_byte_order_mark", {}, std::string_view("\x2D\x4E\x87\x65\x41\x00\x42\x00", 8)},
    {"gb2312_refuses_the_gbk_extension", {"--gb2312"}, "中喆€運"},
    {"strings_line_without_equals", {"--strings"}, "a=中\n  标题\n"},
    {"strings_duplicate_name", {"--strings"}, "a=中\n\nb=文\n a =中\n"},
    {"strings_keyword_name", {"--strings"}, "int = 确定\n"},
    {"strings_refused_character_in_its_line", {"--strings"}, "ok=确定\n  menu = 菜单A\n"},
    {"many_refusals_twenty_shown", {}, "AAAAAAAAAAAAAAAAAAAAAAAAA"},
};

class RefusedInput : public ScratchFolder, public testing::WithParamInterface<RefusalCase> {};

// The table program is the reference: the same file and options go to both, and the errors must
// name the same places in the same order. The wording may differ.
TEST_P(RefusedInput, isRefusedAsQuelmarTableRefusesIt) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const fs::path input = folder / "lcd_strings.txt";
    writeAll(input, GetParam().input);
    const Result table = runTable(joined(GetParam().options, {u8(input)}));
    // Makes sure the row is refused at all; otherwise two runs without errors would agree.
    ASSERT_EQ(table.status, 1);
    const Result font =
        runFont(joined(joined({"--font", kUnifontPcf.path, "--size", "16"}, GetParam().options),
                       {"-o", u8(folder / "lcd_font.c"), u8(input)}));
    EXPECT_EQ(font.status, 1);
    // At the same places, each in its program's words: the font's glyphs
    // and strings are no tables.
    const auto places = [](const std::string &errors, std::string_view program) {
        std::vector<std::string> found;
        // The program's name is replaced first, so that lines which begin with it compare equal.
        for (const std::string &line : linesOf(replaced(errors, std::string(program), "PROGRAM"))) {
            // Keeps the text before ' error: ', which is the place. A line without that word is
            // kept whole, as find then returns npos, and so has to be equal in both programs.
            found.push_back(line.substr(0, line.find(" error: ")));
        }
        return found;
    };
    EXPECT_EQ(places(font.errors, "quelmar-font:"), places(table.errors, "quelmar-table:"))
        << font.errors << table.errors;
    EXPECT_EQ(font.errors.find("table"), std::string::npos) << font.errors;
    // Only the strings file may be there: no lcd_font.c, not even an empty one.
    EXPECT_EQ(entries(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedInput, testing::ValuesIn(kRefusals), nameOfRow);

// Line ends alone count as no text. The '-' in the message stands for standard input, which has no
// file name. This test uses no fixture: it only shares the suite's name with the rows above.
TEST(RefusedInput, thatIsEmptyHasNothingToDraw) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result = runFont({"--font", kUnifontPcf.path, "--size", "16"}, "\r\n\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "quelmar-font: -: there is nothing to draw\n");
}

struct UsageCase {
    const char *name;
    // The complete command line, as some of the rows are about a missing --font or --size.
    std::vector<std::string> arguments;
    // Part of the message is enough here; the exact texts for numbers are compared in
    // FontCommandLineTest.cpp.
    std::string_view says;
};

void PrintTo(const UsageCase &row, std::ostream *out) {
    *out << row.name;
}

// FONT stands for Unifont's PCF, OUT for a file in the test's folder.
const UsageCase kUsageErrors[] = {
    {"binary_without_all_gb2312",
     {"--font", "FONT", "--size", "16", "--binary", "OUT"},
     "--binary needs --all-gb2312"},
    {"all_gb2312_with_a_file",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "OUT"},
     "--all-gb2312 reads no FILE"},
    {"all_gb2312_with_strings",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--strings"},
     "--all-gb2312 reads no FILE"},
    {"all_gb2312_with_a_preview",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--preview", "OUT"},
     "--all-gb2312 has no strings to preview or measure"},
    {"all_gb2312_with_max_width",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--max-width", "128"},
     "--all-gb2312 has no strings to preview or measure"},
    {"all_gb2312_with_max_height",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--max-height", "64"},
     "--all-gb2312 has no strings to preview or measure"},
    {"size_zero", {"--font", "FONT", "--size", "0"}, "--size must be between 4 and 256"},
    {"size_beyond_what_is_drawn",
     {"--font", "FONT", "--size", "300"},
     "--size must be between 4 and 256"},
    {"size_not_a_number", {"--font", "FONT", "--size", "16px"}, "--size"},
    {"no_size", {"--font", "FONT"}, "--size is required"},
    {"no_font", {"--size", "16"}, "--font is required"},
    {"static_prefix_with_header",
     {"--font", "FONT", "--size", "16", "--prefix", "static const", "--header", "OUT"},
     "--prefix static and --header cannot be used together: other files cannot use the glyph "
     "arrays made static"},
    {"header_to_standard_output",
     {"--font", "FONT", "--size", "16", "--header", "-"},
     "--header cannot be standard output: the glyph arrays go there"},
    {"bit_order_quoted_as_given",
     {"--font", "FONT", "--size", "16", "--bit-order", "MIDDLE"},
     "--bit-order: 'MIDDLE' is neither msb nor lsb"},
    {"unknown_scan",
     {"--font", "FONT", "--size", "16", "--scan", "diagonal"},
     "'diagonal' is none of rows, columns, pages, row-bands"},
    {"unknown_bit_order",
     {"--font", "FONT", "--size", "16", "--bit-order", "middle"},
     "'middle' is neither msb nor lsb"},
    {"unknown_missing",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--missing", "skip"},
     "'skip' is neither error nor blank"},
    {"preview_scale_zero",
     {"--font", "FONT", "--size", "16", "--preview", "OUT", "--preview-scale", "0"},
     "--preview-scale"},
    {"max_width_zero", {"--font", "FONT", "--size", "16", "--max-width", "0"}, "--max-width"},
    {"unknown_panel",
     {"--font", "FONT", "--size", "16", "--panel", "tft"},
     "--panel: 'tft' is none of lcd, lcd-green, lcd-blue, oled, oled-blue, oled-yellow-blue, "
     "epaper"},
    {"max_height_zero",
     {"--font", "FONT", "--size", "16", "--max-height", "0"},
     "--max-height must be at least 1"},
    {"negative_face", {"--font", "FONT", "--size", "16", "--face", "-1"}, "--face"},
    {"binary_to_standard_output",
     {"--font", "FONT", "--size", "16", "--all-gb2312", "--binary", "-"},
     "only the C file can go to standard output"},
    {"preview_to_standard_output",
     {"--font", "FONT", "--size", "16", "--preview", "-"},
     "only the C file can go to standard output"},
    {"empty_font_name", {"--font", "", "--size", "16"}, "the file name is empty"},
    {"bad_name",
     {"--font", "FONT", "--size", "16", "--name", "1font"},
     "'1font' is not a C identifier"},
};

class UsageError : public ScratchFolder, public testing::WithParamInterface<UsageCase> {};

// A wrong use gives status 2, unlike the 1 of a run that fails on its input, and it has to point
// to --help. Nothing may be written, although many rows name OUT as a file.
TEST_P(UsageError, exitsWithTwoPointsToHelpAndWritesNothing) {
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        // Placeholders are replaced only when they are the whole argument, and OUT becomes a path
        // in the test's folder so that the count of entries can show whether it was made.
        arguments.push_back(argument == "FONT"  ? std::string(kUnifontPcf.path)
                            : argument == "OUT" ? u8(folder / "out")
                                                : argument);
    }
    const Result result = runFont(arguments, "中文");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().says), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("--help"), std::string::npos) << result.errors;
    EXPECT_EQ(entries(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Errors, UsageError, testing::ValuesIn(kUsageErrors), nameOfRow);

// The version is written out here and has to change together with the program's. The option names
// are only looked for in the help, wherever they stand.
TEST(Information, helpNamesEveryOptionAndVersionIsThePrograms) {
    EXPECT_EQ(runFont({"--version"}).output, "1.2.0.2\n");
    const Result help = runFont({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char *option :
         {"--font",       "--face",    "--size",        "--output",        "--header",
          "--name",       "--prefix",  "--strings",     "--ascii",         "--gb2312",
          "--all-gb2312", "--from",    "--encoding",    "--scan",          "--bit-order",
          "--invert",     "--crop",    "--no-pictures", "--max-bytes",     "--max-width",
          "--binary",     "--missing", "--preview",     "--preview-scale", "--version",
          "--max-height", "--display"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
}

// ---------------------------------------------------------------------------
// GB2312's whole set as a font image.

struct Gb2312Cell {
    int zone;     // 1 to 94
    int position; // 1 to 94
    // Left at 0 where a test needs only the cell's place.
    char32_t codePoint;

    // Zone 16, position 1 is 0xB0A1: each number has 0xA0 added and becomes one byte.
    std::uint16_t code() const {
        return static_cast<std::uint16_t>((zone + 0xA0) << 8 | (position + 0xA0));
    }
    // The ENCODING of a GB2312.1980-0 BDF font: the code minus 0x8080.
    FT_ULong bdfEncoding() const {
        // Adding 0x20 to each number gives the same as taking 0x8080 from the code.
        return static_cast<FT_ULong>((zone + 0x20) << 8 | (position + 0x20));
    }
    // The cells follow each other zone by zone, 94 to a zone, empty ones included. Zone 16,
    // position 1 is cell 15 * 94 = 1410, so it begins at byte 45120 with 32 bytes a glyph. With 1
    // as the size the result is the cell's number.
    std::size_t offset(std::size_t bytesPerGlyph) const {
        return static_cast<std::size_t>((zone - 1) * 94 + (position - 1)) * bytesPerGlyph;
    }
};

#if __has_include(<iconv.h>)
// Converts one cell to its character, or gives 0 when the converter has none there. 0 can stand
// for that because no two-byte cell holds U+0000.
char32_t decoded(iconv_t converter, Gb2312Cell cell) {
    char in[2] = {static_cast<char>(cell.zone + 0xA0), static_cast<char>(cell.position + 0xA0)};
    unsigned char out[4] = {};
    // iconv moves the pointers and lowers the counts it is given, so it gets variables of its own
    // and not the arrays.
    char *inAt = in;
    char *outAt = reinterpret_cast<char *>(out);
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        // Puts the converter back in its first state, so that a refused cell has no effect on the
        // next one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    // The converter is opened for UTF-32LE, which writes no byte order mark and puts the lowest
    // byte first.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// The C library's converter, not the program's tables: which of the 94 x 94
// cells GB2312 fills, and the character code page 936 gives each.
std::vector<Gb2312Cell> gb2312Cells() {
    // The first converter decides whether a cell belongs to GB2312, the second which character it
    // gets. The cells come out by zone and position, so in the order of their codes, and the tests
    // on missing glyphs rely on that order.
    const iconv_t gb2312 = iconv_open("UTF-32LE", "GB2312");
    const iconv_t gbk = iconv_open("UTF-32LE", "CP936");
    std::vector<Gb2312Cell> cells;
    // iconv_open reports a failure as -1. If either converter is missing the list stays empty, and
    // the tests that use it skip.
    if (gb2312 != reinterpret_cast<iconv_t>(-1) && gbk != reinterpret_cast<iconv_t>(-1)) {
        for (int zone = 1; zone <= 94; ++zone) {
            for (int position = 1; position <= 94; ++position) {
                if (decoded(gb2312, {zone, position, 0}) != 0) {
                    cells.push_back({zone, position, decoded(gbk, {zone, position, 0})});
                }
            }
        }
    }
    // Each one is closed only if it was opened, as one may have failed while the other did not.
    for (const iconv_t converter : {gb2312, gbk}) {
        if (converter != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(converter);
        }
    }
    return cells;
}
#else
// Without iconv the list is empty, so its callers skip in the same way as when a converter is
// missing.
std::vector<Gb2312Cell> gb2312Cells() {
    return {};
}
#endif

// A 16 x 16 cell of guob16 as FreeType loads it by its BDF encoding, rows
// msb first: every GB2312 glyph of the font is BBX 16 16 0 -2 under a
// FONT_ASCENT of 14, so its bitmap is its cell.
testing::AssertionResult guoBiaoCell(FT_Face face, FT_ULong encoding, Bytes &rows) {
    // The lookup goes through the charmap the caller has selected, which must be the font's own
    // encoding for these numbers to work. Glyph 0 means that the font has nothing there.
    const FT_UInt glyph = FT_Get_Char_Index(face, encoding);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) {
        return testing::AssertionFailure() << "no glyph at encoding " << encoding;
    }
    const FT_Bitmap &bitmap = face->glyph->bitmap;
    // The comparison below takes the bitmap for the whole cell. That holds only if it has the
    // cell's size, starts at its left edge and reaches its top, 14 rows above the baseline, with
    // one bit a pixel.
    if (bitmap.width != 16 || bitmap.rows != 16 || face->glyph->bitmap_left != 0 ||
        face->glyph->bitmap_top != 14 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return testing::AssertionFailure() << "encoding " << encoding << " is not a 16x16 cell";
    }
    // The caller may pass a vector it has used before.
    rows.clear();
    for (unsigned y = 0; y < 16; ++y) {
        // The step from row to row is the bitmap's pitch, which can be more than the two bytes
        // that hold the 16 pixels.
        const unsigned char *row = bitmap.buffer + y * static_cast<unsigned>(bitmap.pitch);
        rows.push_back(row[0]);
        rows.push_back(row[1]);
    }
    return testing::AssertionSuccess();
}

class FontImage : public ScratchFolder {
protected:
    void SetUp() override {
        // The base creates the folder the run below writes to, so it has to come first.
        ScratchFolder::SetUp();
        if (const auto why = absent({&kGuoBiao16})) {
            GTEST_SKIP() << *why;
        }
        // The first test that gets here does the run, and later ones reuse its two files from
        // memory, as each test has a folder of its own. If the run fails the image stays empty and
        // the next test tries again.
        if (image.empty()) {
            const Result result =
                runFont({"--font", kGuoBiao16.path, "--size", "16", "--all-gb2312", "--binary",
                         u8(folder / "gb2312_16.bin"), "-o", u8(folder / "gb2312_16.c")});
            ASSERT_EQ(result.status, 0) << result.errors;
            // A bitmap font at its own size and a full set of glyphs leave nothing to report.
            EXPECT_EQ(result.errors, "");
            image = readAll(folder / "gb2312_16.bin");
            source = readAll(folder / "gb2312_16.c");
        }
        ASSERT_NE(face.get(), nullptr);
        // Selects the font's own encoding, so that FT_Get_Char_Index takes codes such as 0x3021.
        ASSERT_EQ(FT_Set_Charmap(face.get(), face.get()->charmaps[0]), 0);
    }

    // Copies the 32 bytes of one cell. The image must be complete, or the iterators would run past
    // its end.
    Bytes cellOfImage(Gb2312Cell cell) const {
        const std::size_t at = cell.offset(32);
        return Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                     image.begin() + static_cast<std::ptrdiff_t>(at + 32));
    }

    // One run for every test: it draws 7,445 glyphs.
    static inline std::string image;
    static inline std::string source;
    // Opened anew for each test, since GoogleTest makes a new fixture object every time. It is
    // made before SetUp can skip, so it is checked there and not here.
    FontFace face{kGuoBiao16.path, 0};
};

// The image has all 94 * 94 = 8836 cells, 282752 bytes with 32 each, because a cell's place is
// computed from its code. The C file has an index instead and holds only the 7445 characters: 7445
// * 32 = 238240 bytes.
TEST_F(FontImage, holds94By94CellsOf32BytesAndTheCFileEveryCharacter) {
    EXPECT_EQ(image.size(), 282'752u);
    EXPECT_NE(source.find(systemLineEnds("enum { font_count = 7445 };\r\n")), std::string::npos);
    EXPECT_NE(
        source.find(systemLineEnds("// font_glyphs: 32 bytes a glyph, 238240 bytes in all.\r\n")),
        std::string::npos);
    // All the characters of the set are double-byte, so there is no half-width array.
    EXPECT_EQ(source.find("font_half"), std::string::npos);
}

// Compares one glyph in three forms: as FreeType loads it, as the image holds it at its computed
// place, and as the C file lists it under its code.
TEST_F(FontImage, placesAhAtZone16Position1AsTheFontDrawsItAndAsTheCFileHoldsIt) {
    const Gb2312Cell ah{16, 1, U'啊'};
    EXPECT_EQ(ah.offset(32), 45'120u);
    Bytes font;
    // The encoding is written out, 0xB0A1 less 0x8080, so this test does not depend on
    // bdfEncoding.
    ASSERT_TRUE(guoBiaoCell(face.get(), 0x3021, font));
    EXPECT_EQ(cellOfImage(ah), font);
    const auto array = writtenArray(source, "font_glyphs");
    ASSERT_TRUE(array);
    const WrittenGlyph *written = array->find(0xB0A1);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->character, "啊");
    EXPECT_EQ(written->bytes, font);
}

struct ImageCellCase {
    const char *name;
    Gb2312Cell cell;
    // When true, the cell must be 32 zero bytes and the font is not asked.
    bool empty; // GB2312 leaves it empty, whatever the font holds there
};

void PrintTo(const ImageCellCase &row, std::ostream *out) {
    *out << row.name;
}

// The rows lie at the edges of the filled ranges: the first and last cell of the set, the last
// symbol and the empty cell right after it, the last position of a zone that is not full, and
// zones that are empty altogether. The glyph is found by its zone and position, so the code points
// only say which character is meant.
const ImageCellCase kImageCells[] = {
    {"first_cell_ideographic_space", {1, 1, U'\u3000'}, false},
    {"middle_dot_zone_1_position_4", {1, 4, U'·'}, false},
    {"last_symbol_zone_9_position_79", {9, 79, U'╋'}, false},
    {"zone_9_position_80_after_the_last_symbol", {9, 80, 0}, true},
    {"zhong_zone_54_position_48", {54, 48, U'中'}, false},
    {"last_cell_zone_87_position_94", {87, 94, U'齄'}, false},
    {"zone_2_position_1_gbk_only", {2, 1, 0}, true},
    {"zone_10_position_1_font_has_a_glyph", {10, 1, 0}, true},
    {"zone_15_position_94", {15, 94, 0}, true},
    {"zone_55_position_90_after_the_last_of_its_zone", {55, 90, 0}, true},
    {"zone_88_position_1", {88, 1, 0}, true},
    {"zone_94_position_94", {94, 94, 0}, true},
};

// Inherits the shared image, so its rows need no further run of the program in the same process.
class FontImageCell : public FontImage, public testing::WithParamInterface<ImageCellCase> {};

// An empty cell must be zero even where the font has a glyph, as at zone 10, position 1.
TEST_P(FontImageCell, isTheFontsGlyphOrZero) {
    const ImageCellCase &row = GetParam();
    if (row.empty) {
        EXPECT_EQ(cellOfImage(row.cell), Bytes(32, 0));
        return;
    }
    Bytes font;
    ASSERT_TRUE(guoBiaoCell(face.get(), row.cell.bdfEncoding(), font));
    EXPECT_EQ(cellOfImage(row.cell), font);
}

INSTANTIATE_TEST_SUITE_P(Cells, FontImageCell, testing::ValuesIn(kImageCells), nameOfRow);

// Compares the whole of zone 10, 94 cells of 32 bytes from offset 27072, with zeros.
TEST_F(FontImage, zone10IsEmptyThoughTheFontDrawsIt) {
    // guob16 also holds GB 8565's additions, in zones GB2312 leaves empty.
    EXPECT_NE(FT_Get_Char_Index(face.get(), 0x2A21), 0u);
    // 0x2A21, looked up above, is this same cell: 10 + 0x20 and 1 + 0x20. Finding a glyph there
    // shows that the zeros come from the program's choice and not from a gap in the font.
    const std::size_t start = Gb2312Cell{10, 1, 0}.offset(32);
    EXPECT_EQ(image.substr(start, 94 * 32), std::string(94 * 32, '\0'));
}

// Rebuilds the complete image from the font and iconv's list of characters and compares it cell by
// cell.
TEST_F(FontImage, everyCellIsTheFontsGlyphWhereGb2312HasOneAndZeroElsewhere) {
    const std::vector<Gb2312Cell> cells = gb2312Cells();
    if (cells.empty()) {
        GTEST_SKIP() << "the C library has no GB2312 converter";
    }
    ASSERT_EQ(cells.size(), 7445u);
    // Starts as all zeros, so cells that the list does not name are expected to be empty without
    // any further step.
    std::string expected(94 * 94 * 32, '\0');
    for (const Gb2312Cell &cell : cells) {
        Bytes font;
        ASSERT_TRUE(guoBiaoCell(face.get(), cell.bdfEncoding(), font));
        std::copy(font.begin(), font.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(cell.offset(32)));
    }
    std::size_t mismatches = 0;
    for (int zone = 1; zone <= 94; ++zone) {
        for (int position = 1; position <= 94; ++position) {
            const std::size_t at = Gb2312Cell{zone, position, 0}.offset(32);
            // The counter rises only for a cell that differs, and only the first five are named,
            // so a shifted image does not fill the log with thousands of lines. All of them are
            // counted.
            if (image.compare(at, 32, expected, at, 32) != 0 && ++mismatches <= 5) {
                ADD_FAILURE() << "zone " << zone << " position " << position;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// The C file goes where it goes without --binary: a header beside the bytes
// declares arrays that it defines.
TEST_F(FontImage, withoutOutputLeavesTheCFileOnStandardOutput) {
    // The same run without -o: the C file goes to standard output while the binary goes to its own
    // file, with the same bytes as before.
    const Result result = runFont({"--font", kGuoBiao16.path, "--size", "16", "--all-gb2312",
                                   "--binary", u8(folder / "again.bin")});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(result.output.starts_with(
        systemLineEnds("// Glyphs for the LCD, written by quelmar-font.\r\n")))
        << result.output.substr(0, 200);
    EXPECT_NE(result.output.find(systemLineEnds("unsigned char font_glyphs[][32] = {\r\n")),
              std::string::npos);
    EXPECT_EQ(readAll(folder / "again.bin"), image);
}

// A cell's place depends on its code and its size, and 16 x 16 takes 32 bytes in pages too, so the
// image keeps its length and its offsets.
TEST_F(FontImage, inPagesKeepsItsCellsAndOnlyTheirBytesChange) {
    const Result result = runFont({"--font", kGuoBiao16.path, "--size", "16", "--all-gb2312",
                                   "--scan", "pages", "--binary", u8(folder / "pages.bin")});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string pages = readAll(folder / "pages.bin");
    ASSERT_EQ(pages.size(), 282'752u);
    // 啊 from its rows, re-packed as the manual's pages.
    const Bytes rows = cellOfImage({16, 1, 0});
    Pixels cell{16, 16, {}};
    // Turns the bytes back into pixels. The cell was written in rows with msb first, so taking the
    // bits from the highest down fills the list in the order Pixels needs.
    for (const std::uint8_t byte : rows) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            cell.lit.push_back((byte & (0x80u >> bit)) != 0);
        }
    }
    // Pages default to lsb first, which is why msb is false here.
    const Bytes expected = packed(cell, "pages", false, false);
    EXPECT_EQ(pages.substr(45'120, 32), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(pages.substr(Gb2312Cell{10, 1, 0}.offset(32), 94 * 32), std::string(94 * 32, '\0'));
}

// DroidSansFallbackFull lacks some GB2312 characters: guob16 and Unifont
// have them all.
class MissingCells : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        if (const auto why = absent({&kDroidFallback})) {
            GTEST_SKIP() << *why;
        }
        // Without the list of GB2312's characters there is nothing to compare the font with, so
        // these tests skip.
        cells = gb2312Cells();
        if (cells.empty()) {
            GTEST_SKIP() << "the C library has no GB2312 converter";
        }
        ASSERT_NE(face.get(), nullptr);
        for (const Gb2312Cell &cell : cells) {
            // The font is looked up by Unicode code point here, not by GB2312 code. Since the
            // cells are in code order, so is the list of those it lacks.
            if (FT_Get_Char_Index(face.get(), cell.codePoint) == 0) {
                lacking.push_back(cell);
            }
        }
        // The tests below need more than the 20 errors that are shown, so that some are left to be
        // counted.
        ASSERT_GT(lacking.size(), 20u);
    }

    // The run all these tests share, with an image and a C file both asked for. What a test varies
    // is added at the end.
    Result run(std::vector<std::string> options) {
        return runFont(
            joined({"--font", kDroidFallback.path, "--size", "16", "--all-gb2312", "--binary",
                    u8(folder / "gb2312_16.bin"), "-o", u8(folder / "gb2312_16.c")},
                   options));
    }

    // Kept without its newline, so it can be compared with a single line or, with one added, with
    // the whole error text.
    const std::string note = "quelmar-font: note: no 16 px bitmap in DroidSansFallbackFull.ttf: "
                             "outlines rendered; a bitmap font is sharper at this size";
    const std::string prefix = "quelmar-font: " + std::string(kDroidFallback.path) + ": ";
    std::vector<Gb2312Cell> cells;
    std::vector<Gb2312Cell> lacking;
    FontFace face{kDroidFallback.path, 0};
};

// Gives a character the way the errors do, for example '喆' (U+5586). At least four digits are
// written, with zeros in front if needed.
std::string namedCharacter(char32_t codePoint) {
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
    std::string text = "'";
    text_encoding::appendUtf8(text, codePoint);
    return text + "' (" + number + ")";
}

// By default a missing glyph is an error. The output is 22 lines: the note on outlines, 20 errors
// and one line that counts the rest.
TEST_F(MissingCells, areErrorsTheFirst20ShownAndTheRestCounted) {
    const Result result = run({});
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = linesOf(result.errors);
    ASSERT_EQ(lines.size(), 22u) << result.errors;
    EXPECT_EQ(lines[0], note);
    // The first lacking characters, in code order, before any other error.
    std::size_t shown = 0;
    for (std::size_t i = 1; i <= 20; ++i) {
        // A line that reports something else is passed over without moving on in the list. The
        // count after the loop then falls short of 20, so such a line still fails the test.
        if (lines[i].find("has no glyph") == std::string::npos) {
            continue;
        }
        EXPECT_EQ(lines[i], prefix + namedCharacter(lacking[shown].codePoint) +
                                " has no glyph in DroidSansFallbackFull.ttf");
        ++shown;
    }
    EXPECT_EQ(shown, 20u) << result.errors;
    static const std::regex more(R"(^quelmar-font: .*: ([0-9]+) more errors not shown$)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[21], match, more)) << lines[21];
    EXPECT_TRUE(lines[21].starts_with(prefix));
    // At least, not exactly: the rest may include other errors, such as glyphs that do not fit
    // their cells.
    EXPECT_GE(20 + std::stoul(match[1]), lacking.size());
    EXPECT_EQ(entries(), 0u);
}

// --missing blank excuses only characters the font lacks. A glyph that exists but does not fit
// must still stop the run, so the test first shows that this font has such glyphs.
TEST_F(MissingCells, blankStillRefusesGlyphsThatDoNotFit) {
    // Its GB2312 glyphs at 16 px span more rows above and below the baseline
    // together than 16: no one baseline puts all of them in their cells.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.get(), 0, 16), 0);
    int highest = 0;
    int lowest = 0;
    for (const Gb2312Cell &cell : cells) {
        const FT_UInt glyph = FT_Get_Char_Index(face.get(), cell.codePoint);
        // Glyphs are rendered in black and white from their outlines. Those without any rows, such
        // as a space, have no extent and are left out.
        if (glyph != 0 &&
            FT_Load_Glyph(face.get(), glyph,
                          FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) == 0 &&
            face.get()->glyph->bitmap.rows > 0) {
            // Heights are counted from the baseline, upwards positive. A glyph with its top at 14
            // and 16 rows ends at -2.
            highest = std::max(highest, face.get()->glyph->bitmap_top);
            lowest = std::min(lowest, face.get()->glyph->bitmap_top -
                                          static_cast<int>(face.get()->glyph->bitmap.rows));
        }
    }
    // If the highest top and the lowest bottom are more than 16 rows apart, no single baseline can
    // hold all the glyphs in 16-pixel cells.
    ASSERT_GT(highest - lowest, 16);

    const Result result = run({"--missing", "blank"});
    EXPECT_EQ(result.status, 1);
    // The missing characters are no longer errors; only the glyphs that do not fit are reported.
    EXPECT_EQ(result.errors.find("has no glyph"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find(prefix + "the glyph of U+"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("does not fit its 16x16 cell"), std::string::npos)
        << result.errors;
    EXPECT_EQ(entries(), 0u);
}

// With both options the run succeeds: missing glyphs become empty cells and large ones are cut.
// The test then checks that exactly the right hanzi are blank.
TEST_F(MissingCells, blankWithCropLeavesEveryLackingCellZero) {
    const Result result = run({"--missing", "blank", "--crop"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, note + "\n");
    const std::string image = readAll(folder / "gb2312_16.bin");
    ASSERT_EQ(image.size(), 282'752u);
    // One flag for each of the 8836 cells, so that the loop below need not search the list of
    // missing characters each time.
    std::vector<bool> lacks(94 * 94);
    for (const Gb2312Cell &cell : lacking) {
        // A glyph size of 1 makes the offset the cell's own number, from 0 to 8835.
        lacks[cell.offset(1)] = true;
        EXPECT_EQ(image.substr(cell.offset(32), 32), std::string(32, '\0'))
            << "zone " << cell.zone << " position " << cell.position;
    }
    // Every hanzi the font has has ink.
    std::size_t blankHanzi = 0;
    for (const Gb2312Cell &cell : cells) {
        // Hanzi begin at zone 16. The symbols before them are left out, as one of them, the
        // ideographic space, is blank by nature.
        if (cell.zone >= 16 && !lacks[cell.offset(1)] &&
            image.substr(cell.offset(32), 32) == std::string(32, '\0')) {
            ++blankHanzi;
        }
    }
    EXPECT_EQ(blankHanzi, 0u);
    const auto array = writtenArray(readAll(folder / "gb2312_16.c"), "font_glyphs");
    ASSERT_TRUE(array);
    // Characters without a glyph stay in the C file with blank bytes, so the count is still the
    // whole set.
    EXPECT_EQ(array->glyphs.size(), 7445u);
}

// ---------------------------------------------------------------------------
// The preview, decoded with libpng.

struct PreviewLineText {
    // ASCII only, since its width is taken as 8 pixels for each byte.
    std::string label;
    // Held as code points, so that one element is one character and can be looked up in
    // unifont.hex.
    std::u32string text;
};

struct PreviewCase {
    const char *name;
    std::vector<std::string> options;
    std::string_view input;
    // The lines the picture should show, in their order, after the program has split the input and
    // left out empty lines.
    std::vector<PreviewLineText> lines;
    std::size_t scale;
    std::size_t width;
    std::size_t height;
};

void PrintTo(const PreviewCase &row, std::ostream *out) {
    *out << row.name;
}

// Width (L + C + 10)s, height (n(G + 6) + 2)s, with Unifont's 8-pixel ASCII
// labels and 16-pixel hanzi, G = 16.
const PreviewCase kPreviews[] = {
    // L = 4 x 8 (back), C = 16 + 8 (文A).
    {"strings_at_scale_3",
     {"--strings", "--ascii", "--preview-scale", "3"},
     "ok=中\nback = 文A\n",
     {{"ok", U"中"}, {"back", U"文A"}},
     3,
     (32 + 24 + 10) * 3,
     (2 * 22 + 2) * 3},
    {"strings_at_the_default_scale_4",
     {"--strings", "--ascii"},
     "ok=中\nback = 文A\n",
     {{"ok", U"中"}, {"back", U"文A"}},
     4,
     (32 + 24 + 10) * 4,
     (2 * 22 + 2) * 4},
    {"strings_at_scale_1_without_gaps",
     {"--strings", "--ascii", "--preview-scale", "1"},
     "ok=中\nback = 文A\n",
     {{"ok", U"中"}, {"back", U"文A"}},
     1,
     (32 + 24 + 10) * 1,
     (2 * 22 + 2) * 1},
    // Each line of a text is a string, labelled with the name.
    {"text_lines_labelled_with_the_name",
     {"--name", "lcd", "--preview-scale", "2"},
     "中文\n\n中\n",
     {{"lcd", U"中文"}, {"lcd", U"中"}},
     2,
     (24 + 32 + 10) * 2,
     (2 * 22 + 2) * 2},
};

class Preview : public ScratchFolder, public testing::WithParamInterface<PreviewCase> {
protected:
    // Each of these conditions skips by itself: reading the picture needs libpng, drawing it needs
    // the font, and the expected pixels come from unifont.hex.
    void SetUp() override {
        ScratchFolder::SetUp();
        if (!kHaveLibpng) {
            GTEST_SKIP() << "the tests were built without libpng";
        }
        if (const auto why = absent({&kUnifontPcf})) {
            GTEST_SKIP() << *why;
        }
        if (const auto why = unifontHexAbsent()) {
            GTEST_SKIP() << *why;
        }
    }

    // Draws the preview of the row with the given options, and decodes it.
    void draw(const std::vector<std::string> &options, Picture &picture) {
        const fs::path input = folder / "lcd_strings.txt";
        writeAll(input, GetParam().input);
        const fs::path png = folder / "lcd.png";
        const Result result =
            runFont(joined(joined({"--font", kUnifontPcf.path, "--size", "16"}, GetParam().options),
                           joined(options, {"--preview", u8(png), u8(input)})));
        ASSERT_EQ(result.status, 0) << result.errors;
        ASSERT_TRUE(decodePng(readAll(png), picture));
    }
};

// For the strings at scale 3 this is (32 + 24 + 10) * 3 = 198 by (2 * 22 + 2) * 3 = 138 pixels.
TEST_P(Preview, sizeFollowsFromTheStringsAndTheScale) {
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(draw({}, picture));
    EXPECT_EQ(picture.width, GetParam().width);
    EXPECT_EQ(picture.height, GetParam().height);
}

// Works out where each dot of each glyph must lie in the picture and compares two of its pixels,
// then does the same for the labels.
TEST_P(Preview, showsEachGlyphsPixelsAsUnifontDrawsThem) {
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(draw({}, picture));
    const PreviewCase &row = GetParam();
    const std::size_t s = row.scale;
    // The margin, two display pixels wide. It is used around the picture, between label and panel,
    // and inside the panel's edge.
    const std::size_t m = 2 * s;
    // From scale 3 on, the dots of a string are drawn one pixel smaller than their square, which
    // leaves a grid of panel colour between them.
    const std::size_t gap = s >= 3 ? 1 : 0;
    std::size_t labelWidth = 0;
    for (const PreviewLineText &line : row.lines) {
        labelWidth = std::max(labelWidth, line.label.size() * 8);
    }
    std::size_t checked = 0;
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        // A line takes 22 display pixels: the 16 of the cell, 2 of padding above and below it, and
        // 2 before the next line.
        const std::size_t top = m + i * (16 + 6) * s;
        // Past the widest label come three margins: the picture's own, the one after the label and
        // the panel's padding. At scale 3 with a label of 32 pixels that is 96 + 18 = 114. All
        // lines start here, whatever the length of their own label.
        std::size_t left = labelWidth * s + 3 * m;
        for (const char32_t character : row.lines[i].text) {
            const int width = character < 0x80 ? 8 : 16;
            const Pixels cell = unifontCell(character, width);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::size_t px = left + static_cast<std::size_t>(x) * s;
                    const std::size_t py = top + m + static_cast<std::size_t>(y) * s;
                    // The dot's top left pixel is lit at any scale, since the gap lies at its
                    // other two sides.
                    ASSERT_EQ(picture.at(px, py), cell.at(x, y) ? kCellLit : kPanel)
                        << "line " << i << " x " << x << " y " << y;
                    // The dot's gap on its right and bottom shows the panel.
                    ASSERT_EQ(picture.at(px + s - 1, py + s - 1),
                              cell.at(x, y) && gap == 0 ? kCellLit : kPanel);
                    ++checked;
                }
            }
            // Half and full cells follow each other without space, so the next one starts where
            // this one ends.
            left += static_cast<std::size_t>(width) * s;
        }
        // Labels start at the picture's margin and are aligned to the left, even when another
        // label is longer.
        std::size_t labelLeft = m;
        for (const char letter : row.lines[i].label) {
            const Pixels glyph = unifontCell(static_cast<char32_t>(letter), 8);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const std::size_t px = labelLeft + static_cast<std::size_t>(x) * s;
                    const std::size_t py = top + m + static_cast<std::size_t>(y) * s;
                    // The far corner is the pixel a gap would leave dark, so this also shows that
                    // labels are drawn without gaps at all scales.
                    ASSERT_EQ(picture.at(px + s - 1, py + s - 1),
                              glyph.at(x, y) ? kLabelLit : kBackground)
                        << "label " << i << " x " << x << " y " << y;
                }
            }
            labelLeft += 8 * s;
        }
    }
    // Guards against a row without any text, for which the loops would compare nothing and pass.
    EXPECT_GT(checked, 0u);
}

// Sets the display's width to that of the widest string, which is allowed, and looks for the line
// that marks the edge right after it.
TEST_P(Preview, marksTheDisplaysEdgeWhereAStringReachesIt) {
    const PreviewCase &row = GetParam();
    std::size_t labelWidth = 0;
    std::size_t widest = 0;
    for (const PreviewLineText &line : row.lines) {
        labelWidth = std::max(labelWidth, line.label.size() * 8);
        std::size_t width = 0;
        for (const char32_t character : line.text) {
            width += character < 0x80 ? 8 : 16;
        }
        widest = std::max(widest, width);
    }
    const std::size_t s = row.scale;
    const std::size_t m = 2 * s;
    // The same start as for the glyphs, plus the widest string. At scale 3 that is 96 + 18 + 24 *
    // 3 = 186, in a picture 198 pixels wide.
    const std::size_t edge = labelWidth * s + 3 * m + widest * s;
    Picture picture;
    ASSERT_NO_FATAL_FAILURE(draw({"--max-width", std::to_string(widest)}, picture));
    // The column has to lie inside the picture before its pixels are read.
    ASSERT_GT(picture.width, edge);
    for (std::size_t y = m; y < picture.height - m; ++y) {
        ASSERT_EQ(picture.at(edge, y), kEdge) << "y " << y;
    }
    // The line covers the panels' height and stops at the picture's margins, above and below.
    EXPECT_NE(picture.at(edge, m - 1), kEdge);
    EXPECT_NE(picture.at(edge, picture.height - m), kEdge);

    // A display wider than every string by 2 pixels: each row is the
    // display's width, and its edge shows 2 pixels past the widest string.
    Picture wide;
    ASSERT_NO_FATAL_FAILURE(draw({"--max-width", std::to_string(widest + 2)}, wide));
    // Two more display pixels, each drawn s pixels wide.
    EXPECT_EQ(wide.width, picture.width + 2 * s);
    for (std::size_t x = 0; x < wide.width; ++x) {
        // Walks one row from side to side: the edge's colour must be in one column and nowhere
        // else, so the old place right after the string must be free of it.
        ASSERT_EQ(wide.at(x, wide.height / 2) == kEdge, x == edge + 2 * s) << "x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Strings, Preview, testing::ValuesIn(kPreviews), nameOfRow);

struct FontPanelRow {
    const char *name;
    // Null leaves --panel out of the command line, which tests the default.
    const char *panel; // none: the default
    // The colours apply to the glyph and to the rest of its cell.
    Rgb ink;           // in the first 16 rows of a string's panel
    Rgb background;
};

void PrintTo(const FontPanelRow &row, std::ostream *out) {
    *out << row.name;
}

// The colours bitmap/Panel.h gives each panel; a 16 px string is all in the
// two-colour OLED's yellow rows.
const FontPanelRow kFontPanels[] = {
    {"default_lcd", nullptr, {0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}},
    {"lcd_green", "lcd-green", {0x1E, 0x2A, 0x14}, {0x9B, 0xBC, 0x0F}},
    {"lcd_blue", "lcd-blue", {0xE8, 0xF0, 0xFF}, {0x1E, 0x3C, 0xC8}},
    {"oled", "oled", {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
    {"oled_blue", "oled-blue", {0x5A, 0xC8, 0xFF}, {0, 0, 0}},
    {"oled_yellow_blue", "oled-yellow-blue", {0xFF, 0xD8, 0x20}, {0, 0, 0}},
    {"epaper", "epaper", {0, 0, 0}, {0xFF, 0xFF, 0xFF}},
};

// Options that change the bytes in the C file and must not change the picture.
struct FontInvertRow {
    const char *name;
    std::vector<std::string> options;
};

void PrintTo(const FontInvertRow &row, std::ostream *out) {
    *out << row.name;
}

// An inverted row and an inverted page are both tried, as the picture has to be right whichever
// way the bytes are ordered.
const FontInvertRow kFontInverts[] = {
    {"rows", {}},
    {"rows_inverted", {"--invert"}},
    {"pages_inverted", {"--scan", "pages", "--invert"}},
};

// Seven panels with three layouts each make 21 tests.
class PreviewPanels : public ScratchFolder,
                      public testing::WithParamInterface<std::tuple<FontPanelRow, FontInvertRow>> {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        if (!kHaveLibpng) {
            GTEST_SKIP() << "the tests were built without libpng";
        }
        if (const auto why = absent({&kUnifontPcf})) {
            GTEST_SKIP() << *why;
        }
        if (const auto why = unifontHexAbsent()) {
            GTEST_SKIP() << *why;
        }
    }
};

// The glyph's lit pixels in the panel's ink and the rest in its background,
// the same with and without --invert: the preview shows the light.
TEST_P(PreviewPanels, lightsTheGlyphsInThePanelsInk) {
    const auto &[panel, layout] = GetParam();
    std::vector<std::string> arguments{
        "--font", kUnifontPcf.path,    "--size", "16",        "--name",
        "x",      "--preview-scale",   "2",      "--preview", u8(folder / "lcd.png"),
        "-o",     u8(folder / "lcd.c")};
    // Only a row with a name adds the option.
    if (panel.panel != nullptr) {
        arguments.insert(arguments.end(), {"--panel", panel.panel});
    }
    arguments.insert(arguments.end(), layout.options.begin(), layout.options.end());
    const Result result = runFont(arguments, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    Picture picture;
    ASSERT_TRUE(decodePng(readAll(folder / "lcd.png"), picture));
    // s = 2, m = 4: the label 'x' 8 wide, the cells at (8 * 2 + 12, 4 + 4).
    const Pixels cell = unifontCell(U'中', 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The cell starts at (28, 8) and a dot is 2 pixels wide. At this scale there is no
            // gap, so its first pixel is enough.
            const std::size_t px = 28 + static_cast<std::size_t>(x) * 2;
            const std::size_t py = 8 + static_cast<std::size_t>(y) * 2;
            ASSERT_EQ(picture.at(px, py), cell.at(x, y) ? panel.ink : panel.background)
                << "x " << x << " y " << y;
        }
    }
    // The panel begins one margin left of and above the glyph, at (24, 4), and its padding must
    // already have the panel's colour.
    EXPECT_EQ(picture.at(24, 4), panel.background) << "the panel's corner";
}

// The prefix is left empty, so the tests are named by the suite alone.
INSTANTIATE_TEST_SUITE_P(, PreviewPanels,
                         testing::Combine(testing::ValuesIn(kFontPanels),
                                          testing::ValuesIn(kFontInverts)),
                         nameOfRow);

// 中文 is 32 pixels wide on a display of 16, so the run fails and writes no C file. The preview is
// the exception to the rule that a failed run leaves nothing behind: it is written all the same.
TEST_F(Files, onlyThePreviewIsWrittenWhenAStringIsTooWide) {
    if (const auto why = absent({&kUnifontPcf})) {
        GTEST_SKIP() << *why;
    }
    const Result result =
        runFont({"--font", kUnifontPcf.path, "--size", "16", "--max-width", "16", "--preview",
                 u8(folder / "lcd.png"), "-o", u8(folder / "lcd_font.c")},
                "中文");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(entries(), 1u);
    EXPECT_TRUE(fs::exists(folder / "lcd.png"));
}

} // namespace
