/*
 * Keeps the preview panels' names and colours in one table and answers lookups in it. A lookup by
 * panel uses the enum's value as the index, so table and enum must stay in step; a lookup by name
 * searches the rows.
 */
#include "bitmap/Panel.h"

#include <algorithm>

namespace {

struct PanelRow {
    Panel panel;
    std::string_view name;
    PanelColours colours;
};

constexpr PanelColour kBlack{0x00, 0x00, 0x00};
constexpr PanelColour kOledBlue{0x5A, 0xC8, 0xFF};

// In the order of Panel.
constexpr std::array<PanelRow, 7> kPanels = {{
    {Panel::lcd, "lcd", {{0x26, 0x30, 0x2A}, {0xC6, 0xCF, 0xC0}, {}, 0}},
    {Panel::lcdGreen, "lcd-green", {{0x1E, 0x2A, 0x14}, {0x9B, 0xBC, 0x0F}, {}, 0}},
    {Panel::lcdBlue, "lcd-blue", {{0xE8, 0xF0, 0xFF}, {0x1E, 0x3C, 0xC8}, {}, 0}},
    {Panel::oled, "oled", {{0xFF, 0xFF, 0xFF}, kBlack, {}, 0}},
    {Panel::oledBlue, "oled-blue", {kOledBlue, kBlack, {}, 0}},
    {Panel::oledYellowBlue,
     "oled-yellow-blue",
     {kOledBlue, kBlack, {0xFF, 0xD8, 0x20}, kYellowRows}},
    {Panel::epaper, "epaper", {kBlack, {0xFF, 0xFF, 0xFF}, {}, 0}},
}};

// Static storage, so the span allPanels returns stays valid. A new panel needs an entry here as
// well as in kPanels.
constexpr std::array<Panel, 7> kAll = {Panel::lcd,   Panel::lcdGreen, Panel::lcdBlue,
                                       Panel::oled,  Panel::oledBlue, Panel::oledYellowBlue,
                                       Panel::epaper};

} // namespace

PanelColours panelColours(Panel panel) {
    return kPanels[static_cast<std::size_t>(panel)].colours;
}

PanelColour inkAt(const PanelColours &colours, int y) {
    // With upperRows 16, row 15 has the upper ink and row 16 the main one; with 0 no row from 0 on
    // has it.
    return y < colours.upperRows ? colours.upperInk : colours.ink;
}

std::string_view panelName(Panel panel) {
    return kPanels[static_cast<std::size_t>(panel)].name;
}

// The name must match exactly, case included; an unknown one gives nullopt.
std::optional<Panel> panelNamed(std::string_view name) {
    const auto found = std::find_if(kPanels.begin(), kPanels.end(),
                                    [name](const PanelRow &row) { return row.name == name; });
    if (found == kPanels.end()) {
        return std::nullopt;
    }
    return found->panel;
}

std::span<const Panel> allPanels() {
    return kAll;
}
