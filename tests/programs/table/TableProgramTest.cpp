/*
 * Tests what the table program writes and refuses: tables and headers byte for byte, messages with
 * file, line and column, and the state of the files afterwards. Most groups are lists of rows that
 * run() feeds to the program, with expected text held in CR LF and turned into the system's line
 * ends just before comparing. The window's own conversion, called directly, serves as the
 * reference for the default table. Tests that write files use a scratch folder and count its
 * entries, which shows both a temporary file left behind and a file that should not have been
 * made.
 */
#include "programs/table/TableProgram.h"
#include "console/Files.h"
#include "conversion/InputRules.h"
#include "conversion/Module1.h"
#include "conversion/TextEncoding.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// Puts the program's name in front, as a real argument vector has it. Tests that need an empty
// vector or a console that fails call the program without this helper.
Result run(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-table");
    return runProgram(runTableProgram, arguments, input);
}

// The scratch folder's names. Chinese names are u8 literals: a plain
// literal would be read in the system's code page on Windows.
class TableFolder : public ScratchFolder {
protected:
    // Lists what lies directly in the folder, temporary files included. A directory iterator
    // promises no order, so tests use only the number of entries.
    std::vector<fs::path> entries() const {
        return {fs::directory_iterator(folder), fs::directory_iterator()};
    }
};

// Twelve characters, which shows the line length: ten codes fill the first line, and the last two
// share the second with the terminating 0. The comment at the end of each line repeats that line's
// characters.
constexpr std::string_view kTwelve =
    "unsigned short table[] = {\r\n"
    "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,"
    "0xBFE9,    //欢迎使用液晶显示模块\r\n"
    "0xB2E2,0xCAD4,0};    //测试\r\n";

// The window's table, as UTF-8, for the text a user would paste.
class SameAsWindow : public testing::TestWithParam<std::u16string_view> {};

// Where the window's table ends in its terminator, a file still ends in a
// line break. With CR LF line ends, the window's own, the file is the
// window's table byte for byte; by default its lines end as the system's.
TEST_P(SameAsWindow, givesTheWindowsTableByteForByte) {
    const std::u16string text(GetParam());
    // The text goes in as UTF-8 with its line breaks, while the reference below is given the same
    // text with the breaks already removed. Equal results therefore also show that the program
    // drops line breaks.
    const Result result = run({"--line-ends", "crlf"}, text_encoding::toUtf8(text));
    ASSERT_EQ(result.status, 0) << result.errors;
    std::string window = text_encoding::toUtf8(Module1::CodeTableText(removeLineBreaks(text)));
    // A table whose last line is full has its terminator alone on a further line and ends in "0};"
    // with no line break. For 中 the terminator is followed by the comment, so the test is false
    // and nothing is added.
    if (window.ends_with("0};")) {
        window += "\r\n";
    }
    EXPECT_EQ(result.output, window);
    EXPECT_EQ(result.errors, "");
    // The same text without --line-ends must differ from the window's table in nothing but its
    // line ends.
    EXPECT_EQ(run({}, text_encoding::toUtf8(text)).output, systemLineEnds(window));
}

// The texts are picked for their edges: ten characters fill a line exactly, twelve run onto a
// second. The code of 衆 is 0xD05C, whose last byte is the backslash, so it is tried both at the
// end of a comment and before another character.
INSTANTIATE_TEST_SUITE_P(Texts, SameAsWindow,
                         testing::Values(u"中", u"中文", u"欢迎使用液晶显示模块",
                                         u"欢迎使用液晶显示模块测试", u"中 文，０z~€\t",
                                         u"欢迎使用液晶显示模誠", u"中衆", u"衆中",
                                         u"第一行\r\n第二行\r\n"));

struct InputCase {
    const char *name;
    // The UTF-16 rows give their length, because a string_view made from a literal alone stops at
    // the first NUL byte. The little-endian row has 30 bytes: 2 for the byte order mark, 24 for
    // twelve characters and 4 for CR LF. The big-endian row ends in a lone LF and has 28.
    std::string_view bytes;
};

// GoogleTest looks this up by the type of its argument, so that a failing row is shown by its name
// and not as bytes.
void PrintTo(const InputCase &row, std::ostream *out) {
    *out << row.name;
}

// 欢迎使用液晶显示模块测试 in every form a file may hold it.
const InputCase kInputForms[] = {
    {"utf8_no_line_break", "欢迎使用液晶显示模块测试"},
    {"utf8_final_newline", "欢迎使用液晶显示模块测试\n"},
    {"crlf_lines", "欢迎使用液晶\r\n显示模块\r\n测试\r\n"},
    {"lone_lf_lines", "欢迎使用\n液晶显示\n模块测试\n"},
    {"lone_cr_lines", "欢迎使用\r液晶显示\r模块测试\r"},
    {"mixed_and_blank_lines", "欢迎\r\n\r\n使用\n\r液晶\r\r显示模块测试"},
    {"utf8_byte_order_mark", "\xEF\xBB\xBF欢迎使用液晶显示模块测试\r\n"},
    {"utf16_little_endian",
     std::string_view("\xFF\xFE\x22\x6B\xCE\x8F\x7F\x4F\x28\x75\xB2\x6D\x76\x66\x3E\x66\x3A\x79"
                      "\x21\x6A\x57\x57\x4B\x6D\xD5\x8B\x0D\x00\x0A\x00",
                      30)},
    {"utf16_big_endian",
     std::string_view("\xFE\xFF\x6B\x22\x8F\xCE\x4F\x7F\x75\x28\x6D\xB2\x66\x76\x66\x3E\x79\x3A"
                      "\x6A\x21\x57\x57\x6D\x4B\x8B\xD5\x00\x0A",
                      28)},
};

