/*
 * Runs the font program with whole command lines and checks its exit status, its output and the
 * exact text of its errors. Three suites take rows from tables of option lists: a test appends a
 * row's options to a fixed start, fills in the placeholders that stand for this machine's values,
 * and hands the list to runFont. The statuses tell the cases apart: 2 for a wrong use, 1 for a run
 * that fails, 0 for one that succeeds. The last test needs a limit on memory, so it bypasses
 * runFont and calls the program through runWithLittleMemory.
 */
#include "programs/font/FontProgram.h"
#include "tests/support/InFolder.h"
#include "tests/support/LittleMemory.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Unifont's PCF: 16 px, one face.
constexpr const char *kUnifont = kUnifontPcf.path;

using Result = ProgramResult;

// The program's own name goes in front, since runFontProgram takes its arguments as main does.
// Without input the run gets an empty standard input.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// FONT stands for Unifont, SIZE_MAX and LONG_MAX for the largest numbers of
// their types here.
std::vector<std::string> withPlaceholders(const std::vector<std::string> &arguments) {
    // Only an argument that is the placeholder as a whole is replaced, so the tables hold no
    // number that depends on the width of size_t.
    std::vector<std::string> given;
    for (const std::string &argument : arguments) {
        given.push_back(argument == "FONT" ? std::string(kUnifont)
                        : argument == "SIZE_MAX"
                            ? std::to_string(std::numeric_limits<std::size_t>::max())
                            : argument);
    }
    return given;
}

// Unlike withPlaceholders, this replaces inside a longer text, since the messages end in the
// number. With a 64-bit size_t, 'at most SIZE_MAX' becomes 'at most 18446744073709551615'.
std::string withLargest(std::string text) {
    text = replaced(std::move(text), "SIZE_MAX",
                    std::to_string(std::numeric_limits<std::size_t>::max()));
    return replaced(std::move(text), "LONG_MAX", std::to_string(std::numeric_limits<long>::max()));
}

// ---------------------------------------------------------------------------
// Numbers that the options refuse, said whole.

struct NumberCase {
    const char *name;
    std::vector<std::string> options; // after --font FONT
    // The message alone: the test adds the program's name before it and the hint about --help
    // after it.
    std::string message;
};

// GoogleTest calls this to print the parameter of a failed test; without it the row would be shown
// as raw bytes.
void PrintTo(const NumberCase &row, std::ostream *out) {
    *out << row.name;
}

// The rows go just past each limit and far past it. 18446744073709551616 is one more than a 64-bit
// size_t holds, and twenty nines overflow it by far, so a value that wrapped round would show
// here. An empty value has two messages: one for an empty argument of its own, one for nothing
// after the '='.
const NumberCase kRefusedNumbers[] = {
    {"max_bytes_minus_one",
     {"--size", "16", "--max-bytes", "-1"},
     "--max-bytes must be at least 0"},
    {"max_bytes_minus_sixty_four",
     {"--size", "16", "--max-bytes", "-64"},
     "--max-bytes must be at least 0"},
    {"max_bytes_empty",
     {"--size", "16", "--max-bytes", ""},
     "--max-bytes must be a whole number in decimal digits, not ''"},
    {"max_bytes_empty_after_equals",
     {"--size", "16", "--max-bytes="},
     "--max-bytes needs a value, and there is none after the '='"},
    {"max_bytes_two_to_the_sixty_four",
     {"--size", "16", "--max-bytes", "18446744073709551616"},
     "--max-bytes must be at most SIZE_MAX"},
    {"max_bytes_twenty_nines",
     {"--size", "16", "--max-bytes", "99999999999999999999"},
     "--max-bytes must be at most SIZE_MAX"},
    {"max_bytes_hexadecimal",
     {"--size", "16", "--max-bytes", "0x10"},
     "--max-bytes must be a whole number in decimal digits, not '0x10'"},
    {"max_bytes_exponent",
     {"--size", "16", "--max-bytes", "1e3"},
     "--max-bytes must be a whole number in decimal digits, not '1e3'"},
    {"max_bytes_plus_sign",
     {"--size", "16", "--max-bytes", "+5"},
     "--max-bytes must be a whole number in decimal digits, not '+5'"},
    {"max_bytes_leading_space",
     {"--size", "16", "--max-bytes", " 5"},
     "--max-bytes must be a whole number in decimal digits, not ' 5'"},
    {"max_width_zero", {"--size", "16", "--max-width", "0"}, "--max-width must be at least 1"},
    {"max_width_minus_one",
     {"--size", "16", "--max-width", "-1"},
     "--max-width must be at least 1"},
    {"max_width_twenty_nines",
     {"--size", "16", "--max-width", "99999999999999999999"},
     "--max-width must be at most SIZE_MAX"},
    {"max_width_fraction",
     {"--size", "16", "--max-width", "1.5"},
     "--max-width must be a whole number in decimal digits, not '1.5'"},
    {"size_zero", {"--size", "0"}, "--size must be between 4 and 256"},
    {"size_just_below", {"--size", "3"}, "--size must be between 4 and 256"},
    {"size_just_above", {"--size", "257"}, "--size must be between 4 and 256"},
    {"size_negative", {"--size", "-16"}, "--size must be between 4 and 256"},
    {"size_twenty_nines", {"--size", "99999999999999999999"}, "--size must be between 4 and 256"},
    {"size_with_a_unit",
     {"--size", "16px"},
     "--size must be a whole number in decimal digits, not '16px'"},
    {"size_with_a_point",
     {"--size", "16.0"},
     "--size must be a whole number in decimal digits, not '16.0'"},
    {"size_with_a_byte_that_is_not_utf8",
     {"--size", "1\xFF"},
     "--size must be a whole number in decimal digits, not '1\\xFF'"},
    {"size_with_a_zero_width_space",
     {"--size", "16\u200B"},
     "--size must be a whole number in decimal digits, not '16<U+200B>'"},
    {"size_twice", {"--size", "16", "--size", "12"}, "--size is given more than once"},
    {"size_without_a_value", {"--size"}, "--size needs a value"},
    {"preview_scale_zero",
     {"--size", "16", "--preview", "out.png", "--preview-scale", "0"},
     "--preview-scale must be between 1 and 64"},
    {"preview_scale_just_above",
     {"--size", "16", "--preview", "out.png", "--preview-scale", "65"},
     "--preview-scale must be between 1 and 64"},
    {"face_minus_one", {"--size", "16", "--face", "-1"}, "--face must be at least 0"},
    {"face_twenty_nines",
     {"--size", "16", "--face", "99999999999999999999"},
     "--face must be at most LONG_MAX"},
    {"face_fraction",
     {"--size", "16", "--face", "1.5"},
     "--face must be a whole number in decimal digits, not '1.5'"},
};

