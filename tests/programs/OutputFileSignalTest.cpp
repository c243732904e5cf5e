// Programs stopped by a signal while they write a file, or by a reader that
// quits, leave the folder as it was: no temporary file, and an existing file
// unchanged. The console layer's own test, on a small program of its files,
// is tests/console/OutputFileSignalTest.cpp.
#include "tests/support/ChildProcess.h"
#include "tests/support/RowNames.h"
#include "tests/support/StoppedProgram.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Program { table, font, image };

struct StopCase {
    const char *name;
    Program program;
    int signal;
    bool existing;
};

void PrintTo(const StopCase &row, std::ostream *out) {
    *out << row.name;
}

const StopCase kStops[] = {
    {"table_terminated_replacing_a_file", Program::table, SIGTERM, true},
    {"table_interrupted_writing_a_new_file", Program::table, SIGINT, false},
    {"image_terminated_replacing_a_file", Program::image, SIGTERM, true},
    {"image_interrupted_writing_a_new_file", Program::image, SIGINT, false},
};

// Tens of megabytes of Chinese text, so that writing its table takes a while.
void putLargeInput(const fs::path &path) {
    const std::string line = "欢迎使用液晶显示模块测试\n";
    std::string block;
    for (int i = 0; i < 4096; ++i) {
        block += line;
    }
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 160; ++i) {
        out << block;
    }
}

// A picture of side x side pixels as Netpbm's raw PPM, its colours from a
// fixed walk: at 2048, its C file of rgb888 values is some 60 MB.
void putPicture(const fs::path &path, int side) {
    std::string row;
    for (int x = 0; x < side * 3; ++x) {
        row.push_back(static_cast<char>(x * 7 % 256));
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << side << " " << side << "\n255\n";
    for (int y = 0; y < side; ++y) {
        out << row;
    }
}

class StoppedMidway : public StoppedProgram, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedMidway, leavesNoTemporaryAndTheOldFileAsItWas) {
    const StopCase &row = GetParam();
    const fs::path target = folder / "out" / "lcd.c";
    if (row.existing) {
        std::ofstream(target, std::ios::binary) << kOld;
    }
    const std::set<std::string> before = namesIn(folder / "out");

    std::vector<std::string> arguments;
    if (row.program == Program::table) {
        putLargeInput(folder / "menu.txt");
        arguments = {QUELMAR_TABLE, "-o", target.string(), (folder / "menu.txt").string()};
    } else {
        putPicture(folder / "logo.ppm", 2048);
        arguments = {QUELMAR_IMAGE, "--format",      "rgb888",
                     "-o",          target.string(), (folder / "logo.ppm").string()};
    }
    ChildProcess child(arguments, false);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(waitForTemporary(child, before))
        << "the program ended before its temporary file was seen";
    ASSERT_EQ(::kill(child.pid(), row.signal), 0);
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal)
        << "it should end by the signal, as without a handler; status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
    if (row.existing) {
        EXPECT_EQ(contentOf(target), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedMidway, testing::ValuesIn(kStops), nameOfRow);

// A few hundred kilobytes of Chinese text: a run takes some milliseconds.
void putMediumInput(const fs::path &path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 2000; ++i) {
        out << "欢迎使用液晶显示模块测试\n";
    }
}

// Runs of the program stopped at random moments, each by one of the
// signals, up to a little past the time a whole run takes: its files in out/
// are all old or all new, and no temporary is left.
void stopAtRandomMoments(const std::vector<std::string> &arguments,
                         const std::vector<fs::path> &files) {
    const auto putOld = [&] {
        for (const fs::path &file : files) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << kOld;
        }
    };
    std::set<std::string> names;
    for (const fs::path &file : files) {
        names.insert(file.filename().string());
    }
    // The new files, from a run left alone, and how long a run takes.
    putOld();
    const auto start = std::chrono::steady_clock::now();
    {
        ChildProcess whole(arguments, false);
        ASSERT_TRUE(whole.started());
        const int status = whole.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::vector<std::string> newContents;
    for (const fs::path &file : files) {
        newContents.push_back(contentOf(file));
        ASSERT_NE(newContents.back(), kOld) << file;
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, runTime.count() * 5 / 4);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kSignals) - 1);
    for (int run = 0; run < 100; ++run) {
        putOld();
        const Stop &stop = kSignals[pick(random)];
        const std::chrono::microseconds wait(delay(random));
        ChildProcess child(arguments, false);
        ASSERT_TRUE(child.started());
        std::this_thread::sleep_for(wait);
        ::kill(child.pid(), stop.signal);
        const int status = child.waitForEnd();

        bool allOld = true;
        bool allNew = true;
        std::string states;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string now = contentOf(files[i]);
            allOld = allOld && now == kOld;
            allNew = allNew && now == newContents[i];
            states += " " + files[i].filename().string() +
                      (now == kOld             ? " old"
                       : now == newContents[i] ? " new"
                                               : " mixed");
        }
        EXPECT_TRUE(allOld || allNew) << "run " << run << ": " << stop.name << " after "
                                      << wait.count() << " us left" << states;
        EXPECT_EQ(namesIn(files.front().parent_path()), names)
            << "run " << run << ": " << stop.name << " after " << wait.count() << " us";
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "run " << run << ": status " << status;
    }
}

