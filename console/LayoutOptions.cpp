/*
 * Turns the words of the layout options into a Layout. A refusal function gives the reason a word
 * is wrong, or an empty string, and the setters handed over with it store the word's value in the
 * caller's LayoutOptions, from which layout() then builds the result.
 */
#include "console/LayoutOptions.h"

#include "console/CommonOptions.h"
#include "console/OptionChecks.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

std::string scanRefusal(const std::string &name) {
    return scanNamed(name) ? std::string()
                           : "'" + name + "' is none of rows, columns, pages, row-bands";
}

std::string bitOrderRefusal(const std::string &name) {
    // Either case, quoted as given when it is neither.
    const std::string lower = option_checks::lowerCase(name);
    return lower == "msb" || lower == "lsb"
               ? std::string()
               : wording::joined({"'", name, "' is neither msb nor lsb"});
}

// Any word but msb comes out as lsbFirst, so call it only on one that bitOrderRefusal accepts.
BitOrder bitOrderNamed(const std::string &name) {
    return option_checks::lowerCase(name) == "msb" ? BitOrder::msbFirst : BitOrder::lsbFirst;
}

// The default bit order is looked up only here, from the final scan, so the order of --scan and
// --bit-order doesn't matter.
Layout LayoutOptions::layout() const {
    return {.scan = scan, .bitOrder = bitOrder.value_or(defaultBitOrder(scan)), .invert = invert};
}

void addLayoutOptions(CLI::App &app, LayoutOptions &options) {
    // The setter dereferences scanNamed's result, so it needs a name that scanRefusal has
    // accepted.
    addCheckedOption(
        app, "--scan", scanRefusal,
        [&options](const std::string &name) { options.scan = *scanNamed(name); },
        "rows (default), columns, pages or row-bands: the order of the bytes", "ORDER");
    addCheckedOption(
        app, "--bit-order", bitOrderRefusal,
        [&options](const std::string &name) { options.bitOrder = bitOrderNamed(name); },
        "msb or lsb: the bit of a byte that holds its first pixel (default: msb for "
        "rows and row-bands, lsb for columns and pages)",
        "ORDER");
    app.add_flag("--invert", options.invert, "A lit pixel is 0, not 1");
}
