/*
 * Runs the font program on many option sets and compares its C text, its messages and its preview
 * with what the tests work out for themselves. The expected glyphs are read from the fonts' own
 * strikes, set in a cell and packed into bytes by separate code here, while the program's output
 * is parsed back into pictures and bytes by code. Tables of cases feed the parameterized tests,
 * and a new row in a table is a new test. Tests that draw with the shared test fonts skip before
 * any run when one of those fonts is absent.
 */
#include "programs/font/FontProgram.h"

#include "tests/glyphs/CellFonts.h"
#include "tests/glyphs/PlainStrike.h"
#include "tests/support/DecodedPng.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Result = ProgramResult;

// The program name goes in front, where argv[0] stands, so callers list the options alone. The
// list is taken by value, so a caller's own vector stays as it was and can be extended for another
// run. The input is what the program finds on standard input.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// Gives the text for the first font in the list that is not present, or nullopt when all are, so a
// caller can skip with the reason. Each pointer is dereferenced, so an optional font must be
// checked for null before it is passed.
std::optional<std::string> absent(std::initializer_list<const TestFont *> fonts) {
    for (const TestFont *font : fonts) {
        if (!present(*font)) {
            return missingText(*font);
        }
    }
    return std::nullopt;
}

// Each glyph of a C file by its code: the picture after its comment and the
// bytes in braces after that.
struct Written {
    // One string per row from the top, in # and . without the comment signs.
    std::vector<std::string> picture;
    Bytes bytes;
};

// Reads line by line with one piece of state, the glyph now open. A comment ending in a code opens
// it, picture rows and byte lines add to it, and the closing brace ends it, so tables elsewhere in
// the file, such as the index, are passed over. A code met twice would add to the same entry.
std::map<unsigned, Written> writtenGlyphs(const std::string &source) {
    // Lines are split at the line feed alone, so a carriage return may still end them; the
    // optional \r lets both kinds of line end match.
    static const std::regex comment(R"(^// .+ 0x([0-9A-F]{1,4})\r?$)");
    static const std::regex row(R"(^// ([#.]+)\r?$)");
    static const std::regex byte(R"(0x([0-9A-F]{2}))");
    std::map<unsigned, Written> glyphs;
    Written *glyph = nullptr;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find('\n', start);
        end = end == std::string::npos ? source.size() : end;
        const std::string line = source.substr(start, end - start);
        start = end + 1;
        std::smatch match;
        if (std::regex_match(line, match, comment)) {
            // The pointer stays good while more glyphs are added, since a std::map does not move
            // its elements on insertion.
            glyph = &glyphs[static_cast<unsigned>(std::stoul(match[1], nullptr, 16))];
        } else if (glyph != nullptr && std::regex_match(line, match, row)) {
            glyph->picture.push_back(match[1]);
        } else if (glyph != nullptr && (line.starts_with("{") || line.starts_with(" 0x"))) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), byte);
                 it != std::sregex_iterator(); ++it) {
                glyph->bytes.push_back(
                    static_cast<std::uint8_t>(std::stoul((*it)[1], nullptr, 16)));
            }
            if (line.find("}") != std::string::npos) {
                glyph = nullptr;
            }
        }
    }
    return glyphs;
}

// Takes no account of inversion: the tests expect the same picture with and without --invert, and
// only the bytes to differ.
std::vector<std::string> pictureOf(const PixelGrid &grid) {
    std::vector<std::string> rows;
    for (int y = 0; y < grid.height; ++y) {
        std::string text;
        for (int x = 0; x < grid.width; ++x) {
            text.push_back(grid.lit(x, y) ? '#' : '.');
        }
        rows.push_back(text);
    }
    return rows;
}

