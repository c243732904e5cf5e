// The three programs refuse one output under two spellings, and an output that is
// one of their inputs, before they write anything; the check itself is in
// tests/console/SameOutputTest.cpp.
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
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

// Joined to the spelling of the output named second, so for "-o new.c --header ./new.c" the
// expected text begins "./new.c: is named for two outputs".
const std::string kTwice = ": is named for two outputs: give each its own file";
// Follows the output's spelling rather than the input's: with "-o ./a.txt a.txt" the message
// quotes "./a.txt".
const std::string kInput = ": is also an input file, which writing would destroy";

struct ProgramRow {
    // Serves both as the first argument of the run and as the prefix of the expected error line.
    const char *program;
    ConsoleProgram run;
    // What comes before a row's arguments.
    std::vector<std::string> options;
};

// The font is refused after the outputs are, so none is needed.
const ProgramRow kTable{"quelmar-table", runTableProgram, {"--strings"}};
// The test compares the whole error text, so a complaint about absent.pcf in place of the output's
// refusal would fail the font rows.
const ProgramRow kFont{
    "quelmar-font", runFontProgram, {"--font", "absent.pcf", "--size", "16", "--strings"}};
const ProgramRow kImage{"quelmar-image", runImageProgram, {}};

struct ProgramCase {
    const char *name;
    // A reference, so copies of a row still point at kTable, kFont or kImage, which live as long
    // as the test program.
    const ProgramRow &program;
    std::vector<std::string> arguments;
    // Holds neither the program's name nor the closing newline; the test adds both before it
    // compares.
    std::string refusal; // the message after the program's name
    // Set on the rows that go through dangling.c or folder_link, which need symbolic links.
    bool posixOnly;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name when a test fails,
// instead of a dump of its bytes.
void PrintTo(const ProgramCase &row, std::ostream *out) {
    *out << row.name;
}

// Must stay below kTwice and kInput: the rows join these strings during static initialization,
// which runs from top to bottom within a source file.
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
    {"image_new_file_and_its_dot_slash_spelling",
     kImage,
     {"-o", "new.c", "--header", "./new.c", "a.pbm"},
     "./new.c" + kTwice,
     false},
    {"image_binary_and_preview_through_a_folder",
     kImage,
     {"--binary", "sub/../n.bin", "--preview", "n.bin", "a.pbm"},
     "n.bin" + kTwice,
     false},
    {"image_dangling_link_and_its_target",
     kImage,
     {"-o", "dangling.c", "--binary", "target.c", "a.pbm"},
     "target.c" + kTwice,
     true},
    {"image_link_to_a_folder_and_the_folder",
     kImage,
     {"--header", "folder_link/n.h", "--preview", "sub/n.h", "a.pbm"},
     "sub/n.h" + kTwice,
     true},
    {"image_output_is_the_picture", kImage, {"-o", "./a.pbm", "a.pbm"}, "./a.pbm" + kInput, false},
    {"image_binary_is_the_second_picture",
     kImage,
     {"--binary", "./b.pbm", "a.pbm", "b.pbm"},
     "./b.pbm" + kInput,
     false},
    {"image_preview_is_the_picture_through_a_folder",
     kImage,
     {"--preview", "sub/../a.pbm", "a.pbm"},
     "sub/../a.pbm" + kInput,
     false},
    {"image_output_is_a_listed_picture",
     kImage,
     {"--list", "list.txt", "-o", "./a.pbm"},
     "./a.pbm" + kInput,
     false},
    {"image_header_is_the_list",
     kImage,
     {"--list", "list.txt", "--header", "./list.txt"},
     "./list.txt" + kInput,
     false},
};

class SameOutputOfAProgram : public SpelledOutputs,
                             public testing::WithParamInterface<ProgramCase> {
protected:
    // Pictures for quelmar-image beside the strings, and a list of one.
    void SetUp() override {
        // A fatal failure in the base only returns from the base's own SetUp; the macro makes this
        // one return too, before it adds files.
        ASSERT_NO_FATAL_FAILURE(SpelledOutputs::SetUp());
        // Plain PBM: two pixels wide and one high, with the pixels 0 and 1.
        writeAll("a.pbm", "P1\n2 1\n01\n");
        writeAll("b.pbm", "P1\n1 2\n1\n0\n");
        // Makes a.pbm an input that the command line doesn't name, so "--list list.txt -o ./a.pbm"
        // can be refused only once the list has been read.
        writeAll("list.txt", "first = a.pbm\n");
    }

    // Every file of the folder and its bytes, so that an input written over
    // in place shows as well as a new file.
    std::map<std::string, std::string> contents() const {
        // Sorted by path, so two snapshots compare equal whatever order the directory is walked
        // in.
        std::map<std::string, std::string> files;
        // By default the walk doesn't descend into symbolic links to folders, so a file in sub
        // isn't counted again through folder_link.
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            // This follows links, so a dangling link is passed over instead of being read.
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
    // Both snapshots are taken before the run, so that the comparisons at the end show what the
    // program itself changed.
    const auto names = listing();
    const auto files = contents();
    // The order is name, fixed options, then the row's own arguments, for example "quelmar-table
    // --strings -o ./a.txt a.txt".
    std::vector<std::string> arguments{row.program.program};
    arguments.insert(arguments.end(), row.program.options.begin(), row.program.options.end());
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const ProgramResult result = runProgram(row.program.run, arguments);
    EXPECT_EQ(result.status, 1);
    // Compared in full, so a second message or a different first one fails as well.
    EXPECT_EQ(result.errors, std::string(row.program.program) + ": " + row.refusal + "\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(listing(), names);
    EXPECT_EQ(contents(), files);
}

// GoogleTest needs the names that nameOfRow gives to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(OutputFiles, SameOutputOfAProgram, testing::ValuesIn(kPrograms),
                         nameOfRow);

} // namespace
