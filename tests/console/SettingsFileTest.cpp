/*
 * Checks the text form of program settings in both directions, and the command-line words they
 * turn into. settingsFileText writes name and value pairs, and readSettings gives them back with
 * their positions or reports a fault, which settingsErrorWords puts into a sentence. Most tests
 * are tables of rows run through one body, where a read must be free of error before its settings
 * are compared. settingsArguments is tested apart from the file text, on settings given directly.
 */
#include "console/SettingsFile.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Drops the line and columns of each setting, so comparisons look at names, values and order
// alone. Positions are checked separately.
std::vector<Setting> settingsOf(const SettingsRead &read) {
    std::vector<Setting> settings;
    for (const ReadSetting &setting : read.settings) {
        settings.push_back(setting.setting);
    }
    return settings;
}

// ---------------------------------------------------------------------------
// Any value written is read back the same.

struct RoundTripCase {
    const char *name;
    std::string value;
    // The line it is written as.
    std::string line;
};

// GoogleTest finds this by argument lookup and prints the row's name in a failure, in place of the
// raw bytes of the struct.
void PrintTo(const RoundTripCase &row, std::ostream *out) {
    *out << row.name;
}

const RoundTripCase kRoundTrips[] = {
    {"plain_word_bare", "pages", "name = pages"},
    {"number_bare", "16", "name = 16"},
    {"relative_path_bare", "fonts/unifont.pcf.gz", "name = fonts/unifont.pcf.gz"},
    {"chinese_file_name_bare", "菜单/欢迎.txt", "name = 菜单/欢迎.txt"},
    {"flag_as_its_name_alone", "", "name"},
    {"true_as_a_value", "true", "name = true"},
    {"space_inside_single_quoted", "lcd strings.txt", "name = 'lcd strings.txt'"},
    {"leading_and_trailing_spaces_kept", "  a  ", "name = '  a  '"},
    {"hash_single_quoted", "#RRGGBB", "name = '#RRGGBB'"},
    {"equals_single_quoted", "a=b", "name = 'a=b'"},
    {"windows_path_keeps_backslashes", "C:\\固件\\menu.txt", "name = 'C:\\固件\\menu.txt'"},
    {"double_quote_single_quoted", "say \"hi\"", "name = 'say \"hi\"'"},
    {"single_quote_double_quoted", "it's", "name = \"it's\""},
    {"both_quotes_and_backslash", "a'b\"c\\d", "name = \"a'b\\\"c\\\\d\""},
    {"starts_with_a_quote", "'x", "name = \"'x\""},
    {"newline_and_tab_escaped", "a\nb\tc\r", "name = \"a\\nb\\tc\\r\""},
    {"other_control_in_hex", std::string("a\x01z\x7F", 4), "name = \"a\\x01z\\x7F\""},
    {"nul_in_hex", std::string("a\0b", 3), "name = \"a\\x00b\""},
    {"dash_first_bare", "-", "name = -"},
    {"words_with_spaces_single_quoted", "const __code", "name = 'const __code'"},
    {"c_keyword_with_angle_brackets", "<avr/pgmspace.h>", "name = '<avr/pgmspace.h>'"},
};

class SettingsRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsRoundTrip, writtenValueIsReadBackTheSame) {
    const std::vector<Setting> settings{{"name", GetParam().value}};
    const std::string text = settingsFileText("quelmar-font", settings);
    // Comparing the exact text pins the quoting, which the reading back alone would not: another
    // valid form would give the same value.
    EXPECT_EQ(text, "# quelmar-font settings\n" + GetParam().line + "\n");
    const SettingsRead read = readSettings(text);
    // The streamed words are evaluated only when the assertion fails, so error is dereferenced
    // only when it holds a fault.
    ASSERT_FALSE(read.error) << settingsErrorWords(*read.error);
    EXPECT_EQ(settingsOf(read), settings);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRoundTrip, testing::ValuesIn(kRoundTrips), nameOfRow);

// The two image entries show that a repeated name is kept as separate settings in their order,
// neither merged nor overwritten.
TEST(SettingsFile, everySettingIsReadBackInItsOrderAtItsLine) {
    const std::vector<Setting> settings{{"font", "unifont.pcf.gz"},
                                        {"size", "16"},
                                        {"ascii", ""},
                                        {"image", "a b.png"},
                                        {"image", "logo.png"}};
    const SettingsRead read = readSettings(settingsFileText("quelmar-image", settings));
    ASSERT_FALSE(read.error);
    EXPECT_EQ(settingsOf(read), settings);
    // Stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(read.settings.size(), 5u);
    EXPECT_EQ(read.settings[0].line, 2u);
    EXPECT_EQ(read.settings[4].line, 6u);
}

