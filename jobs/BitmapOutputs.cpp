/*
 * Joins scan name, bit order and lit pixel's bit, 0 for inverted layouts.
 */
#include "jobs/BitmapOutputs.h"

std::string layoutText(const Layout &layout) {
    return std::string(scanName(layout.scan)) + ", " +
           (layout.bitOrder == BitOrder::msbFirst ? "msb" : "lsb") + " first, a lit pixel is " +
           (layout.invert ? "0" : "1");
}
