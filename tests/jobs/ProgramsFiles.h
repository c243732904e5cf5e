#pragma once

#include "tests/support/ScratchFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The files a bitmap job gave are those its program wrote, STEM.c, .h, .png
// and .bin, none where the program wrote none; and when the run went well,
// each file asked for is there, so that no row passes by comparing nothing.
struct AskedFiles {
    bool header = false;
    bool preview = false;
    bool binary = false;
};

template <typename Result>
void expectTheProgramsFiles(const Result &job, int status, AskedFiles asked,
                            const std::filesystem::path &stem) {
    const std::string cFile = job.cFile.bytes();
    const std::string header = job.header.bytes();
    EXPECT_EQ(cFile.empty() || (asked.header && header.empty()) ||
                  (asked.preview && job.previewPng.empty()) || (asked.binary && job.binary.empty()),
              status != 0);
    const std::string base = stem.string();
    EXPECT_EQ(cFile, readAll(base + ".c"));
    EXPECT_EQ(header, readAll(base + ".h"));
    EXPECT_EQ(job.previewPng, readAll(base + ".png"));
    EXPECT_EQ(job.binary, readAll(base + ".bin"));
}
