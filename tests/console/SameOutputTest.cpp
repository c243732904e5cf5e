// One output under two spellings is refused, also when the file is not
// there yet: writing it twice would leave one output holding the other's
// text. The names are given as typed in a shell, from the scratch folder.
#include "console/OptionChecks.h"
#include "programs/font/FontProgram.h"
#include "programs/table/TableProgram.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// A constant instead of conditional code around the tests: the link code is compiled on both kinds
// of platform, and the choice is made at run time.
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

// The scratch folder, made the current one: a.txt, the folder sub, and the
// links dangling.c -> target.c (not there), chain.c -> dangling.c and
// folder_link -> sub.
class SpelledOutputs : public ScratchFolder {
protected:
    // The base set-up must come first and succeed, since a fatal failure there returns at once.
    // The folder is entered before anything is created, because all names below are relative and
    // would otherwise land in whatever folder was current.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        enterFolder();
        writeAll("a.txt", "ok=确定\n");
        fs::create_directory("sub");
        if (kPosix) {
            // The first argument is stored in the link as it stands and need not exist, which is
            // how dangling.c can point to a file that is absent. A relative target is resolved
            // from the folder holding the link.
            fs::create_symlink("target.c", "dangling.c");
            fs::create_symlink("dangling.c", "chain.c");
            fs::create_symlink("sub", "folder_link");
        }
    }

    // "{F}" in a row stands for the scratch folder's full name.
    std::string named(std::string text) const {
        // Only the first "{F}" is replaced, and text without one comes back unchanged. With /tmp/x
        // as the scratch folder, "{F}/new.c" becomes "/tmp/x/new.c".
        if (const std::size_t at = text.find("{F}"); at != std::string::npos) {
            text.replace(at, 3, u8(folder));
        }
        return text;
    }
};

struct SameCase {
    const char *name;
    std::string input;
    std::vector<std::string> outputs;
    std::string refusal; // "" when the outputs are all different
    bool posixOnly;
};

void PrintTo(const SameCase &row, std::ostream *out) {
    *out << row.name;
}

// The ending of a refusal. The rows put the offending name in front exactly as it was typed, not
// in a resolved form.
const std::string kTwice = ": is named for two outputs: give each its own file";
const std::string kInput = ": is the input file too; writing it would destroy the input";

// The strings above must stay defined before this table: objects of one source file are
// initialised in order, and the rows join them in. Where outputs clash, the later spelling is the
// one named. For example, chain.c leads through dangling.c to target.c, so "./target.c" is refused
// after it. An empty output matches nothing and doesn't hide a clash between its neighbours, and
// "-" may be given twice.
const SameCase kSames[] = {
    {"new_file_and_its_dot_slash_spelling", "-", {"new.c", "./new.c"}, "./new.c" + kTwice, false},
    {"new_file_and_a_way_through_a_folder", "-", {"sub/../n.c", "n.c"}, "n.c" + kTwice, false},
    {"new_file_by_its_full_name", "-", {"new.c", "{F}/new.c"}, "{F}/new.c" + kTwice, false},
    {"new_file_after_an_absent_output", "-", {"new.c", "", "./new.c"}, "./new.c" + kTwice, false},
    {"dangling_link_and_its_target", "-", {"dangling.c", "target.c"}, "target.c" + kTwice, true},
    {"chain_of_links_and_its_target", "-", {"chain.c", "./target.c"}, "./target.c" + kTwice, true},
    {"link_to_a_folder_and_the_folder",
     "-",
     {"folder_link/n.c", "sub/n.c"},
     "sub/n.c" + kTwice,
     true},
    {"existing_file_under_two_spellings",
     "-",
     {"a.txt", "sub/../a.txt"},
     "sub/../a.txt" + kTwice,
     false},
    {"input_under_another_spelling", "a.txt", {"./a.txt"}, "./a.txt" + kInput, false},
    {"two_new_files", "-", {"new.c", "new.h"}, "", false},
    {"one_name_in_two_folders", "-", {"new.c", "sub/new.c"}, "", false},
    {"dangling_link_and_another_file", "-", {"dangling.c", "dangling.h"}, "", true},
    {"standard_output_twice", "-", {"-", "-"}, "", false},
};

class SameOutput : public SpelledOutputs, public testing::WithParamInterface<SameCase> {};

TEST_P(SameOutput, isRefusedByTheSecondName) {
    const SameCase &row = GetParam();
    // SetUp makes no links on Windows, so these rows would have nothing to resolve there.
    if (row.posixOnly && !kPosix) {
        GTEST_SKIP() << "symbolic links are not tested on Windows";
    }
    // The scratch folder is known only while the test runs, so the placeholder is filled in here
    // and not in the table. The expected refusal goes through the same replacement, which keeps
    // both sides alike.
    std::vector<std::string> outputs;
    for (const std::string &output : row.outputs) {
        outputs.push_back(named(output));
    }
    EXPECT_EQ(option_checks::sameFiles(row.input, outputs), named(row.refusal));
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, SameOutput, testing::ValuesIn(kSames), nameOfRow);

// Both programs refuse one output under two spellings before writing anything.
enum class Program { table, font };

// The output is passed with -o and the header with --header. The header is the second name, so it
// is the one the refusal must quote.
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

// The same four pairs are given to both programs, so a pair added for one belongs under the other
// as well.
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
    // Listed after SetUp has made its files and links, so any difference at the end comes from the
    // program's run.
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
        // SetUp creates no absent.pcf. A program that opened the font before comparing its outputs
        // would report something else, and the exact match on the error text would fail.
        status = runFontProgram({program, "--font", "absent.pcf", "--size", "16", "--strings", "-o",
                                 row.output, "--header", row.header, "a.txt"},
                                console);
    }
    EXPECT_EQ(status, 1);
    // The whole error text is compared, so a second message would fail too. The first row expects
    // "quelmar-table: ./new.c: is named for two outputs: give each its own file" and a line end.
    EXPECT_EQ(console.errors, program + ": " + row.header + kTwice + "\n");
    EXPECT_EQ(console.output, "");
    // Neither spelling may have been created, not even as an empty file, and the target of the
    // dangling link must still be absent.
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, SameOutputOfAProgram, testing::ValuesIn(kPrograms),
                         nameOfRow);

} // namespace