class InputForm : public testing::TestWithParam<InputCase> {};

// Line breaks, a byte order mark and the encoding must leave no trace: each form is compared with
// the same kTwelve.
TEST_P(InputForm, givesTheSameTable) {
    const Result result = run({}, std::string(GetParam().bytes));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, systemLineEnds(kTwelve));
}

INSTANTIATE_TEST_SUITE_P(Forms, InputForm, testing::ValuesIn(kInputForms), nameOfRow);

struct OutputCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view input;
    std::string_view output;
};

void PrintTo(const OutputCase &row, std::ostream *out) {
    *out << row.name;
}

// With --unique, codes are sorted as unsigned numbers and the comment follows them: 中文中€ 文0 gives
// 0x20, 0x30, 0x80, 0xCEC4, 0xD6D0. A comment that ends in a backslash, or in the trigraph for
// one, gets an ideographic space after it (bytes 0xA1 0xA1 in GBK), or the compiler would join the
// next line to the comment. A line holds ten characters, not ten numbers: USB设备已弹出!! with --bytes
// puts 3 + 10 + 2 = 15 bytes on one line.
const OutputCase kOutputCases[] = {
    {"name_and_prefix",
     {"--name", "title", "--prefix", "static const"},
     "中文",
     "static const unsigned short title[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"bytes_lead_byte_first",
     {"--bytes", "--prefix", "__code"},
     "中 z€",
     "__code unsigned char table[] = {\r\n0xD6,0xD0,0x20,0x7A,0x80,0};    //中 z€\r\n"},
    {"unique_ascending_unsigned_codes",
     {"--unique"},
     "中文中€ 文0",
     "unsigned short table[] = {\r\n0x20,0x30,0x80,0xCEC4,0xD6D0,0};    // 0€文中\r\n"},
    {"gbk_output_bytes",
     {"--encoding", "gbk"},
     "中衆",
     "unsigned short table[] = {\r\n0xD6D0,0xD05C,0};    //\xD6\xD0\xD0\x5C\xA1\xA1\r\n"},
    {"encoding_name_in_capitals",
     {"--encoding", "GBK", "--bytes"},
     "€",
     "unsigned char table[] = {\r\n0x80,0};    //\x80\r\n"},
    {"strings_one_table_each_one_empty_line_between",
     {"--strings"},
     "# menu texts\r\n\r\n  title = 欢迎使用液晶显示模块 \r\nok=确定\r\n\tback\t=\t返回\t\r\n",
     "unsigned short title[] = {\r\n"
     "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
     "    //欢迎使用液晶显示模块\r\n"
     "0};\r\n"
     "\r\n"
     "unsigned short ok[] = {\r\n0xC8B7,0xB6A8,0};    //确定\r\n"
     "\r\n"
     "unsigned short back[] = {\r\n0xB7B5,0xBBD8,0};    //返回\r\n"},
    {"strings_combined",
     {"--strings", "--bytes", "--unique", "--encoding", "gbk", "--prefix", "static const"},
     "a=文中文\nb=中\n",
     "static const unsigned char a[] = {\r\n0xCE,0xC4,0xD6,0xD0,0};    //\xCE\xC4\xD6\xD0\r\n"
     "\r\n"
     "static const unsigned char b[] = {\r\n0xD6,0xD0,0};    //\xD6\xD0\r\n"},
    {"gb2312_accepts_its_own_cells",
     {"--gb2312"},
     "·—中0",
     "unsigned short table[] = {\r\n0xA1A4,0xA1AA,0xD6D0,0x30,0};    //·—中0\r\n"},
    // As one firmware stores its menu entry ESD设置.
    {"ascii_beside_chinese",
     {"--ascii"},
     "ESD设置",
     "unsigned short table[] = {\r\n0x45,0x53,0x44,0xC9E8,0xD6C3,0};    //ESD设置\r\n"},
    {"ascii_with_gb2312_and_bytes",
     {"--ascii", "--gb2312", "--bytes"},
     "SD卡",
     "unsigned char table[] = {\r\n0x53,0x44,0xBF,0xA8,0};    //SD卡\r\n"},
    {"ascii_question_mark_is_its_own_code",
     {"--ascii"},
     "温度?",
     "unsigned short table[] = {\r\n0xCEC2,0xB6C8,0x3F,0};    //温度?\r\n"},
    {"ascii_comment_ending_in_backslash_is_guarded",
     {"--ascii"},
     "a\\",
     "unsigned short table[] = {\r\n0x61,0x5C,0};    //a\\\u3000\r\n"},
    {"ascii_comment_ending_in_trigraph_is_guarded",
     {"--ascii"},
     "ok?\?/",
     "unsigned short table[] = {\r\n0x6F,0x6B,0x3F,0x3F,0x2F,0};    //ok?\?/\u3000\r\n"},
    {"ascii_trigraph_guarded_in_gbk",
     {"--ascii", "--encoding", "gbk"},
     "中?\?/",
     "unsigned short table[] = {\r\n0xD6D0,0x3F,0x3F,0x2F,0};    //\xD6\xD0?\?/\xA1\xA1\r\n"},
    {"ascii_trigraph_inside_a_comment_is_left_alone",
     {"--ascii"},
     "?\?/x",
     "unsigned short table[] = {\r\n0x3F,0x3F,0x2F,0x78,0};    //?\?/x\r\n"},
    {"full_last_line_still_ends",
     {},
     "欢迎使用液晶显示模块",
     "unsigned short table[] = {\r\n"
     "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
     "    //欢迎使用液晶显示模块\r\n"
     "0};\r\n"},
    {"full_last_line_still_ends_with_bytes",
     {"--bytes", "--ascii"},
     "USB设备已弹出!!",
     "unsigned char table[] = {\r\n"
     "0x55,0x53,0x42,0xC9,0xE8,0xB1,0xB8,0xD2,0xD1,0xB5,0xAF,0xB3,0xF6,0x21,0x21,"
     "    //USB设备已弹出!!\r\n"
     "0};\r\n"},
    {"full_last_line_still_ends_with_unique",
     {"--unique"},
     "欢迎使用液晶显示模块欢迎",
     "unsigned short table[] = {\r\n"
     "0xBBB6,0xBEA7,0xBFE9,0xC4A3,0xCAB9,0xCABE,0xCFD4,0xD2BA,0xD3AD,0xD3C3,"
     "    //欢晶块模使示显液迎用\r\n"
     "0};\r\n"},
    {"strings_last_table_full",
     {"--strings"},
     "a=中\nb=欢迎使用液晶显示模块\n",
     "unsigned short a[] = {\r\n0xD6D0,0};    //中\r\n"
     "\r\n"
     "unsigned short b[] = {\r\n"
     "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
     "    //欢迎使用液晶显示模块\r\n"
     "0};\r\n"},
    {"prefix_compiler_words_pass",
     {"--prefix", "const volatile PROGMEM"},
     "中",
     "const volatile PROGMEM unsigned short table[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"prefix_code_for_c51",
     {"--prefix", "code"},
     "中",
     "code unsigned short table[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"from_gbk",
     {"--from", "gbk"},
     "\xD6\xD0\xCE\xC4\r\n",
     "unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"from_gbk_to_gbk_keeps_every_byte",
     {"--from", "GBK", "--encoding", "gbk", "--ascii"},
     "\x80\xDF\x5C"
     "OK",
     "unsigned short table[] = {\r\n0x80,0xDF5C,0x4F,0x4B,0};    //\x80\xDF\x5C"
     "OK\r\n"},
    {"byte_order_mark_decides_over_from_gbk",
     {"--from", "gbk"},
     "\xEF\xBB\xBF中文",
     "unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
};

class Output : public testing::TestWithParam<OutputCase> {};

TEST_P(Output, isTheExpectedTable) {
    // The input is copied by its length, so a NUL byte inside it would reach the program as well.
    const Result result = run(GetParam().arguments, std::string(GetParam().input));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, systemLineEnds(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Options, Output, testing::ValuesIn(kOutputCases), nameOfRow);

struct RefusalCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view input;
    std::string errors; // FILE: stands for the input's name
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Follows the quoted character and its code point in a message, so it starts with a space and ends
// the line. It must stay above kRefusals: both are set up at run time in the order they are
// written, and the rows below copy this string.
const std::string kLetters =
    " cannot go in a table: letters, the digits 1 to 9 and the signs :;<=>?@[\\]^_` would show "
    "wrongly on the LCD (--ascii accepts them where the module shows ASCII)\n";

const RefusalCase kRefusals[] = {
    {"letter_after_chinese", {}, "中文A", "FILE:1:3: error: 'A' (U+0041)" + kLetters},
    {"every_refused_character_with_its_line",
     {},
     "中1\n文y?z",
     "FILE:1:2: error: '1' (U+0031)" + kLetters + "FILE:2:2: error: 'y' (U+0079)" + kLetters +
         "FILE:2:3: error: '?' (U+003F)" + kLetters},
    {"emoji_is_one_code_point",
     {},
     "中😀文",
     "FILE:1:2: error: '😀' (U+1F600) is not in code page 936\n"},
    {"katakana_middle_dot", {}, "・", "FILE:1:1: error: '・' (U+30FB) is not in code page 936\n"},
    {"no_break_space",
     {},
     "中\xC2\xA0",
     "FILE:1:2: error: '\xC2\xA0' (U+00A0) is not in code page 936\n"},
    {"supplementary_ideograph",
     {},
     "\xF0\xA0\x80\x80",
     "FILE:1:1: error: '𠀀' (U+20000) is not in code page 936\n"},
    {"lone_surrogate_in_utf16",
     {},
     std::string_view("\xFF\xFE\x2D\x4E\x00\xD8", 6),
     "FILE:1:2: error: U+D800 is half of a surrogate pair, not in code page 936\n"},
    {"nul",
     {},
     std::string_view("中\0", 4),
     "FILE:1:2: error: U+0000 cannot go in a table: a NUL code would end the zero-terminated table "
     "early, "
     "and the firmware would lose the rest\n"},
    {"invalid_utf8",
     {},
     "中\n文\xC3\x28",
     "FILE:2:2: error: invalid UTF-8 at byte offset 7 (byte 0xC3)"
     "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk\n"},
    {"overlong_utf8",
     {},
     "\xC0\xAF",
     "FILE:1:1: error: invalid UTF-8 at byte offset 0 (byte 0xC0)"
     "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk\n"},
    {"utf8_encoded_surrogate",
     {},
     "\xED\xA0\x80",
     "FILE:1:1: error: invalid UTF-8 at byte offset 0 (byte 0xED)"
     "; if the file was saved as GBK (\"ANSI\" on a Chinese Windows system), use --from gbk\n"},
    {"invalid_gbk",
     {"--from", "gbk"},
     "\xD6\xD0\n\x81\x20",
     "FILE:2:1: error: invalid GBK at byte offset 3 (bytes 0x81 0x20)\n"},
    {"utf16_without_byte_order_mark",
     {},
     std::string_view("\x2D\x4E\x87\x65\x41\x00\x42\x00", 8),
     "FILE:1:1: error: the text looks like UTF-16 LE without a byte order mark (a NUL at every "
     "other byte); save it as UTF-8, or as UTF-16 with a byte order mark (Notepad's \"UTF-8\" or "
     "\"UTF-16 LE\")\n"},
    {"odd_utf16",
     {},
     std::string_view("\xFF\xFE\x2D\x4E\x2D", 5),
     "FILE:1:2: error: UTF-16 text ends in half a character (byte offset 4)\n"},
    {"only_line_breaks", {}, "\r\n\n\r", "quelmar-table: FILE: there is nothing to convert\n"},
    {"empty_file", {}, "", "quelmar-table: FILE: there is nothing to convert\n"},
    {"gb2312_refuses_gbk_extension",
     {"--gb2312"},
     "中喆€運",
     "FILE:1:2: error: '喆' (U+5586, code 0x86B4) is not in GB2312: a GB2312 font cannot show it\n"
     "FILE:1:3: error: '€' (U+20AC, code 0x80) is not in GB2312: a GB2312 font cannot show it\n"
     "FILE:1:4: error: '運' (U+904B, code 0xDF5C) is not in GB2312: a GB2312 font cannot show "
     "it\n"},
    {"gb2312_in_strings_file",
     {"--gb2312", "--strings"},
     "name = 朱镕基",
     "FILE:1:9: error: '镕' (U+9555, code 0xE946) is not in GB2312: a GB2312 font cannot show "
     "it\n"},
    {"strings_line_without_equals",
     {"--strings"},
     "a=中\n  标题\n",
     "FILE:2:3: error: expected NAME=TEXT, but the line has no '='\n"},
    {"strings_name_not_identifier",
     {"--strings"},
     "1st=中\nmenu-item=文\n标题=中\n",
     "FILE:1:1: error: '1st' is not a C identifier\nFILE:2:1: error: 'menu-item' is not a C "
     "identifier\n"
     "FILE:3:1: error: '标题' is not a C identifier\n"},
    {"strings_duplicate_name",
     {"--strings"},
     "a=中\n\nb=文\n a =中\n",
     "FILE:4:2: error: 'a' is already defined on line 1\n"},
    {"strings_empty_text",
     {"--strings"},
     "a=中\nb = \t\n",
     "FILE:2:3: error: 'b' has no text after '='\n"},
    {"strings_refused_character_column_in_its_line",
     {"--strings"},
     "ok=确定\n  menu = 菜单A\n",
     "FILE:2:12: error: 'A' (U+0041)" + kLetters},
    {"strings_second_equals_sign_is_text",
     {"--strings"},
     "sum=一=二",
     "FILE:1:6: error: '=' (U+003D)" + kLetters},
    {"strings_only_comments",
     {"--strings"},
     "# nothing\n\n",
     "quelmar-table: FILE: there is nothing to convert: no NAME=TEXT line\n"},
    {"ascii_still_refuses_what_code_page_936_lacks",
     {"--ascii"},
     "OK・",
     "FILE:1:3: error: '・' (U+30FB) is not in code page 936\n"},
    {"ascii_with_gb2312_still_refuses_gbk_extension",
     {"--ascii", "--gb2312"},
     "A喆",
     "FILE:1:2: error: '喆' (U+5586, code 0x86B4) is not in GB2312: a GB2312 font cannot show "
     "it\n"},
    {"strings_keyword_names",
     {"--strings"},
     "int = 确定\nclass=返回\n _Bool=中\nnew_item=文\n",
     "FILE:1:1: error: 'int' is a C or C++ keyword, not a name for a table\n"
     "FILE:2:1: error: 'class' is a C or C++ keyword, not a name for a table\n"
     "FILE:3:2: error: '_Bool' is a C or C++ keyword, not a name for a table\n"},
    {"strings_errors_in_line_order",
     {"--strings"},
     "a=A\nb\n",
     "FILE:1:3: error: 'A' (U+0041)" + kLetters +
         "FILE:2:1: error: expected NAME=TEXT, but the line has no '='\n"},
};

// Each row runs twice, once from standard input and once from a file with -o, so a new row must
// hold for both ways of reading.
class Refusal : public TableFolder, public testing::WithParamInterface<RefusalCase> {};

// Puts the real name where a message says FILE. Only the four letters are replaced and the colon
// stays, so with "-" the text "FILE:1:3" becomes "-:1:3".
std::string withFileName(std::string_view errors, const std::string &file) {
    std::string expected(errors);
    for (std::size_t at = 0; (at = expected.find("FILE:", at)) != std::string::npos;) {
        expected.replace(at, 4, file);
        // Going on after the inserted name keeps the search out of it. A name that itself
        // contained "FILE:" would otherwise be replaced again and again without end.
        at += file.size();
    }
    return expected;
}

// Errors stop the whole table: even a text with only one refused character gives no partial
// output.
TEST_P(Refusal, onStandardInputWritesNothingAndSaysWhere) {
    const Result result = run(GetParam().arguments, std::string(GetParam().input));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, withFileName(GetParam().errors, "-"));
}

TEST_P(Refusal, leavesAnExistingOutputFileUntouched) {
    // A Chinese file name also checks that messages show the path as UTF-8, the same text that
    // u8() gives below.
    const fs::path input = folder / u8"菜单.txt";
    const fs::path output = folder / "lcd_strings.c";
    writeAll(input, GetParam().input);
    writeAll(output, "earlier table\n");
    std::vector<std::string> arguments = GetParam().arguments;
    // The row's own options stay in front, and the input goes last as the single FILE.
    arguments.insert(arguments.end(), {"-o", u8(output), u8(input)});
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, withFileName(GetParam().errors, u8(input)));
    EXPECT_EQ(readAll(output), "earlier table\n");
    // The two entries are the input and the earlier output.
    EXPECT_EQ(entries().size(), 2u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Errors, Refusal, testing::ValuesIn(kRefusals), nameOfRow);

// Each of the 25 letters is an error of its own. Twenty are shown and one more line counts the
// other 5, which makes 21 lines.
TEST(RefusalList, showsTwentyThenHowManyMore) {
    const Result result = run({}, std::string(25, 'A'));
    EXPECT_EQ(result.status, 1);
    std::vector<std::string> lines;
    // Splits at line breaks and drops them. Text after the last break would not be collected, so
    // the count below relies on each message ending its line.
    for (std::size_t start = 0, end; (end = result.errors.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(result.errors.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 21u);
    // Index 19 is the twentieth message, about the twentieth letter, hence column 20. The 14
    // characters compared are exactly the length of the expected start.
    EXPECT_EQ(lines[19].substr(0, 14), "-:1:20: error:");
    EXPECT_EQ(lines[20], "quelmar-table: -: 5 more errors not shown");
}

struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;
    // A part of the message is enough here, since it is searched for and not compared whole.
    std::string_view says;
};

void PrintTo(const UsageCase &row, std::ostream *out) {
    *out << row.name;
}

// A wrong value is quoted as it was typed, even though encoding names are accepted in any case:
// Latin1 must not come back as latin1. With two unknown options the first one given is named. The
// prefix may hold words such as static or const but no type word, because the program writes
// unsigned short or unsigned char itself.
const UsageCase kUsageErrors[] = {
    {"name_starts_with_digit", {"--name", "1table"}, "'1table' is not a C identifier"},
    {"name_with_hyphen", {"-n", "lcd-title"}, "'lcd-title' is not a C identifier"},
    {"prefix_with_two_spaces",
     {"--prefix", "static  const"},
     "not C identifiers separated by single spaces"},
    {"prefix_with_star", {"--prefix", "const *"}, "not C identifiers separated by single spaces"},
    {"prefix_empty", {"--prefix", ""}, "not C identifiers separated by single spaces"},
    {"unknown_encoding", {"--encoding", "big5"}, "big5"},
    {"strings_with_name",
     {"--strings", "--name", "t"},
     "--strings and --name cannot be used together"},
    {"unknown_option", {"--verbose"}, "--verbose"},
    {"two_files", {"a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
    {"unknown_options_named_in_the_order_given", {"--bar", "--foo"}, "unknown option '--bar'"},
    {"name_c_keyword", {"--name", "int"}, "'int' is a C or C++ keyword"},
    {"name_cpp_keyword", {"-n", "new"}, "'new' is a C or C++ keyword"},
    {"prefix_type_word", {"--prefix", "static int"}, "'int' names a type"},
    {"prefix_unsigned", {"--prefix", "const unsigned"}, "'unsigned' names a type"},
    {"prefix_bool", {"--prefix", "_Bool"}, "'_Bool' names a type"},
    {"static_with_header",
     {"--prefix", "static const", "--header", "t.h"},
     "--prefix static and --header cannot be used together: other files cannot use the tables "
     "made static"},
    {"empty_output", {"-o", ""}, "the file name is empty"},
    {"empty_header", {"--header", ""}, "the file name is empty"},
    {"header_to_standard_output",
     {"--header", "-"},
     "--header cannot be standard output: the tables go there"},
    {"output_twice", {"-o", "a.c", "-o", "b.c"}, "--output is given more than once"},
    {"output_without_value", {"-o"}, "--output needs a value"},
    {"unknown_input_encoding", {"--from", "latin1"}, "'latin1' is neither utf-8 nor gbk"},
    // Taken in any case, and quoted as given, not as lower-cased.
    {"input_encoding_quoted_as_given",
     {"--from", "Latin1"},
     "--from: 'Latin1' is neither utf-8 nor gbk"},
    {"output_encoding_quoted_as_given",
     {"--encoding", "UTF8"},
     "--encoding: 'UTF8' is neither utf-8 nor gbk"},
};

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, exitsWithTwoAndPointsToHelp) {
    // The standard input holds a text that converts without error, so the failure must come from
    // the arguments.
    const Result result = run(GetParam().arguments, "中文");
    EXPECT_EQ(result.status, 2);
    // Nothing may reach standard output, where a redirected table file would take it for a table.
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().says), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("--help"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Errors, UsageError, testing::ValuesIn(kUsageErrors), nameOfRow);

// Asked-for information is a success and goes to standard output, unlike the hint to --help that
// follows a wrong use.
TEST(Information, versionAndHelpGoToStandardOutput) {
    // The version is compared exactly, line break included, so this line has to change together
    // with the program's version.
    EXPECT_EQ(run({"--version"}).output, "1.2.0.2\n");
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // An option added to the program is not checked against the help until it is added to this
    // list.
    for (const char *option :
         {"--output", "--header", "--name", "--prefix", "--strings", "--bytes", "--unique",
          "--ascii", "--gb2312", "--from", "--encoding", "--decode", "--check", "--version"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // One text, or with --decode and --check C sources, one or more.
    EXPECT_NE(help.output.find("[FILE...]"), std::string::npos) << help.output;
    EXPECT_EQ(help.output.find("FILE FILE"), std::string::npos) << help.output;
}

struct FailedOutputCase {
    const char *name;
    // Without the program's name, which the test puts in front.
    std::vector<std::string> arguments;
};

void PrintTo(const FailedOutputCase &row, std::ostream *out) {
    *out << row.name;
}

// Three different things to print, all ending at standard output; the empty argument list is the
// ordinary conversion of 中文.
const FailedOutputCase kFailedOutputs[] = {
    {"help", {"--help"}},
    {"version", {"--version"}},
    {"table", {}},
};

class FailedStandardOutput : public testing::TestWithParam<FailedOutputCase> {};

// As with --help >/dev/full: a program that could not say what it was asked
// must not report success.
TEST_P(FailedStandardOutput, exitsWithOneAndSaysSo) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.begin(), "quelmar-table");
    MemoryConsole console("中文");
    // Must be set before the program runs. The console then reports this text as the reason for
    // the failed write, and the program has to repeat it unchanged at the end of its message.
    console.outputFailure = "No space left on device";
    EXPECT_EQ(runTableProgram(arguments, console), 1);
    EXPECT_EQ(console.errors,
              "quelmar-table: cannot write to standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(Streams, FailedStandardOutput, testing::ValuesIn(kFailedOutputs),
                         nameOfRow);

// Calls runProgram() directly, because run() would add a name. A vector without even the program's
// name is allowed to a caller, and the program must not read a first element that is not there.
TEST(ArgumentVector, thatIsEmptyReadsStandardInput) {
    const Result result = runProgram(runTableProgram, {}, "中文");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output,
              systemLineEnds("unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"));
}

// One error more than the twenty shown, the only count that needs "error" without an s. The line
// break in front of the expected text makes sure the sentence starts a line of its own.
TEST(RefusalList, countsOneMoreErrorInTheSingular) {
    const Result result = run({}, std::string(21, 'A'));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("\nquelmar-table: -: 1 more error not shown\n"), std::string::npos)
        << result.errors;
}

// What editors make of a message: VS Code's $gcc problem matcher and Vim's
// default errorformat entry %f:%l:%c: %m.
struct EditorPattern {
    const char *name;
    std::regex pattern;
    // The numbers of the capture groups that hold the file, the line and the column, as each
    // editor's pattern may order them differently.
    std::size_t file;
    std::size_t line;
    std::size_t column;
};

TEST(Messages, areReadByEditorsAtTheirFileLineAndColumn) {
    const EditorPattern patterns[] = {
        {"vscode_gcc",
         std::regex(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)"), 1, 2, 3},
        {"vim_errorformat", std::regex(R"(^(.+):(\d+):(\d+): (.*)$)"), 1, 2, 3},
    };
    // The name has a space, a slash and Chinese characters, which the patterns must take as part
    // of the file and not as a place to split.
    const std::string file = "固件/菜单 v2.txt";
    // The first line is fine. The second has its A in column 12, after two spaces, "menu = " and
    // two characters; the third has no '=' and is reported at column 1.
    const Result result = run({"--strings", "-"}, "ok=确定\n  menu = 菜单A\nbad line\n");
    EXPECT_EQ(result.status, 1);
    // Standard input is named -: put a real name in its place.
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = result.errors.find('\n', start)) != std::string::npos;
         start = end + 1) {
        // Checked before the cut below, which removes exactly one character on the assumption that
        // it is the "-".
        ASSERT_EQ(result.errors.compare(start, 2, "-:"), 0) << result.errors;
        // Starting one past the "-" keeps the colon, so "-:2:12: error" turns into the file name
        // followed by ":2:12: error". The length leaves the line break out.
        lines.push_back(file + result.errors.substr(start + 1, end - start - 1));
    }
    ASSERT_EQ(lines.size(), 2u);
    // Line and column of the two messages, in the order they are printed.
    const std::pair<int, int> places[] = {{2, 12}, {3, 1}};
    for (const EditorPattern &editor : patterns) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::smatch match;
            // The match refers into lines[i] and does not copy it, so the string must outlive the
            // checks below. regex_match needs the whole line to fit, which is why the line break
            // was removed.
            ASSERT_TRUE(std::regex_match(lines[i], match, editor.pattern))
                << editor.name << ": " << lines[i];
            EXPECT_EQ(match[editor.file], file) << editor.name;
            EXPECT_EQ(std::stoi(match[editor.line]), places[i].first) << editor.name;
            EXPECT_EQ(std::stoi(match[editor.column]), places[i].second) << editor.name;
        }
    }
}

