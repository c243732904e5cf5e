// quelmar-table --decode and --check: tables read back from C sources, as
// the window writes them, as the program writes them and as firmware keeps
// them written by hand.

#include "conversion/Module1.h"
#include "conversion/TextEncoding.h"
#include "programs/table/TableProgram.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// Puts the program's name in front, as argument zero, so each test lists just its options and
// files. The input defaults to empty, for the tests whose sources are files on disk. The result
// keeps exit status, output and errors apart, and the tests check each separately.
Result run(std::vector<std::string> arguments, std::string_view input = {}) {
    arguments.insert(arguments.begin(), "quelmar-table");
    return runProgram(runTableProgram, arguments, input);
}

// A strings file written here with LF line ends, as this system's programs
// write it: CR LF on Windows.
std::string systemStrings(std::string_view lfText) {
    // The text goes to CR LF first because that is the form systemLineEnds is given here, as in
    // the window round trip below. An LF text passed directly would skip that step.
    return systemLineEnds(replaced(std::string(lfText), "\n", "\r\n"));
}

// Takes the first list by value and appends to that copy, so the constant option lists of the rows
// stay as they are. The order is kept: the mode comes before the row's own options.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string> &second) {
    // An empty second list appends nothing, which is how a row without options runs the bare mode.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// ---------------------------------------------------------------------------
// Round trips: a strings file made into tables, read back, and made into
// tables again gives the same bytes.

// The strings of the tests' tables: the window's texts, the program's
// output cases and the firmware-like project's menu.
constexpr std::string_view kCorpus = "title=欢迎使用液晶显示模块\n"
                                     "ok=确定\n"
                                     "back=返回\n"
                                     "eject=USB设备已弹出\n"
                                     "twelve=欢迎使用液晶显示模块测试\n"
                                     "mixed=中 文，０z~€\n"
                                     "guarded=欢迎使用液晶显示模誠\n"
                                     "backslash=中衆運\n"
                                     "ascii_backslash=a\\\n"
                                     "trigraph=ok?\?/\n"
                                     "trigraph_inside=?\?/x\n"
                                     "esd=ESD设置\n"
                                     "gb2312=·—中0\n"
                                     "extension=喆堃镕\n"
                                     "full=USB设备已弹出!!\n"
                                     "twenty=欢迎使用液晶显示模块欢迎使用液晶显示模块\n"
                                     "question=温度?\n"
                                     "sum=一=二\n";

// Sorted, a text with a space would begin with it, which a strings file
// trims: the unique tables are of the corpus without its space.
constexpr std::string_view kUniqueCorpus = "title=欢迎使用液晶显示模块\n"
                                           "mixed=中文，０z~€\n"
                                           "backslash=中衆運\n"
                                           "ascii_backslash=a\\\n"
                                           "esd=ESD设置\n"
                                           "sum=一=二\n";

// One way of writing tables paired with the options needed to read them back. The two lists differ
// because an option such as --encoding belongs to writing, while its counterpart when reading is
// --from.
struct RoundTripRow {
    const char *name;
    std::vector<std::string> written; // the options the tables are written with
    std::vector<std::string> read;    // and read back with
    // A row that stops after its two option lists gets the whole corpus; the unique row names its
    // own. The view points at a constant with static storage, so it outlives the tests.
    std::string_view strings = kCorpus;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the row type. Without it a failing test would print the row as raw bytes instead of its name.
// Each row type below has its own overload for the same reason.
void PrintTo(const RoundTripRow &row, std::ostream *out) {
    *out << row.name;
}

// Options that change how the bytes are to be understood need a partner when reading: --encoding
// gbk goes with --from gbk, and --bytes is given both times. Line ends, a prefix and an include
// need none, so their second list is empty and the reader has to cope with them unaided.
const RoundTripRow kRoundTrips[] = {
    {"system_line_ends", {}, {}},
    {"crlf_line_ends", {"--line-ends", "crlf"}, {}},
    {"lf_line_ends", {"--line-ends", "lf"}, {}},
    {"gbk_file", {"--encoding", "gbk"}, {"--from", "gbk"}},
    {"gbk_file_with_crlf", {"--encoding", "gbk", "--line-ends", "crlf"}, {"--from", "gbk"}},
    {"bytes", {"--bytes"}, {"--bytes"}},
    {"bytes_in_gbk", {"--bytes", "--encoding", "gbk"}, {"--bytes", "--from", "gbk"}},
    {"unique", {"--unique"}, {}, kUniqueCorpus},
    {"prefix_and_include", {"--prefix", "const PROGMEM", "--include", "<avr/pgmspace.h>"}, {}},
};

// Takes the parameter through WithParamInterface and not TestWithParam, because ScratchFolder is
// itself a fixture, used with TEST_F below. TestWithParam would bring in testing::Test a second
// time.
class RoundTrip : public ScratchFolder, public testing::WithParamInterface<RoundTripRow> {};

// Compares the tables of the first and third runs, not the strings file in between. Names, order,
// codes, comments and line ends therefore all have to survive: strings to tables, tables to
// strings, strings to tables again.
TEST_P(RoundTrip, givesTheSameBytesOnceConvertedAgain) {
    const RoundTripRow &row = GetParam();
    // The same options serve the first and the last writing. If they differed, the two outputs
    // could differ for reasons that have nothing to do with reading back.
    const std::vector<std::string> writing = joined({"--strings", "--ascii"}, row.written);
    const Result first = run(writing, row.strings);
    // Stops here on failure, since the later runs would work on an output that is not a table and
    // bury the real message.
    ASSERT_EQ(first.status, 0) << first.errors;
    writeAll(folder / "lcd.c", first.output);
    const Result decoded = run(joined({"--decode", u8(folder / "lcd.c")}, row.read));
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    // Status 0 is not enough here. A table that is left out gives a note on the errors and still
    // lets the run succeed, so an empty error text is what shows that no table was dropped.
    EXPECT_EQ(decoded.errors, "");
    const Result again = run(writing, decoded.output);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.output, first.output);
    // The program's own comments must also agree with its codes under every way of writing.
    // Comparing the error text, and not the status, puts the warnings themselves into the failure
    // message.
    EXPECT_EQ(run(joined({"--check", u8(folder / "lcd.c")}, row.read)).errors, "");
}

