// The programs refuse one output under two spellings, and an output that is
// one of their inputs, before they write anything; the check itself is in
// tests/console/SameOutputTest.cpp.
#include "programs/font/FontProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/SpelledOutputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kTwice = ": is named for two outputs: give each its own file";
const std::string kInput = ": is the input file too; writing it would destroy the input";

struct ProgramRow {
    const char *program;
    ConsoleProgram run;
    // What comes before a row's arguments.
    std::vector<std::string> options;
};

// The font is refused after the outputs are, so none is needed.
const ProgramRow kTable{"quelmar-table", runTableProgram, {"--strings"}};
const ProgramRow kFont{
    "quelmar-font", runFontProgram, {"--font", "absent.pcf", "--size", "16", "--strings"}};

struct ProgramCase {
    const char *name;
    const ProgramRow &program;
    std::vector<std::string> arguments;
    std::string refusal; // the message after the program's name
    bool posixOnly;
};

void PrintTo(const ProgramCase &row, std::ostream *out) {
    *out << row.name;
}

const ProgramCase kPrograms[] = {
    {"table_new_file_and_its_dot_slash_spelling",
     kTable,
     {"-o", "new.c", "--header", "./new.c", "a.txt"},
     "./new.c" + kTwice,
     false},
    {"table_new_file_and_a_way_through_a_folder",
     kTable,
     {"-o", "sub/../n.c", "--header", "n.c", "a.txt"},
     "n.c" + kTwice,
     false},
    {"table_dangling_link_and_its_target",
     kTable,
     {"-o", "dangling.c", "--header", "target.c", "a.txt"},
     "target.c" + kTwice,
     true},
    {"table_link_to_a_folder_and_the_folder",
     kTable,
     {"-o", "folder_link/n.c", "--header", "sub/n.c", "a.txt"},
     "sub/n.c" + kTwice,
     true},
    {"table_output_is_the_input", kTable, {"-o", "./a.txt", "a.txt"}, "./a.txt" + kInput, false},
    {"table_header_is_the_input_through_a_folder",
     kTable,
     {"-o", "n.c", "--header", "sub/../a.txt", "a.txt"},
     "sub/../a.txt" + kInput,
     false},
    {"font_new_file_and_its_dot_slash_spelling",
     kFont,
     {"-o", "new.c", "--header", "./new.c", "a.txt"},
     "./new.c" + kTwice,
     false},
    {"font_new_file_and_a_way_through_a_folder",
     kFont,
     {"-o", "sub/../n.c", "--header", "n.c", "a.txt"},
     "n.c" + kTwice,
     false},
    {"font_dangling_link_and_its_target",
     kFont,
     {"-o", "dangling.c", "--header", "target.c", "a.txt"},
     "target.c" + kTwice,
     true},
    {"font_link_to_a_folder_and_the_folder",
     kFont,
     {"-o", "folder_link/n.c", "--header", "sub/n.c", "a.txt"},
     "sub/n.c" + kTwice,
     true},
    {"font_output_is_the_input", kFont, {"-o", "./a.txt", "a.txt"}, "./a.txt" + kInput, false},
    {"font_preview_is_the_input",
     kFont,
     {"-o", "n.c", "--preview", "./a.txt", "a.txt"},
     "./a.txt" + kInput,
     false},
};

class SameOutputOfAProgram : public SpelledOutputs,
                             public testing::WithParamInterface<ProgramCase> {
protected:
    // Every file of the folder and its bytes, so that an input written over
    // in place shows as well as a new file.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[entry.path().lexically_relative(folder).generic_string()] =
                    readAll(entry.path());
            }
        }
        return files;
    }
};

TEST_P(SameOutputOfAProgram, isRefusedAndNothingIsWritten) {
    const ProgramCase &row = GetParam();
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links are not tested on Windows";
    }
    const auto names = listing();
    const auto files = contents();
    std::vector<std::string> arguments{row.program.program};
    arguments.insert(arguments.end(), row.program.options.begin(), row.program.options.end());
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProgramResult result = runProgram(row.program.run, arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, std::string(row.program.program) + ": " + row.refusal + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(listing(), names);
    EXPECT_EQ(contents(), files);
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, SameOutputOfAProgram, testing::ValuesIn(kPrograms),
                         nameOfRow);

} // namespace
