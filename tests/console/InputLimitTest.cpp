/*
 * Checks that input is read up to a set number of bytes and refused beyond it, by each way in:
 * files::readFile for raw bytes, readInputText for decoded text from a file or standard input, and
 * StandardConsole for the real stream. The limit is passed in as an argument, so 4096 bytes stand
 * in for the full gigabyte. Sizes around the limit come from one table shared by the file and text
 * tests; outside Windows, pipes that keep on giving bytes show that reading stops early.
 */
#include "console/ConsoleInputs.h"
#include "console/Files.h"
#include "console/Messages.h"
#include "console/StandardConsole.h"
#include "jobs/InputText.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef _WIN32
#include "tests/support/EndlessFifo.h"

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The input text as a console program reads it, its failure said on the
// console in the program's words.
bool readInputText(const std::string &path, InputEncoding encoding, std::string_view program,
                   Console &console, std::u16string &text, int *status, std::size_t largest) {
    // The read only collects its messages in said; report then puts them on the console under the
    // program's name and gives the exit status. The caller's text is left alone when the read
    // fails.
    ConsoleInputs inputs(console);
    JobMessages said;
    std::optional<std::u16string> read = readInputText(inputs, path, encoding, said, largest);
    *status = messages::report(console, program, said);
    if (read) {
        text = std::move(*read);
    }
    // Moving the string out leaves the optional engaged, so this still tells success.
    return read.has_value();
}

namespace fs = std::filesystem;

// Small, so that no test writes a gigabyte: the same reads, refused sooner.
constexpr std::size_t kLargest = 4096;
const std::string kTooLarge = "it is larger than 4 KiB, the most that is read";

// A name in the scratch folder, in UTF-8.
class LimitFolder : public ScratchFolder {
protected:
    std::string name(std::string_view file) const { return u8(folder / file); }
};

// "中" is three bytes: a file of `size` bytes of it, cut short where it must.
std::string chinese(std::size_t size) {
    // The loop goes past the size by up to two bytes and resize cuts them off. For 4096 it makes
    // 1366 characters, 4098 bytes, and leaves one byte of the last; for 0 it never runs.
    std::string bytes;
    while (bytes.size() < size) {
        bytes += "中";
    }
    bytes.resize(size);
    return bytes;
}

struct SizeCase {
    const char *name;
    std::size_t size;
    bool read; // within the most
};

void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

const SizeCase kSizes[] = {
    {"empty", 0, true},
    {"one_byte_under_the_most", kLargest - 1, true},
    {"at_the_most", kLargest, true},
    {"one_byte_over_the_most", kLargest + 1, false},
    {"many_pieces_over_the_most", 300 * 1024, false},
};

class FileRead : public LimitFolder, public testing::WithParamInterface<SizeCase> {};

