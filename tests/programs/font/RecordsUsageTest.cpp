// --form records and its types, in-process: the wrong uses of the record
// options, and the two ways a driver takes the records, with its own types
// and with the records' header.

#include "programs/font/FontProgram.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Result = ProgramResult;

// The whole line has to be equal, so trailing blanks or a comment after the text would make this
// false. It suits lines whose full text the test knows, such as an #include.
bool hasLine(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A prefix is enough here because the tests look for array definitions up to the opening bracket.
// What stands in the brackets, and the text after them, can change without failing a test.
bool hasLineStarting(const std::vector<std::string> &lines, std::string_view start) {
    return std::any_of(lines.begin(), lines.end(),
                       [start](const std::string &line) { return line.starts_with(start); });
}

// A full-width character and an ASCII one: a record of each kind.
constexpr std::string_view kText = "中A";

// Gives each test a scratch folder and one way to run the program on the same font, size and text.
// As kText holds one full-width and one ASCII character, a successful run has one record of each
// kind, which is why the tests expect counts of 1.
class Records : public ScratchFolder {
protected:
    // HEADER stands for lcd.h in the folder.
    Result run(const std::vector<std::string> &options) {
        // --ascii is what brings in the records of single-byte characters, so each run has to
        // settle a type for them as well. Taking it out would change which of the --no-typedef
        // rows are refused.
        std::vector<std::string> arguments{"quelmar-font", "--font", kUnifontPcf.path,
                                           "--size",       "16",     "--ascii"};
        // The folder is not known when the static tables are built, so they carry the word HEADER.
        // An option has to be exactly that word to be replaced; a longer one that contains it goes
        // through as it is.
        for (const std::string &option : options) {
            arguments.push_back(option == "HEADER" ? header() : option);
        }
        arguments.insert(arguments.end(), {"-o", u8(folder / "out.c")});
        // Taken after the command line is built and before the program starts, so a later
        // difference from listing() is what the program itself did. Files that a test puts in the
        // folder before calling run are part of it.
        before = listing();
        return runProgram(runFontProgram, arguments, kText);
    }

    // run and the expected messages both take the path from here, so a message that quotes the
    // header is compared with the very text the program was given.
    std::string header() const { return u8(folder / "lcd.h"); }

    // Set by run on each call, so it is empty until the first call and later describes the folder
    // before the latest one.
    std::set<std::string> before;
};

// ---------------------------------------------------------------------------
// Wrong uses: exit status 2, the reason, and no file written.

struct UsageRow {
    // PrintTo writes this to tell the rows apart when a test fails.
    const char *name;
    // Passed to run, which puts the program name, font, size and --ascii in front and the output
    // file behind. A row therefore lists just what is special to it.
    std::vector<std::string> options;
    // HEADER stands for the header's path as given.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageRow. Without it a failure would print the raw bytes of the row.
void PrintTo(const UsageRow &row, std::ostream *out) {
    *out << row.name;
}

// Without -n the array is called font, and the other names follow from it: font_half, font_count,
// font_half_count, font_record and font_half_record. With -n GB16 they become GB16_half,
// GB16_record and so on. The clash rows give an option one of these names, or LCD_H, the guard
// that follows from lcd.h. Messages leave out the program's name and the closing help line, which
// the test adds.
const UsageRow kUsageErrors[] = {
    {"record_type_without_records",
     {"--record-type", "typFNT_GB16"},
     "--record-type needs --form records"},
    {"record_type_with_the_index_form",
     {"--form", "index", "--record-type", "typFNT_GB16"},
     "--record-type needs --form records"},
    {"half_record_type_without_records",
     {"--half-record-type", "typFNT_ASC16"},
     "--half-record-type needs --form records"},
    {"no_typedef_without_records", {"--no-typedef"}, "--no-typedef needs --form records"},
    {"no_typedef_with_the_index_form",
     {"--form", "index", "--no-typedef"},
     "--no-typedef needs --form records"},
    {"one_type_for_both_kinds",
     {"--form", "records", "--record-type", "glyph", "--half-record-type", "glyph"},
     "'glyph' cannot be the type of both kinds of records"},
    {"record_type_is_the_half_records_own",
     {"--form", "records", "--record-type", "font_half_record"},
     "'font_half_record' cannot be the type of both kinds of records"},
    {"half_record_type_is_the_full_records_own",
     {"--form", "records", "--half-record-type", "font_record"},
     "'font_record' cannot be the type of both kinds of records"},
    {"half_record_type_is_the_full_records_own_of_a_name",
     {"--form", "records", "-n", "GB16", "--half-record-type", "GB16_record"},
     "'GB16_record' cannot be the type of both kinds of records"},
    {"record_type_is_the_array",
     {"--form", "records", "--record-type", "font"},
     "'font' is the name of what the file declares, not a type for its records"},
    {"record_type_is_the_half_array",
     {"--form", "records", "--record-type", "font_half"},
     "'font_half' is the name of what the file declares, not a type for its records"},
    {"record_type_is_the_count",
     {"--form", "records", "--record-type", "font_count"},
     "'font_count' is the name of what the file declares, not a type for its records"},
    {"half_record_type_is_the_half_count",
     {"--form", "records", "--half-record-type", "font_half_count"},
     "'font_half_count' is the name of what the file declares, not a type for its records"},
    {"half_record_type_is_the_array",
     {"--form", "records", "--half-record-type", "font"},
     "'font' is the name of what the file declares, not a type for its records"},
    {"record_type_is_the_half_array_of_a_name",
     {"--form", "records", "-n", "GB16", "--record-type", "GB16_half"},
     "'GB16_half' is the name of what the file declares, not a type for its records"},
    {"record_type_is_the_headers_include_guard",
     {"--form", "records", "--header", "HEADER", "--record-type", "LCD_H"},
     "'LCD_H' is the include guard of HEADER, not a name for a type for the records"},
    {"half_record_type_is_the_headers_include_guard",
     {"--form", "records", "--header", "HEADER", "--half-record-type", "LCD_H"},
     "'LCD_H' is the include guard of HEADER, not a name for a type for the records"},
    {"record_type_is_main",
     {"--form", "records", "--record-type", "main"},
     "'main' is the name of the C program's main function, not a name for a type for the records"},
    {"records_named_main",
     {"--form", "records", "-n", "main"},
     "'main' is the name of the C program's main function, not a name for an array"},
    {"records_named_as_the_headers_include_guard",
     {"--form", "records", "-n", "LCD_H", "--header", "HEADER"},
     "'LCD_H' is the include guard of HEADER, not a name for an array"},
    // --ascii is every run's: the records of ASCII need a type that the
    // driver has.
    {"no_typedef_with_single_byte_characters_and_no_half_record_type",
     {"--form", "records", "--no-typedef"},
     "--no-typedef leaves the records of single-byte characters (of --half-font or --ascii) "
     "without a type: name the driver's with --half-record-type"},
    {"no_typedef_with_only_the_full_records_type",
     {"--form", "records", "--record-type", "typFNT_GB16", "--no-typedef"},
     "--no-typedef leaves the records of single-byte characters (of --half-font or --ascii) "
     "without a type: name the driver's with --half-record-type"},
    {"record_type_is_a_keyword",
     {"--form", "records", "--record-type", "struct"},
     "--record-type: 'struct' is a C or C++ keyword, not a name for a type"},
};

// WithParamInterface is used instead of TestWithParam because the scratch folder fixture already
// brings testing::Test, and a second copy of that base would be ambiguous.
class RecordsUsage : public Records, public testing::WithParamInterface<UsageRow> {};

// Unlike the tests of runs taken, this one does not skip when the font is absent. On such a
// machine it passes only if the options are refused before the font is missed.
TEST_P(RecordsUsage, exitsWithTwoSaysWhyAndWritesNothing) {
    const Result result = run(GetParam().options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    std::string message = GetParam().message;
    // The row is shared and const, so the change is made in a copy. The 6 is the length of HEADER,
    // and just the first occurrence is replaced, which is enough as no message in the table has
    // two.
    if (const std::size_t at = message.find("HEADER"); at != std::string::npos) {
        message.replace(at, 6, header());
    }
    // The whole error text is compared, so an extra warning, or a second complaint about the same
    // options, fails the row too.
    EXPECT_EQ(result.errors,
              "quelmar-font: " + message + "\nRun 'quelmar-font --help' for more information.\n");
    // run filled before just ahead of the program's start, so equal listings mean that neither
    // out.c nor lcd.h appeared.
    EXPECT_EQ(listing(), before);
}

// ValuesIn reads the table while the file's static objects are being initialised, in the order
// they are written. The table has to stay above this line.
INSTANTIATE_TEST_SUITE_P(Options, RecordsUsage, testing::ValuesIn(kUsageErrors), nameOfRow);

// ---------------------------------------------------------------------------
// Runs taken.

// A vendor's driver brings its own record types: the C file names them and
// defines none.
TEST_F(Records, withTheDriversOwnTypesDefinesNoType) {
    // GTEST_SKIP returns from the test body, so nothing below runs without the font. The check
    // stands here because this fixture has no SetUp of its own to do it.
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // --half-record-type is needed beside --record-type: with --no-typedef and the ASCII records
    // of run, leaving it out is one of the refused uses above.
    const Result result =
        run({"--form", "records", "-n", "GB16", "--record-type", "typFNT_GB16",
             "--half-record-type", "typFNT_ASC16", "--no-typedef", "--include", "oled.h"});
    // ASSERT, not EXPECT, as the lines below read a file that a failed run need not have written.
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = readAll(folder / "out.c");
    EXPECT_EQ(source.find("typedef"), std::string::npos) << source;
    // This one search covers both default type names, GB16_record and GB16_half_record, since each
    // contains the text. The driver's types do not contain it.
    EXPECT_EQ(source.find("_record"), std::string::npos) << source;
    const std::vector<std::string> lines = linesOf(source);
    EXPECT_TRUE(hasLine(lines, "#include \"oled.h\"")) << source;
    EXPECT_TRUE(hasLineStarting(lines, "typFNT_GB16 GB16[")) << source;
    EXPECT_TRUE(hasLineStarting(lines, "typFNT_ASC16 GB16_half[")) << source;
    EXPECT_NE(source.find("GB16_count = 1"), std::string::npos) << source;
    EXPECT_NE(source.find("GB16_half_count = 1"), std::string::npos) << source;
}

// A vendor's header may have no include guard: the C file includes only its
// own header, and that one the vendor's, once.
TEST_F(Records, withTheDriversOwnTypesAndAHeaderIncludeTheDriversHeaderOnce) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // The same options as in the test before plus --header, so the difference in the results comes
    // from the header alone.
    const Result result = run({"--form", "records", "-n", "GB16", "--record-type", "typFNT_GB16",
                               "--half-record-type", "typFNT_ASC16", "--no-typedef", "--include",
                               "oled.h", "--header", "HEADER"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::vector<std::string> source = linesOf(readAll(folder / "out.c"));
    const std::vector<std::string> declarations = linesOf(readAll(folder / "lcd.h"));
    // Collects the #include lines in file order, repeats included. Comparing the whole list then
    // shows a second or an additional include, which a search for one line would miss.
    const auto includes = [](const std::vector<std::string> &lines) {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [](const std::string &line) { return line.starts_with("#include"); });
        return found;
    };
    // The option gave a full path, yet the C file has to name lcd.h without a folder.
    EXPECT_EQ(includes(source), std::vector<std::string>{"#include \"lcd.h\""});
    EXPECT_EQ(includes(declarations), std::vector<std::string>{"#include \"oled.h\""});
}

// With a header, the types and the counts are declared there once, and the
// C file includes it by its name alone, as it sits beside it.
TEST_F(Records, withAHeaderDeclareTheTypesAndCountsOnlyThere) {
    if (!present(kUnifontPcf)) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // No record types are named, so the program has to declare its own: font_record and
    // font_half_record, after the default array name.
    const Result result = run({"--form", "records", "--header", "HEADER"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string source = readAll(folder / "out.c");
    const std::string declarations = readAll(folder / "lcd.h");

    const std::vector<std::string> headerLines = linesOf(declarations);
    // Accepts a typedef that is complete on one line. The blank put before the type makes the
    // whole name count: a line ending in my_font_record; would not pass for font_record.
    const auto typedefOf = [&headerLines](std::string_view type) {
        // Built piece by piece: MinGW's g++ 12 sees a false overlap in " " + std::string(...)
        // at -O3.
        std::string ending = " ";
        ending += type;
        ending += ";";
        return std::any_of(headerLines.begin(), headerLines.end(), [&ending](const std::string &l) {
            return l.starts_with("typedef struct ") && l.ends_with(ending);
        });
    };
    EXPECT_TRUE(typedefOf("font_record")) << declarations;
    EXPECT_TRUE(typedefOf("font_half_record")) << declarations;
    // Both counts need their own search, because font_half_count does not contain the text
    // font_count. The same holds for the two searches in the C file below.
    EXPECT_NE(declarations.find("font_count = 1"), std::string::npos) << declarations;
    EXPECT_NE(declarations.find("font_half_count = 1"), std::string::npos) << declarations;

    EXPECT_EQ(source.find("typedef"), std::string::npos) << source;
    EXPECT_EQ(source.find("font_count"), std::string::npos) << source;
    EXPECT_EQ(source.find("font_half_count"), std::string::npos) << source;
    const std::vector<std::string> lines = linesOf(source);
    const auto include = std::find(lines.begin(), lines.end(), "#include \"lcd.h\"");
    // The loop below runs up to this position. Stopping here if it was not found keeps the loop
    // from reporting each line of code in the file as a further failure.
    ASSERT_NE(include, lines.end()) << source;
    // Blank lines and // comments may come before the include, but no code: the array definitions
    // use types that are declared in the header alone.
    for (auto line = lines.begin(); line != include; ++line) {
        EXPECT_TRUE(line->empty() || line->starts_with("//")) << *line;
    }
    EXPECT_TRUE(hasLineStarting(lines, "font_record font[")) << source;
    EXPECT_TRUE(hasLineStarting(lines, "font_half_record font_half[")) << source;
}

} // namespace