TEST_F(StoppedOutputFiles, tableStoppedAtRandomMomentsNeverLeavesAMixedPairOrATemporary) {
    putMediumInput(folder / "menu.txt");
    stopAtRandomMoments({QUELMAR_TABLE, "-o", table.string(), "--header", header.string(),
                         (folder / "menu.txt").string()},
                        {table, header});
}

// quelmar-image's four files of a run: the C file, the header, the bytes
// alone and the preview.
TEST_F(StoppedOutputFiles, imageStoppedAtRandomMomentsNeverLeavesAMixedSetOrATemporary) {
    putPicture(folder / "logo.ppm", 256);
    const fs::path binary = folder / "out" / "lcd.bin";
    const fs::path preview = folder / "out" / "lcd.png";
    stopAtRandomMoments({QUELMAR_IMAGE, "--format", "rgb888", "-o", table.string(), "--header",
                         header.string(), "--binary", binary.string(), "--preview",
                         preview.string(), "--preview-scale", "1", (folder / "logo.ppm").string()},
                        {table, header, binary, preview});
}

// Text whose table is far more than a pipe holds.
void putLargeStrings(const fs::path &path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 4000; ++i) {
        out << "s" << i << " = 欢迎使用液晶显示模块测试欢迎使用液晶显示模块测试\n";
    }
}

constexpr const char *kFont = kUnifontPcf.path;

struct PipeCase {
    const char *name;
    Program program;
    bool throughFifo; // -o into a FIFO, else standard output
};

void PrintTo(const PipeCase &row, std::ostream *out) {
    *out << row.name;
}

const PipeCase kPipes[] = {
    {"table_to_standard_output", Program::table, false},
    {"table_into_a_fifo", Program::table, true},
    {"font_to_standard_output", Program::font, false},
    {"font_into_a_fifo", Program::font, true},
    {"image_to_standard_output", Program::image, false},
    {"image_into_a_fifo", Program::image, true},
};

class ReaderQuits : public StoppedProgram, public testing::WithParamInterface<PipeCase> {};

TEST_P(ReaderQuits, endsTheProgramBySigpipeAndLeavesNoTemporary) {
    const PipeCase &row = GetParam();
    if (row.program == Program::font && !fs::exists(kFont)) {
        GTEST_SKIP() << kFont << " is missing: install the Debian package xfonts-unifont";
    }
    const fs::path fifo = folder / "out" / "pipe";
    std::vector<std::string> arguments;
    if (row.program == Program::table) {
        putLargeStrings(folder / "strings.txt");
        arguments = {QUELMAR_TABLE, "--strings", "--header", (folder / "out" / "lcd.h").string(),
                     (folder / "strings.txt").string()};
    } else if (row.program == Program::font) {
        arguments = {
            QUELMAR_FONT,   "--font",    kFont,   "--size",   "16",
            "--all-gb2312", "--missing", "blank", "--header", (folder / "out" / "lcd.h").string()};
    } else {
        // Some megabytes of C.
        putPicture(folder / "logo.ppm", 512);
        arguments = {QUELMAR_IMAGE,
                     "--format",
                     "rgb888",
                     "--header",
                     (folder / "out" / "lcd.h").string(),
                     (folder / "logo.ppm").string()};
    }
    int reader = -1;
    if (row.throughFifo) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Read and write: opening never waits for the program, nor reads an end before it.
        reader = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        arguments.insert(arguments.begin() + 1, {"-o", fifo.string()});
    }
    const std::set<std::string> before = namesIn(folder / "out");
    ChildProcess child(arguments, false, !row.throughFifo);
    ASSERT_TRUE(child.started());
    if (row.throughFifo) {
        // A hundred bytes, as head -c 100 reads them, then the reader quits.
        std::size_t got = 0;
        char bytes[100];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (got < sizeof bytes && std::chrono::steady_clock::now() < deadline &&
               !child.hasEnded()) {
            pollfd ready{reader, POLLIN, 0};
            if (::poll(&ready, 1, 10) == 1) {
                const ssize_t count = ::read(reader, bytes + got, sizeof bytes - got);
                got += count > 0 ? static_cast<std::size_t>(count) : 0;
            }
        }
        ASSERT_EQ(got, sizeof bytes) << "the program wrote too little to the FIFO";
        ::close(reader);
    } else {
        ASSERT_EQ(child.receive(100).size(), 100u);
        child.closeOutput();
    }

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, ReaderQuits, testing::ValuesIn(kPipes), nameOfRow);

TEST_F(StoppedProgram, brokenPipeIgnoredByTheStarterStaysIgnored) {
    putLargeStrings(folder / "strings.txt");
    const std::set<std::string> before = namesIn(folder / "out");

    // The program then sees the closed pipe as a failed write, and says so.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    ChildProcess::ignoreBrokenPipe = true;
    ChildProcess child({QUELMAR_TABLE, "--strings", "--header", (folder / "out" / "lcd.h").string(),
                        (folder / "strings.txt").string()},
                       false, true);
    ChildProcess::ignoreBrokenPipe = false;
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(100).size(), 100u);
    child.closeOutput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
}

} // namespace
