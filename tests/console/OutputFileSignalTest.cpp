// A program stopped by a signal while it writes a file leaves the folder as
// it was: no temporary file, and an existing file unchanged. A small driver
// of OutputFile and OutputFiles stands for the programs, whose own runs are
// in tests/programs/OutputFileSignalTest.cpp.
#include "tests/support/ChildProcess.h"
#include "tests/support/RowNames.h"
#include "tests/support/StoppedProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct StopCase {
    const char *name;
    int signal;
    bool existing;
};

void PrintTo(const StopCase &row, std::ostream *out) {
    *out << row.name;
}

const StopCase kStops[] = {
    {"driver_terminated_writing_a_new_file", SIGTERM, false},
    {"driver_terminated_replacing_a_file", SIGTERM, true},
    {"driver_interrupted_replacing_a_file", SIGINT, true},
    {"driver_hung_up_writing_a_new_file", SIGHUP, false},
};

// Each row runs this body once, with the StoppedProgram members folder, namesIn, kOld and
// waitForTemporary available through the base class.
class StoppedMidway : public StoppedProgram, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedMidway, leavesNoTemporaryAndTheOldFileAsItWas) {
    const StopCase &row = GetParam();
    const fs::path target = folder / "out" / "lcd.c";
    if (row.existing) {
        std::ofstream(target, std::ios::binary) << kOld;
    }
    // Taken after the old file is written, so lcd.c belongs to the listing when the row has one.
    // The same set serves twice: to tell the temporary file from what was there, and to compare
    // the folder at the end.
    const std::set<std::string> before = namesIn(folder / "out");

    ChildProcess child({OUTPUT_FILE_DRIVER, target.string()}, true);
    ASSERT_TRUE(child.started());
    // The input stays open until the signal has been sent, so the driver cannot yet have read its
    // end and finished the file.
    ASSERT_TRUE(child.send(std::string(256 * 1024, 'x')));
    // Without this wait the signal could come before there is a temporary file, and the checks
    // below would pass without having tested its removal.
    ASSERT_TRUE(waitForTemporary(child, before))
        << "the program ended before its temporary file was seen";
    ASSERT_EQ(::kill(child.pid(), row.signal), 0);
    child.closeInput();

    const int status = child.waitForEnd();
    // WTERMSIG has a meaning only when WIFSIGNALED holds, hence the order. A driver that cleaned
    // up and then exited with a code such as 143 would fail here: its parent must see death by the
    // signal itself.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal)
        << "it should end by the signal, as without a handler; status " << status;
    // Comparing whole sets catches a leftover temporary and, in the rows for a new file, a
    // half-written lcd.c under its final name.
    EXPECT_EQ(namesIn(folder / "out"), before);
    if (row.existing) {
        EXPECT_EQ(contentOf(target), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedMidway, testing::ValuesIn(kStops), nameOfRow);

// The opposite of the rows above: SIGINT arrives in the middle of the writing, yet the driver must
// read on, finish the file and exit with 0.
TEST_F(StoppedProgram, interruptIgnoredByTheStarterStaysIgnored) {
    const fs::path target = folder / "out" / "lcd.c";
    std::ofstream(target, std::ios::binary) << kOld;
    const std::set<std::string> before = namesIn(folder / "out");

    // As for a command started with & by a shell without job control.
    struct sigaction ignore {};
    struct sigaction previous {};
    // An ignored signal stays ignored across exec, while a handler does not, so the child must be
    // started between the two sigaction calls. Both this setting and the static ignoreInterrupt
    // are put back before the first ASSERT, which could otherwise leave the test early and pass
    // them on to later tests.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &previous);
    ChildProcess::ignoreInterrupt = true;
    ChildProcess child({OUTPUT_FILE_DRIVER, target.string()}, true);
    ChildProcess::ignoreInterrupt = false;
    ::sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(child.started());

    const std::string bytes(256 * 1024, 'y');
    ASSERT_TRUE(child.send(bytes));
    ASSERT_TRUE(waitForTemporary(child, before));
    ASSERT_EQ(::kill(child.pid(), SIGINT), 0);
    // Sent after the signal, so these three bytes reach the file only if the driver outlived it.
    ASSERT_TRUE(child.send("end"));
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
    EXPECT_EQ(contentOf(target), bytes + "end");
}

// Where the driver is held while the signal comes: before its first rename,
// or between the two.
struct CommitStopCase {
    std::string name;
    int signal;
    // The number of renames already done when the driver pauses: 0 or 1.
    std::size_t pauseAt;
};

void PrintTo(const CommitStopCase &row, std::ostream *out) {
    *out << row.name;
}

// Gives two rows for each signal, one for each pause. The names are joined at run time, which is
// why CommitStopCase holds a std::string and not a pointer to a literal.
std::vector<CommitStopCase> commitStops() {
    std::vector<CommitStopCase> rows;
    for (const Stop &stop : kSignals) {
        rows.push_back({std::string(stop.name) + "_before_the_first_rename", stop.signal, 0});
        rows.push_back({std::string(stop.name) + "_between_the_renames", stop.signal, 1});
    }
    return rows;
}

class StoppedWhileCommitting : public StoppedOutputFiles,
                               public testing::WithParamInterface<CommitStopCase> {};

TEST_P(StoppedWhileCommitting, leavesBothFilesOldOrBothNewAndNoTemporary) {
    const CommitStopCase &row = GetParam();
    ChildProcess child({OUTPUT_FILE_DRIVER, "--pause-at", std::to_string(row.pauseAt),
                        table.string(), header.string()},
                       true, true);
    ASSERT_TRUE(child.started());
    // Blocks until the driver reports its pause with one byte, so the signal meets it at a known
    // point and no sleep is needed.
    ASSERT_EQ(child.receive(1), "p") << "the driver ended before its pause";
    ASSERT_EQ(::kill(child.pid(), row.signal), 0);
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal)
        << "it should end by the signal, as without a handler; status " << status;
    EXPECT_EQ(namesIn(folder / "out"), (std::set<std::string>{"lcd.c", "lcd.h"}));
    // At 0 neither file has been replaced, so both keep the old text. At 1 the first already has
    // its new text, so the pair can match only if the second rename is still carried out before
    // the driver dies.
    if (row.pauseAt == 0) {
        EXPECT_EQ(contentOf(table), kOld);
        EXPECT_EQ(contentOf(header), kOld);
    } else {
        EXPECT_EQ(contentOf(table), "new table\n");
        EXPECT_EQ(contentOf(header), "new header\n");
    }
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, StoppedWhileCommitting, testing::ValuesIn(commitStops()),
                         nameOfRow);

} // namespace
