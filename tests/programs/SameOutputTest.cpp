// Both programs refuse one output under two spellings before writing
// anything; the check itself is in tests/console/SameOutputTest.cpp.
#include "programs/font/FontProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"
#include "tests/support/SpelledOutputs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string kTwice = ": is named for two outputs: give each its own file";

enum class Program { table, font };

struct ProgramCase {
    const char *name;
    Program program;
    std::string output;
    std::string header;
    bool posixOnly;
};

void PrintTo(const ProgramCase &row, std::ostream *out) {
    *out << row.name;
}

const ProgramCase kPrograms[] = {
    {"table_new_file_and_its_dot_slash_spelling", Program::table, "new.c", "./new.c", false},
    {"table_new_file_and_a_way_through_a_folder", Program::table, "sub/../n.c", "n.c", false},
    {"table_dangling_link_and_its_target", Program::table, "dangling.c", "target.c", true},
    {"table_link_to_a_folder_and_the_folder", Program::table, "folder_link/n.c", "sub/n.c", true},
    {"font_new_file_and_its_dot_slash_spelling", Program::font, "new.c", "./new.c", false},
    {"font_new_file_and_a_way_through_a_folder", Program::font, "sub/../n.c", "n.c", false},
    {"font_dangling_link_and_its_target", Program::font, "dangling.c", "target.c", true},
    {"font_link_to_a_folder_and_the_folder", Program::font, "folder_link/n.c", "sub/n.c", true},
};

class SameOutputOfAProgram : public SpelledOutputs,
                             public testing::WithParamInterface<ProgramCase> {};

TEST_P(SameOutputOfAProgram, isRefusedAndNothingIsWritten) {
    const ProgramCase &row = GetParam();
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links are not tested on Windows";
    }
    const std::set<std::string> before = listing();
    MemoryConsole console("");
    int status = 0;
    std::string program;
    if (row.program == Program::table) {
        program = "quelmar-table";
        status = runTableProgram(
            {program, "--strings", "-o", row.output, "--header", row.header, "a.txt"}, console);
    } else {
        // Refused before the font is read, so none is needed.
        program = "quelmar-font";
        status = runFontProgram({program, "--font", "absent.pcf", "--size", "16", "--strings", "-o",
                                 row.output, "--header", row.header, "a.txt"},
                                console);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console.errors, program + ": " + row.header + kTwice + "\n");
    EXPECT_EQ(console.output, "");
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, SameOutputOfAProgram, testing::ValuesIn(kPrograms),
                         nameOfRow);

} // namespace
