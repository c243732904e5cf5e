/*
 * Runs the table program with whole command lines and compares its exit status, output and error
 * text with the expected ones. A row's arguments, with HEADER swapped for a real path where a
 * group uses it, go through run(), and the status tells the outcomes apart: 0 for a written table,
 * 1 for refused input or a failure, 2 for a wrong command line. The fixtures work in a scratch
 * folder, and the refusal tests count its entries to show that nothing was left there. The last
 * test runs the program as a child with little memory and looks at how the child ended.
 */
#include "programs/table/TableProgram.h"
#include "tests/support/InFolder.h"
#include "tests/support/LittleMemory.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// The program expects its own name as the first argument, so it is put in front here and rows
// leave it out. The vector is taken by value, which keeps the insertion away from the caller's
// row. The input is what the program finds on standard input.
Result run(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-table");
    return runProgram(runTableProgram, arguments, input);
}

// Builds the complete error text of a wrong use, the pointer to --help included. Tests compare it
// for equality, so a change to either line in the program must be made here too.
std::string usage(std::string_view message) {
    return "quelmar-table: " + std::string(message) +
           "\nRun 'quelmar-table --help' for more information.\n";
}

// 中文 under the default options: 0xD6D0 is 中, 0xCEC4 is 文, and the 0 ends the table. It is written
// with CR LF, so a test must pass it through systemLineEnds() before comparing.
constexpr std::string_view kTable = "unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n";

// ---------------------------------------------------------------------------
// "--" ends the options.

struct EndCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string file; // made in the folder, holding 中文; none when empty
    std::string_view output;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const EndCase &row, std::ostream *out) {
    *out << row.name;
}

// A word after "--" is a file name even when it spells a known option, but "-" still means
// standard input there. Options before it keep their effect: {"--name", "t", "--", "-n"} names the
// table t and reads the file called -n.
const EndCase kEnds[] = {
    {"file_named_like_an_option", {"--", "-o"}, "-o", kTable},
    {"file_named_help", {"--", "--help"}, "--help", kTable},
    {"file_named_version", {"--", "--version"}, "--version", kTable},
    {"file_named_two_dashes", {"--", "--"}, "--", kTable},
    {"file_named_with_an_empty_equals", {"--", "--output="}, "--output=", kTable},
    {"options_before_the_end_still_count",
     {"--name", "t", "--", "-n"},
     "-n",
     "unsigned short t[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n"},
    {"file_before_the_end", {"menu.txt", "--"}, "menu.txt", kTable},
    {"dash_after_the_end_is_standard_input", {"--", "-"}, "", kTable},
    {"nothing_after_the_end_reads_standard_input", {"--"}, "", kTable},
};

