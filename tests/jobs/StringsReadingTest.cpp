/*
 * Reads texts through StringsReading and checks where each is placed or what is said when the
 * input is refused. A row sets up the reading as a strings file, a list file or one whole text,
 * and a MemoryConsole holds the input and collects the errors. The helper readStrings runs the
 * job's reading, then reports its messages and hands over the texts. A failed reading gives status
 * 1 and no texts.
 */
#include "jobs/StringsReading.h"
#include "console/ConsoleInputs.h"
#include "console/Messages.h"
#include "conversion/TextEncoding.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The named texts as a console program reads them, the failure said on the
// console in the program's words.
bool readStrings(const StringsReading &reading, std::string_view program, Console &console,
                 std::vector<NamedText> &texts, int *status) {
    // The input comes from the same console the errors are then written to.
    ConsoleInputs inputs(console);
    JobMessages said;
    // With three arguments this is the job's own readStrings and not a call to this helper. Its
    // messages gather in said and reach the console in the report below, which also gives the
    // status.
    std::optional<std::vector<NamedText>> read = readStrings(reading, inputs, said);
    *status = messages::report(console, program, said);
    // On failure texts stays as the caller had it; the tests pass it in empty and expect it empty
    // afterwards.
    if (read) {
        texts = std::move(*read);
    }
    return read.has_value();
}

// What a program makes of a whole text: as the font program takes it, one
// text a line, or as the table program does, its lines run together.
enum class Shape { asItIs, aTextALine, linesJoined };

std::vector<NamedText> aTextALine(NamedText whole) {
    std::vector<NamedText> lines;
    const std::vector<std::u16string_view> found = linesOf(whole.text);
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The views point into whole.text, which ends with this function, so each line is copied.
        lines.push_back({whole.name, std::u16string(found[i]), i + 1, 1});
    }
    return lines;
}

std::vector<NamedText> linesJoined(NamedText whole) {
    // Takes out both characters, so \r\n and \n endings join alike. A text of line breaks alone
    // becomes empty and is then reported as nothing in the text.
    std::erase_if(whole.text, [](char16_t unit) { return unit == u'\r' || unit == u'\n'; });
    return {std::move(whole)};
}

// A list file's NAME=PATH lines, as a picture converter reads them.
constexpr NamedLineWords kListWords{.value = "PATH", .valueNoun = "path", .named = "a picture"};

struct ReadingCase {
    const char *name;
    std::string_view input;
    // False reads the input as one whole text, which takes its name from the reading and not from
    // its lines.
    bool stringsFile;
    bool listFile; // the list file's words, and nothing screened
    Shape shape;
    // Each text as NAME@LINE:COLUMN=TEXT, or the messages and status.
    std::vector<std::string> texts;
    // Also empty in the rows whose messages expectedErrors builds, so an empty field does not by
    // itself mean success.
    std::string_view errors;
};

void PrintTo(const ReadingCase &row, std::ostream *out) {
    *out << row.name;
}

const std::string_view kLetterRefused =
    "cannot go in a table: letters, the digits 1 to 9 and the signs :;<=>?@[\\]^_` would show "
    "wrongly on the LCD (--ascii accepts them where the module shows ASCII)";

// Columns count from 1 and point at the text, past the blanks after the sign: in "boot_logo =
// images/Boot Logo.png" the sign is at 11 and the path at 13. A missing value is reported at the
// sign itself, so "logo =" gives 6.
const ReadingCase kReadings[] = {
    {"list_file_takes_paths_unscreened",
     "# pictures\nboot_logo = images/Boot Logo.png\n\n"
     "icon=A.bmp\n",
     true,
     true,
     Shape::asItIs,
     {"boot_logo@2:13=images/Boot Logo.png", "icon@4:6=A.bmp"},
     ""},
    {"list_file_line_without_equals",
     "  logo.png\n",
     true,
     true,
     Shape::asItIs,
     {},
     "-:1:3: error: expected NAME=PATH, but the line has no '='\n"},
    {"list_file_keyword_is_no_picture_name",
     "int=a.png\n",
     true,
     true,
     Shape::asItIs,
     {},
     "-:1:1: error: 'int' is a C or C++ keyword, not a name for a picture\n"},
    {"list_file_name_without_path",
     "logo =\n",
     true,
     true,
     Shape::asItIs,
     {},
     "-:1:6: error: 'logo' has no path after '='\n"},
    {"strings_file_keeps_its_own_words",
     "int=中\nmenu=\n",
     true,
     false,
     Shape::asItIs,
     {},
     "-:1:1: error: 'int' is a C or C++ keyword, not a name for a table\n"
     "-:2:5: error: 'menu' has no text after '='\n"},
    {"strings_file_texts_screened_at_their_places",
     "title = 中A文\nmenu=菜单\n",
     true,
     false,
     Shape::asItIs,
     {},
     ""},
    {"refusals_and_line_errors_in_line_order",
     "a=中A\nb\nc=B\n",
     true,
     false,
     Shape::asItIs,
     {},
     ""},
    {"whole_text_shaped_a_text_a_line",
     "中文\r\n\r\n菜单\n",
     false,
     false,
     Shape::aTextALine,
     {"menu@1:1=中文", "menu@3:1=菜单"},
     ""},
    {"whole_text_refused_where_it_stands_before_shaping",
     "中文\n菜A\n",
     false,
     false,
     Shape::aTextALine,
     {},
     ""},
    {"whole_text_lines_joined",
     "中文\r\n菜单\n",
     false,
     false,
     Shape::linesJoined,
     {"menu@1:1=中文菜单"},
     ""},
    {"whole_text_of_line_breaks_is_nothing",
     "\r\n\n",
     false,
     false,
     Shape::linesJoined,
     {},
     "quelmar-test: -: nothing in the text\n"},
    {"strings_file_of_comments_is_nothing",
     "# none yet\n",
     true,
     false,
     Shape::asItIs,
     {},
     "quelmar-test: -: nothing in the file\n"},
};