INSTANTIATE_TEST_SUITE_P(Options, RoundTrip, testing::ValuesIn(kRoundTrips), nameOfRow);

// The window's own table, CR LF and all, read back and written again.
class WindowRoundTrip : public testing::TestWithParam<std::u16string_view> {};

// Here the first table comes from the window's function and not from the program, so the test also
// holds the two writers to the same layout: what the program writes from the decoded string must
// equal the window's text byte for byte.
TEST_P(WindowRoundTrip, givesTheWindowsTableAgain) {
    const std::u16string text(GetParam());
    // Not const, because a line end may be added below before the comparison.
    std::string window = text_encoding::toUtf8(Module1::CodeTableText(text));
    const Result decoded = run({"--decode"}, window);
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    // The name comes from the declaration inside the window's text, where the array is called
    // table. No --line-ends is given, so the expected line takes the line ends of the system.
    EXPECT_EQ(decoded.output, systemLineEnds("table=" + text_encoding::toUtf8(text) + "\r\n"));
    // CR LF is asked for explicitly because the window's text has it on every system; the default
    // would make the comparison fail wherever lines end in LF.
    const Result again = run({"--strings", "--ascii", "--line-ends", "crlf"}, decoded.output);
    ASSERT_EQ(again.status, 0) << again.errors;
    // When nothing follows the closing brace, the window's text stops there without a line end,
    // while the program's file ends with one. This is the one difference allowed between them. A
    // text that goes on after the brace is compared as it is.
    if (window.ends_with("0};")) {
        window += "\r\n";
    }
    EXPECT_EQ(again.output, window);
    // The window's table goes through --check as well, with any line end added above. A status
    // other than 0 would mean that a comment of the window is held to disagree with its codes.
    const Result checked = run({"--check"}, window);
    EXPECT_EQ(checked.status, 0) << checked.errors;
}

// The lengths are chosen around the ten characters the window puts on a line: one, two, exactly
// ten, twelve and twenty-one. Others end a comment in a character such as 衆, code 0xD05C, whose
// last byte is a backslash, or place it at the start of the text, where it does no harm.
INSTANTIATE_TEST_SUITE_P(Texts, WindowRoundTrip,
                         testing::Values(u"中", u"中文", u"欢迎使用液晶显示模块",
                                         u"欢迎使用液晶显示模块测试", u"中 文，０z~€",
                                         u"欢迎使用液晶显示模誠", u"中衆", u"衆中",
                                         u"欢迎使用液晶显示模块欢迎使用液晶显示模块衆"));

// ---------------------------------------------------------------------------
// Tables as firmware keeps them, read back; messages on standard input are
// at "-".

struct ReadRow {
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterized test
    // and wants names to differ within one instantiation, so new rows should keep to the style
    // used here.
    const char *name;
    // Holds the bytes of the source in whatever encoding the row is about. As a view it can
    // contain zero bytes, provided the row gives its length.
    std::string_view source;
    std::vector<std::string> options;
    // The expected strings file, written with LF unless the row chooses its line ends; then it
    // holds the exact bytes.
    std::string_view strings;
    // The defaults describe a quiet, successful run, so a row states errors only where notes are
    // expected. A note alone leaves the status at 0 as long as some table was read.
    std::string_view errors = {};
    int status = 0;
};

void PrintTo(const ReadRow &row, std::ostream *out) {
    *out << row.name;
}