// The manual's LAYOUT: rows, columns, pages and row-bands, each byte's first
// pixel in bit 7 (msb) or bit 0; bits past the cell's edge are 0, inverted too.
Bytes packed(const PixelGrid &cell, std::string_view scan, bool invert) {
    const bool msb = scan == "rows" || scan == "row-bands";
    Bytes bytes;
    // Packs eight pixels from (x0, y0) onwards, stepping right for the row layouts and down for
    // the column ones.
    const auto run = [&](int x0, int y0, int dx, int dy) {
        unsigned value = 0;
        for (int i = 0; i < 8; ++i) {
            const int x = x0 + i * dx;
            const int y = y0 + i * dy;
            // The bounds come first, so no pixel outside the grid is asked for and the padding
            // stays 0 even when inverted. In an 11 px row the second byte holds columns 8 to 10 in
            // bits 7 to 5, and its low five bits are never set.
            if (x < cell.width && y < cell.height && cell.lit(x, y) != invert) {
                value |= msb ? 0x80u >> i : 1u << i;
            }
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    };
    const int w = cell.width;
    const int h = cell.height;
    if (scan == "rows") {
        for (int y = 0; y < h; ++y)
            for (int band = 0; band * 8 < w; ++band)
                run(band * 8, y, 1, 0);
    } else if (scan == "columns") {
        for (int x = 0; x < w; ++x)
            for (int band = 0; band * 8 < h; ++band)
                run(x, band * 8, 0, 1);
    } else if (scan == "pages") {
        for (int band = 0; band * 8 < h; ++band)
            for (int x = 0; x < w; ++x)
                run(x, band * 8, 0, 1);
    } else {
        for (int band = 0; band * 8 < w; ++band)
            for (int y = 0; y < h; ++y)
                run(band * 8, y, 1, 0);
    }
    return bytes;
}

// The row of a cell of the font's size that the strike's baseline lies on:
// the ascent when its line fits the cell, else where the ideograph 中 sits
// centred in the cell (WenQuanYi's 12 px line is 15 rows, its 中 11).
int baselineInItsCell(const PlainStrike &strike, int size) {
    // The line fits when ascent and descent together are no more than the size; the ascent then
    // counts the rows above the baseline from the cell's top.
    if (strike.ascent + strike.descent <= size) {
        return strike.ascent;
    }
    // The strike must have been read with 中 among its characters, or at() throws; the caller adds
    // it to the text for this.
    const StrikeGlyph &middle = strike.glyphs.at(U'中');
    // An odd spare row falls below the glyph, as the division rounds down: with 11 rows in a 12 px
    // cell, (12 - 11) / 2 is 0, so the glyph starts at the cell's first row and the baseline is
    // its top alone.
    return middle.top + (size - middle.bitmap.height) / 2;
}

// ---------------------------------------------------------------------------
// Cells of other sizes and a second font, against the fonts' own strikes.

struct CellCase {
    const char *name;
    const TestFont *font;
    const TestFont *halfFont; // or null
    // Serves both as --size and as the height in which the baseline is found, so it stays the
    // font's size even where the cell differs.
    int size;
    // Given to the run of both fonts and also to the run of the main font alone, so options that
    // need a half font do not belong here.
    std::vector<std::string> options;
    std::u32string text;
    // The two cells are the expected result and are not passed to the program: they must agree
    // with --cell and --half-cell in the options, or with the defaults where those are not given,
    // such as 12x12 and 6x12 at size 12.
    CellSize cell;     // of the hanzi
    CellSize halfCell; // of the ASCII
};

// GoogleTest finds this by the type's namespace and prints the row's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const CellCase &row, std::ostream *out) {
    *out << row.name;
}

