/*
 * Checks how a console program treats what its user typed and how its run ends. wording::shown is
 * compared on quoted text and option_checks::wholeNumber on number options, both as plain calls on
 * table rows. runCommandLine is driven with small callbacks that set the options up, may change
 * the arguments and do the work; their order shows in the exit status, in captured variables and
 * in what a MemoryConsole has kept.
 */
#include "console/CommandLine.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Text from the user as messages quote it.

struct ShownCase {
    const char *name;
    // A view built from a plain literal ends at the first NUL, so a row with a NUL inside has to
    // give its length, as nul_named does with 3.
    std::string_view text;
    std::string_view shown;
};

void PrintTo(const ShownCase &row, std::ostream *out) {
    *out << row.name;
}

// A hex escape takes every hex digit that follows, so a literal has to be split where the next
// character is one: "\xA0" and "c" are apart because "\xA0c" would be a single escape.
const ShownCase kShown[] = {
    {"plain_ascii_unchanged", "lcd_strings.txt", "lcd_strings.txt"},
    {"chinese_unchanged", "菜单/欢迎.txt", "菜单/欢迎.txt"},
    {"windows_path_keeps_its_backslashes", "C:\\固件\\menu.txt", "C:\\固件\\menu.txt"},
    {"emoji_and_supplementary_ideograph_unchanged", "😀𠀀", "😀𠀀"},
    {"spaces_that_show_unchanged",
     "a b\xC2\xA0"
     "c\u3000",
     "a b\xC2\xA0"
     "c\u3000"},
    {"lone_byte_not_utf8", "gb\xFFk", "gb\\xFFk"},
    {"gbk_bytes_one_escape_each", "\xD6\xD0\xCE\xC4", "\\xD6\\xD0\\xCE\\xC4"},
    {"sequence_cut_short", "a\xE4\xB8", "a\\xE4\\xB8"},
    {"lead_then_ascii", "\xC3(", "\\xC3("},
    {"overlong_slash", "\xC0\xAF", "\\xC0\\xAF"},
    {"overlong_three_bytes", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
    {"encoded_surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"beyond_u10ffff", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"byte_order_mark_named", "\xEF\xBB\xBFtitle", "<U+FEFF>title"},
    {"zero_width_space_named", "a\u200Bb", "a<U+200B>b"},
    {"right_to_left_override_named", "abc\u202Etxt.exe", "abc<U+202E>txt.exe"},
    {"right_to_left_isolate_named", "\u2067x", "<U+2067>x"},
    {"soft_hyphen_named", "a\u00ADb", "a<U+00AD>b"},
    {"line_separator_named", "a\u2028b", "a<U+2028>b"},
    {"variation_selector_named", "\uFE0F", "<U+FE0F>"},
    {"tag_character_named", "\U000E0041", "<U+E0041>"},
    {"tab_and_newline_named", "a\tb\n", "a<U+0009>b<U+000A>"},
    {"escape_named", "\x1B[31m", "<U+001B>[31m"},
    {"nul_named", std::string_view("a\0b", 3), "a<U+0000>b"},
    {"delete_named", "\x7F", "<U+007F>"},
    {"c1_control_named", "\xC2\x85", "<U+0085>"},
    {"already_shown_is_kept", "a<U+200B>b\\xFF", "a<U+200B>b\\xFF"},
};

class Shown : public testing::TestWithParam<ShownCase> {};

// Two notations are told apart. Bytes that are not valid UTF-8 become one \xNN each, so E4 B8
// without its third byte gives two. Valid characters that do not show become <U+NNNN>: C2 85 is
// sound UTF-8 for a control character and is named, not escaped by byte. Text already in either
// notation is plain ASCII and stays, so quoting twice changes nothing.
TEST_P(Shown, keepsWhatShowsAndNamesTheRest) {
    EXPECT_EQ(wording::shown(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, Shown, testing::ValuesIn(kShown), nameOfRow);

// ---------------------------------------------------------------------------
// Number options.

constexpr std::uintmax_t kLargest = std::numeric_limits<std::uintmax_t>::max();

struct NumberCase {
    const char *name;
    std::string_view value;
    // Left as {}, the range refuses negative numbers with "at least 0" and has no upper bound of
    // its own; then the largest value the target type holds is the bound.
    option_checks::NumberRange range;
    std::uintmax_t largest;
    std::string_view refusal; // empty: taken
    std::uintmax_t number;
};

void PrintTo(const NumberCase &row, std::ostream *out) {
    *out << row.name;
}

// The wording follows the bounds and not the size of the number: with 4 to 256 given, -1, 3, 257
// and twenty nines all get "between 4 and 256". A minus before digits counts as a number out of
// range, while a lone minus, a plus sign, a space or a unit is refused as not being decimal
// digits.
const NumberCase kNumbers[] = {
    {"zero", "0", {}, kLargest, "", 0},
    {"leading_zeros_are_decimal", "016", {}, kLargest, "", 16},
    {"least_of_range", "4", {.least = 4, .most = 256}, kLargest, "", 4},
    {"most_of_range", "256", {.least = 4, .most = 256}, kLargest, "", 256},
    {"largest_uintmax", "18446744073709551615", {}, 18446744073709551615u, "", kLargest},
    {"largest_of_a_smaller_type", "2147483647", {}, 2147483647, "", 2147483647},
    {"below_range", "3", {.least = 4, .most = 256}, kLargest, "--n must be between 4 and 256", 0},
    {"above_range", "257", {.least = 4, .most = 256}, kLargest, "--n must be between 4 and 256", 0},
    {"negative_in_range",
     "-1",
     {.least = 4, .most = 256},
     kLargest,
     "--n must be between 4 and 256",
     0},
    {"below_least", "0", {.least = 1}, kLargest, "--n must be at least 1", 0},
    {"negative", "-1", {}, kLargest, "--n must be at least 0", 0},
    {"negative_sixty_four", "-64", {}, kLargest, "--n must be at least 0", 0},
    {"two_to_the_sixty_four",
     "18446744073709551616",
     {},
     18446744073709551615u,
     "--n must be at most 18446744073709551615",
     0},
    {"twenty_nines",
     "99999999999999999999",
     {},
     kLargest,
     "--n must be at most 18446744073709551615",
     0},
    {"beyond_a_smaller_type", "2147483648", {}, 2147483647, "--n must be at most 2147483647", 0},
    {"beyond_a_bounded_range",
     "99999999999999999999",
     {.least = 4, .most = 256},
     kLargest,
     "--n must be between 4 and 256",
     0},
    {"empty", "", {}, kLargest, "--n must be a whole number in decimal digits, not ''", 0},
    {"minus_alone", "-", {}, kLargest, "--n must be a whole number in decimal digits, not '-'", 0},
    {"plus_sign", "+5", {}, kLargest, "--n must be a whole number in decimal digits, not '+5'", 0},
    {"hexadecimal",
     "0x10",
     {},
     kLargest,
     "--n must be a whole number in decimal digits, not '0x10'",
     0},
    {"exponent", "1e3", {}, kLargest, "--n must be a whole number in decimal digits, not '1e3'", 0},
    {"fraction", "1.5", {}, kLargest, "--n must be a whole number in decimal digits, not '1.5'", 0},
    {"leading_space",
     " 5",
     {},
     kLargest,
     "--n must be a whole number in decimal digits, not ' 5'",
     0},
    {"unit_after",
     "16px",
     {},
     kLargest,
     "--n must be a whole number in decimal digits, not '16px'",
     0},
};

class NumberOption : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberOption, takesDecimalDigitsInItsRangeOnly) {
    const NumberCase &row = GetParam();
    // No row expects 12345, so a value that is accepted but never stored fails the comparison
    // below.
    std::uintmax_t number = 12345;
    const std::string refusal =
        option_checks::wholeNumber("--n", row.value, row.range, row.largest, number);
    EXPECT_EQ(refusal, row.refusal);
    // After a refusal the number is not compared; the 0 in those rows only fills the field.
    if (row.refusal.empty()) {
        EXPECT_EQ(number, row.number);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, NumberOption, testing::ValuesIn(kNumbers), nameOfRow);

// ---------------------------------------------------------------------------
// Memory that runs out anywhere in a run.

// Notes what the program had said when it is destroyed, as an output file
// removes its temporary on the way out.
class Temporary {
public:
    Temporary(const MemoryConsole &console, std::optional<std::string> &saidBefore)
        : watched(console), said(saidBefore) {}
    // Copies the messages as they stand at this moment. Even an empty copy sets the optional,
    // which tells "destroyed before anything was said" from "never destroyed". Both references
    // must outlive the object.
    ~Temporary() { said = watched.errors; }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;

private:
    const MemoryConsole &watched;
    std::optional<std::string> &said;
};

struct OutOfMemoryCase {
    const char *name;
    // True throws from the callback that sets the options up, so the run is never reached; false
    // lets set-up return and throws from the run.
    bool inSetUp;
};

void PrintTo(const OutOfMemoryCase &row, std::ostream *out) {
    *out << row.name;
}

const OutOfMemoryCase kOutOfMemory[] = {
    {"while_the_options_are_set_up", true},
    {"while_the_program_runs", false},
};

class OutOfMemory : public testing::TestWithParam<OutOfMemoryCase> {};

// The order is the point: the exception must leave runOut, destroying the temporary, before the
// message is written. A message written earlier would be in saidBeforeUnwinding, and a stack that
// was never unwound would leave it without a value.
TEST_P(OutOfMemory, unwindsFirstThenSaysSoAndExitsWithOne) {
    MemoryConsole console("");
    std::optional<std::string> saidBeforeUnwinding;
    const auto runOut = [&] {
        const Temporary temporary(console, saidBeforeUnwinding);
        throw std::bad_alloc();
    };
    const int status = runCommandLine(
        "quelmar-font", {"quelmar-font"}, console,
        [&](CLI::App &) {
            if (GetParam().inSetUp) {
                runOut();
            }
        },
        [&] {
            runOut();
            // Never reached, but it gives the lambda its int return type.
            return 0;
        });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(saidBeforeUnwinding, std::optional<std::string>("")) << "the stack did not unwind";
    EXPECT_EQ(console.errors, "quelmar-font: out of memory\n");
    EXPECT_EQ(console.output, "");
}

INSTANTIATE_TEST_SUITE_P(Stages, OutOfMemory, testing::ValuesIn(kOutOfMemory), nameOfRow);

// ---------------------------------------------------------------------------
// A step between setting the options up and parsing the arguments.

struct ArgumentsStepCase {
    const char *name;
    std::vector<std::string> arguments;
    // What the step does: puts these after the program's name, then ends the
    // run with its status, if any.
    std::vector<std::string> words;
    // Whether there is a status decides, not its value: 0 ends the run just as 2 does.
    std::optional<int> ends;
    int status;
    std::string size; // what --size came to, when the run was called
};

void PrintTo(const ArgumentsStepCase &row, std::ostream *out) {
    *out << row.name;
}

const ArgumentsStepCase kArgumentsSteps[] = {
    {"words_put_in_are_parsed_as_given", {"quelmar-font"}, {"--size", "16"}, {}, 0, "16"},
    {"words_given_after_them_are_parsed_too",
     {"quelmar-font", "--size", "24"},
     {"--font", "f.pcf"},
     {},
     0,
     "24"},
    {"status_ends_the_run_before_a_required_option_is_missed", {"quelmar-font"}, {}, 0, 0, ""},
    {"status_of_a_refusal_is_the_runs", {"quelmar-font", "--size", "16"}, {}, 2, 2, ""},
};

class ArgumentsStep : public testing::TestWithParam<ArgumentsStepCase> {};

// In the second row the step turns "quelmar-font --size 24" into "quelmar-font --font f.pcf --size
// 24", and both options are parsed. In the third --size is required and absent, yet status 0 and
// no message come back, because the step ended the run before parsing.
TEST_P(ArgumentsStep, changesTheArgumentsOrEndsTheRunBeforeTheyAreParsed) {
    const ArgumentsStepCase &row = GetParam();
    MemoryConsole console("");
    std::string size;
    std::string font;
    bool ran = false;
    const int status = runCommandLine(
        "quelmar-font", row.arguments, console,
        [&](CLI::App &app) {
            // The options write into these locals by reference, so they are declared outside and
            // live until runCommandLine has returned.
            app.add_option("--size", size)->required();
            app.add_option("--font", font);
        },
        [&](CLI::App &, std::vector<std::string> &arguments) {
            // begin() + 1 skips the program's name, so the arguments must hold at least that. The
            // row itself is const and stays as it was.
            arguments.insert(arguments.begin() + 1, row.words.begin(), row.words.end());
            return row.ends;
        },
        [&] {
            ran = true;
            return 0;
        });
    EXPECT_EQ(status, row.status);
    // The work runs exactly when the step gave no status; size is compared only then, since
    // otherwise nothing was parsed into it.
    EXPECT_EQ(ran, !row.ends.has_value());
    EXPECT_EQ(console.errors, "");
    if (ran) {
        EXPECT_EQ(size, row.size);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ArgumentsStep, testing::ValuesIn(kArgumentsSteps), nameOfRow);

} // namespace