// Expected texts follow from the codes: 54992 is 0xD6D0, or 中; octal 060 is 48, the digit 0;
// 0b1000001 is 65, the letter A. The UTF-16 source needs its length, 48, because a view made from
// the bare literal would end at the first zero byte: 2 bytes of mark and 23 characters of 2 bytes.
// Its digits are hex escapes, as a plain 4 after \0 would become part of the octal escape.
const ReadRow kReadRows[] = {
    {"odd_spacing_and_line_breaks",
     "unsigned   short\ttitle [ ]=\n{0xD6D0 ,\n\n   0xCEC4\t,0 } ;",
     {},
     "title=中文\n"},
    {"decimal_codes", "unsigned short t[] = {54992, 52932, 0};", {}, "t=中文\n"},
    {"upper_case_prefix_and_digits", "unsigned short t[] = {0XD6D0,0xcec4,0X0};", {}, "t=中文\n"},
    {"suffixes_octal_and_binary",
     "unsigned short t[] = {0xD6D0u, 0xCEC4UL, 060, 0b1000001};",
     {},
     "t=中文0A\n"},
    {"no_final_zero", "unsigned short t[] = {0xD6D0,0xCEC4};", {}, "t=中文\n"},
    {"trailing_comma", "unsigned short t[] = {0xD6D0,0xCEC4,};", {}, "t=中文\n"},
    {"block_and_line_comments_anywhere",
     "/* {0x41} */ unsigned /* x */ short t[/* n */] = { // 中\n"
     "0xD6D0, /* 文 */ 0xCEC4 /* , */, 0 // end\n"
     "} /* tail */ ;",
     {},
     "t=中文\n"},
    {"qualifiers_and_toolchain_words",
     "const unsigned short code a[] = {0xD6D0,0};\n"
     "static const unsigned short b[] = {0xCEC4,0};\n"
     "__code unsigned short c[] = {0xCFD4,0};\n"
     "const unsigned short d[] PROGMEM = {0xCABE,0};\n"
     "const __flash unsigned short e[] = {0xD6D0,0};\n"
     "const unsigned short f[] __attribute__((section(\".lcd\"))) = {0xCEC4,0};\n"
     "volatile unsigned short int g[] = {0xD6D0,0};\n"
     "short unsigned h[] = {0xCEC4,0};\n",
     {},
     "a=中\nb=文\nc=显\nd=示\ne=中\nf=文\ng=中\nh=文\n"},
    {"placed_at_an_address",
     "__code __at(0x8000) unsigned short a[] = {0xD6D0,0};\n"
     "__code __at 0x8100 unsigned short b[] = {0xCEC4,0};\n"
     "unsigned char code c[] _at_ 0x8200 = {0xCF,0xD4,0};\n"
     "__root const unsigned short d[] @ 0x8300 = {0xCABE,0};\n"
     "const unsigned short e[] @ \"LCD\" = {0xD6D0,0};\n",
     {"--bytes"},
     "a=中\nb=文\nc=显\nd=示\ne=中\n"},
    {"with_a_size",
     "unsigned short t[3] = {0xD6D0,0xCEC4,0};\nunsigned short u[LEN + 1] = "
     "{0xD6D0};",
     {},
     "t=中文\nu=中\n"},
    {"two_declarators",
     "const unsigned short a[] = {0xD6D0,0}, b[] = {0xCEC4,0};",
     {},
     "a=中\nb=文\n"},
    {"inside_a_function",
     "void show(void) {\n    static const unsigned short t[] = {0xD6D0,0};\n    draw(t);\n}\n",
     {},
     "t=中\n"},
    {"preprocessor_and_literals_passed_over",
     "#include \"lcd.h\"\n#define TABLE { 0x41 }\\\n  , 0x42\n"
     "const char *s = \"unsigned short x[] = {0x41};\";\n"
     "char c = '{';\n"
     "unsigned short t[] = {0xD6D0,0};\n",
     {},
     "t=中\n"},
    {"other_types_left_alone",
     "const uint16_t a[] = {0xD6D0,0};\nint b[] = {1,2};\nunsigned long c[] = {1};\n"
     "unsigned short d[][2] = {{0xD6D0,0}};\nconst unsigned short *e[] = {0};\n"
     "signed short f[] = {0xD6D0};\nunsigned short t[] = {0xCEC4,0};\n",
     {},
     "t=文\n"},
    {"unsigned_char_left_alone_without_bytes",
     "unsigned char logo[4] = {1,2,3,4};\nunsigned char s[] = {0xD6,0xD0,0};\n"
     "unsigned short t[] = {0xCEC4,0};\n",
     {},
     "t=文\n"},
    {"unsigned_char_as_bytes",
     "unsigned char s[] = {0xD6,0xD0,0x41,0x80,0};\nunsigned short t[] = {0xCEC4,0};\n",
     {"--bytes"},
     "s=中A€\nt=文\n"},
    {"tables_beside_glyphs",
     "unsigned short font_index[] = {\n0xCEC4,0xD6D0,0};    //文中\n"
     "enum { font_count = 2 };\n\n"
     "unsigned char font_glyphs[][2] = {\n{0x00,0x08},\n{0x04,0x00},\n};\n",
     {"--bytes"},
     "font_index=文中\n"},
    {"name_picks_the_table",
     "unsigned short a[] = {0xD6D0,0};\nunsigned short b[] = {0xCEC4,0};\n",
     {"-n", "b"},
     "b=文\n"},
    {"gbk_source",
     "unsigned short t[] = {\r\n0xD6D0,0xCEC4,0};    //\xD6\xD0\xCE\xC4\r\n",
     {"--from", "gbk"},
     "t=中文\n"},
    {"utf8_byte_order_mark",
     "\xEF\xBB\xBFunsigned short t[] = {0xD6D0,0};    //中\n",
     {"--from", "gbk"},
     "t=中\n"},
    {"utf16_table",
     std::string_view("\xFF\xFE"
                      "u\0n\0s\0i\0g\0n\0e\0d\0 \0s\0h\0o\0r\0t\0 \0t\0[\0]\0=\0{\0\x34\0\x30\0}\0",
                      48),
     {},
     "t=(\n"},
    {"strings_file_in_gbk_with_crlf",
     "unsigned short t[] = {0xD6D0,0};",
     {"--encoding", "gbk", "--line-ends", "crlf"},
     "t=\xD6\xD0\r\n"},
    {"lone_cr_line_ends", "unsigned short t[] = {\r0xD6D0,\r0xCEC4,0};    //文\r", {}, "t=中文\n"},
    {"middle_spaces_kept", "unsigned short t[] = {0xD6D0,0x20,0x20,0xCEC4,0};", {}, "t=中  文\n"},
};

