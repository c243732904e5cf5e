// Reading tables back without a command line: the strings file and the
// messages quelmar-table --decode and --check give for the same settings,
// the sources read through the job's inputs alone.

#include "jobs/table/TableReading.h"
#include "programs/table/TableProgram.h"
#include "tests/jobs/SaidMessages.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kProgram = "quelmar-table";

struct SameRow {
    const char *name;
    // The C source to be read back: written to disk for the program, put into memory for the job.
    std::string_view source;
    std::vector<std::string> options;
    TableReadingSettings (*settings)();
    int status;
};

void PrintTo(const SameRow &row, std::ostream *out) {
    *out << row.name;
}

TableReadingSettings defaults() {
    return {};
}

constexpr std::string_view kLying = "unsigned short t[] = {\n0xD6D0,0xCEC4,0};    //中午\n";

// A table left out with a note still ends in status 0; a code that is no character ends in 1.
const SameRow kDecodeRows[] = {
    {"window_table",
     "unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n",
     {},
     defaults,
     0},
    {"bytes_to_a_gbk_strings_file_with_crlf",
     "unsigned char menu[] = {0xB2,0xCB,0xB5,0xA5,0};\nunsigned short ok[] = {0xC8B7,0};\n",
     {"--bytes", "--encoding", "gbk", "--line-ends", "crlf"},
     [] {
         TableReadingSettings settings;
         settings.bytes = true;
         settings.encodingOut = OutputEncoding::gbk;
         settings.lineEnds = LineEnds::crlf;
         return settings;
     },
     0},
    {"named_from_gbk",
     "unsigned short a[] = {0xD6D0,0};    //\xD6\xD0\nunsigned short b[] = {0xCEC4,0};\n",
     {"-n", "b", "--from", "gbk"},
     [] {
         TableReadingSettings settings;
         settings.name = "b";
         settings.encoding = InputEncoding::gbk;
         return settings;
     },
     0},
    {"left_out_with_a_note",
     "unsigned short a[] = {0x20,0xD6D0,0};\nunsigned short b[] = {0xCEC4};",
     {},
     defaults,
     0},
    {"code_that_is_no_character", "unsigned short a[] = {0xD67F,0};", {}, defaults, 1},
};

class ReadingJob : public ScratchFolder, public testing::WithParamInterface<SameRow> {};

// Decodes one source twice, by the program from disk into lcd.txt and by the job from memory, then
// compares messages, outcome and bytes.
TEST_P(ReadingJob, decodesAsTheProgramDoes) {
    const SameRow &row = GetParam();
    const std::string source = u8(folder / "lcd.c");
    writeAll(folder / "lcd.c", row.source);
    std::vector<std::string> arguments{std::string(kProgram), "--decode", "-o",
                                       u8(folder / "lcd.txt")};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back(source);
    const ProgramResult program = runProgram(runTableProgram, arguments);
    ASSERT_EQ(program.status, row.status) << program.errors;

    TableReadingSettings settings = row.settings();
    // The same path string as the program's last argument, so that messages which name the source
    // read alike. It is also the key the text is put under below, and the two must match for the
    // job to find it.
    settings.sources = {source};
    MemoryInputs inputs;
    inputs.put(source, std::string(row.source));
    const DecodedTables job = decodeTables(settings, inputs);
    EXPECT_EQ(said(kProgram, job.messages), program.errors);
    EXPECT_EQ(job.messages.failed(), program.status != 0);
    EXPECT_EQ(job.strings.bytes(), readAll(folder / "lcd.txt"));
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadingJob, testing::ValuesIn(kDecodeRows), nameOfRow);

// A comment that lies is a warning as data: severity, file, line, column.
TEST(CheckingJob, givesEachLyingCommentAsAWarningAtItsPlace) {
    TableReadingSettings settings;
    // Stands for standard input, which is where the program reads when it is given no file, as in
    // the run below.
    settings.sources = {"-"};
    MemoryInputs inputs;
    inputs.put("-", std::string(kLying));
    const JobMessages messages = checkTables(settings, inputs);
    ASSERT_EQ(messages.all().size(), 1u);
    const JobMessage &message = messages.all().front();
    EXPECT_EQ(message.file, "-");
    EXPECT_EQ(message.diagnostic.severity, Severity::warning);
    EXPECT_EQ(message.diagnostic.line, 2u);
    EXPECT_EQ(message.diagnostic.column, 22u);
    // A warning does not fail the job's messages, yet the program's --check ends in status 1 for
    // the same finding. A caller that needs the program's answer cannot take it from failed()
    // alone.
    EXPECT_FALSE(messages.failed());
    const ProgramResult program = runProgram(runTableProgram, {"quelmar-table", "--check"}, kLying);
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(said(kProgram, messages), program.errors);
}

} // namespace