// ---------------------------------------------------------------------------
// Files written by hand.

struct ReadCase {
    const char *name;
    std::string_view text;
    std::vector<Setting> settings;
    // The first setting's line and the columns of its name and value.
    std::size_t line;
    // Columns start at 1 and count a tab as one: in "  size\t=  16  " the name begins at 3 and the
    // value at 11. A byte order mark takes up no column.
    std::size_t nameColumn;
    // For a quoted value this is the opening quote, as with 10 for prefix = "". For an empty bare
    // value it is the place after the equals sign: 8 for "ascii =".
    std::size_t valueColumn;
};

void PrintTo(const ReadCase &row, std::ostream *out) {
    *out << row.name;
}

// A # starts a comment only where it is the first thing on its line; inside a bare value it is
// kept. The first equals sign ends the name, so "characters = a=b" has the value a=b. The carriage
// return of a CRLF is not part of the value.
const ReadCase kReads[] = {
    {"comments_and_blank_lines_skipped",
     "# mine\n\n   # indented\nsize = 16\n",
     {{"size", "16"}},
     4,
     1,
     8},
    {"spaces_around_trimmed", "  size\t=  16  \n", {{"size", "16"}}, 1, 3, 11},
    {"no_spaces_around_equals", "size=16", {{"size", "16"}}, 1, 1, 6},
    {"crlf_line_ends",
     "size = 16\r\nscan = pages\r\n",
     {{"size", "16"}, {"scan", "pages"}},
     1,
     1,
     8},
    {"byte_order_mark_skipped", "\xEF\xBB\xBFsize = 16", {{"size", "16"}}, 1, 1, 8},
    {"bare_value_keeps_its_hash", "background = #FF0000\n", {{"background", "#FF0000"}}, 1, 1, 14},
    {"bare_value_keeps_its_equals", "characters = a=b\n", {{"characters", "a=b"}}, 1, 1, 14},
    {"empty_value_is_a_flag", "ascii =\n", {{"ascii", ""}}, 1, 1, 8},
    {"double_quoted_empty", "prefix = \"\"\n", {{"prefix", ""}}, 1, 1, 10},
    {"single_quotes_take_backslashes",
     "font = 'C:\\f\\u.ttf'\n",
     {{"font", "C:\\f\\u.ttf"}},
     1,
     1,
     8},
    {"quoted_then_spaces", "name = \"a b\"   \n", {{"name", "a b"}}, 1, 1, 8},
    {"columns_count_characters",
     "characters = 中文\nsize = 字\n",
     {{"characters", "中文"}, {"size", "字"}},
     1,
     1,
     14},
    {"empty_file", "", {}, 0, 0, 0},
    {"comments_alone", "# quelmar-table settings\n", {}, 0, 0, 0},
};