// Carries no state; it gives one test body to two lists of rows, the sources that are read in full
// and those with tables left out.
class Read : public testing::TestWithParam<ReadRow> {};

// Errors, status and output are each checked without stopping, so a failing row shows at once what
// was said and what was written.
TEST_P(Read, givesTheStringsOfItsTables) {
    const ReadRow &row = GetParam();
    // The source arrives on standard input, since no file is named after the options.
    const Result result = run(joined({"--decode"}, row.options), row.source);
    EXPECT_EQ(result.errors, row.errors);
    EXPECT_EQ(result.status, row.status);
    // Line ends chosen are the same on every system.
    const bool chosen =
        std::find(row.options.begin(), row.options.end(), "--line-ends") != row.options.end();
    // For a row with --line-ends the expected text is compared untouched, so a row that asks for
    // crlf must write \r\n itself. Converting it would hide an option that had no effect.
    EXPECT_EQ(result.output, chosen ? std::string(row.strings) : systemStrings(row.strings));
}

INSTANTIATE_TEST_SUITE_P(Sources, Read, testing::ValuesIn(kReadRows), nameOfRow);

// ---------------------------------------------------------------------------
// Tables a strings file cannot hold as they are: left out, with a note.

const ReadRow kLeftOut[] = {
    {"leading_space",
     "unsigned short t[] = {0x20,0xD6D0,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left out of the strings file: its text begins with a space, which a "
     "strings file trims\n"},
    {"trailing_tab",
     "unsigned short t[] = {0xD6D0,0x09,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left out of the strings file: its text ends with a tab, which a "
     "strings file trims\n"},
    {"control_character",
     "unsigned short t[] = {0xD6D0,0x0A,0xCEC4,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left out of the strings file: it holds the control character U+000A "
     "(character 2), which a strings file cannot hold\n"},
    {"zero_before_the_end",
     "unsigned short t[] = {0xD6D0,0,0xCEC4,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left out of the strings file: a 0 stands before its end (character "
     "2), where a strings file's table would end\n"},
    {"no_character",
     "unsigned short t[] = {0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left out of the strings file: it holds no character\n"},
    {"cpp_keyword_name",
     "unsigned short new[] = {0xD6D0,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 'new' is left out of the strings file: 'new' is a C or C++ keyword, not a "
     "name for a table\n"},
    {"c_library_name",
     "unsigned short time[] = {0xD6D0,0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 'time' is left out of the strings file: 'time' is declared by the C "
     "library's <time.h>, which a file that includes it or links with the library cannot also "
     "define: it is not a name for a table\n"},
    {"name_read_already",
     "unsigned short t[] = {0xD6D0,0};\n#else\nunsigned short t[] = {0xCEC4,0};",
     {},
     "t=中\n",
     "-:3:16: note: 't' is left out of the strings file: a table of that name is read already, "
     "at -:1:16\n"},
    {"entries_that_are_not_numbers",
     "unsigned short t[] = {0xD6D0, 'A', CODE, -1, 0};\nunsigned short ok[] = {0xCEC4,0};",
     {},
     "ok=文\n",
     "-:1:16: note: 't' is left alone: its entries are not a list of numbers\n"},
};

// Each row of this list keeps one readable table beside the one left out, so the run still
// succeeds with status 0, the default. The notes point at the name: "unsigned short " takes 15
// columns, so the name stands at column 16.
INSTANTIATE_TEST_SUITE_P(LeftOut, Read, testing::ValuesIn(kLeftOut), nameOfRow);

// ---------------------------------------------------------------------------
// Comments that lie, one kind at a time, each at its line and column.

struct CheckRow {
    // Rows of both lists below share this type; an empty warnings field is what makes a row one of
    // agreement.
    const char *name;
    std::string_view source;
    std::vector<std::string> options;
    std::string_view warnings; // nothing: the tables agree
};

void PrintTo(const CheckRow &row, std::ostream *out) {
    *out << row.name;
}

