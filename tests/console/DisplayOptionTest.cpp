// --display's words put among the arguments, as a program with or without a
// --panel preview option gets them.
#include "console/DisplayOption.h"
#include "tests/support/MemoryConsole.h"
#include "tests/support/RowNames.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PanelCase {
    const char *name;
    // Decides whether the app gets a --panel option; the first two rows have the same arguments
    // and differ in this alone.
    bool programTakesPanel;
    std::vector<std::string> arguments;
    std::vector<std::string> expanded;
};

void PrintTo(const PanelCase &row, std::ostream *out) {
    *out << row.name;
}

// The preset's words go right after the display's name, whether that is a word of its own or
// joined as in --display=st7920, and before whatever follows. A --panel already given keeps the
// preset's panel out, even if it stands before --display. One after "--" is a file name and does
// not count, so the last row still gets "--panel oled".
const PanelCase kPanels[] = {
    {"program_with_panel_gets_the_presets_look",
     true,
     {"quelmar-font", "--display", "ssd1306", "x.txt"},
     {"quelmar-font", "--display", "ssd1306", "--scan", "pages", "--bit-order", "lsb",
      "--max-width", "128", "--max-height", "64", "--panel", "oled", "x.txt"}},
    {"program_without_panel_gets_none",
     false,
     {"quelmar-font", "--display", "ssd1306", "x.txt"},
     {"quelmar-font", "--display", "ssd1306", "--scan", "pages", "--bit-order", "lsb",
      "--max-width", "128", "--max-height", "64", "x.txt"}},
    {"panel_given_wins",
     true,
     {"quelmar-font", "--panel", "oled-blue", "--display=st7920"},
     {"quelmar-font", "--panel", "oled-blue", "--display=st7920", "--scan", "rows", "--bit-order",
      "msb", "--max-width", "128", "--max-height", "64"}},
    {"colour_display_has_no_panel_of_its_own",
     true,
     {"quelmar-font", "--display", "gc9a01"},
     {"quelmar-font", "--display", "gc9a01", "--scan", "rows", "--bit-order", "msb", "--max-width",
      "240", "--max-height", "240"}},
    {"words_after_the_end_of_the_options_are_files",
     true,
     {"quelmar-font", "--display", "ssd1306", "--", "--panel"},
     {"quelmar-font", "--display", "ssd1306", "--scan", "pages", "--bit-order", "lsb",
      "--max-width", "128", "--max-height", "64", "--panel", "oled", "--", "--panel"}},
};

class DisplayPanel : public testing::TestWithParam<PanelCase> {};

TEST_P(DisplayPanel, isPutInOnlyWhereTheProgramTakesIt) {
    const PanelCase &row = GetParam();
    CLI::App app;
    std::string panel;
    // The expansion can learn from the app alone whether the program takes --panel, so declaring
    // the option is the whole difference between the two kinds of program.
    if (row.programTakesPanel) {
        app.add_option("--panel", panel);
    }
    MemoryConsole console("");
    // The words are put in in place, so the test works on a copy of the const row.
    std::vector<std::string> arguments = row.arguments;
    // No value comes back when the expansion succeeds; the result is the changed arguments, and
    // nothing is said on the console.
    EXPECT_EQ(expandDisplayOption(app, "quelmar-font", DisplayWork::glyphs, arguments, console),
              std::nullopt);
    EXPECT_EQ(arguments, row.expanded);
    EXPECT_EQ(console.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayPanel, testing::ValuesIn(kPanels), nameOfRow);

} // namespace