class EndOfOptions : public InFolder, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfOptions, makesEveryLaterArgumentTheFile) {
    if (!GetParam().file.empty()) {
        // The file is made under the folder but given to the program by its bare name, so the test
        // needs the scratch folder to be the current one.
        writeAll(folder / GetParam().file, "中文");
    }
    const Result result = run(GetParam().arguments, "中文");
    EXPECT_EQ(result.status, 0) << result.errors;
    // A file called --help or --version must give a table here; the help or version text would
    // fail this comparison.
    EXPECT_EQ(result.output, systemLineEnds(GetParam().output));
    EXPECT_EQ(result.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, EndOfOptions, testing::ValuesIn(kEnds), nameOfRow);

// ---------------------------------------------------------------------------
// Wrong uses, said whole. HEADER stands for a header in the test's folder.

struct UsageCase {
    const char *name;
    std::vector<std::string> arguments;
    // Only the message itself: usage() adds the program's name in front and the --help line after
    // it.
    std::string message;
};

void PrintTo(const UsageCase &row, std::ostream *out) {
    *out << row.name;
}

// Unprintable parts of an argument must be shown in visible form: a byte that is not valid UTF-8
// as \xFF, an invisible or control character as its code point, such as <U+200B>. The literal with
// \xFF before "bose" is split in two because b is a hexadecimal digit and would otherwise be read
// as part of the escape.
const UsageCase kUsage[] = {
    {"second_file_after_the_end",
     {"a.txt", "--", "-b"},
     "unexpected argument '-b': only one FILE can be given"},
    {"option_after_the_end_is_a_second_file",
     {"--", "a.txt", "--bytes"},
     "unexpected argument '--bytes': only one FILE can be given"},
    {"unknown_option_before_the_end", {"--bogus", "--", "x"}, "unknown option '--bogus'"},
    {"name_main",
     {"--name", "main"},
     "--name: 'main' is the name of the C program's main function, not a name for a table"},
    {"name_main_with_a_header",
     {"--name", "main", "--header", "HEADER"},
     "--name: 'main' is the name of the C program's main function, not a name for a table"},
    {"name_is_the_headers_include_guard",
     {"--header", "lcd.h", "--name", "LCD_H"},
     "--name: 'LCD_H' is the include guard of lcd.h, not a name for a table"},
    {"name_is_the_include_guard_of_a_header_in_a_folder",
     {"--name", "LCD_STRINGS_H", "--header", "out/lcd_strings.h"},
     "--name: 'LCD_STRINGS_H' is the include guard of out/lcd_strings.h, not a name for a table"},
    {"name_is_the_guard_of_a_name_without_a_letter_first",
     {"--name", "HEADER_2_H", "--header", "2.h"},
     "--name: 'HEADER_2_H' is the include guard of 2.h, not a name for a table"},
    {"name_in_gbk_bytes", {"--name", "\xD6\xD0"}, "--name: '\\xD6\\xD0' is not a C identifier"},
    {"name_with_a_zero_width_space",
     {"--name", "ti\u200Btle"},
     "--name: 'ti<U+200B>tle' is not a C identifier"},
    {"encoding_with_a_zero_width_space",
     {"--encoding", "gb\u200Bk"},
     "--encoding: 'gb<U+200B>k' is neither utf-8 nor gbk"},
    {"from_with_a_byte_that_is_not_utf8",
     {"--from", "gb\xFFk"},
     "--from: 'gb\\xFFk' is neither utf-8 nor gbk"},
    {"prefix_with_a_control_character",
     {"--prefix", "const\x01"},
     "--prefix: 'const<U+0001>' is not C identifiers separated by single spaces"},
    {"prefix_with_a_right_to_left_override",
     {"--prefix", "\u202Econst"},
     "--prefix: '<U+202E>const' is not C identifiers separated by single spaces"},
    {"unknown_option_with_a_byte_that_is_not_utf8",
     {"--ver\xFF"
      "bose"},
     "unknown option '--ver\\xFFbose'"},
    {"second_file_with_an_escape_character",
     {"a.txt", "\x1B[2Jb.txt"},
     "unexpected argument '<U+001B>[2Jb.txt': only one FILE can be given"},
    {"empty_equals_with_a_byte_that_is_not_utf8",
     {"--\xFF="},
     "--\\xFF needs a value, and there is none after the '='"},
};

class Usage : public InFolder, public testing::WithParamInterface<UsageCase> {};

// The arguments alone must decide these cases: the input is 中文, which converts without error, so a
// status of 2 cannot come from the text.
TEST_P(Usage, isSaidInTheProgramsWordsWithExitStatusTwo) {
    const std::string header = u8(folder / "lcd.h");
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        // Only an argument that is exactly HEADER is swapped. The path lies in the scratch folder,
        // so a header written by mistake would be counted below.
        arguments.push_back(argument == "HEADER" ? header : argument);
    }
    const Result result = run(arguments, "中文");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, usage(GetParam().message));
    EXPECT_EQ(entries(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Errors, Usage, testing::ValuesIn(kUsage), nameOfRow);

// Names that only look like the refused ones.
struct NameCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view output;
};

void PrintTo(const NameCase &row, std::ostream *out) {
    *out << row.name;
}

