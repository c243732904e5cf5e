#pragma once

#include "bitmap/Layout.h"

#include <string>

namespace CLI {
class App;
} // namespace CLI

// The byte layout every console program that packs pixels takes alike:
// --scan, --bit-order and --invert.
struct LayoutOptions {
    std::string scan = "rows";
    std::string bitOrder; // empty: the scan's own
    bool invert = false;

    // The values as checked by addLayoutOptions.
    Layout layout() const;
};

// Adds the three options, in that order, where the program's help lists them.
void addLayoutOptions(CLI::App &app, LayoutOptions &options);

// The layout as a C file's head names it: "rows, msb first, a lit pixel is 1".
std::string layoutText(const Layout &layout);
