// --display NAME in quelmar-font and quelmar-image, in-process. Each preset's
// option words are written out here by hand from its controller's
// datasheet, and the run with the preset must give byte for byte what the
// run with those words gives: the C file, the messages and the preview.
#include "console/DisplayPresets.h"
#include "jobs/Wording.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RowNames.h"
#include "tests/support/ScratchFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A preset and the words it stands for: the layout of a glyph, the format
// and layout of a picture, the screen, the module's look.
struct PresetRow {
    const char *display;
    // Split on blanks by wordsOf. Used when the program's pictures flag is false, pictureWords
    // when it is true.
    const char *glyphWords;
    const char *pictureWords;
    // Passed as --max-width, and for pictures also as the first half of --size, so 128 by 64 gives
    // "128x64".
    int width;
    int height;
    // Null adds no --panel to the expected words, which is the case for the rgb565 and rgb888 rows
    // here.
    const char *panel;
};

// GoogleTest finds PrintTo by the parameter's type, so it has to stay in the same namespace as
// PresetRow. Without it a failing row would be shown as raw bytes instead of the display's name.
void PrintTo(const PresetRow &row, std::ostream *out) {
    *out << row.display;
}

// The order of the words in these constants counts. DisplayList compares them one by one with the
// line the program prints, so two options swapped here fail that test even though the run itself
// would accept them.
constexpr const char *kPagesGlyphs = "--scan pages --bit-order lsb";
constexpr const char *kPagesMono = "--format mono --scan pages --bit-order lsb";
constexpr const char *kRowsGlyphs = "--scan rows --bit-order msb";
constexpr const char *kRowsMono = "--format mono --scan rows --bit-order msb";
constexpr const char *kGray4 = "--format gray4 --scan rows --bit-order msb";
constexpr const char *kRgb565 = "--format rgb565 --scan rows --bytes";
constexpr const char *kRgb888 = "--format rgb888 --scan rows";
// The e-paper rows use the words of kRowsGlyphs and kRowsMono with --invert at the end.
constexpr const char *kInkGlyphs = "--scan rows --bit-order msb --invert";
constexpr const char *kInkMono = "--format mono --scan rows --bit-order msb --invert";

