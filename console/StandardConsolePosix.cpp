/*
 * Stores the input limit and passes messages to stderr byte for byte.
 */
#include "console/StandardConsole.h"

#include <cstdio>

StandardConsole::StandardConsole(std::size_t largestInput) : largest(largestInput) {}

void StandardConsole::writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}
