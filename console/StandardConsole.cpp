#include "StandardConsole.h"

#include <cstdio>

bool StandardConsole::readInput(std::string &bytes) {
    char chunk[64 * 1024];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        bytes.append(chunk, count);
    }
    return std::ferror(stdin) == 0;
}

bool StandardConsole::writeOutput(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}