using OutputFileOption = TableFolder;

// The output file exists beforehand with other text, and nothing of it may survive next to the new
// table.
TEST_F(OutputFileOption, isReplacedWholeAndLeavesNoTemporaryFile) {
    const fs::path input = folder / u8"菜单.txt";
    const fs::path output = folder / u8"输出.c";
    writeAll(input, "欢迎使用液晶显示模块测试\n");
    writeAll(output, "earlier table, longer than the new one will be ");
    const Result result = run({"--output", u8(output), u8(input)});
    EXPECT_EQ(result.status, 0) << result.errors;
    // With --output the table goes to the file alone.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readAll(output), systemLineEnds(kTwelve));
    // Input and output are the two entries; a temporary file would make a third.
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(OutputFileOption, thatCannotBeWrittenIsReportedWithTheSystemsReason) {
    // The folder in between does not exist, so the file cannot be created and the program must not
    // create the folder for it.
    const fs::path output = folder / "missing folder" / "out.c";
    const Result result = run({"-o", u8(output)}, "中文");
    EXPECT_EQ(result.status, 1);
    const std::string start = "quelmar-table: " + u8(output) + ": cannot write: ";
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
    // More than one character has to follow the start: the final line break alone would mean that
    // no reason was given. The reason's wording is left open, since it comes from the system.
    EXPECT_GT(result.errors.size(), start.size() + 1);
    EXPECT_FALSE(fs::exists(output));
}

// As with a failed write, only the start of the message is fixed and the system's words may
// follow.
TEST_F(OutputFileOption, missingInputIsReportedWithTheSystemsReason) {
    const fs::path input = folder / u8"不存在.txt";
    const Result result = run({u8(input)});
    EXPECT_EQ(result.status, 1);
    const std::string start = "quelmar-table: " + u8(input) + ": cannot read: ";
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
}

TEST_F(OutputFileOption, thatIsTheInputIsRefusedAndTheInputKept) {
    const fs::path input = folder / "lcd_strings.txt";
    writeAll(input, "ok=确定\n");
    const fs::path symlink = folder / "link.txt";
    const fs::path hardLink = folder / "hard.txt";
    // A hard link is the same file under an unrelated name, so the program cannot find out by
    // comparing paths as text.
    fs::create_hard_link(input, hardLink);
    std::vector<fs::path> outputs = {input, hardLink};
    // Windows lets only some users make symbolic links.
    std::error_code failed;
    // The error_code overload reports a failure without throwing, so the test goes on without the
    // link. The target is a bare file name, which is looked up in the folder that holds the link.
    fs::create_symlink(input.filename(), symlink, failed);
    if (!failed) {
        outputs.push_back(symlink);
    }
    for (const fs::path &output : outputs) {
        // A header would destroy the input as surely as a table would, so both options are tried
        // on each name: six runs with the symbolic link, four without.
        for (const char *option : {"-o", "--header"}) {
            const Result result = run({"--strings", option, u8(output), u8(input)});
            EXPECT_EQ(result.status, 1) << option << " " << u8(output);
            EXPECT_NE(result.errors.find("is also an input file, which writing would destroy"),
                      std::string::npos)
                << result.errors;
            // Read again after each run, so that a failure names the option and the path that
            // caused it.
            EXPECT_EQ(readAll(input), "ok=确定\n") << option << " " << u8(output);
        }
    }
    // The list holds each name made above, the input's own included, so the two numbers agree only
    // if no run added or removed a file.
    EXPECT_EQ(entries().size(), outputs.size());
}

// An empty value after '=' must not make the program take the next argument as the output. Here
// that argument is the strings file, and taking it would overwrite the user's texts.
TEST_F(OutputFileOption, namedByAnEmptyEqualsIsRefusedAndTheNextArgumentKept) {
    const fs::path next = folder / "lcd_strings.txt";
    writeAll(next, "ok=确定\n");
    const Result result = run({"--strings", "--output=", u8(next)});
    // A wrong command line, hence 2, while an output that turns out to be the input gives 1.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("--output needs a value"), std::string::npos) << result.errors;
    EXPECT_EQ(readAll(next), "ok=确定\n");
    EXPECT_EQ(entries().size(), 1u);
}

// Three tables after a comment line. The text of sign is the letter a and one backslash, which
// puts a backslash at the end of a comment in the header.
constexpr std::string_view kMenu = "# menu\ntitle = 欢迎使用液晶显示模块\nok = 确定\nsign = a\\\n";

// The lengths count the terminating 0: ten characters give title[11], two give ok[3], and a with a
// backslash gives sign[3]. The guard is the file name in capitals with the dot as an underscore.
// The comment for sign ends in an ideographic space, without which its backslash would swallow the
// declaration on the next line.
constexpr std::string_view kMenuHeader =
    "// The tables written by quelmar-table, for the files that use them.\r\n"
    "#ifndef LCD_STRINGS_H\r\n"
    "#define LCD_STRINGS_H\r\n"
    "\r\n"
    "#ifdef __cplusplus\r\n"
    "extern \"C\" {\r\n"
    "#endif\r\n"
    "\r\n"
    "// 欢迎使用液晶显示模块\r\n"
    "extern const unsigned short title[11];\r\n"
    "\r\n"
    "// 确定\r\n"
    "extern const unsigned short ok[3];\r\n"
    "\r\n"
    "// a\\\u3000\r\n"
    "extern const unsigned short sign[3];\r\n"
    "\r\n"
    "#ifdef __cplusplus\r\n"
    "}\r\n"
    "#endif\r\n"
    "\r\n"
    "#endif\r\n";

TEST_F(OutputFileOption, headerDeclaresEveryTableWithItsLength) {
    const fs::path input = folder / "lcd_strings.txt";
    writeAll(input, kMenu);
    // --ascii is needed for sign, whose letter and backslash are refused by default. The prefix
    // const has to appear in the header's declarations as well as in the table file, or the two
    // would not agree.
    const Result result =
        run({"--strings", "--ascii", "--prefix", "const", "-o", u8(folder / "lcd_strings.c"),
             "--header", u8(folder / "lcd_strings.h"), u8(input)});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readAll(folder / "lcd_strings.h"), systemLineEnds(kMenuHeader));
    // The C file includes its header first, which checks that both agree.
    EXPECT_TRUE(readAll(folder / "lcd_strings.c")
                    .starts_with(systemLineEnds(
                        "#include \"lcd_strings.h\"\r\n\r\nconst unsigned short title[] = {\r\n")));
    // The strings file, the table file and the header.
    EXPECT_EQ(entries().size(), 3u);
}

