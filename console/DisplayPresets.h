#pragma once

#include "bitmap/Layout.h"
#include "bitmap/PixelFormat.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The displays --display names: for each controller the layout and pixel
// format of its display RAM as its datasheet gives them, and the sizes its
// modules are made in. A preset stands for option words, nothing more: the
// run with --display gives what the run with its words gives.

// The controller of a display and how its RAM takes pixels.
struct DisplayController {
    const char *name;
    // How a bitmap (a glyph, a mono picture) goes into its RAM.
    Scan scan;
    BitOrder bitOrder;
    bool invert; // a lit pixel is 0: e-paper, whose RAM holds black as 0
    // What a picture takes: mono, gray4 two pixels a byte (placed by bitOrder),
    // rgb565 as the bytes are sent, high byte first, or rgb888.
    PixelFormat format;
    // The preview's look of the module, as --panel names it, or nullptr for
    // a colour display, which is drawn in its own colours.
    const char *panel;
};

// A name --display takes: a controller at one of its modules' sizes.
struct DisplayPreset {
    std::string name;
    const DisplayController *controller;
    int width;
    int height;
};

// What a program draws, which decides the words a preset stands for.
enum class DisplayWork {
    glyphs,  // quelmar-font: the layout and the screen's size
    pictures // quelmar-image: the pixel format and the box to scale into too
};

// Every name, in the order --display list gives them: each controller's
// most common module under its own name, then its other sizes as NAME-WxH.
const std::vector<DisplayPreset> &displayPresets();

// The preset of a name, in either case.
std::optional<DisplayPreset> displayPresetNamed(std::string_view name);

// What the run beside a preset gives itself, which the preset's words make
// way for.
struct GivenOptions {
    // The options given ("--scan", "--max-width"), without their values.
    std::vector<std::string> names = {};
    // --format's value as given, or empty.
    std::string format = {};
    // The program takes --panel (a preview that draws the module's look).
    bool panel = false;
    // A whole font image (--all-gb2312): no strings to measure.
    bool wholeFont = false;
};

// The option words a preset stands for in a program, leaving out each option
// given beside it, and what the pixel format in use does not take: the
// layout of mono for another format, rgb565's byte order for another.
std::vector<std::string> displayWords(const DisplayPreset &preset, DisplayWork work,
                                      const GivenOptions &given);