class RefusedNumber : public InFolder, public testing::WithParamInterface<NumberCase> {};

// There is no skip for a missing Unifont: the refusal has to come whether or not the font can be
// read.
TEST_P(RefusedNumber, isAWrongUseSaidInTheProgramsWords) {
    std::vector<std::string> arguments{"--font", "FONT"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const Result result = runFont(withPlaceholders(arguments), "中");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    // The whole text is compared, so a second message or a changed hint fails as well.
    EXPECT_EQ(result.errors, "quelmar-font: " + withLargest(GetParam().message) +
                                 "\nRun 'quelmar-font --help' for more information.\n");
    // The rows with --preview name out.png, which must not have been created.
    EXPECT_EQ(entries(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Options, RefusedNumber, testing::ValuesIn(kRefusedNumbers), nameOfRow);

// ---------------------------------------------------------------------------
// Numbers taken, with what the run then gives.

struct TakenCase {
    const char *name;
    std::vector<std::string> options; // after --font FONT
    std::string_view input;
    int status;
    std::string errors;
    // A text to be found somewhere in the standard output. An empty one is found at position 0, so
    // it demands nothing of a run that fails.
    std::string_view inOutput;
};

void PrintTo(const TakenCase &row, std::ostream *out) {
    *out << row.name;
}

// 中 is one 16 x 16 glyph: 32 bytes.
const TakenCase kTakenNumbers[] = {
    {"max_bytes_zero",
     {"--size", "16", "--max-bytes", "0"},
     "中",
     1,
     "quelmar-font: the glyph data is 32 bytes, more than --max-bytes 0\n",
     ""},
    {"max_bytes_just_met", {"--size", "16", "--max-bytes", "32"}, "中", 0, "", "font_index"},
    {"max_bytes_largest", {"--size", "16", "--max-bytes", "SIZE_MAX"}, "中", 0, "", "font_index"},
    {"max_width_largest", {"--size", "16", "--max-width", "SIZE_MAX"}, "中", 0, "", "font_index"},
    {"size_with_a_leading_zero_is_decimal", {"--size", "016"}, "中", 0, "", "16x16 (8x16"},
    {"face_zero", {"--face", "0", "--size", "16"}, "中", 0, "", "font_index"},
    {"options_end_before_a_file_named_like_an_option",
     {"--size", "16", "--", "-o"},
     "",
     0,
     "",
     "font_index"},
    {"name_main", {"--size", "16", "--name", "main"}, "中", 0, "", "main_index[]"},
    {"strings_name_main_is_only_a_label",
     {"--size", "16", "--strings"},
     "main=中\n",
     0,
     "",
     "font_index"},
};

class TakenNumber : public InFolder, public testing::WithParamInterface<TakenCase> {};

// The values at the very limit must work: --max-bytes 32 is exactly the 32 bytes of one glyph,
// while 0 is a real limit and not a way to switch the limit off.
TEST_P(TakenNumber, runsOnTheValue) {
    if (!fs::exists(kUnifont)) {
        GTEST_SKIP() << kUnifont << " is missing: install the Debian package xfonts-unifont";
    }
    // Read only by the row that gives -o after '--'. That row has an empty standard input, so its
    // glyph can come only from this file, found by its bare name in the current folder.
    writeAll(folder / "-o", "中");
    std::vector<std::string> arguments{"--font", "FONT"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const Result result = runFont(withPlaceholders(arguments), std::string(GetParam().input));
    EXPECT_EQ(result.status, GetParam().status) << result.errors;
    EXPECT_EQ(result.errors, GetParam().errors);
    EXPECT_NE(result.output.find(GetParam().inOutput), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Options, TakenNumber, testing::ValuesIn(kTakenNumbers), nameOfRow);

// ---------------------------------------------------------------------------
// Array names: each is NAME_ and a suffix in small letters, so none is main
// nor any include guard, which is in capitals.

struct NameCase {
    const char *name;
    std::vector<std::string> options; // after --font FONT --size 16
    std::string header;               // file name in the test's folder
    // The include guard made from the header's file name in capitals: lcd_index.h gives
    // LCD_INDEX_H.
    std::string_view guard;
    std::string_view declared;
};

void PrintTo(const NameCase &row, std::ostream *out) {
    *out << row.name;
}

// Each index is declared with 2 elements for its one glyph: the character's code and the 0 that
// ends the table. In the last row the name LCD_H is itself the guard's macro, which is defined as
// nothing; the suffix makes LCD_H_index another token, so the preprocessor leaves it alone.
const NameCase kNames[] = {
    {"main", {"--name", "main"}, "main.h", "MAIN_H", "main_index[2]"},
    {"guard_of_the_index_header", {"--name", "LCD"}, "lcd_index.h", "LCD_INDEX_H", "LCD_index[2]"},
    {"guard_of_the_glyphs_header",
     {"--name", "LCD"},
     "LCD_glyphs.h",
     "LCD_GLYPHS_H",
     "LCD_index[2]"},
    {"name_that_is_the_guard", {"--name", "LCD_H"}, "lcd.h", "LCD_H", "LCD_H_index[2]"},
};

class FontArrayName : public InFolder, public testing::WithParamInterface<NameCase> {};

// The C file goes to standard output here; only the header is written to the folder and read back.
TEST_P(FontArrayName, cannotMeetMainOrTheIncludeGuard) {
    if (!fs::exists(kUnifont)) {
        GTEST_SKIP() << kUnifont << " is missing: install the Debian package xfonts-unifont";
    }
    std::vector<std::string> arguments{"--font", kUnifont, "--size", "16"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.insert(arguments.end(), {"--header", u8(folder / GetParam().header)});
    const Result result = runFont(arguments, "中");
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::string header = readAll(folder / GetParam().header);
    EXPECT_NE(header.find(systemLineEnds("#define " + std::string(GetParam().guard) + "\r\n")),
              std::string::npos)
        << header;
    EXPECT_NE(header.find(GetParam().declared), std::string::npos) << header;
}

INSTANTIATE_TEST_SUITE_P(Names, FontArrayName, testing::ValuesIn(kNames), nameOfRow);

// ---------------------------------------------------------------------------
// Memory that runs out.

using LittleMemory = InFolder;

// The run may use 64 MiB while its input alone is 256 MiB, so the allocation has to fail while the
// text is being read. The program must then end by itself with its own message, not by a signal.
TEST_F(LittleMemory, endsWithOutOfMemoryAndExitStatusOne) {
    if (const std::optional<std::string> why = whyMemoryCannotBeLimited()) {
        GTEST_SKIP() << *why;
    }
    if (!fs::exists(kUnifont)) {
        GTEST_SKIP() << kUnifont << " is missing: install the Debian package xfonts-unifont";
    }
    // 256 MiB of text, sparse: no disk space, but reading it needs the memory.
    const fs::path input = folder / "large.txt";
    writeAll(input, "中文");
    // Growing the file leaves the added bytes reading as zeros. 256 shifted by 20 bits is
    // 268435456 bytes, four times the limit set below.
    fs::resize_file(input, std::uintmax_t{256} << 20);
    const std::vector<std::string> arguments{
        "quelmar-font",         "--font", kUnifont, "--size", "16", "-o",
        u8(folder / "large.c"), u8(input)};
    // The limit must not touch the test's own process, so the call runs in a child and its end is
    // reported back.
    const ChildEnd end = runWithLittleMemory(
        [&](Console &console) { return runFontProgram(arguments, console); }, 64u << 20);
    // The status means something only when the child exited, so this has to be settled before it
    // is compared.
    ASSERT_TRUE(end.exited) << "stopped by signal " << end.signal << "\n" << end.errors;
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.errors, "quelmar-font: out of memory\n");
    // The one entry is large.txt, so large.c must not exist either.
    EXPECT_EQ(entries(), 1u) << "a temporary file was left behind";
}

} // namespace
