// quelmar-table's job without its command line: what the program writes for
// the same settings, read through the job's inputs alone, its refusals as
// messages with their places.

#include "jobs/table/TableJob.h"
#include "programs/table/TableProgram.h"
#include "tests/jobs/SaidMessages.h"
#include "tests/support/InFolder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Serves twice: as the first of the program's arguments, and as the name said() puts the job's
// messages under, so that both texts can be compared whole.
constexpr std::string_view kProgram = "quelmar-table";

// A text, the program's options for it and the job's settings that say the
// same; the fixture adds the files' paths to both.
struct SameRow {
    const char *name;
    std::string_view text;
    std::vector<std::string> options;
    // Makes fresh settings at each call, which the test may then change without touching the row.
    // The lambdas in the table capture nothing, so they convert to this plain pointer.
    TableSettings (*settings)();
    // The exit status the program must give; the job has none, so its messages must have failed
    // exactly where this is not 0.
    int status;
    bool header = false;
    bool fromStandardInput = false;
};

// GoogleTest finds this by the type of its argument and prints a failing row by its name instead
// of dumping its bytes.
void PrintTo(const SameRow &row, std::ostream *out) {
    *out << row.name;
}

TableSettings defaults() {
    return {};
}

// A row's options and settings have to say the same thing, as nothing derives one from the other:
// an option added on one side alone shows up as a difference in bytes or messages. Rows with
// status 1 compare the refusals; the others compare the tables.
const SameRow kSameRows[] = {
    {"text_of_two_lines_is_one_table", "中文\r\n字符", {}, defaults, 0},
    {"bytes_of_each_distinct_character_in_gbk",
     "中文中文，字",
     {"--bytes", "--unique", "--encoding", "gbk"},
     [] {
         TableSettings settings;
         settings.entries = TableEntries::bytes;
         settings.unique = true;
         settings.cFile.encoding = OutputEncoding::gbk;
         return settings;
     },
     0},
    {"strings_file_with_prefix_include_and_header",
     "# menu\nmenu=菜单\n\nback=返回\n",
     {"--strings", "--prefix", "const", "--include", "<avr/pgmspace.h>"},
     [] {
         TableSettings settings;
         settings.input.stringsFile = true;
         settings.cFile.prefix = "const";
         settings.cFile.includes = {"<avr/pgmspace.h>"};
         return settings;
     },
     0,
     true},
    {"named_table_with_header",
     "温度",
     {"--name", "temperature"},
     [] {
         TableSettings settings;
         settings.cFile.name = "temperature";
         return settings;
     },
     0,
     true},
    {"gbk_input_with_ascii",
     "\xCE\xC2\xB6\xC8 25\xA1\xE6",
     {"--from", "gbk", "--ascii"},
     [] {
         TableSettings settings;
         settings.input.encoding = InputEncoding::gbk;
         settings.input.screening.ascii = true;
         return settings;
     },
     0},
    {"utf16_with_its_byte_order_mark", "\xFF\xFE\x2D\x4E\x87\x65", {}, defaults, 0},
    {"standard_input_to_a_file", "中文", {}, defaults, 0, false, true},
    {"letters_refused_at_their_places", "中A\n文b", {}, defaults, 1},
    {"refused_on_standard_input", "中A", {}, defaults, 1, false, true},
    {"gb2312_only_refuses_what_gbk_added",
     "中丂",
     {"--gb2312"},
     [] {
         TableSettings settings;
         settings.input.screening.gb2312Only = true;
         return settings;
     },
     1},
    {"strings_file_line_without_a_c_name",
     "a=中\nb c=文\n",
     {"--strings"},
     [] {
         TableSettings settings;
         settings.input.stringsFile = true;
         return settings;
     },
     1},
    {"nothing_but_line_breaks", "\n\r\n", {}, defaults, 1},
    {"bytes_that_are_not_utf8", "中\xFF", {}, defaults, 1},
};

class TableJob : public ScratchFolder, public testing::WithParamInterface<SameRow> {
protected:
    std::string path(const char *name) const { return u8(folder / name); }
};