// What may differ without a warning: spaces around the text, the ideographic space after 衆 that
// keeps its 0x5C byte off the line's end, and the final 0. A heading covers all the codes up to
// the end of its entry list, so the seven characters of 版本：Ｖ１．２ are matched against codes spread
// over two lines. A comment with no codes to compare is passed over.
const CheckRow kAgreeing[] = {
    {"window_form",
     "unsigned short table[] = {\r\n"
     "0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,    "
     "//欢迎使用液晶显示模块\r\n"
     "0xB2E2,0xCAD4,0};    //测试\r\n",
     {},
     ""},
    {"splice_guard_does_not_count",
     "unsigned short table[] = {\n0xD6D0,0xD05C,0};    //中衆\u3000\n",
     {},
     ""},
    {"hand_written_heading",
     "const unsigned short ver[] = {\n    // 版本：Ｖ１．２\n    0xB0E6,0xB1BE,0xA3BA,\n    "
     "0xA3D6,0xA3B1,0xA3AE,0xA3B2,\n    0\n};\n",
     {},
     ""},
    {"spaces_around_the_text", "unsigned short t[] = {0xD6D0,0xCEC4,0}; /*  中文\t */", {}, ""},
    {"bytes_table", "unsigned char t[] = {\n0xD6,0xD0,0x41,0};    //中A\n", {"--bytes"}, ""},
    {"gbk_source",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //\xD6\xD0\xCE\xC4\n",
     {"--from", "gbk"},
     ""},
    {"comment_of_no_code", "unsigned short t[] = {\n// menu title\n};\n", {}, ""},
};

// Places are those of the comment's opening sign. In "0xD6D0,0xCEC4,0};" the codes and brace take
// 17 columns and four spaces follow, so the comment is at 22 and its text starts at 24. Columns
// count characters: in the GBK row 中 is one column, which puts the bad byte 0x81 at 25. Rows on a
// joined line expect a warning even though the comment says its codes correctly.
const CheckRow kLying[] = {
    {"character_changed",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //中午\n",
     {},
     "-:2:22: warning: the comment says '中午' but the codes are '中文'\n"},
    {"ascii_sign_for_a_full_width_one",
     "const unsigned short ver[] = {\n    // 版本V1.2\n    0xB0E6,0xB1BE,0xA3BA,0xA3D6,0xA3B1,"
     "0xA3AE,0xA3B2,0\n};\n",
     {},
     "-:2:5: warning: the comment says '版本V1.2' but the codes are '版本：Ｖ１．２'\n"},
    {"comment_of_the_wrong_line",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,    //显示\n0xCFD4,0xCABE,0};    //中文\n",
     {},
     "-:2:19: warning: the comment says '显示' but the codes are '中文'\n"
     "-:3:22: warning: the comment says '中文' but the codes are '显示'\n"},
    {"heading_above_the_wrong_codes",
     "unsigned short t[] = {\n/* 中文 */\n0xCFD4,0xCABE,\n/* 显示 */\n0xD6D0,0xCEC4,\n0};\n",
     {},
     "-:2:1: warning: the comment says '中文' but the codes are '显示'\n"
     "-:4:1: warning: the comment says '显示' but the codes are '中文'\n"},
    {"lone_cr_line_ends",
     "unsigned short t[] = {\r0xD6D0,    //中\r0xCEC4,0};    //午\r",
     {},
     "-:3:15: warning: the comment says '午' but the codes are '文'\n"},
    {"mojibake_not_utf8",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //\xD6\xD0\xCE\xC4\n",
     {},
     "-:2:22: warning: the comment is not UTF-8 text (byte 0xD6 at column 24): mojibake, or a "
     "file saved as GBK (--from gbk reads it so)\n"},
    {"mojibake_not_gbk",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //\xD6\xD0\x81\x20\n",
     {"--from", "gbk"},
     "-:2:22: warning: the comment is not GBK text (byte 0x81 at column 25): mojibake, or a "
     "file that is not GBK\n"},
    {"mojibake_replacement_characters",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //\uFFFD\uFFFD\n",
     {},
     "-:2:22: warning: the comment holds U+FFFD, which an editor puts for bytes it could not "
     "read: mojibake\n"},
    {"mojibake_read_as_latin1",
     "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //ÖÐÎÄ\n",
     {},
     "-:2:22: warning: the comment says 'ÖÐÎÄ' but the codes are '中文'\n"},
    {"trail_byte_0x5c_once_saved_as_gbk",
     "unsigned short t[] = {\n0xD6D0,0xDF5C,    //中運\n0xCEC4,0};    //文\n",
     {},
     "-:2:19: warning: the comment ends in '運' (0xDF5C): saved as GBK, its last byte 0x5C (a "
     "backslash) joins the next line to the comment\n"},
    {"trail_byte_0x5c_in_a_gbk_file",
     "unsigned short t[] = {\n0xD6D0,0xDF5C,    //\xD6\xD0\xDF\x5C\n0xCEC4,0};    //\xCE\xC4\n",
     {"--from", "gbk"},
     "-:2:19: warning: the comment ends in '運' (0xDF5C), whose byte 0x5C joins line 3 to the "
     "comment: the compiler skips that line\n"},
    {"backslash_with_spaces_after_it",
     "unsigned short t[] = {\n0x61,0x5C,    //a\\  \n0xCEC4,0};    //文\n",
     {},
     "-:2:15: warning: the comment ends in a backslash, which joins line 3 to the comment: the "
     "compiler skips that line\n"},
    {"trigraph",
     "unsigned short t[] = {\n0x3F,0x3F,0x2F,    //?\?/\n0xCEC4,0};    //文\n",
     {},
     "-:2:20: warning: the comment ends in ?\?/, which strict C modes read as a backslash that "
     "joins the next line to the comment\n"},
};