class SettingsReading : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReading, handWrittenFileGivesItsSettings) {
    const SettingsRead read = readSettings(GetParam().text);
    ASSERT_FALSE(read.error) << settingsErrorWords(*read.error);
    EXPECT_EQ(settingsOf(read), GetParam().settings);
    // Rows without settings have no first entry to look at, so their three zeros are placeholders
    // that are not compared.
    if (!read.settings.empty()) {
        EXPECT_EQ(read.settings.front().line, GetParam().line);
        EXPECT_EQ(read.settings.front().nameColumn, GetParam().nameColumn);
        EXPECT_EQ(read.settings.front().valueColumn, GetParam().valueColumn);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsReading, testing::ValuesIn(kReads), nameOfRow);

// Plain data, not SettingsError and std::string: MinGW's g++ 12 takes a
// static table of strings for uninitialised.
struct ExpectedFault {
    SettingsFailure kind;
    std::size_t line;
    // Points at the fault itself. In name = "a" b it is 12, the b after the closing quote; for an
    // unclosed quote it is the opening one; for a bad escape it is the backslash.
    std::size_t column;
    // The faulty name when the name is at fault, the setting's name when its value is, and empty
    // when there is no name.
    const char *text;
};

struct FaultCase {
    const char *name;
    std::string_view text;
    ExpectedFault error;
    const char *words;
};

void PrintTo(const FaultCase &row, std::ostream *out) {
    *out << row.name;
}

// A name may stand without an equals sign, as flags do, but "[font]" is still refused because its
// characters do not make a name. The \x escape needs two hex digits, so "\x4" fails at its
// backslash. The expected words carry no line or column, as the error holds those apart.
const FaultCase kFaults[] = {
    {"nothing_before_equals",
     "size = 16\n  = 5\n",
     {SettingsFailure::noName, 2, 3, ""},
     "a setting needs a name before its '=': an option's long name, such as size"},
    {"name_with_dashes",
     "--scan = rows",
     {SettingsFailure::dashedName, 1, 1, "--scan"},
     "'--scan' is written with its dashes: name the setting 'scan'"},
    {"name_with_a_space",
     "bit order = msb",
     {SettingsFailure::notAName, 1, 1, "bit order"},
     "'bit order' is not a setting's name: an option's long name, without its dashes, then "
     "'=' and its value"},
    {"section_header",
     "[font]\n",
     {SettingsFailure::notAName, 1, 1, "[font]"},
     "'[font]' is not a setting's name: an option's long name, without its dashes, then '=' "
     "and its value"},
    {"double_quote_never_closed",
     "name = \"abc\n",
     {SettingsFailure::unclosedQuote, 1, 8, "name"},
     "the value of name has no closing quote"},
    {"single_quote_never_closed",
     "x = 1\nname = '中文\n",
     {SettingsFailure::unclosedQuote, 2, 8, "name"},
     "the value of name has no closing quote"},
    {"words_after_the_quote",
     "name = \"a\" b\n",
     {SettingsFailure::textAfterQuote, 1, 12, "name"},
     "the value of name goes on after its closing quote: quote it whole"},
    {"escape_of_nothing_known",
     "name = \"a\\qb\"",
     {SettingsFailure::unknownEscape, 1, 10, "name"},
     "the value of name has a backslash before none of \\ \" n r t xHH: write \\\\ for a "
     "backslash, or use single quotes"},
    {"hex_escape_cut_short",
     "name = \"\\x4\"",
     {SettingsFailure::unknownEscape, 1, 9, "name"},
     "the value of name has a backslash before none of \\ \" n r t xHH: write \\\\ for a "
     "backslash, or use single quotes"},
};

class SettingsFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(SettingsFaults, firstFaultIsSaidAtItsLine) {
    const SettingsRead read = readSettings(GetParam().text);
    // Must stay an ASSERT: the lines below dereference error.
    ASSERT_TRUE(read.error);
    const ExpectedFault &expected = GetParam().error;
    EXPECT_EQ(*read.error,
              (SettingsError{expected.kind, expected.line, expected.column, expected.text}));
    EXPECT_EQ(settingsErrorWords(*read.error), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFaults, testing::ValuesIn(kFaults), nameOfRow);

// ---------------------------------------------------------------------------
// The command-line words the settings stand for.

struct ArgumentsCase {
    const char *name;
    std::vector<Setting> settings;
    std::vector<std::string> arguments;
};

void PrintTo(const ArgumentsCase &row, std::ostream *out) {
    *out << row.name;
}

// A value that begins with a dash is joined by an equals sign, so that it cannot be taken for an
// option: brightness of -20 becomes --brightness=-20. The image and input settings lose their
// names and go last, after "--", in their own order, which lets -logo.png pass as a file. Other
// options stay ahead of them.
const ArgumentsCase kArguments[] = {
    {"option_and_its_value", {{"scan", "pages"}}, {"--scan", "pages"}},
    {"flag_alone", {{"ascii", ""}}, {"--ascii"}},
    {"value_with_a_dash_joined", {{"brightness", "-20"}}, {"--brightness=-20"}},
    {"standard_output_joined", {{"output", "-"}}, {"--output=-"}},
    {"files_last_after_the_end_of_options",
     {{"image", "-logo.png"}, {"format", "rgb565"}, {"image", "b.png"}},
     {"--format", "rgb565", "--", "-logo.png", "b.png"}},
    {"input_file_last",
     {{"input", "lcd.txt"}, {"font", "u.pcf"}},
     {"--font", "u.pcf", "--", "lcd.txt"}},
    {"value_kept_whole", {{"prefix", "const __code"}}, {"--prefix", "const __code"}},
    {"nothing", {}, {}},
};

class SettingsArguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(SettingsArguments, settingsStandForTheirCommandLineWords) {
    // The vectors are compared word by word, so "const __code" must remain one argument without
    // any quoting added.
    EXPECT_EQ(settingsArguments(GetParam().settings), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsArguments, testing::ValuesIn(kArguments), nameOfRow);

} // namespace