TEST_P(FileRead, takesTheWholeFileUpToTheMostAndNoMore) {
    const std::string bytes = chinese(GetParam().size);
    writeAll(folder / "input.txt", bytes);
    // The old content shows that a refused read leaves the caller's string untouched instead of
    // half filled.
    std::string read = "kept";
    std::string error;
    EXPECT_EQ(files::readFile(name("input.txt"), read, &error, kLargest), GetParam().read);
    if (GetParam().read) {
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(error, "");
    } else {
        EXPECT_EQ(read, "kept");
        EXPECT_EQ(error, name("input.txt") + ": cannot read: " + kTooLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileRead, testing::ValuesIn(kSizes), nameOfRow);

// The text the input program reads: "中" three bytes to a character, so a
// character is cut wherever the most falls.
class InputRead : public LimitFolder, public testing::WithParamInterface<SizeCase> {};

// Rounding down to whole characters changes which rows are too large: 4097 / 3 * 3 is 4095, which
// fits. The expected result is therefore worked out from the rounded size and not taken from the
// row, and only the row of 300 KiB is refused.
TEST_P(InputRead, ofAFileTakesUpToTheMostAndNoMore) {
    writeAll(folder / "input.txt", chinese(GetParam().size / 3 * 3));
    MemoryConsole console("");
    std::u16string text;
    int status = 0;
    const bool read = readInputText(name("input.txt"), InputEncoding::detect, "quelmar-table",
                                    console, text, &status, kLargest);
    EXPECT_EQ(read, GetParam().size / 3 * 3 <= kLargest);
    if (read) {
        EXPECT_EQ(text, std::u16string(GetParam().size / 3, u'中'));
        EXPECT_EQ(console.errors, "");
    } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(console.errors,
                  "quelmar-table: " + name("input.txt") + ": cannot read: " + kTooLarge + "\n");
    }
}

TEST_P(InputRead, ofStandardInputTakesUpToTheMostAndNoMore) {
    MemoryConsole console(chinese(GetParam().size));
    std::u16string text;
    int status = 0;
    const bool read =
        readInputText("-", InputEncoding::utf8, "quelmar-font", console, text, &status, kLargest);
    // Here the bytes are not rounded, so a size within the limit must also end on a whole
    // character: 4095 is read, while 4096 leaves one byte of a character and is no valid UTF-8.
    // Above the limit the size is what is reported, cut character or not.
    EXPECT_EQ(read, GetParam().read && GetParam().size % 3 == 0);
    if (!GetParam().read) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(console.errors, "quelmar-font: -: cannot read: " + kTooLarge + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InputRead, testing::ValuesIn(kSizes), nameOfRow);

TEST(ReadLimit, isOneGibibyte) {
    EXPECT_EQ(files::kLargestInput, std::size_t{1024} * 1024 * 1024);
    EXPECT_EQ(files::tooLarge(files::kLargestInput),
              "it is larger than 1 GiB, the most that is read");
}

#ifndef _WIN32

// Pipes that never end, as `yes 中 | quelmar-table` gives: each read stops at
// the most and says so. The writer stops by itself long after.
constexpr std::size_t kWrittenAtMost = 4 * 1024 * 1024;

class EndlessInput : public LimitFolder {};

// A FIFO has no size to ask for beforehand, so the limit can only be noticed while reading.
TEST_F(EndlessInput, fromAFifoIsRefusedByReadFile) {
    EndlessFifo fifo(folder / "fifo", "中", kWrittenAtMost);
    ASSERT_TRUE(fifo.ready());
    std::string bytes;
    std::string error;
    EXPECT_FALSE(files::readFile(name("fifo"), bytes, &error, kLargest));
    EXPECT_EQ(error, name("fifo") + ": cannot read: " + kTooLarge);
    EXPECT_LT(fifo.written(), kWrittenAtMost);
}

TEST_F(EndlessInput, fromAFifoIsRefusedAsInputText) {
    EndlessFifo fifo(folder / "fifo", "中", kWrittenAtMost);
    ASSERT_TRUE(fifo.ready());
    MemoryConsole console("");
    std::u16string text;
    int status = 0;
    EXPECT_FALSE(readInputText(name("fifo"), InputEncoding::detect, "quelmar-table", console, text,
                               &status, kLargest));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console.errors,
              "quelmar-table: " + name("fifo") + ": cannot read: " + kTooLarge + "\n");
    EXPECT_LT(fifo.written(), kWrittenAtMost);
}

TEST_F(EndlessInput, onStandardInputIsRefusedByTheConsole) {
    EndlessFifo fifo(folder / "fifo", "中", kWrittenAtMost);
    ASSERT_TRUE(fifo.ready());
    const int reading = ::open(name("fifo").c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    // Keeps the real standard input so that it can be put back. The descriptor opened above can be
    // closed after dup2, because STDIN_FILENO then refers to the same pipe.
    const int saved = ::dup(STDIN_FILENO);
    ::dup2(reading, STDIN_FILENO);
    ::close(reading);
    std::string bytes;
    std::string error;
    // The result is only stored here; standard input is restored before the checks, so that a
    // failing one cannot leave later tests reading from the pipe.
    const bool read = StandardConsole(kLargest).readInput(bytes, &error);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    // The stream's end and error flags outlive the change of descriptor, so they are cleared for
    // whatever reads stdin next.
    std::clearerr(stdin);
    EXPECT_FALSE(read);
    // The console gives the bare reason; the name and "cannot read" seen in the other tests are
    // added further up.
    EXPECT_EQ(error, kTooLarge);
    EXPECT_LE(bytes.size(), kLargest);
    EXPECT_LT(fifo.written(), kWrittenAtMost);
}

#endif

} // namespace
