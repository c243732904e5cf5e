/*
 * Runs the table program from its arguments to its output, with a MemoryConsole in place of the
 * real streams, and checks the exit status, the table and the messages. Most tests take rows from
 * a table of cases through run(): input forms, options, refused texts and wrong arguments. Status
 * 0 stands for a table written, 1 for a refused text or a file that cannot be read or written, 2
 * for wrong arguments. Tests that need real files derive from ScratchFolder, which gives them an
 * empty folder and removes it afterwards.
 */
#include "TableProgram.h"
#include "Files.h"
#include "LineBreaks.h"
#include "MemoryConsole.h"
#include "Module1.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string output;
    std::string errors;
};

// The arguments come by value, so putting the program name in front leaves the caller's row
// unchanged. Output and errors are copied out of the console before it goes out of scope.
Result run(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-table");
    MemoryConsole console(std::move(input));
    const int status = runTableProgram(arguments, console);
    return Result{status, console.output, console.errors};
}

// Gives the path as UTF-8 on every platform, where path.string() would use the system's code page
// on Windows. In C++20 u8string() holds char8_t, hence the copy unit by unit into a plain string.
std::string u8(const fs::path &path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Through the program's own file layer: on Windows, libstdc++'s streams open
// a path in the system's code page, which may lack its Chinese characters.
std::string readAll(const fs::path &path) {
    files::FileContent content;
    // An unreadable file and an empty one both give an empty string. The tests compare with text
    // that is not empty, so either one shows up as a mismatch.
    return content.read(u8(path)) ? std::string(content.bytes()) : std::string();
}

void writeAll(const fs::path &path, std::string_view bytes) {
    std::FILE *file = files::createNew(u8(path));
    // A failed ASSERT leaves just this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_NE(file, nullptr) << u8(path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A folder of its own for each test, so build trees can run side by side.
// Chinese names are u8 literals: a plain literal would be read in the
// system's code page on Windows.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        // The test's own name and the clock: random_device may repeat itself
        // between processes on some platforms.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test holds a slash before the row's name, which would
        // otherwise split the folder into two levels.
        std::replace(name.begin(), name.end(), '/', '-');
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = fs::temp_directory_path() /
                 ("quelmar-table-test-" + name + "-" + std::to_string(ticks));
        // create_directories returns true only when it made the folder, so one left over under the
        // same name stops the test instead of upsetting the count of entries.
        ASSERT_TRUE(fs::create_directories(folder)) << u8(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Lists the folder itself without going into subfolders. Its size is how the tests notice a
    // temporary file left beside the output.
    std::vector<fs::path> entries() const {
        return {fs::directory_iterator(folder), fs::directory_iterator()};
    }

    fs::path folder;
};

// Ten codes fill the first row and the other two go to the second with the closing zero. Each row
// ends in a comment with its own characters, and lines end in CRLF, so the comparison covers the
// layout as well as the codes.
constexpr std::string_view kTwelve =
    "unsigned short table[] = {\r\n"
    "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,"
    "0xBFE9,    //欢迎使用液晶显示模块\r\n"
    "0xB2E2,0xCAD4,0};    //测试\r\n";

// The window's table, as UTF-8, for the text a user would paste.
class SameAsWindow : public testing::TestWithParam<std::u16string_view> {};

// The expected table comes from calling Module1 directly on the text without its line breaks,
// while the program gets the same text as UTF-8 with the breaks still in it. The program therefore
// has to remove them itself to match.
TEST_P(SameAsWindow, givesTheWindowsTableByteForByte) {
    const std::u16string text(GetParam());
    const Result result = run({}, text_encoding::toUtf8(text));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, text_encoding::toUtf8(Module1::CodeTableText(removeLineBreaks(text))));
    EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Texts, SameAsWindow,
                         testing::Values(u"中", u"中文", u"欢迎使用液晶显示模块",
                                         u"欢迎使用液晶显示模块测试", u"中 文，０z~€\t",
                                         u"欢迎使用液晶显示模誠", u"中衆", u"衆中",
                                         u"第一行\r\n第二行\r\n"));

struct InputCase {
    const char *name;
    // The UTF-16 rows state their length because a view made from a plain literal would stop at
    // the first zero byte. For little endian that is 2 bytes of mark, 12 characters of 2 bytes and
    // 4 bytes for CRLF, 30 in all; the big endian row ends in a lone LF and has 28.
    std::string_view bytes;
};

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

// Wherever the breaks fall, rows are cut after ten characters of the joined text, so one expected
// table serves all the forms.
TEST_P(InputForm, givesTheSameTable) {
    const Result result = run({}, std::string(GetParam().bytes));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, kTwelve);
}

