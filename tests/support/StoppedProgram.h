#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <sys/resource.h>

// Programs stopped by a signal while they write, in a scratch folder whose
// folder out/ receives what they write.

inline constexpr std::string_view kOld = "old text\n";

inline std::string contentOf(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::set<std::string> namesIn(const std::filesystem::path &folder) {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry &entry :
         std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class StoppedProgram : public ScratchFolder {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        std::filesystem::create_directory(folder / "out");
    }

    // Waits until the output folder holds a name it did not hold before, as
    // long as the child runs; false if it ended first.
    bool waitForTemporary(ChildProcess &child, const std::set<std::string> &before) {
        namespace fs = std::filesystem;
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
};

// Every signal that stops a program, and a closed pipe's.
struct Stop {
    const char *name;
    int signal;
};

inline constexpr Stop kSignals[] = {
    {"hang_up", SIGHUP},    {"interrupt", SIGINT},       {"quit", SIGQUIT},
    {"terminate", SIGTERM}, {"file_too_large", SIGXFSZ}, {"broken_pipe", SIGPIPE},
};

// A program of a run writing several files, the C file and the header among
// them there before it with old text, and no core dumps for the signals that
// would make one.
class StoppedOutputFiles : public StoppedProgram {
protected:
    void SetUp() override {
        StoppedProgram::SetUp();
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        table = folder / "out" / "lcd.c";
        header = folder / "out" / "lcd.h";
        std::ofstream(table, std::ios::binary) << kOld;
        std::ofstream(header, std::ios::binary) << kOld;
    }

    std::filesystem::path table;
    std::filesystem::path header;
};