// The include guard is refused only for the header it belongs to, and letter case counts. With
// lcd.h the guard is LCD_H, so lcd_h and MENU_H pass, and LCD_H itself passes when no header is
// asked for. With a header, the output starts by including it under its bare file name.
const NameCase kNames[] = {
    {"guard_like_name_without_a_header",
     {"--name", "LCD_H"},
     "unsigned short LCD_H[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"guard_in_small_letters",
     {"--name", "lcd_h", "--header", "HEADER"},
     "#include \"lcd.h\"\r\n\r\nunsigned short lcd_h[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"guard_of_another_header",
     {"--name", "MENU_H", "--header", "HEADER"},
     "#include \"lcd.h\"\r\n\r\nunsigned short MENU_H[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"main_as_part_of_a_name",
     {"--name", "main_menu"},
     "unsigned short main_menu[] = {\r\n0xD6D0,0};    //中\r\n"},
    {"main_in_capitals", {"--name", "Main"}, "unsigned short Main[] = {\r\n0xD6D0,0};    //中\r\n"},
};

class AcceptedName : public InFolder, public testing::WithParamInterface<NameCase> {};

TEST_P(AcceptedName, namesTheTable) {
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        // The header must be called lcd.h, because the expected outputs include it by that name
        // and the rows are chosen around its guard LCD_H.
        arguments.push_back(argument == "HEADER" ? u8(folder / "lcd.h") : argument);
    }
    const Result result = run(arguments, "中");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, systemLineEnds(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(Names, AcceptedName, testing::ValuesIn(kNames), nameOfRow);

// ---------------------------------------------------------------------------
// Refused input, said whole. FILE stands for the input's name, HEADER for
// the header's.

struct RefusalCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string_view input;
    std::string errors;
};

void PrintTo(const RefusalCase &row, std::ostream *out) {
    *out << row.name;
}

// Columns count characters from 1, not bytes, and leading spaces count. In "  LCD_STRINGS_H=菜单"
// the name starts after two spaces, giving 3:3 on the third line. In "ok = 中" followed by U+FE0F,
// 中 is the sixth character, so the selector is reported at 1:7. LCD_STRINGS without the _H is not
// the guard and gets no error.
const RefusalCase kRefusals[] = {
    {"strings_names_main_and_the_include_guard",
     {"--strings", "--header", "HEADER"},
     "ok=确定\nmain = 返回\n  LCD_STRINGS_H=菜单\nLCD_STRINGS=中\n",
     "FILE:2:1: error: 'main' is the name of the C program's main function, not a name for a "
     "table\n"
     "FILE:3:3: error: 'LCD_STRINGS_H' is the include guard of HEADER, not a name for a table\n"},
    {"strings_name_main_without_a_header",
     {"--strings"},
     "main=确定\n",
     "FILE:1:1: error: 'main' is the name of the C program's main function, not a name for a "
     "table\n"},
    {"strings_name_with_a_zero_width_space",
     {"--strings"},
     "ok=确定\nti\u200Btle=菜单\n",
     "FILE:2:1: error: 'ti<U+200B>tle' is not a C identifier\n"},
    {"strings_name_with_a_byte_order_mark_inside",
     {"--strings"},
     "a\uFEFF=中\n",
     "FILE:1:1: error: 'a<U+FEFF>' is not a C identifier\n"},
    {"strings_names_with_a_bidi_isolate",
     {"--strings"},
     "\u2066a=中\n\u2066a=文\n",
     "FILE:1:1: error: '<U+2066>a' is not a C identifier\n"
     "FILE:2:1: error: '<U+2066>a' is not a C identifier\n"},
    {"zero_width_space_in_the_text",
     {},
     "中\u200B文",
     "FILE:1:2: error: U+200B is not in code page 936\n"},
    {"right_to_left_override_in_the_text",
     {},
     "中\u202E文",
     "FILE:1:2: error: U+202E is not in code page 936\n"},
    {"soft_hyphen_in_the_text",
     {},
     "中\u00AD",
     "FILE:1:2: error: U+00AD is not in code page 936\n"},
    {"byte_order_mark_after_the_start",
     {},
     "中\uFEFF",
     "FILE:1:2: error: U+FEFF is not in code page 936\n"},
    {"variation_selector_in_the_strings_text",
     {"--strings"},
     "ok = 中\uFE0F\n",
     "FILE:1:7: error: U+FE0F is not in code page 936\n"},
};

