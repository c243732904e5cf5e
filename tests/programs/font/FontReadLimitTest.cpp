#include "programs/font/FontProgram.h"

#include "console/Files.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include "tests/support/EndlessFifo.h"
#endif

namespace {

#ifndef _WIN32

using FontReadLimit = ScratchFolder;

// A font read from a FIFO that never ends, at the real most of 1 GiB: the
// program stops there with the font's name and exit status 1, where it once
// grew without end. The writer stops by itself long after.
TEST_F(FontReadLimit, endlessFifoIsRefusedAtTheMost) {
    constexpr std::size_t kPastTheMost = files::kLargestInput + 64 * 1024 * 1024;
    ProgramResult result{};
    std::size_t written = 0;
    {
        EndlessFifo fifo(folder / "font.pcf", "STARTFONT 2.1\n", kPastTheMost);
        ASSERT_TRUE(fifo.ready());
        result =
            runProgram(runFontProgram,
                       {"quelmar-font", "--font", u8(folder / "font.pcf"), "--size", "16"}, "中");
        written = fifo.written();
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "quelmar-font: " + u8(folder / "font.pcf") +
                                 ": cannot read: it is larger than 1 GiB, the most that is read\n");
    EXPECT_LT(written, kPastTheMost);
}

#endif

} // namespace