// Runs one text twice: the program reads it from disk or standard input and writes files, while
// the job takes it from memory and returns its bytes. The paths go to both sides in the same
// spelling, because messages, and possibly the sources, can repeat them.
TEST_P(TableJob, givesTheProgramsBytesAndMessagesWithoutACommandLine) {
    const SameRow &row = GetParam();
    TableSettings settings = row.settings();
    std::vector<std::string> arguments{std::string(kProgram)};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.insert(arguments.end(), {"-o", path("lcd.c")});
    if (row.header) {
        arguments.insert(arguments.end(), {"--header", path("lcd.h")});
        settings.cFile.header = path("lcd.h");
    }
    // Standard input rows write no file and leave settings.input.path at its default, which is
    // then the name the text is held under.
    if (!row.fromStandardInput) {
        writeAll(folder / "lcd.txt", row.text);
        arguments.push_back(path("lcd.txt"));
        settings.input.path = path("lcd.txt");
    }
    const ProgramResult program =
        runProgram(runTableProgram, arguments, row.fromStandardInput ? row.text : "");
    // Stops here on a wrong status, since comparing the job with a run that went otherwise than
    // planned would tell nothing.
    ASSERT_EQ(program.status, row.status) << program.errors;

    MemoryInputs inputs;
    inputs.put(settings.input.path, std::string(row.text));
    const TableResult job = makeTables(settings, inputs);
    EXPECT_EQ(said(kProgram, job.messages), program.errors);
    EXPECT_EQ(job.messages.failed(), program.status != 0);
    // A failed run must leave the C file empty, or the header where the row asks for one; a good
    // run must fill what was asked for. Without the row.header test a good row with no header
    // would count its empty header as a failure.
    EXPECT_EQ(job.cFile.bytes().empty() || (row.header && job.header.bytes().empty()),
              program.status != 0);
    // Both lines run for each row, also where the run failed or no header was asked for, so the
    // answer of readAll for such a file has to equal the job's bytes.
    EXPECT_EQ(job.cFile.bytes(), readAll(folder / "lcd.c"));
    EXPECT_EQ(job.header.bytes(), readAll(folder / "lcd.h"));
}

// nameOfRow gives the instances their names. GoogleTest wants these unique and made of letters,
// digits and underscores, which is why the rows are named as they are.
INSTANTIATE_TEST_SUITE_P(Rows, TableJob, testing::ValuesIn(kSameRows), nameOfRow);

// The strings a window holds, under a name: standard input, a name no file
// has, or a file's name whose file on disk holds other lines.
struct HeldRow {
    const char *name;
    const char *input;
    std::string_view onDisk; // nothing: no such file
};

void PrintTo(const HeldRow &row, std::ostream *out) {
    *out << row.name;
}

const HeldRow kHeldRows[] = {
    {"standard_input", "-", ""},
    {"name_that_is_no_file", "strings.txt", ""},
    {"name_of_a_file_with_other_lines", "strings.txt", "other=别的\n"},
};

class TableJobInput : public InFolder, public testing::WithParamInterface<HeldRow> {};

TEST_P(TableJobInput, takesTheHeldBytesNotTheFileOfThatName) {
    const HeldRow &row = GetParam();
    if (!row.onDisk.empty()) {
        writeAll(folder / row.input, row.onDisk);
    }
    // Checks the ground the row stands on: in the third row a file of that name does exist, in the
    // first two it does not. Otherwise the test could pass without having tried the case it is
    // named for.
    ASSERT_EQ(fs::exists(folder / row.input), !row.onDisk.empty());
    // Differs from the lines on disk in the third row: a job that opened strings.txt there would
    // make a table for "other" instead of "menu" and "back", and the comparison with the program's
    // output would fail.
    constexpr std::string_view kHeld = "menu=菜单\nback=返回\n";
    TableSettings settings;
    settings.input.path = row.input;
    settings.input.stringsFile = true;
    MemoryInputs inputs;
    inputs.put(row.input, std::string(kHeld));
    const TableResult job = makeTables(settings, inputs);
    ASSERT_FALSE(job.messages.failed()) << said(kProgram, job.messages);
    // The program gets the same lines on standard input and no -o, so its tables come back in
    // program.output, with no file name involved.
    const ProgramResult program =
        runProgram(runTableProgram, {"quelmar-table", "--strings"}, kHeld);
    ASSERT_EQ(program.status, 0) << program.errors;
    EXPECT_EQ(job.cFile.bytes(), program.output);
    EXPECT_EQ(said(kProgram, job.messages), "");
}

