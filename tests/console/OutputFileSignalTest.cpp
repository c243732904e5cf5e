// Programs stopped by a signal while they write a file leave the folder as it
// was: no temporary file, and an existing file unchanged.
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. Child passes it to posix_spawn, so a started
// program gets the environment of the tests.
extern char **environ;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "old text\n";

// A file that cannot be opened reads as "", so a missing file also fails a comparison with kOld.
std::string contentOf(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare names from this one folder, not from folders below it. The set makes two listings
// comparable whatever order the system returns the entries in.
std::set<std::string> namesIn(const fs::path &folder) {
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A started program, with its standard input from a pipe this side holds
// open when asked for, and its standard output into one this side reads
// when asked for.
class Child {
public:
    // Prepares the pipes, the signal state and the argument list, then spawns. A failed spawn does
    // not throw: id stays -1, and a test has to check started() before it uses the child.
    Child(const std::vector<std::string> &arguments, bool pipedInput, bool pipedOutput = false) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int ends[2] = {-1, -1};
        if (pipedInput && ::pipe(ends) == 0) {
            // The child's end becomes descriptor 0 and both originals are closed in the child. If
            // it kept ends[1], it would hold the write end of its own input and never see the end
            // of file that closeInput() gives.
            posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
            posix_spawn_file_actions_addclose(&actions, ends[0]);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
        }
        int outEnds[2] = {-1, -1};
        if (pipedOutput && ::pipe(outEnds) == 0) {
            // The same for the output. A child that kept outEnds[0] would be a reader of its own
            // pipe, and closing the test's end would no longer raise SIGPIPE.
            posix_spawn_file_actions_adddup2(&actions, outEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, outEnds[0]);
            posix_spawn_file_actions_addclose(&actions, outEnds[1]);
        }
        // The stop signals start as they would from a shell, whatever ran the tests.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        // The signal mask survives a spawn, so an empty one is set: a stop signal blocked in the
        // test process would otherwise stay pending in the child.
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        // Ignored signals stay ignored across a spawn unless they are listed here. Leaving SIGINT
        // out therefore hands the test's own SIG_IGN on to the child.
        if (!ignoreInterrupt) {
            sigaddset(&signals, SIGINT);
        }
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGHUP);
        sigaddset(&signals, SIGQUIT);
        sigaddset(&signals, SIGXFSZ);
        if (!ignoreBrokenPipe) {
            sigaddset(&signals, SIGPIPE);
        }
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // posix_spawn looks at the mask and the default set only when these flags are given.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<char *> argv;
        for (const std::string &argument : arguments) {
            // The pointers lead into the caller's strings, which live until the constructor
            // returns. The cast is needed because posix_spawn takes char *const[].
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // argv[0] must be a path, as posix_spawn does not search PATH. The value of id after a
        // failure is unspecified, hence the explicit -1.
        if (posix_spawn(&id, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
            id = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        // The test gives up its copies of the child's ends. Above all, a kept outEnds[1] would
        // hold the output pipe open, and receive() would wait for ever after the child had ended.
        if (ends[0] >= 0) {
            ::close(ends[0]);
            input = ends[1];
        }
        if (outEnds[1] >= 0) {
            ::close(outEnds[1]);
            output = outEnds[0];
        }
    }
    // A test that fails early leaves through here with its child still running. SIGKILL cannot be
    // caught, so the wait after it ends. Once the child has been reaped its pid may belong to
    // another process, so `ended` keeps the kill away from it.
    ~Child() {
        closeInput();
        closeOutput();
        if (id > 0 && !ended) {
            ::kill(id, SIGKILL);
            ::waitpid(id, nullptr, 0);
        }
    }
    // The object owns a process and up to two descriptors; a copy would close and kill them a
    // second time.
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return id > 0; }
    pid_t pid() const { return id; }

    // A pipe may take fewer bytes than offered, so the rest is sent again until nothing is left.
    // The call blocks while the pipe is full and the child is not reading.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = ::write(input, bytes.data(), bytes.size());
            if (count <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }
    // This is the child's end of input. Setting -1 lets a test call it and the destructor call it
    // again without closing a descriptor number that has been reused.
    void closeInput() {
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
    }
    // Up to `size` bytes of its standard output, fewer only at its end.
    std::string receive(std::size_t size) {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t count = ::read(output, bytes.data() + got, size - got);
            // 0 is the end of the output and a negative count an error; both stop the loop, and
            // the caller sees a string shorter than `size`.
            if (count <= 0) {
                break;
            }
            got += static_cast<std::size_t>(count);
        }
        bytes.resize(got);
        return bytes;
    }
    // As a reader that has read enough, like head.
    void closeOutput() {
        if (output >= 0) {
            ::close(output);
            output = -1;
        }
    }
    // Whether it has ended, without waiting.
    bool hasEnded() {
        // With WNOHANG the call gives 0 while the child runs. When it gives the pid, the child has
        // been reaped and `status` is the one record of how it ended.
        if (!ended && ::waitpid(id, &status, WNOHANG) == id) {
            ended = true;
        }
        return ended;
    }
    // Gives the raw wait status, to be taken apart with WIFEXITED, WIFSIGNALED and their like. It
    // may follow a hasEnded() that was true: the stored status is returned, as a second waitpid
    // would find no such child.
    int waitForEnd() {
        if (!ended) {
            ::waitpid(id, &status, 0);
            ended = true;
        }
        return status;
    }

    // Set while a child is started, for the row that starts with SIGINT ignored.
    static inline bool ignoreInterrupt = false;
    // And for the one that starts with SIGPIPE ignored.
    static inline bool ignoreBrokenPipe = false;

private:
    pid_t id = -1;
    int input = -1;
    int output = -1;
    int status = 0;
    bool ended = false;
};

// The listings compared are those of "out", so input files that tests put in the scratch folder
// itself do not count as leftovers.
class StoppedProgram : public ScratchFolder {
protected:
    void SetUp() override {
        // A fatal failure in a called function only returns from that function; the macro makes
        // this one stop as well.
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        fs::create_directory(folder / "out");
    }

    // Waits until the output folder holds a name it did not hold before, as
    // long as the child runs; false if it ended first.
    bool waitForTemporary(Child &child, const std::set<std::string> &before) {
        // A limit for a child that neither ends nor writes, so the test fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string &name : namesIn(folder / "out")) {
                std::error_code gone;
                // A size above 0 means the program has already put bytes in the file. The file may
                // vanish between the listing and this call; file_size then returns the largest
                // value, which is above 0 too, so `gone` has to be checked after it.
                if (!before.contains(name) && fs::file_size(folder / "out" / name, gone) > 0 &&
                    !gone) {
                    return true;
                }
            }
            if (child.hasEnded()) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

// Which executable a row starts: OUTPUT_FILE_DRIVER, QUELMAR_TABLE or QUELMAR_FONT.
enum class Program { driver, table, font };

// `existing` says whether lcd.c holds kOld before the program starts, which decides if its content
// is compared at the end.
struct StopCase {
    const char *name;
    Program program;
    int signal;
    bool existing;
};

// GoogleTest finds this by argument type and prints the row's name in messages instead of its raw
// bytes.
void PrintTo(const StopCase &row, std::ostream *out) {
    *out << row.name;
}

const StopCase kStops[] = {
    {"driver_terminated_writing_a_new_file", Program::driver, SIGTERM, false},
    {"driver_terminated_replacing_a_file", Program::driver, SIGTERM, true},
    {"driver_interrupted_replacing_a_file", Program::driver, SIGINT, true},
    {"driver_hung_up_writing_a_new_file", Program::driver, SIGHUP, false},
    {"table_terminated_replacing_a_file", Program::table, SIGTERM, true},
    {"table_interrupted_writing_a_new_file", Program::table, SIGINT, false},
};

// Tens of megabytes of Chinese text, so that writing its table takes a while.
void putLargeInput(const fs::path &path) {
    // Twelve characters of three UTF-8 bytes and a newline make 37 bytes. A block of 4096 lines is
    // 151,552 bytes, and 160 blocks are 24,248,320.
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

class StoppedMidway : public StoppedProgram, public testing::WithParamInterface<StopCase> {};

// The driver is held by an input that stays open, the table program by the size of its work. The
// signal is sent once a temporary file with bytes in it has been seen, so it arrives during the
// write.
TEST_P(StoppedMidway, leavesNoTemporaryAndTheOldFileAsItWas) {
    const StopCase &row = GetParam();
    const fs::path target = folder / "out" / "lcd.c";
    if (row.existing) {
        // The stream is a temporary object, closed at the end of the statement, so the text is on
        // file before the program starts.
        std::ofstream(target, std::ios::binary) << kOld;
    }
    // Taken after the old file is there; otherwise waitForTemporary() would mistake lcd.c for the
    // new name.
    const std::set<std::string> before = namesIn(folder / "out");

    std::vector<std::string> arguments;
    if (row.program == Program::driver) {
        arguments = {OUTPUT_FILE_DRIVER, target.string()};
    } else {
        putLargeInput(folder / "menu.txt");
        arguments = {QUELMAR_TABLE, "-o", target.string(), (folder / "menu.txt").string()};
    }
    Child child(arguments, row.program == Program::driver);
    ASSERT_TRUE(child.started());
    if (row.program == Program::driver) {
        // 256 KiB are four of the driver's 64 KiB chunks, so it has something to write. With the
        // pipe still open it then waits in fread and cannot reach its commit.
        ASSERT_TRUE(child.send(std::string(256 * 1024, 'x')));
    }
    ASSERT_TRUE(waitForTemporary(child, before))
        << "the program ended before its temporary file was seen";
    ASSERT_EQ(::kill(child.pid(), row.signal), 0);
    // Closed after the signal, not before, or the driver could finish normally first. A driver
    // that outlived the signal now meets the end of its input and fails the checks below rather
    // than hanging.
    child.closeInput();

    const int status = child.waitForEnd();
    // WIFSIGNALED is true only for a death by the signal itself; a handler that cleaned up and
    // called exit would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal)
        << "it should end by the signal, as without a handler; status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
    if (row.existing) {
        EXPECT_EQ(contentOf(target), kOld);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedMidway, testing::ValuesIn(kStops), nameOfRow);

// The driver gets SIGINT in the middle of its input and must carry on: it takes more bytes
// afterwards, ends with 0 and commits them all.
TEST_F(StoppedProgram, interruptIgnoredByTheStarterStaysIgnored) {
    const fs::path target = folder / "out" / "lcd.c";
    std::ofstream(target, std::ios::binary) << kOld;
    const std::set<std::string> before = namesIn(folder / "out");

    // As for a command started with & by a shell without job control.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &previous);
    // The flag and the ignored signal have to cover the constructor, where the spawn happens. Both
    // are put back at once, so that the test process and later children react to SIGINT as before.
    Child::ignoreInterrupt = true;
    Child child({OUTPUT_FILE_DRIVER, target.string()}, true);
    Child::ignoreInterrupt = false;
    ::sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(child.started());

    const std::string bytes(256 * 1024, 'y');
    ASSERT_TRUE(child.send(bytes));
    ASSERT_TRUE(waitForTemporary(child, before));
    ASSERT_EQ(::kill(child.pid(), SIGINT), 0);
    // Three bytes sent after the signal. They show up at the end of the file, 262,147 bytes in
    // all, only if the driver went on reading.
    ASSERT_TRUE(child.send("end"));
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The target existed before, so a committed replacement leaves the same single name.
    EXPECT_EQ(namesIn(folder / "out"), before);
    EXPECT_EQ(contentOf(target), bytes + "end");
}

// Every signal that stops a program, and a closed pipe's.
struct Stop {
    // The first part of a row's name in commitStops(), and the name printed for a random run that
    // fails.
    const char *name;
    int signal;
};

constexpr Stop kSignals[] = {
    {"hang_up", SIGHUP},    {"interrupt", SIGINT},       {"quit", SIGQUIT},
    {"terminate", SIGTERM}, {"file_too_large", SIGXFSZ}, {"broken_pipe", SIGPIPE},
};

// A program of a run writing a pair of files, with no core dumps for the
// signals that would make one.
class StoppedOutputFiles : public StoppedProgram {
protected:
    void SetUp() override {
        StoppedProgram::SetUp();
        // Sets the soft and the hard limit, which started programs inherit. SIGQUIT and SIGXFSZ
        // dump core by default. The limit stays for the rest of the test process.
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        table = folder / "out" / "lcd.c";
        header = folder / "out" / "lcd.h";
        // Both files begin with the same old text, so one replaced without the other shows as a
        // mixed pair.
        std::ofstream(table, std::ios::binary) << kOld;
        std::ofstream(header, std::ios::binary) << kOld;
    }

    fs::path table;
    fs::path header;
};

// Where the driver is held while the signal comes: before its first rename,
// or between the two.
struct CommitStopCase {
    // A std::string, as commitStops() joins it from two parts.
    std::string name;
    int signal;
    std::size_t pauseAt;
};

void PrintTo(const CommitStopCase &row, std::ostream *out) {
    *out << row.name;
}

// Six signals at two points make twelve rows, such as hang_up_before_the_first_rename with pauseAt
// 0.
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

// The pause replaces timing: the driver says when it has reached the chosen commit and stays there
// until the signal has been sent.
TEST_P(StoppedWhileCommitting, leavesBothFilesOldOrBothNewAndNoTemporary) {
    const CommitStopCase &row = GetParam();
    Child child({OUTPUT_FILE_DRIVER, "--pause-at", std::to_string(row.pauseAt), table.string(),
                 header.string()},
                true, true);
    ASSERT_TRUE(child.started());
    // Blocks until the driver is in its pause. An empty string means that its output ended without
    // the byte.
    ASSERT_EQ(child.receive(1), "p") << "the driver ended before its pause";
    ASSERT_EQ(::kill(child.pid(), row.signal), 0);
    // Releases the driver from its read, so that one which puts the signal off until the pair is
    // complete can go on to the second rename.
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal)
        << "it should end by the signal, as without a handler; status " << status;
    EXPECT_EQ(namesIn(folder / "out"), (std::set<std::string>{"lcd.c", "lcd.h"}));
    // At 0 nothing has been renamed, so both files must still be old. At 1 the first is already
    // new, so the second rename must still take place before the program ends by the signal.
    if (row.pauseAt == 0) {
        EXPECT_EQ(contentOf(table), kOld);
        EXPECT_EQ(contentOf(header), kOld);
    } else {
        // These texts must match kNewTable and kNewHeader in the driver.
        EXPECT_EQ(contentOf(table), "new table\n");
        EXPECT_EQ(contentOf(header), "new header\n");
    }
}

INSTANTIATE_TEST_SUITE_P(OutputFiles, StoppedWhileCommitting, testing::ValuesIn(commitStops()),
                         nameOfRow);

// A few hundred kilobytes of Chinese text: a run takes some milliseconds.
void putMediumInput(const fs::path &path) {
    // 2000 lines of 37 bytes are 74,000 bytes.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 2000; ++i) {
        out << "欢迎使用液晶显示模块测试\n";
    }
}

// One undisturbed run gives the expected new pair and the time scale. A hundred more are then
// stopped by a random signal after a random delay, and each must leave a whole pair, old or new.
TEST_F(StoppedOutputFiles, tableStoppedAtRandomMomentsNeverLeavesAMixedPairOrATemporary) {
    putMediumInput(folder / "menu.txt");
    const std::vector<std::string> arguments = {QUELMAR_TABLE,   "-o",
                                                table.string(),  "--header",
                                                header.string(), (folder / "menu.txt").string()};
    // The new pair, from a run left alone, and how long a run takes.
    const auto start = std::chrono::steady_clock::now();
    {
        Child whole(arguments, false);
        ASSERT_TRUE(whole.started());
        const int status = whole.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::string newTable = contentOf(table);
    const std::string newHeader = contentOf(header);
    // If a new file equalled the old text, the checks below could not tell a mixed pair from a
    // whole one.
    ASSERT_NE(newTable, kOld);
    ASSERT_NE(newHeader, kOld);

    const unsigned seed = std::random_device{}();
    // Printed with any failure below, so the same signals and delays can be drawn again; the exact
    // moment they hit the program still varies.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to a quarter longer than the measured run: for 8000 us the delays go from 0 to 10,000, so
    // some signals come around or after the end.
    std::uniform_int_distribution<std::int64_t> delay(0, runTime.count() * 5 / 4);
    // Both bounds are included, hence the - 1: the indices are 0 to 5.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kSignals) - 1);
    for (int run = 0; run < 100; ++run) {
        // An earlier run may have committed the new pair, so both files are set back first.
        std::ofstream(table, std::ios::binary | std::ios::trunc) << kOld;
        std::ofstream(header, std::ios::binary | std::ios::trunc) << kOld;
        const Stop &stop = kSignals[pick(random)];
        const std::chrono::microseconds wait(delay(random));
        Child child(arguments, false);
        ASSERT_TRUE(child.started());
        // The program may have ended by the time the signal is sent. It has not been waited for
        // yet, so its pid is still its own and the signal cannot reach another process.
        std::this_thread::sleep_for(wait);
        ::kill(child.pid(), stop.signal);
        const int status = child.waitForEnd();

        const std::string tableNow = contentOf(table);
        const std::string headerNow = contentOf(header);
        const bool bothOld = tableNow == kOld && headerNow == kOld;
        const bool bothNew = tableNow == newTable && headerNow == newHeader;
        EXPECT_TRUE(bothOld || bothNew)
            << "run " << run << ": " << stop.name << " after " << wait.count()
            << " us left the table " << (tableNow == kOld ? "old" : "new") << " and the header "
            << (headerNow == kOld ? "old" : "new");
        EXPECT_EQ(namesIn(folder / "out"), (std::set<std::string>{"lcd.c", "lcd.h"}))
            << "run " << run << ": " << stop.name << " after " << wait.count() << " us";
        // Either the signal ended it or it finished with 0 first. Any other exit code means that a
        // stopped run was reported as an ordinary failure.
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "run " << run << ": status " << status;
    }
}

// Text whose table is far more than a pipe holds.
void putLargeStrings(const fs::path &path) {
    // Lines s0 to s3999 are 78 to 81 bytes long, 322,890 in all.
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
};

class ReaderQuits : public StoppedProgram, public testing::WithParamInterface<PipeCase> {};

// The reader takes 100 bytes and goes away while the program still has output left. The program
// also writes a header into "out", which must not remain there, nor its temporary.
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
    } else {
        arguments = {
            QUELMAR_FONT,   "--font",    kFont,   "--size",   "16",
            "--all-gb2312", "--missing", "blank", "--header", (folder / "out" / "lcd.h").string()};
    }
    // Used by the FIFO rows. It is opened with O_CLOEXEC because a child that inherited it would
    // itself be a reader of the FIFO and get no SIGPIPE.
    int reader = -1;
    if (row.throughFifo) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Read and write: opening never waits for the program, nor reads an end before it.
        reader = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // Inserted after the program's path, which has to stay argv[0].
        arguments.insert(arguments.begin() + 1, {"-o", fifo.string()});
    }
    // Listed after mkfifo, so the FIFO is expected to remain and lcd.h is not.
    const std::set<std::string> before = namesIn(folder / "out");
    Child child(arguments, false, !row.throughFifo);
    ASSERT_TRUE(child.started());
    if (row.throughFifo) {
        // A hundred bytes, as head -c 100 reads them, then the reader quits.
        std::size_t got = 0;
        char bytes[100];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        // The test holds a write end too, so read would not report an end of file if the program
        // died. Polling for 10 ms at a time lets the loop check the child and the deadline in
        // between.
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

// The counterpart of ReaderQuits: with SIGPIPE ignored the write returns an error instead, and the
// program has to clean up and exit with 1.
TEST_F(StoppedProgram, brokenPipeIgnoredByTheStarterStaysIgnored) {
    putLargeStrings(folder / "strings.txt");
    const std::set<std::string> before = namesIn(folder / "out");

    // The program then sees the closed pipe as a failed write, and says so.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // Set around the constructor alone, like ignoreInterrupt, so the disposition passes to this
    // child and to no later one.
    Child::ignoreBrokenPipe = true;
    Child child({QUELMAR_TABLE, "--strings", "--header", (folder / "out" / "lcd.h").string(),
                 (folder / "strings.txt").string()},
                false, true);
    Child::ignoreBrokenPipe = false;
    ::sigaction(SIGPIPE, &previous, nullptr);
    ASSERT_TRUE(child.started());
    // The program is known to be writing before its reader leaves.
    ASSERT_EQ(child.receive(100).size(), 100u);
    child.closeOutput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
}

} // namespace