// One body for rows that agree and rows that lie, so both go through the same command and the same
// comparison.
class Check : public testing::TestWithParam<CheckRow> {};

// The whole error text is compared, so a missing warning, an extra one or a changed order fails
// the row, not just a wrong wording.
TEST_P(Check, warnsOfEachCommentThatDoesNotSayItsCodes) {
    const CheckRow &row = GetParam();
    const Result result = run(joined({"--check"}, row.options), row.source);
    EXPECT_EQ(result.errors, row.warnings);
    // The expected status is derived from the row and not stored: any warning makes the run end
    // with 1, so a build script can stop on it.
    EXPECT_EQ(result.status, row.warnings.empty() ? 0 : 1);
    // Checking writes no strings file; what it has to say goes to the errors.
    EXPECT_EQ(result.output, "");
}

// The two lists are instantiated separately, so the prefix of a test's name tells which side a
// failure is on.
INSTANTIATE_TEST_SUITE_P(Agreeing, Check, testing::ValuesIn(kAgreeing), nameOfRow);
INSTANTIATE_TEST_SUITE_P(Lying, Check, testing::ValuesIn(kLying), nameOfRow);

// ---------------------------------------------------------------------------
// Codes that are no character, with either option: errors at their places.

struct ErrorRow {
    // There is no status field, because each of these rows must end with 1, which the test states
    // itself.
    const char *name;
    std::string_view source;
    std::vector<std::string> options;
    // One text serves both --decode and --check, so a message in these rows must not depend on the
    // mode.
    std::string_view errors;
};

void PrintTo(const ErrorRow &row, std::ostream *out) {
    *out << row.name;
}

// A code is reported as the source spells it, with the hex form added for decimal: 54911 is
// 0xD67F. A bad pair of bytes is placed at its first byte. In the two column rows the code stands
// at 32 whether the source is UTF-8 or GBK; counted in bytes it would be 36 and 34. Where no table
// is found there is no place to name, so the message begins with the program's name.
const ErrorRow kErrors[] = {
    {"code_outside_code_page_936",
     "unsigned short t[] = {\n0xD6D0,0xD67F,0};\n",
     {},
     "-:2:8: error: '0xD67F' is no character of code page 936\n"},
    {"decimal_code_outside_code_page_936",
     "unsigned short t[] = {54911};",
     {},
     "-:1:23: error: '54911' (0xD67F) is no character of code page 936\n"},
    {"lone_lead_byte_as_a_code",
     "unsigned short t[] = {\n  0xD6,0xD0,0};\n",
     {},
     "-:2:3: error: '0xD6' is a lone byte above 0x80, no character of code page 936: in an "
     "unsigned short table a double-byte code is one entry, lead byte high\n"
     "-:2:8: error: '0xD0' is a lone byte above 0x80, no character of code page 936: in an "
     "unsigned short table a double-byte code is one entry, lead byte high\n"},
    {"lone_byte_0xff_as_a_code",
     "unsigned short t[] = {0x80,0xFF};",
     {},
     "-:1:28: error: '0xFF' is a lone byte above 0x80, no character of code page 936: in an "
     "unsigned short table a double-byte code is one entry, lead byte high\n"},
    {"more_than_an_unsigned_short",
     "unsigned short t[] = {0x1D6D0, 99999999999};",
     {},
     "-:1:23: error: '0x1D6D0' is more than an unsigned short holds\n"
     "-:1:32: error: '99999999999' is more than an unsigned short holds\n"},
    {"lone_byte_in_bytes",
     "unsigned char t[] = {0x41,0xFF,0};",
     {"--bytes"},
     "-:1:27: error: '0xFF' is a lone byte above 0x80, no character of code page 936\n"},
    {"lead_byte_without_its_trail",
     "unsigned char t[] = {0x41,0xD6,0};",
     {"--bytes"},
     "-:1:27: error: '0xD6' is a lead byte without its trail byte, no character of code page "
     "936\n"},
    {"byte_pair_outside_code_page_936",
     "unsigned char t[] = {\n0xD6,0x7F,0};",
     {"--bytes"},
     "-:2:1: error: '0xD6' and '0x7F' are no character of code page 936\n"},
    {"more_than_an_unsigned_char",
     "unsigned char t[] = {0xD6D0,0};",
     {"--bytes"},
     "-:1:22: error: '0xD6D0' is more than an unsigned char holds\n"},
    {"column_counts_characters",
     "/* 中文 */ unsigned short t[] = {0xD67F};",
     {},
     "-:1:32: error: '0xD67F' is no character of code page 936\n"},
    {"column_in_a_gbk_source",
     "/* \xD6\xD0\xCE\xC4 */ unsigned short t[] = {0xD67F};",
     {"--from", "gbk"},
     "-:1:32: error: '0xD67F' is no character of code page 936\n"},
    {"no_table",
     "int main(void) { return 0; }\n",
     {},
     "quelmar-table: there is no table to read: no unsigned short array with its entries in "
     "braces (unsigned char tables are read with --bytes)\n"},
    {"no_table_with_bytes",
     "extern const unsigned short t[3];\n",
     {"--bytes"},
     "quelmar-table: there is no table to read: no unsigned short or unsigned char array with "
     "its entries in braces\n"},
    {"no_table_of_that_name",
     "unsigned short t[] = {0xD6D0,0};\n",
     {"-n", "title"},
     "quelmar-table: there is no table named 'title' (unsigned char tables are read with "
     "--bytes)\n"},
};

