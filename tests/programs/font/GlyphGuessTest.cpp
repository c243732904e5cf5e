/*
 * Checks that --guess-layout names the options a font image was written with. A real font is drawn
 * into an image with known options, the image alone is handed to the guess, and the first line
 * printed must hold those options again; a further test feeds that line to --decode. Noise,
 * records, images too small and options that contradict the guess check the other end, where the
 * program must say it is not sure or refuse. Tests that draw are skipped where the font is not
 * installed, the others make their bytes themselves.
 */
#include "programs/font/FontProgram.h"

#include "tests/glyphs/CellFonts.h"
#include "tests/support/GuessedLayouts.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

// --guess-layout: the layout of a font image found from its bytes alone, a
// line a reading, each the options that would write those bytes.
namespace {

using Result = ProgramResult;

// Puts the program's name in front as argument 0; tests give only what follows it.
Result runFont(std::vector<std::string> arguments, std::string input = {}) {
    arguments.insert(arguments.begin(), "quelmar-font");
    return runProgram(runFontProgram, arguments, input);
}

// The image is the same in both cases. With the cell given only the scan, bit order and inversion
// are left to find, and the line printed must name the cell either way.
const LayoutRow kCells[] = {{"cellGuessed", {}}, {"cellGiven", {"--cell", "12x12"}}};

class GlyphGuess : public ScratchFolder,
                   public testing::WithParamInterface<std::tuple<LayoutRow, LayoutRow, LayoutRow>> {
};

// WenQuanYi's real 12 px glyphs, the whole GB2312 font image.
TEST_P(GlyphGuess, putsTheOptionsThatWroteTheFontImageFirst) {
    if (!present(kWenQuanYi12)) {
        GTEST_SKIP() << missingText(kWenQuanYi12);
    }
    const auto &[layout, invert, cell] = GetParam();
    const std::string image = u8(folder / "font.bin");
    const Result written = runFont(
        joined(joined({"--font", kWenQuanYi12.path, "--size", "12", "--all-gb2312", "--crop",
                       "--missing", "blank", "--binary", image, "-o", u8(folder / "font.c")},
                      layout.options),
               invert.options));
    ASSERT_EQ(written.status, 0) << written.errors;

    const Result guessed = runFont(joined({"--guess-layout", image}, cell.options));
    ASSERT_EQ(guessed.status, 0) << guessed.errors;
    EXPECT_EQ(guessed.errors, "");
    const std::vector<std::string> lines = linesOf(guessed.output);
    ASSERT_EQ(lines.size(), 5u) << guessed.output;
    // The lists are compared in order, so this also fixes how a line is written: the layout's
    // options, then --cell, then --invert where it applies.
    EXPECT_EQ(optionsOf(lines.front()),
              joined(joined(layout.options, {"--cell", "12x12"}), invert.options))
        << guessed.output;
}

INSTANTIATE_TEST_SUITE_P(GlyphGuess, GlyphGuess,
                         testing::Combine(testing::ValuesIn(kLayouts), testing::ValuesIn(kInverts),
                                          testing::ValuesIn(kCells)),
                         nameOfRow);

class GlyphGuessOutput : public ScratchFolder {};

// Each line the options, then how likely, best first: pasted into
// --decode, the first reads the glyphs back.
TEST_F(GlyphGuessOutput, linesPasteIntoDecode) {
    if (!present(kWenQuanYi12)) {
        GTEST_SKIP() << missingText(kWenQuanYi12);
    }
    const std::string image = u8(folder / "font.bin");
    ASSERT_EQ(
        runFont({"--font", kWenQuanYi12.path, "--size", "12", "--all-gb2312", "--crop", "--missing",
                 "blank", "--scan", "pages", "--binary", image, "-o", u8(folder / "font.c")})
            .status,
        0);
    const Result guessed = runFont({"--guess-layout", image, "--preview", u8(folder / "g.png")});
    ASSERT_EQ(guessed.status, 0) << guessed.errors;
    const std::vector<std::string> lines = linesOf(guessed.output);
    ASSERT_EQ(lines.size(), 5u);
    // Starts above 100 so that the first line passes whatever its percentage; after that each line
    // may equal the one before but not exceed it.
    int last = 101;
    for (const std::string &line : lines) {
        // The mark is 4 characters long, so the number starts at mark + 4, and stoi stops at the %
        // sign: "  # 87%" gives 87. The ASSERT must come first, since npos + 4 would wrap round to
        // a small index.
        const std::size_t mark = line.find("  # ");
        ASSERT_NE(mark, std::string::npos) << line;
        ASSERT_TRUE(line.ends_with("%")) << line;
        const int percent = std::stoi(line.substr(mark + 4));
        EXPECT_LE(percent, last) << guessed.output;
        last = percent;
    }
    EXPECT_TRUE(readAll(folder / "g.png").starts_with("\x89PNG")) << "no preview";
    const Result decoded = runFont(joined({"--decode", image}, optionsOf(lines.front())));
    ASSERT_EQ(decoded.status, 0) << decoded.errors;
    EXPECT_NE(decoded.output.find("// #1"), std::string::npos);
}

TEST_F(GlyphGuessOutput, randomBytesAreNotSure) {
    // The standard fixes the numbers mt19937 gives for a seed, so these 32768 bytes are the same
    // on every platform and the result can be relied on.
    std::mt19937 random(11);
    std::string bytes(32 * 1024, '\0');
    for (char &byte : bytes) {
        byte = static_cast<char>(random());
    }
    writeAll(folder / "noise.bin", bytes);
    const Result guessed = runFont({"--guess-layout", u8(folder / "noise.bin")});
    EXPECT_EQ(guessed.status, 0) << guessed.errors;
    const std::vector<std::string> lines = linesOf(guessed.output);
    // "not sure" takes a line of its own ahead of five more, and the status is still 0: doubt is
    // an answer, not an error.
    ASSERT_EQ(lines.size(), 6u) << guessed.output;
    EXPECT_EQ(lines.front(), "not sure");
}

// The words are only a part of the message, looked for anywhere in it. Status 2 goes with options
// that do not belong to a guess, status 1 with bytes that cannot be read as glyphs.
struct RefusedRow {
    const char *name;
    std::vector<std::string> arguments;
    int status;
    const char *words;
};

const RefusedRow kRefused[] = {
    {"scanIsWhatItFinds", {"--scan", "pages"}, 2, "--scan, --bit-order and --invert are what"},
    {"invertIsWhatItFinds", {"--invert"}, 2, "are what --guess-layout finds"},
    {"decodeComesAfter", {"--decode", "x.c"}, 2, "guess the layout first"},
    {"drawingOptionsAreWrong", {"--font", "x.ttf"}, 2, "--font draws glyphs"},
    {"fontImageIsRefused", {"--all-gb2312"}, 2, "not --all-gb2312's font image"},
    {"noCellFitsFiveBytes", {}, 1, "5 bytes are no whole number of glyphs"},
    {"noGlyphOfTheCell", {"--cell", "16x16"}, 1, "5 bytes hold no glyph of 16x16"},
};

class GlyphGuessRefused : public ScratchFolder, public testing::WithParamInterface<RefusedRow> {};

TEST_P(GlyphGuessRefused, saysWhyAndWritesNothing) {
    // Five bytes are far less than the 32 of a 16x16 glyph. None of them is zero, so the literal
    // keeps its whole length when it becomes a string.
    writeAll(folder / "five.bin", "\x01\x02\x03\x04\x05");
    const Result guessed =
        runFont(joined({"--guess-layout", u8(folder / "five.bin"), "-o", u8(folder / "out.txt")},
                       GetParam().arguments));
    EXPECT_EQ(guessed.status, GetParam().status);
    EXPECT_NE(guessed.errors.find(GetParam().words), std::string::npos) << guessed.errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

INSTANTIATE_TEST_SUITE_P(GlyphGuess, GlyphGuessRefused, testing::ValuesIn(kRefused), nameOfRow);

TEST_F(GlyphGuessOutput, recordsAreRefused) {
    // The array is sound C, but each record has two code bytes ahead of its glyph bytes, so it is
    // not a plain run of glyphs.
    writeAll(folder / "records.c", "const struct { unsigned char code[2]; unsigned char m[2]; } "
                                   "f[] = {{{0xD6, 0xD0}, {0x01, 0x02}}};\n");
    const Result guessed = runFont({"--guess-layout", u8(folder / "records.c")});
    EXPECT_EQ(guessed.status, 1);
    EXPECT_NE(guessed.errors.find("holds records"), std::string::npos) << guessed.errors;
}

} // namespace