INSTANTIATE_TEST_SUITE_P(Forms, InputForm, testing::ValuesIn(kInputForms),
                         [](const auto &row) { return std::string(row.param.name); });

struct OutputCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view input;
    std::string_view output;
};

void PrintTo(const OutputCase &row, std::ostream *out) {
    *out << row.name;
}

// Codes sort as unsigned numbers under --unique: 中文中€ 文0 gives 0x20, 0x30, 0x80, 0xCEC4, 0xD6D0,
// each once, and the row's comment follows that order. Under --strings each table is sorted and
// thinned by itself, so 中 appears in both a and b. A text of exactly ten characters leaves the
// closing zero on a line of its own. In GBK output 衆 ends in byte 0x5C, a backslash; the two bytes
// expected after it keep it from ending the comment line, where C would join the next line to the
// comment.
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
};

class Output : public testing::TestWithParam<OutputCase> {};

TEST_P(Output, isTheExpectedTable) {
    const Result result = run(GetParam().arguments, std::string(GetParam().input));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Options, Output, testing::ValuesIn(kOutputCases),
                         [](const auto &row) { return std::string(row.param.name); });

struct RefusalCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view input;
    // The first message goes on directly after the file name, so it starts with a colon; later
    // ones start with the placeholder FILE:, which withFileName fills in. The strings are joined
    // at start-up, so the row owns them instead of holding a view.
    std::string errors; // after "quelmar-table: FILE"
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Has to stand above kRefusals, whose rows are built from it: objects in one source file are
// initialised in the order they are defined.
const std::string kLetters = " cannot go in a table: letters, the digits 1 to 9 and the signs "
                             ":;<=>?@[\\]^_` would show wrongly on the LCD\n";

