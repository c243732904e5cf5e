#include "console/Files.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef _WIN32
#include "tests/support/EndlessFifo.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32

// A name in the scratch folder, in UTF-8.
class EndlessInput : public ScratchFolder {
protected:
    std::string name(std::string_view file) const { return u8(folder / file); }
};

// quelmar-table itself at its real most, 1 GiB, on standard input from a
// FIFO that never ends; its messages go to a file of the folder. The writer
// stops by itself long after.
TEST_F(EndlessInput, onStandardInputEndsQuelmarTableWithAMessage) {
    constexpr std::size_t kPastTheMost = files::kLargestInput + 64 * 1024 * 1024;
    EndlessFifo fifo(folder / "fifo", "中", kPastTheMost);
    ASSERT_TRUE(fifo.ready());
    const std::string errors = name("errors.txt");
    const std::string output = name("output.c");
    const std::string fifoName = name("fifo");
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(fifoName.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execl(QUELMAR_TABLE, "quelmar-table", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readAll(folder / "errors.txt"),
              "quelmar-table: -: cannot read: it is larger than 1 GiB, the most that is read\n");
    EXPECT_EQ(readAll(folder / "output.c"), "");
    EXPECT_LT(fifo.written(), kPastTheMost);
}

#endif

} // namespace
