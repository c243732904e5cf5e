// quelmar-image --guess-layout on the bytes of a screen the tests draw,
// written in every mono layout by quelmar-image itself.

#include "programs/image/ImageProgram.h"
#include "tests/images/PictureFiles.h"
#include "tests/support/GuessedLayouts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Result = ProgramResult;

// The program's name goes in front of the arguments, so that a caller lists what follows it on a
// command line. The vector is taken by value, so the insertion leaves the caller's own list alone.
Result run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quelmar-image");
    return runProgram(runImageProgram, arguments);
}

// A module's screen, 128x64: a filled dial, a bar with a gap, a slanted
// line and a few dots of text-like marks, black on white.
RgbaPicture screen() {
    RgbaPicture picture;
    picture.width = 128;
    picture.height = 64;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int dx = x - 30;
            const int dy = y - 32;
            // A disc of radius 18 about (30, 32), less a slot to its right: dx from 3 on and dy
            // from -2 to 2, so rows 30 to 34 are white from x = 33.
            const bool dial = dx * dx + dy * dy <= 18 * 18 && !(dx > 2 && dy > -3 && dy < 3);
            const bool bar = x >= 64 && x < 120 && y >= 44 && y < 52 && !(x >= 100 && x < 104);
            // The line goes down one row every four columns: x 64 to 67 at y 8, and x 116 to 119
            // at y 21, the last row that y < 22 lets through.
            const bool line = x >= 64 && x < 120 && (x - 64) / 4 == (y - 8) && y < 22;
            // Six columns black and three white, by turns: x / 3 is 22 and 23 for x 66 to 71, and
            // 24, a multiple of 3, for x 72 to 74. Row 34 is left white, as (34 - 28) % 7 is 6.
            const bool marks =
                x >= 66 && x < 118 && y >= 28 && y < 36 && (x / 3) % 3 != 0 && (y - 28) % 7 != 6;
            const Colour &colour = dial || bar || line || marks ? kBlack : kWhite;
            picture.pixels.insert(picture.pixels.end(), colour.begin(), colour.end());
        }
    }
    return picture;
}

// A .bin of the bytes alone, and a C file whose arrays hold them.
const LayoutRow kFiles[] = {{"bin", {"screen.bin"}}, {"cFile", {"screen.c"}}};

class PictureGuess
    : public ScratchFolder,
      public testing::WithParamInterface<std::tuple<LayoutRow, LayoutRow, LayoutRow>> {};

TEST_P(PictureGuess, putsTheOptionsThatWroteThePictureFirst) {
    const auto &[layout, invert, file] = GetParam();
    writeAll(folder / "screen.bmp", bmpFile(screen(), 24));
    // One run writes the bytes and the C file alike, so the row's file decides only which of the
    // two the second run has to guess from.
    const Result written =
        run(joined(joined({u8(folder / "screen.bmp"), "--format", "mono", "--binary",
                           u8(folder / "screen.bin"), "-o", u8(folder / "screen.c")},
                          layout.options),
                   invert.options));
    ASSERT_EQ(written.status, 0) << written.errors;

    const Result guessed =
        run({"--guess-layout", u8(folder / file.options.front()), "--size", "128x64"});
    ASSERT_EQ(guessed.status, 0) << guessed.errors;
    const std::vector<std::string> lines = linesOf(guessed.output);
    // The count is asserted, not just expected, because front() below needs a line to be there.
    ASSERT_EQ(lines.size(), 5u) << guessed.output;
    // The vectors are compared in order: the layout's options, then the size as given, then the
    // inversion's.
    EXPECT_EQ(optionsOf(lines.front()),
              joined(joined(layout.options, {"--size", "128x64"}), invert.options))
        << guessed.output;
}

INSTANTIATE_TEST_SUITE_P(PictureGuess, PictureGuess,
                         testing::Combine(testing::ValuesIn(kLayouts), testing::ValuesIn(kInverts),
                                          testing::ValuesIn(kFiles)),
                         nameOfRow);

class PictureGuessOutput : public ScratchFolder {};

TEST_F(PictureGuessOutput, randomBytesAreNotSure) {
    // The seed is fixed and the standard lays down mt19937's sequence, so every run guesses from
    // the same 4096 bytes.
    std::mt19937 random(5);
    std::string bytes(4096, '\0');
    for (char &byte : bytes) {
        byte = static_cast<char>(random());
    }
    writeAll(folder / "noise.bin", bytes);
    const Result guessed = run({"--guess-layout", u8(folder / "noise.bin")});
    EXPECT_EQ(guessed.status, 0) << guessed.errors;
    const std::vector<std::string> lines = linesOf(guessed.output);
    ASSERT_EQ(lines.size(), 6u) << guessed.output;
    EXPECT_EQ(lines.front(), "not sure");
}

TEST_F(PictureGuessOutput, previewShowsTheReadings) {
    writeAll(folder / "screen.bmp", bmpFile(screen(), 24));
    ASSERT_EQ(run({u8(folder / "screen.bmp"), "--format", "mono", "--scan", "pages", "--binary",
                   u8(folder / "screen.bin"), "-o", u8(folder / "screen.c")})
                  .status,
              0);
    const Result guessed = run({"--guess-layout", u8(folder / "screen.bin"), "--size", "128x64",
                                "--preview", u8(folder / "guess.png")});
    ASSERT_EQ(guessed.status, 0) << guessed.errors;
    EXPECT_TRUE(readAll(folder / "guess.png").starts_with("\x89PNG"));
}

struct RefusedRow {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    const char *words;
};

// Status 2 marks arguments that do not go together, status 1 bytes that fit no picture: at one bit
// a pixel, 128x64 takes 1024 bytes and the file has 5.
const RefusedRow kRefused[] = {
    {"scanIsWhatItFinds", {"--scan", "pages"}, 2, "--scan does not go with --guess-layout"},
    {"formatIsRefused", {"--format", "rgb565"}, 2, "--format does not go with --guess-layout"},
    {"imageIsRefused", {"other.png"}, 2, "IMAGE does not go with --guess-layout"},
    {"noScreenFitsFiveBytes", {}, 1, "5 bytes are no whole number of pictures"},
    {"noPictureOfTheSize", {"--size", "128x64"}, 1, "5 bytes hold no picture of 128x64"},
};

class PictureGuessRefused : public ScratchFolder, public testing::WithParamInterface<RefusedRow> {};

TEST_P(PictureGuessRefused, saysWhyAndWritesNothing) {
    writeAll(folder / "five.bin", "\x01\x02\x03\x04\x05");
    // An output file is named so that the last check can see that a refused run leaves none
    // behind.
    const Result guessed =
        run(joined({"--guess-layout", u8(folder / "five.bin"), "-o", u8(folder / "out.txt")},
                   GetParam().arguments));
    EXPECT_EQ(guessed.status, GetParam().status);
    EXPECT_NE(guessed.errors.find(GetParam().words), std::string::npos) << guessed.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

INSTANTIATE_TEST_SUITE_P(PictureGuess, PictureGuessRefused, testing::ValuesIn(kRefused), nameOfRow);

} // namespace