class CodeError : public testing::TestWithParam<ErrorRow> {};

// An error differs from a note or a warning in that nothing at all is written, even when other
// codes of the table are good.
TEST_P(CodeError, isAnErrorAtItsPlaceAndNothingIsWritten) {
    const ErrorRow &row = GetParam();
    // Runs each row twice, since both modes read tables and must reject the same codes with the
    // same words.
    for (const char *mode : {"--decode", "--check"}) {
        const Result result = run(joined({mode}, row.options), row.source);
        // The mode is added to each message because the row's name alone does not tell which of
        // the two runs failed.
        EXPECT_EQ(result.status, 1) << mode;
        EXPECT_EQ(result.output, "") << mode;
        EXPECT_EQ(result.errors, row.errors) << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, CodeError, testing::ValuesIn(kErrors), nameOfRow);

// The counterpart of the left-out rows: with no other table to write, the same kind of note is
// followed by an error and the status becomes 1 instead of 0.
TEST(LeftOutTables, thatAreAllTheTablesFailTheRun) {
    const Result result = run({"--decode"}, "unsigned short t[] = {0x20,0};");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "-:1:16: note: 't' is left out of the strings file: its text begins with a space, "
              "which a strings file trims\n"
              "quelmar-table: there is nothing to write: every table was left out\n");
}

// A file of lying comments says twenty of them, then how many more.
TEST(CheckList, showsTwentyThenHowManyMore) {
    std::string source = "unsigned short t[] = {\n";
    // Each of the 25 lines holds the code of 中 under a comment that says 文, so each gives exactly
    // one warning.
    for (int line = 0; line < 25; ++line) {
        source += "0xD6D0,    //文\n";
    }
    // The closing 0 has no comment and adds no warning, which keeps the count at 25.
    source += "0};\n";
    const Result result = run({"--check"}, source);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> lines = linesOf(result.errors);
    // Twenty warnings and one line for the rest. The test must stop here if the count is wrong, as
    // the next checks index into the list.
    ASSERT_EQ(lines.size(), 21u) << result.errors;
    EXPECT_EQ(lines[19], "-:21:12: warning: the comment says '文' but the codes are '中'");
    // 25 warnings less the 20 shown leave 5.
    EXPECT_EQ(lines[20], "quelmar-table: -: note: 5 more messages not shown");
}

// ---------------------------------------------------------------------------
// Files: several sources, -o, and the sources kept.

using ReadBackFiles = ScratchFolder;

// The order of the files on the command line is the order of the strings, so title comes before
// ver.
TEST_F(ReadBackFiles, readsEverySourceInTurnIntoOneStringsFile) {
    writeAll(folder / "menu.c", "unsigned short title[] = {0xD6D0,0};    //中\n");
    // The comment is wrong on purpose: decoding must give 文 from the code 0xCEC4 and pay no heed
    // to 午, while checking must report it. The file's name also takes a path outside ASCII through
    // the arguments and the messages.
    writeAll(folder / u8"版本.c", "unsigned short ver[] = {0xCEC4,0};    //午\n");
    const fs::path strings = folder / "lcd_strings.txt";
    // An earlier file at the output path must be replaced whole, with none of its text left in
    // front or behind.
    writeAll(strings, "earlier strings\n");
    const Result result =
        run({"--decode", "-o", u8(strings), u8(folder / "menu.c"), u8(folder / u8"版本.c")});
    ASSERT_EQ(result.status, 0) << result.errors;
    // With -o the strings go to the file and standard output stays empty.
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(readAll(strings), systemStrings("title=中\nver=文\n"));
    const Result checked = run({"--check", u8(folder / "menu.c"), u8(folder / u8"版本.c")});
    EXPECT_EQ(checked.status, 1);
    // Messages name the file as it was given where standard input would show a dash. Only the
    // second source appears, since the comment in menu.c agrees with its code.
    EXPECT_EQ(checked.errors, u8(folder / u8"版本.c") +
                                  ":1:39: warning: the comment says '午' but the codes are '文'\n");
}

