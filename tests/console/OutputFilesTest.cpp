// The files of one run, all or none: a failure or an exception anywhere in
// the round leaves every old file as it was and no temporary file behind.
#include "console/OutputFiles.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "old text\n";
// Past the sink's slack, so that it reaches the file before anything throws.
const std::string kTable = "unsigned short table[] = {" + std::string(2000, '0') + "};\n";
constexpr std::string_view kHeader = "extern const unsigned short table[2001];\n";
constexpr std::string_view kStandard = "to standard output\n";

// What goes wrong in the round, and where.
enum class Trouble {
    none,
    // The header's path leads into a folder that the test does not create, so opening the second
    // file fails.
    secondFolderMissing,
    standardOutputFails,
    // Thrown after the sink has taken all of kTable, so there is written text to clean up.
    firstLayoutThrows,
    // Thrown from the last output added, with two files already in the round.
    standardOutputLayoutThrows,
};

struct RoundCase {
    const char *name;
    Trouble trouble;
};

void PrintTo(const RoundCase &row, std::ostream *out) {
    *out << row.name;
}

const RoundCase kRounds[] = {
    {"all_go_well", Trouble::none},
    {"second_files_folder_is_missing", Trouble::secondFolderMissing},
    {"standard_output_is_closed", Trouble::standardOutputFails},
    {"memory_runs_out_laying_out_the_first_file", Trouble::firstLayoutThrows},
    {"memory_runs_out_laying_out_standard_output", Trouble::standardOutputLayoutThrows},
};

class OutputFilesRound : public ScratchFolder, public testing::WithParamInterface<RoundCase> {};

TEST_P(OutputFilesRound, replacesEveryFileOrNone) {
    const Trouble trouble = GetParam().trouble;
    writeAll(folder / "lcd.c", kOld);
    writeAll(folder / "lcd.h", kOld);
    // Both targets exist before the round, so even a successful one leaves the same names. One
    // listing therefore serves for every row.
    const std::set<std::string> before = listing();
    const std::string table = u8(folder) + "/lcd.c";
    const std::string header =
        u8(folder) + (trouble == Trouble::secondFolderMissing ? "/missing/lcd.h" : "/lcd.h");

    MemoryConsole console("");
    if (trouble == Trouble::standardOutputFails) {
        console.outputFailure = "Broken pipe";
    }
    bool laidOut = false;
    bool written = false;
    bool thrown = false;
    std::string error;
    try {
        // Declared inside the try block, so it is destroyed before the folder is examined, whether
        // the block ends normally or by the exception. The flags and error live outside because
        // they are read afterwards.
        OutputFiles files;
        // The lambda captures by reference and sets laidOut when it runs, which tells a layout
        // that was called from one that was merely added.
        files.add(table, {OutputEncoding::utf8, LineEnds::lf, [&](EncodedTableSink &sink) {
                              laidOut = true;
                              sink.ascii(kTable);
                              if (trouble == Trouble::firstLayoutThrows) {
                                  throw std::bad_alloc();
                              }
                          }});
        // This overload takes finished text in place of a layout function.
        files.add(header, std::string(kHeader));
        files.addStandardOutput(console,
                                {OutputEncoding::utf8, LineEnds::lf, [&](EncodedTableSink &sink) {
                                     sink.ascii(kStandard);
                                     if (trouble == Trouble::standardOutputLayoutThrows) {
                                         throw std::bad_alloc();
                                     }
                                 }});
        written = files.write(&error);
    } catch (const std::bad_alloc &) {
        thrown = true;
    }

    // An exception from a layout must come out to the caller as it is, and not be turned into a
    // false result with an error text.
    EXPECT_EQ(thrown, trouble == Trouble::firstLayoutThrows ||
                          trouble == Trouble::standardOutputLayoutThrows);
    EXPECT_EQ(listing(), before) << "a temporary file is left, or a file is missing";
    if (trouble == Trouble::none) {
        EXPECT_TRUE(written) << error;
        EXPECT_EQ(readAll(folder / "lcd.c"), kTable);
        EXPECT_EQ(readAll(folder / "lcd.h"), kHeader);
        EXPECT_EQ(console.output, kStandard);
        return;
    }
    // Also holds in the throwing rows: the assignment from write is never reached there, so
    // written keeps its initial false.
    EXPECT_FALSE(written);
    // With standard output failing, old text here means that neither rename came before that
    // failure. What has gone to standard output cannot be taken back, while a temporary file can
    // still be dropped.
    EXPECT_EQ(readAll(folder / "lcd.c"), kOld);
    EXPECT_EQ(readAll(folder / "lcd.h"), kOld);
    if (trouble == Trouble::secondFolderMissing) {
        // The message opens with the path as it was given and then names the absent folder, so for
        // F/missing/lcd.h it ends in "the folder F/missing does not exist".
        EXPECT_EQ(error,
                  header + ": cannot write: the folder " + u8(folder) + "/missing does not exist");
        EXPECT_FALSE(laidOut) << "every file is opened before any is written";
        EXPECT_EQ(console.output, "");
    }
    if (trouble == Trouble::standardOutputFails) {
        EXPECT_EQ(error, "cannot write to standard output: Broken pipe");
    }
}

INSTANTIATE_TEST_SUITE_P(Troubles, OutputFilesRound, testing::ValuesIn(kRounds), nameOfRow);

} // namespace