class ShownRefusal : public InFolder, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ShownRefusal, namesWhatCannotBeSeenAndWritesNothing) {
    // The file name matters: lcd_strings.h has the include guard LCD_STRINGS_H, which the first
    // row uses as a table name.
    const std::string header = u8(folder / "lcd_strings.h");
    std::vector<std::string> arguments;
    for (const std::string &argument : GetParam().arguments) {
        arguments.push_back(argument == "HEADER" ? header : argument);
    }
    const Result result = run(arguments, std::string(GetParam().input));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    // Standard input is called "-" in messages, so "FILE:" becomes "-:". The header's path is put
    // in last, so its own text is not searched for "FILE:".
    EXPECT_EQ(result.errors,
              replaced(replaced(GetParam().errors, "FILE:", "-:"), "HEADER", header));
    EXPECT_EQ(entries(), 0u) << "the header was written";
}

INSTANTIATE_TEST_SUITE_P(Inputs, ShownRefusal, testing::ValuesIn(kRefusals), nameOfRow);

using FileNameInMessage = InFolder;

// The name of the file itself holds what cannot be seen: first a zero width space in a file that
// exists, then a byte that is not UTF-8 in one that does not.
TEST_F(FileNameInMessage, namesWhatCannotBeSeen) {
    writeAll(folder / u8"menu\u200B.txt", "中A");
    const Result refused = run({"menu\u200B.txt"});
    EXPECT_EQ(refused.status, 1);
    // A is the second character after 中, hence 1:2. Only the start of the message is compared; the
    // reason after it is tested elsewhere.
    const std::string place = "menu<U+200B>.txt:1:2: error: 'A' (U+0041)";
    EXPECT_EQ(refused.errors.substr(0, place.size()), place);

    const Result missing = run({"no\xFFsuch.txt"});
    EXPECT_EQ(missing.status, 1);
    // The text after "cannot read: " is left out of the comparison because it depends on the
    // system.
    const std::string start = "quelmar-table: no\\xFFsuch.txt: cannot read: ";
    EXPECT_EQ(missing.errors.substr(0, start.size()), start) << missing.errors;
}

// ---------------------------------------------------------------------------
// Memory that runs out.

using LittleMemory = InFolder;

TEST_F(LittleMemory, endsWithOutOfMemoryAndExitStatusOne) {
    // Where memory cannot be limited the test is skipped with the reason, since the program might
    // then read the large file without trouble.
    if (const std::optional<std::string> why = whyMemoryCannotBeLimited()) {
        GTEST_SKIP() << *why;
    }
    // 256 MiB of text, sparse: no disk space, but reading it needs the memory.
    const fs::path input = folder / "large.txt";
    writeAll(input, "中文");
    // 256 shifted by 20 is 268,435,456 bytes. The file keeps its six bytes of 中文 and reads as
    // zeros from there on.
    fs::resize_file(input, std::uintmax_t{256} << 20);
    const std::vector<std::string> arguments{"quelmar-table", "-o", u8(folder / "large.c"),
                                             u8(input)};
    // run() is not used here, so the arguments above already hold the program's name. The number
    // passed is 67,108,864, a quarter of the file's size, so the text cannot fit.
    const ChildEnd end = runWithLittleMemory(
        [&](Console &console) { return runTableProgram(arguments, console); }, 64u << 20);
    // An assertion, because the exit status below means something only if the child ended by
    // itself and not by a signal.
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal << "\n" << end.errors;
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.errors, "quelmar-table: out of memory\n");
    // The one entry is the input: neither large.c nor a temporary file may remain.
    EXPECT_EQ(entries(), 1u) << "a temporary file was left behind";
}

} // namespace