// The good source comes first and the missing one second, so the test fails if output is opened or
// written before every source has been read.
TEST_F(ReadBackFiles, thatCannotBeReadWriteNothing) {
    writeAll(folder / "menu.c", "unsigned short title[] = {0xD6D0,0};\n");
    const fs::path strings = folder / "lcd_strings.txt";
    writeAll(strings, "earlier strings\n");
    const Result result =
        run({"--decode", "-o", u8(strings), u8(folder / "menu.c"), u8(folder / "missing.c")});
    EXPECT_EQ(result.status, 1);
    // Only the start is compared. What follows the last colon is left open, so the test does not
    // depend on the wording of the reason.
    EXPECT_TRUE(
        result.errors.starts_with("quelmar-table: " + u8(folder / "missing.c") + ": cannot read: "))
        << result.errors;
    // The earlier strings must be intact, not emptied: opening the output for writing too soon
    // would already truncate it.
    EXPECT_EQ(readAll(strings), "earlier strings\n");
}

// The one file is both source and output. Decoding it would succeed, so it is the comparison of
// input and output paths that has to stop the run.
TEST_F(ReadBackFiles, neverOverwritesASource) {
    writeAll(folder / "menu.c", "unsigned short title[] = {0xD6D0,0};\n");
    const Result result = run({"--decode", "-o", u8(folder / "menu.c"), u8(folder / "menu.c")});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("is also an input file"), std::string::npos) << result.errors;
    // The message alone would not prove that the source survived, so its content is read back as
    // well.
    EXPECT_EQ(readAll(folder / "menu.c"), "unsigned short title[] = {0xD6D0,0};\n");
}

// ---------------------------------------------------------------------------
// Wrong uses.

struct UsageRow {
    const char *name;
    std::vector<std::string> arguments;
    // A part of the expected message and not all of it; the rest may change without touching these
    // rows.
    std::string_view says;
};

void PrintTo(const UsageRow &row, std::ostream *out) {
    *out << row.name;
}

// A message about two options names them in the order given, which the row with --prefix in front
// shows, and by their long names: -o is reported as --output. Several FILE arguments are refused
// only without --decode or --check, as the file tests above pass two.
const UsageRow kUsage[] = {
    {"decode_and_check", {"--decode", "--check"}, "--decode and --check cannot be used together"},
    {"decode_and_header",
     {"--decode", "--header", "lcd.h"},
     "--decode and --header cannot be used together"},
    {"decode_and_prefix",
     {"--prefix", "const", "--decode"},
     "--prefix and --decode cannot be used together"},
    {"decode_and_target",
     {"--decode", "--target", "avr"},
     "--decode and --target cannot be used together"},
    {"check_and_target",
     {"--check", "--target", "sdcc"},
     "--check and --target cannot be used together"},
    {"decode_and_include",
     {"--decode", "--include", "config.h"},
     "--decode and --include cannot be used together"},
    {"decode_and_strings",
     {"--decode", "--strings"},
     "--decode and --strings cannot be used together"},
    {"decode_and_ascii", {"--decode", "--ascii"}, "--decode and --ascii cannot be used together"},
    {"decode_and_gb2312",
     {"--decode", "--gb2312"},
     "--decode and --gb2312 cannot be used together"},
    {"decode_and_unique",
     {"--decode", "--unique"},
     "--decode and --unique cannot be used together"},
    {"check_and_output",
     {"--check", "-o", "x.txt"},
     "--check and --output cannot be used together"},
    {"check_and_encoding",
     {"--check", "--encoding", "gbk"},
     "--check and --encoding cannot be used together"},
    {"check_and_line_ends",
     {"--check", "--line-ends", "lf"},
     "--check and --line-ends cannot be used together"},
    {"check_and_header",
     {"--check", "--header", "x.h"},
     "--check and --header cannot be used together"},
    {"two_texts_without_decode",
     {"a.txt", "b.txt"},
     "unexpected argument 'b.txt': only one FILE can be given"},
    {"decode_with_a_wrong_name", {"--decode", "-n", "1st"}, "'1st' is not a C identifier"},
    {"decode_from_latin1", {"--decode", "--from", "latin1"}, "'latin1' is neither utf-8 nor gbk"},
};

class ReadBackUsage : public testing::TestWithParam<UsageRow> {};

// Wrong arguments end with 2, apart from the 1 that bad sources and lying comments give, so a
// caller can tell the two cases.
TEST_P(ReadBackUsage, exitsWithTwoAndPointsToHelp) {
    // The input is a valid table, so a failure can come from nothing but the arguments.
    const Result result = run(GetParam().arguments, "unsigned short t[] = {0xD6D0,0};");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_NE(result.errors.find(GetParam().says), std::string::npos) << result.errors;
    // Besides naming the mistake, the error text must tell the user where to find the options.
    EXPECT_NE(result.errors.find("--help"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(Errors, ReadBackUsage, testing::ValuesIn(kUsage), nameOfRow);

} // namespace