const CellCase kCells[] = {
    {"fixed_8x16_beside_wenquanyi_16",
     &kWenQuanYi16,
     &kFixed8x16,
     16,
     {},
     U"中文AMmgW0",
     {16, 16},
     {8, 16}},
    {"fixed_6x12_beside_wenquanyi_12",
     &kWenQuanYi12,
     &kFixed6x12,
     12,
     {},
     U"中文AMmgW0",
     {12, 12},
     {6, 12}},
    {"clean_6x8_beside_16_px_hanzi",
     &kWenQuanYi16,
     &kClean6x8,
     16,
     {"--half-cell", "6x8"},
     U"中文AMg0",
     {16, 16},
     {6, 8}},
    {"hanzi_11x12", &kWenQuanYi12, nullptr, 12, {"--cell", "11x12"}, U"中文国", {11, 12}, {6, 12}},
    {"digits_in_12x12_half_cells",
     &kWenQuanYi12,
     nullptr,
     12,
     {"--half-cell", "12x12"},
     U"中0129",
     {12, 12},
     {12, 12}},
};

// Each name is passed to --scan and to packed() alike, so it has to be spelled as both know it.
const char *const kScans[] = {"rows", "columns", "pages", "row-bands"};

// The parameters are the case, the layout and whether to invert. Every combination is run: 5 cases
// by 4 layouts by 2 makes 40 tests.
class Cells : public testing::TestWithParam<std::tuple<CellCase, const char *, bool>> {};

