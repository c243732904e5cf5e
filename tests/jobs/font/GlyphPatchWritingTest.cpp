// Patch files as a window writes them: read back by the reader --patch uses
// as the same pictures, in the order they were read, with the codes and the
// line ends of the C file.

#include "jobs/TextDecoding.h"
#include "jobs/font/GlyphPatches.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// A picture drawn with '#' and '.', a string a row.
PixelGrid gridOf(const Rows &rows) {
    PixelGrid grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#') {
                grid.light(static_cast<int>(x), static_cast<int>(y));
            }
        }
    }
    return grid;
}

// Every cell as quelmar-font sizes them at 16 px: full and half width.
CellSize cellFor(std::uint16_t code) {
    return code > 0xFF ? CellSize{4, 3} : CellSize{2, 3};
}

struct Patched {
    char16_t character;
    Rows rows;
    std::size_t line = 0;
};

struct WritingRow {
    const char *name;
    std::vector<Patched> patches;
    LineEnds lineEnds;
    OutputEncoding encoding;
    // The file's text, in UTF-8 with its line ends as "\n".
    const char *written;
};

void PrintTo(const WritingRow &row, std::ostream *out) {
    *out << row.name;
}

// The file's bytes as --patch reads them, under --from gbk where it is GBK.
std::u16string decoded(std::string_view bytes, OutputEncoding encoding) {
    std::u16string text;
    TextDecoding decoding(
        encoding == OutputEncoding::gbk ? InputEncoding::gbk : InputEncoding::utf8, text);
    EXPECT_TRUE(decoding.add(bytes) && decoding.finish());
    return text;
}

// Built a character at a time: MinGW's g++ 12 sees a false overlap in
// inserting into the string.
std::string withLineEnds(const std::string &text, LineEnds lineEnds) {
    std::string ended;
    for (const char c : text) {
        if (c == '\n' && lineEnds == LineEnds::crlf) {
            ended.push_back('\r');
        }
        ended.push_back(c);
    }
    return ended;
}

const WritingRow kWritingRows[] = {
    {"one_glyph_with_its_code",
     {{u'中', {"#..#", ".##.", "#..#"}}},
     LineEnds::lf,
     OutputEncoding::utf8,
     "// 中 0xD6D0\n// #..#\n// .##.\n// #..#\n"},
    {"half_cell_and_a_space_by_its_code",
     {{u' ', {"..", "#.", ".#"}}, {u'A', {"##", "..", "##"}}},
     LineEnds::lf,
     OutputEncoding::utf8,
     "//   0x20\n// ..\n// #.\n// .#\n\n// A 0x41\n// ##\n// ..\n// ##\n"},
    {"read_ones_in_their_lines_order_new_ones_after",
     {{u'一', {"....", "####", "...."}},
      {u'二', {"####", "....", "####"}, 7},
      {u'三', {"####", "####", "####"}, 2}},
     LineEnds::lf,
     OutputEncoding::utf8,
     "// 三 0xC8FD\n// ####\n// ####\n// ####\n\n// 二 0xB6FE\n// ####\n// ....\n// ####\n\n"
     "// 一 0xD2BB\n// ....\n// ####\n// ....\n"},
    {"gbk_for_strings_read_as_gbk",
     {{u'温', {"#.#.", ".#.#", "#.#."}}},
     LineEnds::lf,
     OutputEncoding::gbk,
     "// 温 0xCEC2\n// #.#.\n// .#.#\n// #.#.\n"},
    {"windows_line_ends",
     {{u'中', {"#...", "....", "...#"}}, {u'文', {"....", "#..#", "...."}}},
     LineEnds::crlf,
     OutputEncoding::utf8,
     "// 中 0xD6D0\n// #...\n// ....\n// ...#\n\n// 文 0xCEC4\n// ....\n// #..#\n// ....\n"},
};

class GlyphPatchWriting : public testing::TestWithParam<WritingRow> {};

TEST_P(GlyphPatchWriting, isReadBackAsTheSamePicturesInTheCFilesForm) {
    const WritingRow &row = GetParam();
    GlyphPatches patches;
    for (const Patched &patch : row.patches) {
        patches.emplace(patch.character, GlyphPatch{gridOf(patch.rows), patch.line, 1});
    }
    const LaidOutText text{row.encoding, row.lineEnds, [&patches](EncodedTableSink &sink) {
                               writeGlyphPatches(sink, patches);
                           }};
    const std::u16string written = decoded(text.bytes(), row.encoding);
    EXPECT_EQ(written, decoded(withLineEnds(row.written, row.lineEnds), OutputEncoding::utf8));

    GlyphPatches read;
    DiagnosticList errors;
    ASSERT_TRUE(readGlyphPatches(written, cellFor, read, errors));
    ASSERT_EQ(read.size(), patches.size());
    for (const auto &[character, patch] : patches) {
        ASSERT_TRUE(read.contains(character));
        EXPECT_EQ(read.at(character).picture.pixels, patch.picture.pixels);
        EXPECT_EQ(read.at(character).picture.width, patch.picture.width);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GlyphPatchWriting, testing::ValuesIn(kWritingRows), nameOfRow);

} // namespace