// In the order --display list gives them.
const PresetRow kPresets[] = {
    {"ssd1306", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"ssd1306-128x64", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"ssd1306-128x32", kPagesGlyphs, kPagesMono, 128, 32, "oled"},
    {"ssd1306-96x16", kPagesGlyphs, kPagesMono, 96, 16, "oled"},
    {"ssd1306-72x40", kPagesGlyphs, kPagesMono, 72, 40, "oled"},
    {"ssd1306-64x48", kPagesGlyphs, kPagesMono, 64, 48, "oled"},
    {"ssd1306-64x32", kPagesGlyphs, kPagesMono, 64, 32, "oled"},
    {"sh1106", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"sh1106-128x64", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"ssd1309", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"ssd1309-128x64", kPagesGlyphs, kPagesMono, 128, 64, "oled"},
    {"st7565", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"st7565-128x64", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"st7567", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"st7567-128x64", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"ks0108", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"ks0108-128x64", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"ks0108-192x64", kPagesGlyphs, kPagesMono, 192, 64, "lcd"},
    {"st7920", kRowsGlyphs, kRowsMono, 128, 64, "lcd-blue"},
    {"st7920-128x64", kRowsGlyphs, kRowsMono, 128, 64, "lcd-blue"},
    {"pcd8544", kPagesGlyphs, kPagesMono, 84, 48, "lcd"},
    {"pcd8544-84x48", kPagesGlyphs, kPagesMono, 84, 48, "lcd"},
    {"uc1701", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"uc1701-128x64", kPagesGlyphs, kPagesMono, 128, 64, "lcd"},
    {"ssd1322", kRowsGlyphs, kGray4, 256, 64, "oled"},
    {"ssd1322-256x64", kRowsGlyphs, kGray4, 256, 64, "oled"},
    {"ssd1327", kRowsGlyphs, kGray4, 128, 128, "oled"},
    {"ssd1327-128x128", kRowsGlyphs, kGray4, 128, 128, "oled"},
    {"ssd1327-96x96", kRowsGlyphs, kGray4, 96, 96, "oled"},
    {"st7735", kRowsGlyphs, kRgb565, 128, 160, nullptr},
    {"st7735-128x160", kRowsGlyphs, kRgb565, 128, 160, nullptr},
    {"st7735-128x128", kRowsGlyphs, kRgb565, 128, 128, nullptr},
    {"st7735-80x160", kRowsGlyphs, kRgb565, 80, 160, nullptr},
    {"st7789", kRowsGlyphs, kRgb565, 240, 320, nullptr},
    {"st7789-240x320", kRowsGlyphs, kRgb565, 240, 320, nullptr},
    {"st7789-240x240", kRowsGlyphs, kRgb565, 240, 240, nullptr},
    {"st7789-135x240", kRowsGlyphs, kRgb565, 135, 240, nullptr},
    {"st7789-240x280", kRowsGlyphs, kRgb565, 240, 280, nullptr},
    {"st7789-170x320", kRowsGlyphs, kRgb565, 170, 320, nullptr},
    {"st7789-172x320", kRowsGlyphs, kRgb565, 172, 320, nullptr},
    {"ili9341", kRowsGlyphs, kRgb565, 240, 320, nullptr},
    {"ili9341-240x320", kRowsGlyphs, kRgb565, 240, 320, nullptr},
    {"ili9488", kRowsGlyphs, kRgb565, 320, 480, nullptr},
    {"ili9488-320x480", kRowsGlyphs, kRgb565, 320, 480, nullptr},
    {"ili9488-spi", kRowsGlyphs, kRgb888, 320, 480, nullptr},
    {"ili9488-spi-320x480", kRowsGlyphs, kRgb888, 320, 480, nullptr},
    {"gc9a01", kRowsGlyphs, kRgb565, 240, 240, nullptr},
    {"gc9a01-240x240", kRowsGlyphs, kRgb565, 240, 240, nullptr},
    {"ssd1680", kInkGlyphs, kInkMono, 122, 250, "epaper"},
    {"ssd1680-122x250", kInkGlyphs, kInkMono, 122, 250, "epaper"},
    {"ssd1680-128x296", kInkGlyphs, kInkMono, 128, 296, "epaper"},
    {"ssd1681", kInkGlyphs, kInkMono, 200, 200, "epaper"},
    {"ssd1681-200x200", kInkGlyphs, kInkMono, 200, 200, "epaper"},
    {"ssd1683", kInkGlyphs, kInkMono, 400, 300, "epaper"},
    {"ssd1683-400x300", kInkGlyphs, kInkMono, 400, 300, "epaper"},
    {"uc8151", kInkGlyphs, kInkMono, 128, 296, "epaper"},
    {"uc8151-128x296", kInkGlyphs, kInkMono, 128, 296, "epaper"},
    {"uc8151-104x212", kInkGlyphs, kInkMono, 104, 212, "epaper"},
    {"uc8176", kInkGlyphs, kInkMono, 400, 300, "epaper"},
    {"uc8176-400x300", kInkGlyphs, kInkMono, 400, 300, "epaper"},
    {"epaper-1.54", kInkGlyphs, kInkMono, 200, 200, "epaper"},
    {"epaper-2.13", kInkGlyphs, kInkMono, 122, 250, "epaper"},
    {"epaper-2.9", kInkGlyphs, kInkMono, 128, 296, "epaper"},
    {"epaper-4.2", kInkGlyphs, kInkMono, 400, 300, "epaper"},
};

// A test's name from the display's: "st7789-240x240" is st7789_240x240.
std::string nameOfDisplay(std::string_view display) {
    // GoogleTest takes letters, digits and underscores in a parameter's name, so both the dash and
    // the dot are replaced: "epaper-1.54" becomes epaper_1_54. Two displays that differ in those
    // characters alone would get the same name, which GoogleTest refuses.
    std::string name(display);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '-' || c == '.'; }, '_');
    return name;
}

