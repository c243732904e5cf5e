/*
 * Registers the layout options with CLI11, checks their values while the command line is parsed,
 * and turns the accepted strings into a Layout or a line of text.
 */
#include "console/LayoutOptions.h"

#include "console/OptionChecks.h"

#include <CLI/CLI.hpp>

namespace {

// An empty string tells CLI11 that the value is accepted; anything else is the error it shows.
std::string checkedScan(const std::string &name) {
    return scanNamed(name) ? std::string()
                           : "'" + name + "' is none of rows, columns, pages, row-bands";
}

std::string checkedBitOrder(const std::string &name) {
    return name == "msb" || name == "lsb" ? std::string() : "'" + name + "' is neither msb nor lsb";
}

CLI::Validator checked(std::string (*rule)(const std::string &)) {
    return CLI::Validator(rule, "");
}

} // namespace

Layout LayoutOptions::layout() const {
    Layout chosen;
    // The dereference relies on checkedScan having accepted the name, or on the default "rows".
    chosen.scan = *scanNamed(scan);
    // Any value but empty and "msb" becomes lsbFirst, so checkedBitOrder must have run before.
    chosen.bitOrder = bitOrder.empty()    ? defaultBitOrder(chosen.scan)
                      : bitOrder == "msb" ? BitOrder::msbFirst
                                          : BitOrder::lsbFirst;
    chosen.invert = invert;
    return chosen;
}

// CLI11 keeps references to the fields, so options must outlive the parsing.
void addLayoutOptions(CLI::App &app, LayoutOptions &options) {
    app.add_option("--scan", options.scan,
                   "rows (default), columns, pages or row-bands: the order of the bytes")
        ->type_name("ORDER")
        ->check(checked(checkedScan));
    // CLI11 puts a transform ahead of the checks, so "MSB" is lowered to "msb" before
    // checkedBitOrder sees it.
    app.add_option("--bit-order", options.bitOrder,
                   "msb or lsb: the bit of a byte that holds its first pixel (default: msb for "
                   "rows and row-bands, lsb for columns and pages)")
        ->type_name("ORDER")
        ->transform(option_checks::lowerCase)
        ->check(checked(checkedBitOrder));
    app.add_flag("--invert", options.invert, "A lit pixel is 0, not 1");
}

std::string layoutText(const Layout &layout) {
    return std::string(scanName(layout.scan)) + ", " +
           (layout.bitOrder == BitOrder::msbFirst ? "msb" : "lsb") + " first, a lit pixel is " +
           (layout.invert ? "0" : "1");
}