// Columns count code points, while byte offsets count from the start of the file. In 中, a line
// break, 文 and a bad 0xC3, the offset is 3 + 1 + 3 = 7 and the place is 2:2. An emoji takes one
// column although it is two UTF-16 units. The offset includes a byte order mark, so the odd byte
// after the mark and one character is at 4. In a strings file the column is that of the whole
// line: in "  menu = 菜单A" the letter stands at 12.
const RefusalCase kRefusals[] = {
    {"letter_after_chinese", {}, "中文A", ":1:3: 'A' (U+0041)" + kLetters},
    {"every_refused_character_with_its_line",
     {},
     "中1\n文y?z",
     ":1:2: '1' (U+0031)" + kLetters + "FILE:2:2: 'y' (U+0079)" + kLetters +
         "FILE:2:3: '?' (U+003F)" + kLetters},
    {"emoji_is_one_code_point", {}, "中😀文", ":1:2: '😀' (U+1F600) is not in code page 936\n"},
    {"katakana_middle_dot", {}, "・", ":1:1: '・' (U+30FB) is not in code page 936\n"},
    {"no_break_space", {}, "中\xC2\xA0", ":1:2: '\xC2\xA0' (U+00A0) is not in code page 936\n"},
    {"supplementary_ideograph",
     {},
     "\xF0\xA0\x80\x80",
     ":1:1: '𠀀' (U+20000) is not in code page 936\n"},
    {"lone_surrogate_in_utf16",
     {},
     std::string_view("\xFF\xFE\x2D\x4E\x00\xD8", 6),
     ":1:2: U+D800 is half of a surrogate pair, not in code page 936\n"},
    {"nul",
     {},
     std::string_view("中\0", 4),
     ":1:2: U+0000 cannot go in a table: a NUL code would end the zero-terminated table early, "
     "and the firmware would lose the rest\n"},
    {"invalid_utf8", {}, "中\n文\xC3\x28", ":2:2: invalid UTF-8 at byte offset 7 (byte 0xC3)\n"},
    {"overlong_utf8", {}, "\xC0\xAF", ":1:1: invalid UTF-8 at byte offset 0 (byte 0xC0)\n"},
    {"utf8_encoded_surrogate",
     {},
     "\xED\xA0\x80",
     ":1:1: invalid UTF-8 at byte offset 0 (byte 0xED)\n"},
    {"odd_utf16",
     {},
     std::string_view("\xFF\xFE\x2D\x4E\x2D", 5),
     ":1:2: UTF-16 text ends in half a character (byte offset 4)\n"},
    {"only_line_breaks", {}, "\r\n\n\r", ": there is nothing to convert\n"},
    {"empty_file", {}, "", ": there is nothing to convert\n"},
    {"gb2312_refuses_gbk_extension",
     {"--gb2312"},
     "中喆€運",
     ":1:2: '喆' (U+5586, code 0x86B4) is not in GB2312: a GB2312 font cannot show it\n"
     "FILE:1:3: '€' (U+20AC, code 0x80) is not in GB2312: a GB2312 font cannot show it\n"
     "FILE:1:4: '運' (U+904B, code 0xDF5C) is not in GB2312: a GB2312 font cannot show it\n"},
    {"gb2312_in_strings_file",
     {"--gb2312", "--strings"},
     "name = 朱镕基",
     ":1:9: '镕' (U+9555, code 0xE946) is not in GB2312: a GB2312 font cannot show it\n"},
    {"strings_line_without_equals",
     {"--strings"},
     "a=中\n  标题\n",
     ":2:3: expected NAME=TEXT, but the line has no '='\n"},
    {"strings_name_not_identifier",
     {"--strings"},
     "1st=中\nmenu-item=文\n标题=中\n",
     ":1:1: '1st' is not a C identifier\nFILE:2:1: 'menu-item' is not a C identifier\n"
     "FILE:3:1: '标题' is not a C identifier\n"},
    {"strings_duplicate_name",
     {"--strings"},
     "a=中\n\nb=文\n a =中\n",
     ":4:2: 'a' is already defined on line 1\n"},
    {"strings_empty_text", {"--strings"}, "a=中\nb = \t\n", ":2:3: 'b' has no text after '='\n"},
    {"strings_refused_character_column_in_its_line",
     {"--strings"},
     "ok=确定\n  menu = 菜单A\n",
     ":2:12: 'A' (U+0041)" + kLetters},
    {"strings_second_equals_sign_is_text",
     {"--strings"},
     "sum=一=二",
     ":1:6: '=' (U+003D)" + kLetters},
    {"strings_only_comments",
     {"--strings"},
     "# nothing\n\n",
     ": there is nothing to convert: no NAME=TEXT line\n"},
    {"strings_errors_in_line_order",
     {"--strings"},
     "a=A\nb\n",
     ":1:3: 'A' (U+0041)" + kLetters + "FILE:2:1: expected NAME=TEXT, but the line has no '='\n"},
};

// Uses WithParamInterface because TestWithParam derives from testing::Test itself, and
// ScratchFolder has already brought that base in.
class Refusal : public ScratchFolder, public testing::WithParamInterface<RefusalCase> {};

std::string withFileName(std::string_view errors, const std::string &file) {
    std::string expected = "quelmar-table: " + file + std::string(errors);
    // Replaces the four letters and keeps the colon, so "FILE:2:2:" becomes "quelmar-table:
    // -:2:2:" for standard input. The search starts over from the front each time and ends once no
    // placeholder is left, so the file name put in must not hold "FILE:" itself.
    for (std::size_t at; (at = expected.find("FILE:")) != std::string::npos;) {
        expected.replace(at, 4, "quelmar-table: " + file);
    }
    return expected;
}

TEST_P(Refusal, onStandardInputWritesNothingAndSaysWhere) {
    const Result result = run(GetParam().arguments, std::string(GetParam().input));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, withFileName(GetParam().errors, "-"));
}

// Runs the same rows with real files. The output file exists beforehand, so a program that opened
// it for writing before checking the text would lose the earlier table and be caught here. The
// messages must name the input by its path instead of by "-".
TEST_P(Refusal, leavesAnExistingOutputFileUntouched) {
    const fs::path input = folder / u8"菜单.txt";
    const fs::path output = folder / "lcd_strings.c";
    writeAll(input, GetParam().input);
    writeAll(output, "earlier table\n");
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"-o", u8(output), u8(input)});
    const Result result = run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, withFileName(GetParam().errors, u8(input)));
    EXPECT_EQ(readAll(output), "earlier table\n");
    // The two are the input and the output.
    EXPECT_EQ(entries().size(), 2u) << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Errors, Refusal, testing::ValuesIn(kRefusals),
                         [](const auto &row) { return std::string(row.param.name); });

