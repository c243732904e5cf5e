#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <utility>

// A folder of its own for each test, removed with all in it, so that the
// rows of a table and two build trees can run side by side.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The test's name for whoever finds one left behind, and the clock:
        // random_device may repeat itself between processes on some platforms.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        name.resize(std::min<std::size_t>(name.size(), 60));
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        std::error_code error;
        for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() /
                                       ("quelmar-" + name + "-" + std::to_string(ticks + attempt));
            if (fs::create_directory(candidate, error)) {
                folder = candidate;
            }
        }
        ASSERT_FALSE(folder.empty()) << "no scratch folder: " << error.message();
    }

    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code ignored;
        if (!enteredFrom.empty()) {
            fs::current_path(enteredFrom, ignored);
        }
        if (folder.empty()) {
            return;
        }
        // A test may have taken the write permission off a folder.
        for (auto entry = fs::recursive_directory_iterator(folder, ignored);
             entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
            if (entry->symlink_status(ignored).type() == fs::file_type::directory) {
                fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add,
                                ignored);
            }
        }
        fs::remove_all(folder, ignored);
    }

    // The folder as the current one until the test ends, so that a file can
    // be named as typed in a shell, by a relative name.
    void enterFolder() {
        enteredFrom = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    // How many names the folder holds, not those below them.
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    // Every name under the folder, marked with what it is: / a folder, @ a
    // link, | a pipe, = a socket, % a device.
    std::set<std::string> listing() const {
        namespace fs = std::filesystem;
        std::set<std::string> names;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder)) {
            std::string relative = entry.path().lexically_relative(folder).generic_string();
            switch (entry.symlink_status().type()) {
            case fs::file_type::directory:
                relative += "/";
                break;
            case fs::file_type::symlink:
                relative += "@";
                break;
            case fs::file_type::fifo:
                relative += "|";
                break;
            case fs::file_type::socket:
                relative += "=";
                break;
            case fs::file_type::character:
            case fs::file_type::block:
                relative += "%";
                break;
            default:
                break;
            }
            names.insert(std::move(relative));
        }
        return names;
    }

    std::filesystem::path folder;

private:
    std::filesystem::path enteredFrom;
};
