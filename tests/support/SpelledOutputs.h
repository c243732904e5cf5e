#pragma once

#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#ifdef _WIN32
inline constexpr bool kPosix = false;
#else
inline constexpr bool kPosix = true;
#endif

// Outputs named as typed in a shell, from the scratch folder made the
// current one: a.txt, the folder sub, and the links dangling.c -> target.c
// (not there), chain.c -> dangling.c and folder_link -> sub.
class SpelledOutputs : public ScratchFolder {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_NO_FATAL_FAILURE(ScratchFolder::SetUp());
        enterFolder();
        writeAll("a.txt", "ok=确定\n");
        fs::create_directory("sub");
        if (kPosix) {
            fs::create_symlink("target.c", "dangling.c");
            fs::create_symlink("dangling.c", "chain.c");
            fs::create_symlink("sub", "folder_link");
        }
    }

    // "{F}" in a row stands for the scratch folder's full name.
    std::string named(std::string text) const {
        if (const std::size_t at = text.find("{F}"); at != std::string::npos) {
            text.replace(at, 3, u8(folder));
        }
        return text;
    }
};