// Each of the 25 letters is an error of its own: twenty are printed, and the last line counts the
// remaining five, which makes 21 lines.
TEST(RefusalList, showsTwentyThenHowManyMore) {
    const Result result = run({}, std::string(25, 'A'));
    EXPECT_EQ(result.status, 1);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = result.errors.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(result.errors.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 21u);
    // Index 19 is the twentieth message, and its column 20 shows that the errors come in text
    // order with none left out. The 21 characters compared end right after that column.
    EXPECT_EQ(lines[19].substr(0, 21), "quelmar-table: -:1:20");
    EXPECT_EQ(lines[20], "quelmar-table: -: 5 more errors not shown");
}

struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;
    // A fragment that must occur somewhere in the message, enough to tell which argument was
    // refused without fixing the whole wording.
    std::string_view says;
};

void PrintTo(const UsageCase &row, std::ostream *out) {
    *out << row.name;
}

const UsageCase kUsageErrors[] = {
    {"name_starts_with_digit", {"--name", "1table"}, "'1table' is not a C identifier"},
    {"name_with_hyphen", {"-n", "lcd-title"}, "'lcd-title' is not a C identifier"},
    {"prefix_with_two_spaces",
     {"--prefix", "static  const"},
     "not C identifiers separated by single spaces"},
    {"prefix_with_star", {"--prefix", "const *"}, "not C identifiers separated by single spaces"},
    {"prefix_empty", {"--prefix", ""}, "not C identifiers separated by single spaces"},
    {"unknown_encoding", {"--encoding", "big5"}, "big5"},
    {"strings_with_name", {"--strings", "--name", "t"}, "excludes"},
    {"unknown_option", {"--verbose"}, "--verbose"},
    {"two_files", {"a.txt", "b.txt"}, "b.txt"},
};

class UsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageError, exitsWithTwoAndPointsToHelp) {
    // The input is a text the program accepts, so status 2 and the empty output can come only from
    // the arguments.
    const Result result = run(GetParam().arguments, "中文");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().says), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("--help"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Errors, UsageError, testing::ValuesIn(kUsageErrors),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(Information, versionAndHelpGoToStandardOutput) {
    EXPECT_EQ(run({"--version"}).output, "1.2.0.2\n");
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Looks for the long option names alone, so the help text may be reworded or laid out anew,
    // but dropping one of these options from it fails the test.
    for (const char *option : {"--output", "--name", "--prefix", "--strings", "--bytes", "--unique",
                               "--encoding", "--gb2312", "--version"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
}

using OutputFile = ScratchFolder;

// Both names are Chinese, which takes the program's file layer through paths outside ASCII for
// reading and for writing. The whole file is compared, so nothing of the earlier content may
// remain, and standard output has to stay empty when a file is named.
TEST_F(OutputFile, isReplacedWholeAndLeavesNoTemporaryFile) {
    const fs::path input = folder / u8"菜单.txt";
    const fs::path output = folder / u8"输出.c";
    writeAll(input, "欢迎使用液晶显示模块测试\n");
    writeAll(output, "earlier table, longer than the new one will be ");
    const Result result = run({"--output", u8(output), u8(input)});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readAll(output), kTwelve);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(OutputFile, thatCannotBeWrittenIsReportedWithTheSystemsReason) {
    // The parent folder is never created, so writing has to fail although the text itself is fine.
    const fs::path output = folder / "missing folder" / "out.c";
    const Result result = run({"-o", u8(output)}, "中文");
    EXPECT_EQ(result.status, 1);
    const std::string start = "quelmar-table: " + u8(output) + ": cannot write: ";
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
    // More than one character must follow the prefix: a reason as well as the line end. Its
    // wording is the system's, so it is not compared.
    EXPECT_GT(result.errors.size(), start.size() + 1);
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(OutputFile, missingInputIsReportedWithTheSystemsReason) {
    // The path is named but the file is not written first, so the program has to fail on reading
    // and say so with status 1.
    const fs::path input = folder / u8"不存在.txt";
    const Result result = run({u8(input)});
    EXPECT_EQ(result.status, 1);
    const std::string start = "quelmar-table: " + u8(input) + ": cannot read: ";
    EXPECT_EQ(result.errors.substr(0, start.size()), start);
}

} // namespace
