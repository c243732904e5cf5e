#include "console/StandardConsole.h"

#include <cstdio>

StandardConsole::StandardConsole() = default;

void StandardConsole::writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}
