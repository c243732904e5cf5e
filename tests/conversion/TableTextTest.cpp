/*
 * Checks tableText for the choices in a TableFormat: the array's name, the words before its type,
 * and entries as whole codes or single bytes. Each row holds the full expected table, so spacing,
 * comments and line ends are compared too.
 */
#include "conversion/TableText.h"

#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FormatCase {
    const char *name;
    TableFormat format;
    std::u16string_view input;
    std::u16string_view table;
};

void PrintTo(const FormatCase &row, std::ostream *out) {
    *out << row.name;
}

// With an empty prefix the declaration starts at "unsigned", with no space before it.
constexpr TableFormat kBytes{.name = "table", .prefix = "", .entries = TableEntries::bytes};

// As bytes, 中 (D6D0) becomes 0xD6,0xD0, while a single-byte code stays one entry. Lines still
// break after ten characters, not ten entries: eleven hanzi give a line of twenty bytes, then two
// bytes and the terminator.
const FormatCase kFormatCases[] = {
    {"default_is_the_windows_table",
     {},
     u"中文",
     u"unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"name_and_prefix",
     {.name = "title", .prefix = "static const", .entries = TableEntries::codes},
     u"中文",
     u"static const unsigned short title[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"bytes_lead_first_single_bytes_alone", kBytes, u"中 z€",
     u"unsigned char table[] = {\r\n0xD6,0xD0,0x20,0x7A,0x80,0};    //中 z€\r\n"},
    {"bytes_ten_characters_a_line", kBytes, u"欢迎使用液晶显示模块测",
     u"unsigned char table[] = {\r\n"
     u"0xBB,0xB6,0xD3,0xAD,0xCA,0xB9,0xD3,0xC3,0xD2,0xBA,"
     u"0xBE,0xA7,0xCF,0xD4,0xCA,0xBE,0xC4,0xA3,0xBF,0xE9,    //欢迎使用液晶显示模块\r\n"
     u"0xB2,0xE2,0};    //测\r\n"},
    {"bytes_keep_the_backslash_guard",
     {.name = "s", .prefix = "__code", .entries = TableEntries::bytes},
     u"中衆",
     u"__code unsigned char s[] = {\r\n0xD6,0xD0,0xD0,0x5C,0};    //中衆\u3000\r\n"},
    {"bytes_tab_has_one_digit", kBytes, u"\t中",
     u"unsigned char table[] = {\r\n0x9,0xD6,0xD0,0};    //\t中\r\n"},
};

class TableFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(TableFormats, layOutTheDeclarationAndEntries) {
    EXPECT_EQ(tableText(GetParam().input, GetParam().format), GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(Formats, TableFormats, testing::ValuesIn(kFormatCases), nameOfRow);

} // namespace
