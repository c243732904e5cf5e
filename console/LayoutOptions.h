#pragma once

#include "bitmap/Layout.h"

#include <optional>

namespace CLI {
class App;
} // namespace CLI

// The byte layout every console program that packs pixels takes alike:
// --scan, --bit-order and --invert.
struct LayoutOptions {
    Scan scan = Scan::rows;
    std::optional<BitOrder> bitOrder; // none: the scan's own
    bool invert = false;

    Layout layout() const;
};

// Adds the three options, in that order, where the program's help lists them.
void addLayoutOptions(CLI::App &app, LayoutOptions &options);
