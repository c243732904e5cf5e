#pragma once

#include "bitmap/Layout.h"

#include <optional>
#include <string>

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

// The refusals of --scan's and --bit-order's values, for another option that
// takes the same words; nothing for a word they take.
std::string scanRefusal(const std::string &name);
std::string bitOrderRefusal(const std::string &name);
// A word bitOrderRefusal takes, in either case.
BitOrder bitOrderNamed(const std::string &name);