// Reading with >> skips runs of blanks, so no empty word comes out, and an empty text gives an
// empty list. A word that holds a blank itself cannot be written in the rows.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The first list is taken by value and extended, so the caller's own list is left as it was. A
// bare braced list cannot stand beside +, which is why the callers spell out
// std::vector<std::string>{...}.
std::vector<std::string> operator+(std::vector<std::string> first,
                                   const std::vector<std::string> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct Program {
    const char *name;
    ConsoleProgram run;
    // Chooses between the two kinds of run: which words of a PresetRow apply, whether --size and
    // --resize are expected, and whether runWith writes a picture or a strings file.
    bool pictures;
};

void PrintTo(const Program &program, std::ostream *out) {
    *out << program.name;
}

const Program kFont{"quelmar-font", runFontProgram, false};
const Program kImage{"quelmar-image", runImageProgram, true};

// The program's name goes in front as the first argument, in the place a command line has it, so
// callers pass the options alone.
ProgramResult runOf(const Program &program, const std::vector<std::string> &arguments) {
    return runProgram(program.run, std::vector<std::string>{program.name} + arguments);
}

// A program that draws the module's look in its preview takes the preset's
// --panel as well.
bool takesPanel(const Program &program) {
    // Asks the program itself by running --help and searching the text, so the expected words
    // follow what the program offers. Each call is a run of its own.
    return runOf(program, {"--help"}).output.find("--panel") != std::string::npos;
}

// What a preset stands for in a program, as the rows spell it.
std::vector<std::string> presetWords(const PresetRow &row, const Program &program) {
    // For ssd1306 in quelmar-image this gives --format mono --scan pages --bit-order lsb
    // --max-width 128 --max-height 64 --size 128x64 --resize fit, and then --panel oled if the
    // program takes it. quelmar-font gets the glyph words and the two limits, without format, size
    // and resize. DisplayList checks this same order.
    const std::string width = std::to_string(row.width);
    const std::string height = std::to_string(row.height);
    std::vector<std::string> words =
        program.pictures ? wordsOf(row.pictureWords) : wordsOf(row.glyphWords);
    words = words + std::vector<std::string>{"--max-width", width, "--max-height", height};
    if (program.pictures) {
        words = words + std::vector<std::string>{"--size", width + "x" + height, "--resize", "fit"};
    }
    if (takesPanel(program)) {
        if (row.panel != nullptr) {
            words = words + std::vector<std::string>{"--panel", row.panel};
        }
    }
    return words;
}

// Colours that differ in every channel, and a luminance that crosses the
// threshold often, as a PPM.
std::string colourfulPpm(int width, int height) {
    // A binary PPM is a text header followed by three bytes a pixel. For 40 by 24 that is "P6\n40
    // 24\n255\n" and then 2880 bytes.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    // A fixed start makes the picture the same on each call, which expectSameRuns relies on:
    // runWith writes the file anew for both of its runs.
    std::uint32_t state = 2027;
    for (int i = 0; i < width * height * 3; ++i) {
        // A linear congruential step. The state is unsigned, so the product wraps around at 32
        // bits as defined behaviour.
        state = state * 1103515245u + 12345u;
        // The byte comes from bits 16 to 23 because the low bits of such a generator repeat
        // quickly; the lowest one just alternates. The cast drops what lies above the eight bits.
        ppm.push_back(static_cast<char>(state >> 16));
    }
    return ppm;
}

// The arguments of a run that writes its C file to standard output and its
// preview to preview.png, the preview read back and removed.
class DisplayRuns : public ScratchFolder {
protected:
    // The preview stays empty when the run left no preview file, which is how expectSameRuns
    // notices one that is missing.
    struct Run {
        ProgramResult result;
        std::string preview;
    };

    // Both runs of a comparison use the same file names in the same folder, so a path that turns
    // up in the messages is the same on both sides and cannot cause a difference.
    Run runWith(const Program &program, const std::vector<std::string> &options) {
        const fs::path preview = folder / "preview.png";
        std::vector<std::string> arguments = options;
        if (program.pictures) {
            writeAll(folder / "picture.ppm", colourfulPpm(40, 24));
            arguments = arguments + std::vector<std::string>{u8(folder / "picture.ppm")};
        } else {
            // The strings mix Chinese and ASCII characters, so the comparison covers glyphs of
            // both kinds.
            writeAll(folder / "lcd_strings.txt", "title=中文显示\nok=OK确定\n");
            // The options under test go after the fixed font words and before the input file,
            // which comes last among these as it does for pictures.
            arguments = std::vector<std::string>{"--font", kUnifontPcf.path, "--size",
                                                 "16",     "--strings",      "--ascii"} +
                        arguments + std::vector<std::string>{u8(folder / "lcd_strings.txt")};
        }
        arguments =
            arguments + std::vector<std::string>{"--preview", u8(preview), "--preview-scale", "1"};
        Run run{runOf(program, arguments), {}};
        // The preview is removed once it is read. Otherwise a second run that wrote none would be
        // given the first run's file, and the two would seem to match.
        if (fs::exists(preview)) {
            run.preview = readAll(preview);
            fs::remove(preview);
        }
        return run;
    }

    // Runs the program twice, once with the preset and once with the words, and compares status,
    // messages, C file and preview. Equality alone would let two runs pass that fail in the same
    // way, so the preset's run must also end with status 0 and leave a preview that is not empty.
    void expectSameRuns(const Program &program, const std::vector<std::string> &withPreset,
                        const std::vector<std::string> &words) {
        const Run preset = runWith(program, withPreset);
        const Run spelled = runWith(program, words);
        EXPECT_EQ(preset.result.status, 0) << preset.result.errors;
        EXPECT_EQ(preset.result.status, spelled.result.status);
        EXPECT_EQ(preset.result.errors, spelled.result.errors);
        // Compared with == inside EXPECT_TRUE so that a failure does not print both C files whole;
        // the first 600 bytes of the preset's are shown instead. The previews are compared the
        // same way because they are binary.
        EXPECT_TRUE(preset.result.output == spelled.result.output)
            << "the C files differ; the preset's begins\n"
            << preset.result.output.substr(0, 600);
        EXPECT_FALSE(preset.preview.empty());
        EXPECT_TRUE(preset.preview == spelled.preview) << "the previews differ";
    }
};

bool fontsPresent() {
    return present(kUnifontPcf);
}

// WithParamInterface adds the parameter alone. The test base already comes in through
// ScratchFolder, and TestWithParam would bring in a second one.
class EveryPreset : public DisplayRuns, public testing::WithParamInterface<PresetRow> {};

TEST_P(EveryPreset, givesTheGlyphsOfItsOptionWords) {
    // GTEST_SKIP returns from the test body, so nothing below it runs without the font file. The
    // picture test needs no such check because it draws its own input.
    if (!fontsPresent()) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    const PresetRow &row = GetParam();
    expectSameRuns(kFont, {"--display", row.display}, presetWords(row, kFont));
}

TEST_P(EveryPreset, givesThePictureOfItsOptionWords) {
    const PresetRow &row = GetParam();
    expectSameRuns(kImage, {"--display", row.display}, presetWords(row, kImage));
}

std::string nameOfPresetRow(const testing::TestParamInfo<PresetRow> &row) {
    return nameOfDisplay(row.param.display);
}

// With an empty prefix a test is named by its suite, as in
// EveryPreset.givesTheGlyphsOfItsOptionWords/st7789_240x240.
INSTANTIATE_TEST_SUITE_P(, EveryPreset, testing::ValuesIn(kPresets), nameOfPresetRow);

// The lists are compared whole, so order and repeats count as well as the names. A preset added to
// displayPresets() needs a row at the same place in kPresets, or this test fails.
TEST(DisplayPresets, eachHasARowOfItsWords) {
    std::vector<std::string> listed;
    for (const DisplayPreset &preset : displayPresets()) {
        listed.push_back(preset.name);
    }
    std::vector<std::string> rows;
    for (const PresetRow &row : kPresets) {
        rows.emplace_back(row.display);
    }
    EXPECT_EQ(listed, rows);
}

// --display list: a line a preset, its name and then its words, the font
// needing no --font or --size for it.
class DisplayList : public testing::TestWithParam<Program> {};

TEST_P(DisplayList, namesEveryPresetWithItsWordsAndNeedsNothingElse) {
    const Program &program = GetParam();
    const ProgramResult result = runOf(program, {"--display", "list"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    std::istringstream lines(result.output);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // Stops the test before kPresets is read past its end if the program lists more lines than
        // there are rows. The opposite case, too few lines, is caught by the check of count after
        // the loop.
        ASSERT_LT(count, std::size(kPresets)) << line;
        const PresetRow &row = kPresets[count];
        const std::vector<std::string> words = wordsOf(line);
        // An empty line has no first word, and front() and begin() + 1 below would then be
        // undefined.
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front(), row.display);
        EXPECT_EQ(std::vector<std::string>(words.begin() + 1, words.end()),
                  presetWords(row, program))
            << line;
    }
    EXPECT_EQ(count, std::size(kPresets));
}

std::string nameOfProgramRow(const testing::TestParamInfo<Program> &row) {
    return row.param.pictures ? "image" : "font";
}

INSTANTIATE_TEST_SUITE_P(, DisplayList, testing::Values(kFont, kImage), nameOfProgramRow);

// An option given beside a preset wins over the preset's value for that
// option alone; what the pixel format given does not take is left out.
struct BesideRow {
    const char *name;
    // A reference to kFont or kImage. Both are constants defined above the tables in the same
    // file, so they are initialised first and outlive the rows.
    const Program &program;
    std::vector<std::string> withPreset;
    // The full words expected once the given option has won, except for --panel, which the test
    // adds from the panel field when the program takes it.
    std::vector<std::string> words;
    const char *panel; // the preset's, for a program that takes --panel
};

void PrintTo(const BesideRow &row, std::ostream *out) {
    *out << row.name;
}

// In the first row --max-width 100 replaces the preset's 128 while the height stays 64. A new
// format can change more: gray4 on ssd1306 turns pages into rows and leaves out --bit-order, and
// mono on st7789 drops --bytes and gains --bit-order msb. --swap-bytes and --bytes=false both
// leave the preset's --bytes out, and --invert=false equals a run with no --invert.
const BesideRow kBeside[] = {
    {"max_width_given_keeps_the_presets_height",
     kFont,
     {"--display", "ssd1306", "--max-width", "100"},
     {"--scan", "pages", "--bit-order", "lsb", "--max-width", "100", "--max-height", "64"},
     "oled"},
    {"bit_order_given_keeps_the_presets_scan",
     kFont,
     {"--bit-order", "msb", "--display", "ssd1306"},
     {"--scan", "pages", "--bit-order", "msb", "--max-width", "128", "--max-height", "64"},
     "oled"},
    {"scan_given_with_its_value_after_equals",
     kFont,
     {"--display", "ssd1306", "--scan=rows"},
     {"--scan=rows", "--bit-order", "lsb", "--max-width", "128", "--max-height", "64"},
     "oled"},
    {"invert_of_e_paper_turned_off_by_its_value",
     kFont,
     {"--display", "ssd1681", "--invert=false"},
     {"--scan", "rows", "--bit-order", "msb", "--max-width", "200", "--max-height", "200"},
     "epaper"},
    {"display_in_capitals_after_equals",
     kFont,
     {"--display=SSD1306-128x32"},
     {"--scan", "pages", "--bit-order", "lsb", "--max-width", "128", "--max-height", "32"},
     "oled"},
    {"format_given_takes_the_presets_layout_of_mono",
     kImage,
     {"--display", "st7789", "--format", "mono"},
     {"--format", "mono", "--scan", "rows", "--bit-order", "msb", "--max-width", "240",
      "--max-height", "320", "--size", "240x320", "--resize", "fit"},
     nullptr},
    {"grey_format_given_on_a_mono_display_goes_in_rows",
     kImage,
     {"--display", "ssd1306", "--format=gray4"},
     {"--format=gray4", "--scan", "rows", "--max-width", "128", "--max-height", "64", "--size",
      "128x64", "--resize", "fit"},
     "oled"},
    {"swap_bytes_given_leaves_the_values_unsigned_short",
     kImage,
     {"--display", "st7789-240x240", "--swap-bytes"},
     {"--format", "rgb565", "--scan", "rows", "--swap-bytes", "--max-width", "240", "--max-height",
      "240", "--size", "240x240", "--resize", "fit"},
     nullptr},
    {"bytes_turned_off_by_its_value",
     kImage,
     {"--display", "ili9341", "--bytes=false"},
     {"--format", "rgb565", "--scan", "rows", "--max-width", "240", "--max-height", "320", "--size",
      "240x320", "--resize", "fit"},
     nullptr},
    {"size_given_keeps_the_presets_fit",
     kImage,
     {"--display", "ssd1306", "--size", "32x32"},
     {"--format", "mono", "--scan", "pages", "--bit-order", "lsb", "--max-width", "128",
      "--max-height", "64", "--size", "32x32", "--resize", "fit"},
     "oled"},
    {"resize_given_keeps_the_presets_box",
     kImage,
     {"--display", "ssd1306", "--resize", "stretch"},
     {"--format", "mono", "--scan", "pages", "--bit-order", "lsb", "--max-width", "128",
      "--max-height", "64", "--size", "128x64", "--resize", "stretch"},
     "oled"},
};

class PresetBeside : public DisplayRuns, public testing::WithParamInterface<BesideRow> {};

TEST_P(PresetBeside, givenOptionWinsForThatOptionAlone) {
    const BesideRow &row = GetParam();
    // Rows for quelmar-font are skipped without the font file; those for quelmar-image still run.
    if (!row.program.pictures && !fontsPresent()) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // Copied because the row is constant and --panel may have to be added.
    std::vector<std::string> words = row.words;
    if (takesPanel(row.program)) {
        if (row.panel != nullptr) {
            words = words + std::vector<std::string>{"--panel", row.panel};
        }
    }
    expectSameRuns(row.program, row.withPreset, words);
}

INSTANTIATE_TEST_SUITE_P(, PresetBeside, testing::ValuesIn(kBeside), nameOfRow);

// A whole font image has no strings to measure: the preset sets its layout
// alone, where --max-width would be refused.
TEST(WholeFontImage, takesThePresetsLayoutAlone) {
    if (!fontsPresent()) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // These words name no input file and ask for no preview, so the test needs no scratch folder
    // and calls runOf directly.
    const std::vector<std::string> font{"--font", kUnifontPcf.path, "--size",
                                        "16",     "--all-gb2312",   "--no-pictures"};
    const ProgramResult preset =
        runOf(kFont, font + std::vector<std::string>{"--display", "ks0108"});
    // The layout words of ks0108 without --max-width and --max-height, although the preset has a
    // screen of 128 by 64.
    std::vector<std::string> words{"--scan", "pages", "--bit-order", "lsb"};
    if (takesPanel(kFont)) {
        words = words + std::vector<std::string>{"--panel", "lcd"};
    }
    const ProgramResult spelled = runOf(kFont, font + words);
    EXPECT_EQ(preset.status, 0) << preset.errors;
    EXPECT_EQ(preset.errors, spelled.errors);
    EXPECT_TRUE(preset.output == spelled.output);
    // Two equal outputs would not show by themselves that the layout was applied, so the C file
    // must also mention pages.
    EXPECT_NE(preset.output.find("pages"), std::string::npos);
}

// Refused in words, the run's own or an option's. FONT stands for Unifont's
// PCF, @ for the scratch folder.
struct RefusalRow {
    const char *name;
    const Program &program;
    std::vector<std::string> arguments;
    std::string_view input; // lcd_strings.txt or nothing; picture.ppm is always there
    // In these rows 2 goes with a refused command line, and 1 with a picture or string that does
    // not fit the preset's screen.
    int status;
    // Texts of the first form get their line end and the hint about --help from the test. Those
    // that start with @ carry their own line end and get no hint.
    std::string errors; // after the program's name and ": ", or whole when it starts with @
};

void PrintTo(const RefusalRow &row, std::ostream *out) {
    *out << row.name;
}

// The widths follow from glyphs of 16 px: six Chinese characters make 96 px, more than the 84 of
// pcd8544. Five would still fit with 80, and column 12 in the message is the sixth character,
// after the six of "title=". In the last row the cell of 16x24 makes the string 24 px high on a
// screen of 16.
const RefusalRow kRefusals[] = {
    {"unknown_display_for_glyphs",
     kFont,
     {"--font", "FONT", "--size", "16", "--display", "ssd1307"},
     "",
     2,
     "'ssd1307' is no display that --display knows: --display list names them"},
    {"unknown_display_for_pictures",
     kImage,
     {"--display", "st7796", "@picture.ppm"},
     "",
     2,
     "'st7796' is no display that --display knows: --display list names them"},
    {"size_no_module_is_made_in",
     kImage,
     {"--display", "ssd1306-100x50", "@picture.ppm"},
     "",
     2,
     "'ssd1306-100x50' is no display that --display knows: --display list names them"},
    {"display_twice",
     kImage,
     {"--display", "ssd1306", "--display", "sh1106", "@picture.ppm"},
     "",
     2,
     "--display is given more than once"},
    {"display_without_its_name", kFont, {"--display"}, "", 2, "--display needs a value"},
    {"display_with_nothing_after_equals",
     kImage,
     {"--display=", "@picture.ppm"},
     "",
     2,
     "--display needs a value, and there is none after the '='"},
    {"wrong_value_beside_a_preset",
     kFont,
     {"--font", "FONT", "--size", "16", "--display", "ssd1306", "--scan", "diagonal"},
     "",
     2,
     "--scan: 'diagonal' is none of rows, columns, pages, row-bands"},
    {"mono_option_beside_a_colour_preset",
     kImage,
     {"--display", "st7789", "--threshold", "100", "@picture.ppm"},
     "",
     2,
     "--threshold is mono's: rgb565 has no threshold"},
    {"box_given_taller_than_the_presets_screen",
     kImage,
     {"--display", "ssd1306", "--size", "128x96", "@picture.ppm"},
     "",
     1,
     "@picture.ppm: error: the picture is 96 px high, more than the display's 64 px "
     "(--max-height)\n"},
    {"string_wider_than_the_presets_screen",
     kFont,
     {"--font", "FONT", "--size", "16", "--strings", "--display", "pcd8544", "@lcd_strings.txt"},
     "title=中文显示中文\n",
     1,
     "@lcd_strings.txt:1:12: error: 'title' is 96 px wide, more than the display's 84 px "
     "(--max-width)\n"},
    {"string_taller_than_the_presets_screen",
     kFont,
     {"--font", "FONT", "--size", "16", "--cell", "16x24", "--strings", "--display",
      "ssd1306-96x16", "@lcd_strings.txt"},
     "title=中文\n",
     1,
     "@lcd_strings.txt:1:7: error: 'title' is 24 px high, more than the display's 16 px "
     "(--max-height)\n"},
};

class PresetRefusal : public ScratchFolder, public testing::WithParamInterface<RefusalRow> {};

TEST_P(PresetRefusal, isSaidAndWritesNothing) {
    const RefusalRow &row = GetParam();
    if (!row.program.pictures && !fontsPresent()) {
        GTEST_SKIP() << missingText(kUnifontPcf);
    }
    // Ends in a slash so that "@picture.ppm", less its first character, can be put straight after
    // it.
    const std::string here = u8(folder) + "/";
    writeAll(folder / "picture.ppm", colourfulPpm(40, 24));
    // Written for each row, as an empty file where the row has no input.
    writeAll(folder / "lcd_strings.txt", row.input);
    std::vector<std::string> arguments;
    for (const std::string &argument : row.arguments) {
        // FONT is replaced only when it is the whole argument, and @ only at the start of one.
        // Other arguments pass through unchanged.
        arguments.push_back(argument == "FONT"          ? std::string(kUnifontPcf.path)
                            : argument.starts_with("@") ? here + argument.substr(1)
                                                        : argument);
    }
    const fs::path output = folder / "out.c";
    // The output option goes last. In the row display_without_its_name it therefore comes right
    // after --display, and the expected message shows that "-o" is not taken for a display's name.
    const ProgramResult result =
        runOf(row.program, arguments + std::vector<std::string>{"-o", u8(output)});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.output, "");
    const std::string help =
        wording::joined({"Run '", row.program.name, " --help' for more information.\n"});
    // For display_without_its_name this gives "quelmar-font: --display needs a value", a line end,
    // and then the help line. A text that starts with @ becomes the scratch folder's path and the
    // rest of the message.
    const std::string expected = row.errors.starts_with("@") ? here + row.errors.substr(1)
                                                             : std::string(row.program.name) +
                                                                   ": " + row.errors + "\n" + help;
    EXPECT_EQ(result.errors, expected);
    // A refused run must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(, PresetRefusal, testing::ValuesIn(kRefusals), nameOfRow);

} // namespace