// Knows one-byte and three-byte forms only, which is enough for ASCII and hanzi; characters from
// U+0080 to U+07FF or above U+FFFF must not be put in a case's text. 中, U+4E2D, gives 0xE0 | 4,
// 0x80 | 0x38 and 0x80 | 0x2D, that is E4 B8 AD.
std::string utf8(const std::u32string &text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TEST_P(Cells, holdEachFontsGlyphsAsItsStrikeDrawsThem) {
    const auto &[row, scan, invert] = GetParam();
    if (const auto why = absent({row.font})) {
        GTEST_SKIP() << *why;
    }
    // Checked apart from the main font because it may be null, which absent() does not allow for.
    if (row.halfFont != nullptr) {
        if (const auto why = absent({row.halfFont})) {
            GTEST_SKIP() << *why;
        }
    }
    std::vector<std::string> arguments{
        "--font", row.font->path, "--size", std::to_string(row.size), "--ascii", "--scan", scan};
    if (row.halfFont != nullptr) {
        arguments.insert(arguments.end(), {"--half-font", row.halfFont->path});
    }
    if (invert) {
        arguments.push_back("--invert");
    }
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    // The text goes in on standard input, as no FILE is named, and the C file comes back on
    // standard output.
    const Result result = runFont(arguments, utf8(row.text));
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::map<unsigned, Written> glyphs = writtenGlyphs(result.output);

    std::u32string ascii;
    std::u32string hanzi;
    for (const char32_t c : row.text) {
        (c < 0x80 ? ascii : hanzi).push_back(c);
    }
    // 中 is added so that the baseline can be found from it whatever the case's text holds.
    const PlainStrike main = readPlainStrike(row.font->path, U"中" + row.text);
    ASSERT_EQ(main.error, "");
    const int baseline = baselineInItsCell(main, row.size);
    for (const char32_t c : hanzi) {
        // The same hanzi, in the same cell, as the main font alone draws it.
        const PixelGrid cell = placedInCell(main.glyphs.at(c), row.cell, row.size, baseline);
        // This run has neither --ascii nor the half font, so a difference from the run of both
        // would show that the second font had disturbed the hanzi.
        std::vector<std::string> alone{
            "--font", row.font->path, "--size", std::to_string(row.size), "--scan", scan};
        alone.insert(alone.end(), row.options.begin(), row.options.end());
        if (invert) {
            alone.push_back("--invert");
        }
        const Result single = runFont(alone, utf8(std::u32string(1, c)));
        ASSERT_EQ(single.status, 0) << single.errors;
        const std::map<unsigned, Written> own = writtenGlyphs(single.output);
        // With one character in, exactly one glyph must come out, and its code is then read from
        // the output. The hanzi are filed under their GBK codes, such as 0xD6D0 for 中, not under
        // the code points in the text, so the key cannot be c itself.
        ASSERT_EQ(own.size(), 1u);
        const auto &[code, written] = *own.begin();
        EXPECT_EQ(written.picture, pictureOf(cell)) << utf8(std::u32string(1, c));
        EXPECT_EQ(written.bytes, packed(cell, scan, invert));
        ASSERT_EQ(glyphs.count(code), 1u);
        EXPECT_EQ(glyphs.at(code).bytes, written.bytes) << "as in the run of the font alone";
    }
    // Without a half font the single-byte characters come from the main strike, which was read
    // with the whole text and so holds them too.
    const PlainStrike half =
        row.halfFont != nullptr ? readPlainStrike(row.halfFont->path, ascii) : main;
    ASSERT_EQ(half.error, "");
    for (const char32_t c : ascii) {
        const StrikeGlyph &glyph = half.glyphs.at(c);
        // A fixed font of the half cell's size fills it as drawn.
        const PixelGrid cell = row.halfFont != nullptr
                                   ? ownCell(half, glyph)
                                   : placedInCell(glyph, row.halfCell, row.size, baseline);
        // Holds the expected cell to the size the case states before its pixels are compared, so a
        // strike of another size fails here with its numbers.
        ASSERT_EQ(cell.width, row.halfCell.width);
        ASSERT_EQ(cell.height, row.halfCell.height);
        // For ASCII the code in the C file equals the code point, so c serves as the key directly.
        ASSERT_EQ(glyphs.count(c), 1u) << static_cast<char>(c);
        EXPECT_EQ(glyphs.at(c).picture, pictureOf(cell)) << static_cast<char>(c);
        EXPECT_EQ(glyphs.at(c).bytes, packed(cell, scan, invert)) << static_cast<char>(c);
    }
}

// GoogleTest wants unique names of letters, digits and underscores, so the dash in row-bands is
// replaced and the layout and inversion become part of the name, as in
// hanzi_11x12_row_bands_inverted.
std::string
cellsRowName(const testing::TestParamInfo<std::tuple<CellCase, const char *, bool>> &info) {
    std::string scan = std::get<1>(info.param);
    std::replace(scan.begin(), scan.end(), '-', '_');
    return std::string(std::get<0>(info.param).name) + "_" + scan +
           (std::get<2>(info.param) ? "_inverted" : "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, Cells,
                         testing::Combine(testing::ValuesIn(kCells), testing::ValuesIn(kScans),
                                          testing::Bool()),
                         cellsRowName);

// ---------------------------------------------------------------------------
// What --crop cut, and the messages of the cells and the half font.

struct MessageCase {
    const char *name;
    std::vector<std::string> options;
    // Written to a file, and so the source of the places in the messages. Columns count
    // characters, not bytes: in "c=中文m" the m is at column 5, though each hanzi before it takes
    // three bytes.
    std::string input;
    // In these rows 0 is a run that succeeded, even if it printed notes, 1 a character or font
    // size that could not be had, and 2 a wrong command line, whose message ends by pointing to
    // --help.
    int status;
    // Compared with the whole of standard error, so an empty string demands that nothing was said.
    std::string errors; // FILE for the input's path
};

void PrintTo(const MessageCase &row, std::ostream *out) {
    *out << row.name;
}

// WenQuanYi 16's 'm' and 'M' are 11 columns wide, 'W' 13, and its 'g' ends a
// row below the cell; its 'A' is 9 wide, and 'C' 8 on an advance of 9.
const MessageCase kMessages[] = {
    {"crop_notes_each_cut_character_once_at_its_first_place",
     {"--strings", "--ascii", "--crop"},
     "a=中\nb=文\nc=中文m\nd=gMWm\n",
     0,
     "FILE:3:5: note: 'm' was cut to its 8x16 cell: 2 columns on the left, 1 on the right\n"
     "FILE:4:3: note: 'g' was cut to its 8x16 cell: 1 row below\n"
     "FILE:4:4: note: 'M' was cut to its 8x16 cell: 2 columns on the left, 1 on the right\n"
     "FILE:4:5: note: 'W' was cut to its 8x16 cell: 3 columns on the left, 2 on the right\n"},
    {"crop_of_what_fits_says_nothing", {"--ascii", "--crop"}, "中文BC12\n", 0, ""},
    {"half_font_cuts_nothing", {"--ascii", "--half-font", kFixed8x16.path}, "中mMWg\n", 0, ""},
    {"glyph_missing_in_the_half_font_names_it",
     {"--ascii", "--half-font", kGuoBiao16.path},
     "中\n文A\n",
     1,
     "FILE:2:2: error: 'A' (U+0041) has no glyph in guob16.pcf.gz\n"},
    {"cell_side_zero",
     {"--cell", "0x16"},
     "中",
     2,
     "quelmar-font: --cell's width must be between 1 and 256\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"half_cell_side_too_large",
     {"--half-cell", "8x257"},
     "中",
     2,
     "quelmar-font: --half-cell's height must be between 1 and 256\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"cell_without_its_height",
     {"--cell", "16"},
     "中",
     2,
     "quelmar-font: --cell must be WIDTHxHEIGHT in pixels, such as 8x16, not '16'\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"half_face_without_half_font",
     {"--half-face", "1"},
     "中",
     2,
     "quelmar-font: --half-face needs --half-font\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"half_font_without_a_strike_of_the_half_cells_height",
     {"--ascii", "--half-font", kFixed8x16.path, "--half-cell", "8x20"},
     "中A",
     1,
     "quelmar-font: " + std::string(kFixed8x16.path) +
         ": no 20 px bitmaps: the font's sizes are 16 px\n"},
    {"half_size_takes_the_strike_into_a_taller_cell",
     {"--ascii", "--half-font", kFixed8x16.path, "--half-cell", "8x20", "--half-size", "16"},
     "中A",
     0,
     ""},
    {"half_size_without_half_font",
     {"--half-size", "12"},
     "中",
     2,
     "quelmar-font: --half-size needs --half-font\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"listed_character_the_half_font_lacks_is_the_lists",
     {"--ascii", "--half-font", kGuoBiao16.path, "--characters", "0x42"},
     "中",
     1,
     "quelmar-font: --characters: 'B' (U+0042) has no glyph in guob16.pcf.gz\n"},
    {"list_item_neither_a_code_point_nor_a_character",
     {"--characters", "0x20-0x7E,AB"},
     "中",
     2,
     "quelmar-font: --characters: 'AB' is neither a code point (0x4E2D, U+4E2D), a character "
     "nor a range of them (0x20-0x7E)\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"list_range_backwards",
     {"--characters", "Z-A"},
     "中",
     2,
     "quelmar-font: --characters: 'Z-A' ends before it begins: give the lower end first\n"
     "Run 'quelmar-font --help' for more information.\n"},
    {"list_beside_all_of_gb2312",
     {"--all-gb2312", "--characters", "A"},
     "",
     2,
     "quelmar-font: --all-gb2312 takes no --characters: its characters are GB2312's\n"
     "Run 'quelmar-font --help' for more information.\n"},
};

// ScratchFolder already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class Messages : public ScratchFolder, public testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, sayWhatWasCutOrWhyNothingWas) {
    if (const auto why = absent({&kWenQuanYi16, &kFixed8x16, &kGuoBiao16})) {
        GTEST_SKIP() << *why;
    }
    const MessageCase &row = GetParam();
    const fs::path input = folder / "s.txt";
    writeAll(input, row.input);
    std::vector<std::string> arguments{"--font", kWenQuanYi16.path, "--size", "16"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back(u8(input));
    const Result result = runFont(arguments);
    EXPECT_EQ(result.status, row.status);
    std::string errors = row.errors;
    // Every FILE is replaced, since a row may expect several messages; the first row has four.
    for (std::size_t at = 0; (at = errors.find("FILE", at)) != std::string::npos;) {
        errors.replace(at, 4, u8(input));
    }
    EXPECT_EQ(result.errors, errors);
}

INSTANTIATE_TEST_SUITE_P(Runs, Messages, testing::ValuesIn(kMessages), nameOfRow);

// A string too wide for the display, or glyphs past --max-bytes, fail the
// run but leave the preview that shows by how much, and no C file.
struct OverflowCase {
    const char *name;
    std::vector<std::string> options;
    // FILE stands for the input's path here too, and the test adds the note about the preview,
    // which is the same for each row.
    std::string message; // before the preview's note
};

void PrintTo(const OverflowCase &row, std::ostream *out) {
    *out << row.name;
}

// Both numbers follow from the text the test writes. The title is four hanzi of 16 px, 64 px; its
// third, at column 9, spans 32 to 48 and is the first to cross the 40 px edge, so the error points
// there. The two strings hold six different hanzi of 16 x 16 / 8 = 32 bytes, 192 in all.
const OverflowCase kOverflows[] = {
    {"string_wider_than_the_display",
     {"--max-width", "40"},
     "FILE:1:9: error: 'title' is 64 px wide, more than the display's 40 px (--max-width)\n"},
    {"glyphs_past_max_bytes",
     {"--max-bytes", "100"},
     "quelmar-font: the glyph data is 192 bytes, more than --max-bytes 100\n"},
};

class Overflow : public ScratchFolder, public testing::WithParamInterface<OverflowCase> {};

TEST_P(Overflow, failsButWritesThePreviewThatShowsIt) {
    if (const auto why = absent({&kWenQuanYi16})) {
        GTEST_SKIP() << *why;
    }
    const fs::path input = folder / "s.txt";
    writeAll(input, "title=中文显示\nok=确定\n");
    const std::string preview = u8(folder / "p.png");
    std::vector<std::string> arguments{
        "--font", kWenQuanYi16.path,   "--size", "16", "--strings", "--preview", preview,
        "-o",     u8(folder / "lcd.c")};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.push_back(u8(input));
    const Result result = runFont(arguments);
    EXPECT_EQ(result.status, 1);
    std::string message = GetParam().message;
    // Only the message about a string names the input, so the placeholder may be absent.
    if (const std::size_t at = message.find("FILE"); at != std::string::npos) {
        message.replace(at, 4, u8(input));
    }
    EXPECT_EQ(result.errors, message + "quelmar-font: " + preview +
                                 ": note: written all the same: it shows the strings as drawn, "
                                 "the display's edge marked\n");
    EXPECT_TRUE(fs::exists(preview));
    // The preview and the C file are asked for in one run, so this shows that the failure held
    // back the one and not the other.
    EXPECT_FALSE(fs::exists(folder / "lcd.c"));
}

INSTANTIATE_TEST_SUITE_P(Runs, Overflow, testing::ValuesIn(kOverflows), nameOfRow);

// A list alone is drawn without a text, in the order of the codes, its
// ranges whole; beside a text, the glyphs are the union of both.
struct ListCase {
    const char *name;
    std::vector<std::string> options;
    std::string input; // none: no FILE
    // Begins with the first entry and ends with the closing 0 and brace, so a match proves the
    // whole table: no code more, none missing and the order right.
    std::string index; // the index table's entries
};

void PrintTo(const ListCase &row, std::ostream *out) {
    *out << row.name;
}

// In "--0x2F" the first dash is the character 0x2D and the second marks the range, which gives
// 0x2D, 0x2E and 0x2F. The other rows name 文 and 中 between list and text, so both end with the
// same two hanzi.
const ListCase kLists[] = {
    {"code_points_characters_and_a_range_alone",
     {"--ascii", "--characters", "U+6587,0x4E2D,A-C"},
     "",
     "0x41,0x42,0x43,0};"},
    {"beside_the_text", {"--ascii", "--characters", "0x4E2D,B"}, "文A", "0x41,0x42,0};"},
    {"dash_as_the_first_end_of_a_range",
     {"--ascii", "--characters", "--0x2F"},
     "",
     "0x2D,0x2E,0x2F,0};"},
};

class CharacterLists : public ScratchFolder, public testing::WithParamInterface<ListCase> {};

TEST_P(CharacterLists, drawEveryListedCharacterOnce) {
    if (const auto why = absent({&kWenQuanYi16, &kFixed8x16})) {
        GTEST_SKIP() << *why;
    }
    const ListCase &row = GetParam();
    std::vector<std::string> arguments{"--font",      kWenQuanYi16.path, "--size",       "16",
                                       "--half-font", kFixed8x16.path,   "--no-pictures"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    if (!row.input.empty()) {
        const fs::path input = folder / "s.txt";
        writeAll(input, row.input);
        arguments.push_back(u8(input));
    }
    // The text on standard input is a trap: with --ascii, its letters would turn up in the
    // half-width index and break the exact match below.
    const Result result = runFont(arguments, "standard input is not read");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(
        result.output.find(systemLineEnds("unsigned short font_half_index[] = {\r\n" + row.index)),
        std::string::npos)
        << result.output;
    // The row of the dash has no hanzi to look for. The others expect GBK order, 文 (CEC4) before 中
    // (D6D0), the reverse of their code points U+6587 and U+4E2D. A new row must yield these two
    // hanzi as well or be excepted here.
    if (row.options.back() != "--0x2F") {
        EXPECT_NE(result.output.find(
                      systemLineEnds("unsigned short font_index[] = {\r\n0xCEC4,0xD6D0,0};")),
                  std::string::npos)
            << result.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, CharacterLists, testing::ValuesIn(kLists), nameOfRow);

// ---------------------------------------------------------------------------
// The head of the C file.

TEST(TwoFontHead, namesBothFontsAndTheHalfFontsCopyright) {
    if (const auto why = absent({&kWenQuanYi16, &kFixed8x16})) {
        GTEST_SKIP() << *why;
    }
    const Result result = runFont(
        {"--font", kWenQuanYi16.path, "--size", "16", "--ascii", "--half-font", kFixed8x16.path},
        "中A");
    ASSERT_EQ(result.status, 0) << result.errors;
    // As xfonts-base's 8x16.bdf states its FAMILY_NAME and COPYRIGHT.
    const std::string head = "// Glyphs for the LCD, written by quelmar-font.\r\n"
                             "// Font: wenquanyi_12pt.pcf (WenQuanYi Bitmap Song Regular)\r\n"
                             "// Font for single-byte characters: 8x16.pcf.gz (Fixed Regular)\r\n"
                             "// Copyright: Copyright (c) 1987, 1988 Sony Corp.\r\n"
                             "// Cells: 16x16 (8x16 for single-byte characters); layout: rows, "
                             "msb first, a lit pixel is 1.\r\n";
    const std::string expected = systemLineEnds(head);
    // Only as much of the output as the head is long is compared, so the glyphs that follow do not
    // matter.
    EXPECT_EQ(result.output.substr(0, expected.size()), expected);
}

class BdfHead : public ScratchFolder {};

TEST_F(BdfHead, ofABdfWithoutAFamilyNamesTheFileAlone) {
    const fs::path font = folder / "x.bdf";
    // One line of hex for each of the 16 rows that BBX declares; 18 is 00011000, a bar two pixels
    // wide in the middle of the 8 px cell.
    std::string rows;
    for (int i = 0; i < 16; ++i) {
        rows += "18\n";
    }
    // A minimal font that leaves out FAMILY_NAME. The counts after STARTPROPERTIES and CHARS must
    // match the lines that follow, and the ascent of 14 and descent of 2 add up to the 16 px asked
    // for by --size.
    writeAll(font, "STARTFONT 2.1\n"
                   "FONT -x-\n"
                   "SIZE 16 75 75\n"
                   "FONTBOUNDINGBOX 8 16 0 -2\n"
                   "STARTPROPERTIES 4\n"
                   "FONT_ASCENT 14\n"
                   "FONT_DESCENT 2\n"
                   "CHARSET_REGISTRY \"ISO10646\"\n"
                   "CHARSET_ENCODING \"1\"\n"
                   "ENDPROPERTIES\n"
                   "CHARS 1\n"
                   "STARTCHAR A\n"
                   "ENCODING 65\n"
                   "SWIDTH 500 0\n"
                   "DWIDTH 8 0\n"
                   "BBX 8 16 0 -2\n"
                   "BITMAP\n" +
                       rows +
                       "ENDCHAR\n"
                       "ENDFONT\n");
    const Result result = runFont({"--font", u8(font), "--size", "16", "--ascii"}, "A");
    ASSERT_EQ(result.status, 0) << result.errors;
    // The line ends on both sides pin the whole line, so a family name in brackets after the file
    // name would fail.
    EXPECT_NE(result.output.find(systemLineEnds("\r\n// Font: x.bdf\r\n")), std::string::npos)
        << result.output;
}

// ---------------------------------------------------------------------------
// The preview as the display.

TEST(DisplayPreview, rowsAreTheDisplaysWidthAndLabelsAreWhole) {
    if (!kHaveLibpng) {
        GTEST_SKIP() << "the tests were built without libpng";
    }
    if (const auto why = absent({&kWenQuanYi16})) {
        GTEST_SKIP() << *why;
    }
    const PlainStrike strike = readPlainStrike(kWenQuanYi16.path, U"m");
    ASSERT_EQ(strike.error, "");
    const PixelGrid &m = strike.glyphs.at(U'm').bitmap;
    int lit = 0;
    // Both bounds start outside the glyph, so the first lit pixel sets them and the rest widen
    // them to the columns the ink really covers.
    int left = m.width;
    int right = -1;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            if (m.lit(x, y)) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const auto labelWidth = static_cast<std::size_t>(right - left + 1);
    // An 'm' no wider than the 8 px half cell would fit even if labels were cut to that cell, and
    // the test would then prove nothing.
    ASSERT_GT(labelWidth, 8u) << "wider than its half cell";

    const fs::path folder = fs::temp_directory_path() / "quelmar-display-preview";
    fs::create_directories(folder);
    const fs::path png = folder / "lcd.png";
    const Result result =
        runFont({"--font", kWenQuanYi16.path, "--size", "16", "--strings", "--max-width", "128",
                 "--preview-scale", "1", "--preview", u8(png), "-o", u8(folder / "lcd.c")},
                "m=中\n");
    ASSERT_EQ(result.status, 0) << result.errors;
    Picture picture;
    ASSERT_TRUE(decodePng(readAll(png), picture));
    // The picture is already decoded into memory, so the checks below no longer need the files.
    fs::remove_all(folder);
    // (L + D + 10)s wide, the edge at L s + 3m + D s, with s = 1 and m = 2.
    EXPECT_EQ(picture.width, labelWidth + 128 + 10);
    // With an 'm' of 11 columns, the edge is at 11 + 6 + 128 = 145 in a picture 11 + 128 + 10 =
    // 149 wide.
    const std::size_t edge = labelWidth + 6 + 128;
    // Leaves out the margin of two rows at the top and at the bottom.
    for (std::size_t y = 2; y < picture.height - 2; ++y) {
        ASSERT_EQ(picture.at(edge, y), kEdge) << "y " << y;
    }
    int labelLit = 0;
    for (std::size_t y = 0; y < picture.height; ++y) {
        // Covers the label with a margin of 2 on either side, x from 0 to 14 for a label of 11
        // columns, and stops before the string itself is drawn.
        for (std::size_t x = 0; x < labelWidth + 4; ++x) {
            labelLit += picture.at(x, y) == kLabelLit ? 1 : 0;
        }
    }
    // Equal counts mean that no lit pixel of the label was lost at a cell's side.
    EXPECT_EQ(labelLit, lit) << "every pixel of the label's 'm'";
}

} // namespace
