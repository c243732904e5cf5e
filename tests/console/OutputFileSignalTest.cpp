// Programs stopped by a signal while they write a file leave the folder as it
// was: no temporary file, and an existing file unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

namespace fs = std::filesystem;

// Each row's tests are named after the row.
struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row> &row) const {
        return row.param.name;
    }
};
constexpr RowName rowName;

constexpr std::string_view kOld = "old text\n";

std::string contentOf(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const fs::path &folder) {
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A started program, with its standard input from a pipe this side holds
// open when asked for.
class Child {
public:
    Child(const std::vector<std::string> &arguments, bool pipedInput) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int ends[2] = {-1, -1};
        if (pipedInput && ::pipe(ends) == 0) {
            posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
            posix_spawn_file_actions_addclose(&actions, ends[0]);
            posix_spawn_file_actions_addclose(&actions, ends[1]);
        }
        // The stop signals start as they would from a shell, whatever ran the tests.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        if (!ignoreInterrupt) {
            sigaddset(&signals, SIGINT);
        }
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGHUP);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<char *> argv;
        for (const std::string &argument : arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&id, argv[0], &actions, &attributes, argv.data(), environ) != 0) {
            id = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (ends[0] >= 0) {
            ::close(ends[0]);
            input = ends[1];
        }
    }
    ~Child() {
        closeInput();
        if (id > 0 && !ended) {
            ::kill(id, SIGKILL);
            ::waitpid(id, nullptr, 0);
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    bool started() const { return id > 0; }
    pid_t pid() const { return id; }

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
    void closeInput() {
        if (input >= 0) {
            ::close(input);
            input = -1;
        }
    }
    // Whether it has ended, without waiting.
    bool hasEnded() {
        if (!ended && ::waitpid(id, &status, WNOHANG) == id) {
            ended = true;
        }
        return ended;
    }
    int waitForEnd() {
        if (!ended) {
            ::waitpid(id, &status, 0);
            ended = true;
        }
        return status;
    }

    // Set while a child is started, for the row that starts with SIGINT ignored.
    static inline bool ignoreInterrupt = false;

private:
    pid_t id = -1;
    int input = -1;
    int status = 0;
    bool ended = false;
};

class StoppedProgram : public testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "quelmar-signal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        fs::create_directory(folder / "out");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Waits until the output folder holds a name it did not hold before, as
    // long as the child runs; false if it ended first.
    bool waitForTemporary(Child &child, const std::set<std::string> &before) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const std::string &name : namesIn(folder / "out")) {
                std::error_code gone;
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

    fs::path folder;
};

enum class Program { Driver, Table };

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
    {"driver_terminated_writing_a_new_file", Program::Driver, SIGTERM, false},
    {"driver_terminated_replacing_a_file", Program::Driver, SIGTERM, true},
    {"driver_interrupted_replacing_a_file", Program::Driver, SIGINT, true},
    {"driver_hung_up_writing_a_new_file", Program::Driver, SIGHUP, false},
    {"table_terminated_replacing_a_file", Program::Table, SIGTERM, true},
    {"table_interrupted_writing_a_new_file", Program::Table, SIGINT, false},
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

class StoppedMidway : public StoppedProgram, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedMidway, leavesNoTemporaryAndTheOldFileAsItWas) {
    const StopCase &row = GetParam();
    const fs::path target = folder / "out" / "lcd.c";
    if (row.existing) {
        std::ofstream(target, std::ios::binary) << kOld;
    }
    const std::set<std::string> before = namesIn(folder / "out");

    std::vector<std::string> arguments;
    if (row.program == Program::Driver) {
        arguments = {OUTPUT_FILE_DRIVER, target.string()};
    } else {
        putLargeInput(folder / "menu.txt");
        arguments = {QUELMAR_TABLE, "-o", target.string(), (folder / "menu.txt").string()};
    }
    Child child(arguments, row.program == Program::Driver);
    ASSERT_TRUE(child.started());
    if (row.program == Program::Driver) {
        ASSERT_TRUE(child.send(std::string(256 * 1024, 'x')));
    }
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

INSTANTIATE_TEST_SUITE_P(Signals, StoppedMidway, testing::ValuesIn(kStops), rowName);

TEST_F(StoppedProgram, interruptIgnoredByTheStarterStaysIgnored) {
    const fs::path target = folder / "out" / "lcd.c";
    std::ofstream(target, std::ios::binary) << kOld;
    const std::set<std::string> before = namesIn(folder / "out");

    // As for a command started with & by a shell without job control.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &previous);
    Child::ignoreInterrupt = true;
    Child child({OUTPUT_FILE_DRIVER, target.string()}, true);
    Child::ignoreInterrupt = false;
    ::sigaction(SIGINT, &previous, nullptr);
    ASSERT_TRUE(child.started());

    const std::string bytes(256 * 1024, 'y');
    ASSERT_TRUE(child.send(bytes));
    ASSERT_TRUE(waitForTemporary(child, before));
    ASSERT_EQ(::kill(child.pid(), SIGINT), 0);
    ASSERT_TRUE(child.send("end"));
    child.closeInput();

    const int status = child.waitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(namesIn(folder / "out"), before);
    EXPECT_EQ(contentOf(target), bytes + "end");
}

} // namespace