// The rows whose messages are the screening's own, built from its wording.
std::string expectedErrors(const ReadingCase &row) {
    // The rows are found by name. One renamed in the table and not here would fall through to its
    // empty errors and be expected to succeed.
    const std::string name = row.name;
    if (name == "strings_file_texts_screened_at_their_places") {
        // Columns count characters and not bytes: in "title = 中A文" the 中 is at 9 and the A at 10,
        // though 中 takes three bytes.
        return "-:1:10: error: 'A' (U+0041) " + std::string(kLetterRefused) + "\n";
    }
    if (name == "refusals_and_line_errors_in_line_order") {
        return "-:1:4: error: 'A' (U+0041) " + std::string(kLetterRefused) + "\n" +
               "-:2:1: error: expected NAME=TEXT, but the line has no '='\n" +
               "-:3:3: error: 'B' (U+0042) " + std::string(kLetterRefused) + "\n";
    }
    if (name == "whole_text_refused_where_it_stands_before_shaping") {
        return "-:2:2: error: 'A' (U+0041) " + std::string(kLetterRefused) + "\n";
    }
    return std::string(row.errors);
}

class Reading : public testing::TestWithParam<ReadingCase> {};

TEST_P(Reading, givesPlacedTextsOrLocatedErrors) {
    const ReadingCase &row = GetParam();
    // No path is set, so the reading takes the console's input, which the messages call "-".
    StringsReading reading;
    reading.stringsFile = row.stringsFile;
    reading.wholeName = "menu";
    if (row.listFile) {
        // A list file gets its own words and no screening, so the letters of a path pass. A row
        // without these words keeps the reading's own, which speak of TEXT and a table.
        reading.words = kListWords;
    } else {
        reading.screening = ScreeningRules{};
    }
    // For asItIs no function is set, and the texts come out as they were read.
    if (row.shape == Shape::aTextALine) {
        reading.shapeWhole = aTextALine;
    } else if (row.shape == Shape::linesJoined) {
        reading.shapeWhole = linesJoined;
    }
    reading.nothingInFile = "nothing in the file";
    reading.nothingInWhole = "nothing in the text";
    MemoryConsole console{std::string(row.input)};
    std::vector<NamedText> texts;
    int status = 0;
    const bool read = readStrings(reading, "quelmar-test", console, texts, &status);

    const std::string errors = expectedErrors(row);
    EXPECT_EQ(console.errors, errors);
    // Success and silence go together: any expected error means a failed reading.
    EXPECT_EQ(read, errors.empty());
    if (!read) {
        EXPECT_EQ(status, 1);
    }
    std::vector<std::string> placed;
    for (const NamedText &text : texts) {
        placed.push_back(text.name + "@" + std::to_string(text.line) + ":" +
                         std::to_string(text.textColumn) + "=" + text_encoding::toUtf8(text.text));
    }
    EXPECT_EQ(placed, row.texts);
}

INSTANTIATE_TEST_SUITE_P(Inputs, Reading, testing::ValuesIn(kReadings), nameOfRow);

// Compares just the start of the message, up to "cannot ", since what follows depends on the
// reason the file could not be read.
TEST(Reading, unreadableInputIsReportedByPath) {
    StringsReading reading;
    reading.path = "no-such-folder/strings.txt";
    reading.stringsFile = true;
    MemoryConsole console{""};
    std::vector<NamedText> texts;
    int status = 0;
    EXPECT_FALSE(readStrings(reading, "quelmar-test", console, texts, &status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(console.errors.starts_with("quelmar-test: no-such-folder/strings.txt: cannot "))
        << console.errors;
    EXPECT_TRUE(texts.empty());
}

} // namespace
