#include "programs/font/FontProgram.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char *kUnifont = kUnifontPcf.path;
constexpr const char *kGuoBiao = kGuoBiao16.path;

std::string lines(std::size_t count, const std::string &line) {
    std::string text;
    text.reserve(count * (line.size() + 1));
    for (std::size_t i = 0; i < count; ++i) {
        text += line + "\n";
    }
    return text;
}

// NAME=中 strings named s0, s1, ...
std::string strings(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // Piece by piece: MinGW's g++ 12 sees a false overlap in "s" + std::string at -O3.
        text += 's';
        text += std::to_string(i);
        text += "=中\n";
    }
    return text;
}

struct SizeCase {
    const char *name;
    const char *font;
    std::vector<std::string> options;
    std::string input;
    std::string message; // after "quelmar-font: FILE.png: "; empty when the preview is made
};

void PrintTo(const SizeCase &row, std::ostream *out) {
    *out << row.name;
}

constexpr const char *kTooLarge = " pixels, more than 1000000 on a side or 67108864 in all\n";

// Width (L + C + 10)s, height (n(G + 6) + 2)s, with 16-pixel hanzi, G = 16.
const SizeCase kSizes[] = {
    // L = 3 x 8 (lcd), C = 16: (50)4 by (10^5 x 22 + 2)4.
    {"a_hundred_thousand_lines",
     kUnifont,
     {"--name", "lcd"},
     lines(100'000, "中"),
     std::string("the preview would be 200 x 8800008") + kTooLarge},
    // guob16 has no ASCII: its labels are left out, L = 0.
    {"labels_the_font_lacks_take_no_width",
     kGuoBiao,
     {"--strings", "--preview-scale", "64"},
     strings(800),
     std::string("the preview would be 1664 x 1126528") + kTooLarge},
    // A label of 2000 characters would be 16000 pixels wide, but has none.
    {"a_long_label_the_font_lacks_fits",
     kGuoBiao,
     {"--strings", "--preview-scale", "64"},
     "n" + std::string(1999, 'a') + "=中\n",
     ""},
};

class PreviewRefusal : public ScratchFolder, public testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        if (!fs::exists(GetParam().font)) {
            GTEST_SKIP() << GetParam().font << " is missing";
        }
        ScratchFolder::SetUp();
    }
};

TEST_P(PreviewRefusal, sizeAloneDecidesBeforeAnyFileIsWritten) {
    const SizeCase &row = GetParam();
    const fs::path png = folder / "lcd.png";
    std::vector<std::string> arguments{
        "quelmar-font", "--font", row.font, "--size", "16", "-o", u8(folder / "lcd_font.c")};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.insert(arguments.end(), {"--preview", u8(png)});
    const ProgramResult result = runProgram(runFontProgram, arguments, row.input);
    if (row.message.empty()) {
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(fs::exists(png));
    } else {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, "quelmar-font: " + u8(png) + ": " + row.message);
        EXPECT_TRUE(fs::is_empty(folder)) << "no file is written";
    }
}

INSTANTIATE_TEST_SUITE_P(Strings, PreviewRefusal, testing::ValuesIn(kSizes), nameOfRow);

} // namespace