INSTANTIATE_TEST_SUITE_P(Names, TableJobInput, testing::ValuesIn(kHeldRows), nameOfRow);

using MissingTableInput = ScratchFolder;

// The path is neither on disk nor put into the inputs, so job and program both fail to read it.
// The fixture is ScratchFolder under another name, which gives the suite a name of its own.
TEST_F(MissingTableInput, failsTheRunAsTheConsoleSaysAFileItCannotRead) {
    TableSettings settings;
    settings.input.path = u8(folder / "absent.txt");
    MemoryInputs inputs;
    const TableResult job = makeTables(settings, inputs);
    ASSERT_EQ(job.messages.all().size(), 1u);
    const JobMessage &message = job.messages.all().front();
    EXPECT_EQ(message.file, "");
    EXPECT_EQ(message.diagnostic.severity, Severity::error);
    EXPECT_EQ(message.diagnostic.line, 0u);
    EXPECT_TRUE(job.messages.failed());
    EXPECT_EQ(job.cFile.bytes(), "");
    EXPECT_EQ(job.header.bytes(), "");

    // Only the beginning is compared, up to the reason for the failure, so the test does not
    // depend on how that reason is worded.
    const std::string shape = "quelmar-table: " + settings.input.path + ": cannot read: ";
    const ProgramResult program =
        runProgram(runTableProgram, {"quelmar-table", settings.input.path});
    EXPECT_EQ(program.status, 1);
    EXPECT_TRUE(program.errors.starts_with(shape)) << program.errors;
    EXPECT_TRUE(said(kProgram, job.messages).starts_with(shape)) << said(kProgram, job.messages);
}

// A refusal as data: the file it is in, and the line and column of the
// character, columns counted in characters.
struct Place {
    std::size_t line;
    std::size_t column;

    // Lets the test compare whole vectors, so a missing, extra or misplaced refusal fails in one
    // check; PrintTo below then shows the places as line:column.
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &place, std::ostream *out) {
    *out << place.line << ":" << place.column;
}

struct RefusedRow {
    const char *name;
    std::string_view text;
    bool stringsFile;
    std::vector<Place> places;
};

void PrintTo(const RefusedRow &row, std::ostream *out) {
    *out << row.name;
}

const RefusedRow kRefusedRows[] = {
    {"letter_after_two_characters", "中文A", false, {{1, 3}}},
    {"letter_on_the_second_line", "中文\r\n字b", false, {{2, 2}}},
    {"each_in_turn", "A中B", false, {{1, 1}, {1, 3}}},
    {"past_a_character_beyond_the_bmp", "中😀A", false, {{1, 2}, {1, 3}}},
    {"in_a_strings_files_value", "# menu\nmenu=菜单X\n", true, {{2, 8}}},
};

class TableJobRefusal : public testing::TestWithParam<RefusedRow> {};

TEST_P(TableJobRefusal, isAnErrorAtItsFileLineAndColumn) {
    const RefusedRow &row = GetParam();
    TableSettings settings;
    // A name only: the text is held in memory under it and nothing is written to disk.
    settings.input.path = "menu.txt";
    settings.input.stringsFile = row.stringsFile;
    // Asks for a header so that its empty bytes at the end come from the refusal, not from a
    // header nobody wanted.
    settings.cFile.header = "menu.h";
    MemoryInputs inputs;
    inputs.put("menu.txt", std::string(row.text));
    const TableResult job = makeTables(settings, inputs);
    std::vector<Place> places;
    for (const JobMessage &message : job.messages.all()) {
        EXPECT_EQ(message.file, "menu.txt");
        EXPECT_EQ(message.diagnostic.severity, Severity::error);
        // Collected in the order the messages were given, and compared in that order too.
        places.push_back({message.diagnostic.line, message.diagnostic.column});
    }
    EXPECT_EQ(places, row.places);
    EXPECT_TRUE(job.messages.failed());
    EXPECT_EQ(job.cFile.bytes(), "");
    EXPECT_EQ(job.header.bytes(), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, TableJobRefusal, testing::ValuesIn(kRefusedRows), nameOfRow);

} // namespace
