#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The display a preview shows its mono pixels on: which colour a lit pixel
// gives and which the rest. A preview draws the light, not the bits: a lit
// pixel is in the ink whatever the layout's invert.
enum class Panel {
    lcd,            // a grey reflective FSTN: dark dots on a light grey-green
    lcdGreen,       // a yellow-green STN: near-black dots on yellow-green
    lcdBlue,        // a blue STN with a backlight: white dots on blue
    oled,           // a white SSD1306: white on black
    oledBlue,       // a blue SSD1306: light blue on black
    oledYellowBlue, // a two-colour SSD1306: the top 16 rows yellow, the rest blue, on black
    epaper,         // black on white
};

using PanelColour = std::array<std::uint8_t, 3>;

// The colours of a panel, 8-bit RGB:
//   lcd              ink #26302A  background #C6CFC0
//   lcd-green        ink #1E2A14  background #9BBC0F
//   lcd-blue         ink #E8F0FF  background #1E3CC8
//   oled             ink #FFFFFF  background #000000
//   oled-blue        ink #5AC8FF  background #000000
//   oled-yellow-blue ink #FFD820 in rows 0 to 15, #5AC8FF below, background #000000
//   epaper           ink #000000  background #FFFFFF
struct PanelColours {
    PanelColour ink;
    PanelColour background;
    // The ink of the first upperRows rows of a picture or screen, where a
    // two-colour module has its other colour; 0 for a panel of one ink.
    PanelColour upperInk;
    int upperRows = 0;
};

// The rows a two-colour SSD1306 module shows in yellow, from its top.
inline constexpr int kYellowRows = 16;

PanelColours panelColours(Panel panel);

// The colour of a lit pixel in row y (0 the top of its picture or screen).
PanelColour inkAt(const PanelColours &colours, int y);

// "lcd", "lcd-green", "lcd-blue", "oled", "oled-blue", "oled-yellow-blue",
// "epaper"; every panel in that order.
std::string_view panelName(Panel panel);
std::optional<Panel> panelNamed(std::string_view name);
std::span<const Panel> allPanels();
