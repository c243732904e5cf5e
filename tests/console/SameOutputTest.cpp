// One output under two spellings is refused, also when the file is not
// there yet: writing it twice would leave one output holding the other's
// text. The names are given as typed in a shell, from the scratch folder.
// The programs' own refusals are in tests/programs/SameOutputTest.cpp.
#include "console/OptionChecks.h"
#include "tests/support/RowNames.h"
#include "tests/support/SpelledOutputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

const std::string kTwice = ": is named for two outputs: give each its own file";
const std::string kInput = ": is also an input file, which writing would destroy";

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

} // namespace