// Covers what the strings test does not: a length counted in bytes, and a header name that cannot
// be turned into an identifier by capitals alone.
TEST_F(OutputFileOption, headerCountsBytesAndGivesAGuardToAnyName) {
    const fs::path input = folder / "menu.txt";
    writeAll(input, "中A");
    // On standard output, the C file includes its header from the current folder.
    enterFolder();
    const Result result = run({"--bytes", "--ascii", "--name", "menu", "--prefix", "__code",
                               "--header", u8(folder / u8"2 菜单-v1.h"), u8(input)});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output,
              systemLineEnds("#include \"2 菜单-v1.h\"\r\n\r\n"
                             "__code unsigned char menu[] = {\r\n0xD6,0xD0,0x41,0};    //中A\r\n"));
    const std::string header = readAll(folder / u8"2 菜单-v1.h");
    // The guard of "2 菜单-v1.h" gets HEADER_ in front because it would start with a digit. The
    // space, the two Chinese characters and the hyphen become one underscore each, four in a row,
    // and the dot becomes another: HEADER_2____V1_H.
    EXPECT_NE(
        header.find(systemLineEnds("#ifndef HEADER_2____V1_H\r\n#define HEADER_2____V1_H\r\n")),
        std::string::npos)
        << header;
    // Four bytes: two for 中, one for A and the terminating 0. The prefix stands between extern and
    // the type.
    EXPECT_NE(header.find(systemLineEnds("// 中A\r\nextern __code unsigned char menu[4];\r\n")),
              std::string::npos)
        << header;
}

// A table file and a header from different runs would contradict each other, so a failure of one
// must leave the other as it was.
TEST_F(OutputFileOption, andHeaderAreWrittenBothOrNeither) {
    const fs::path input = folder / "lcd_strings.txt";
    const fs::path table = folder / "lcd_strings.c";
    writeAll(input, kMenu);
    writeAll(table, "earlier table\n");
    // The table's own folder can be written and only the header's is missing, so the table must
    // not be replaced before the header is known to work.
    const Result result = run({"--strings", "--ascii", "-o", u8(table), "--header",
                               u8(folder / "missing" / "lcd_strings.h"), u8(input)});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("missing"), std::string::npos) << result.errors;
    EXPECT_EQ(readAll(table), "earlier table\n");
    // Still the input and the earlier table, with no temporary file from the half that could have
    // been written.
    EXPECT_EQ(entries().size(), 2u);

    // The header's folder exists this time, but without --ascii the text of sign is refused. The
    // run must stop before either file is touched, so no header appears and the count stays at
    // two.
    const Result refused =
        run({"--strings", "-o", u8(table), "--header", u8(folder / "lcd_strings.h"), u8(input)});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(readAll(table), "earlier table\n");
    EXPECT_EQ(entries().size(), 2u);
}

} // namespace
