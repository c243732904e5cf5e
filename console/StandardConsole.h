#pragma once

#include "console/Console.h"
#include "console/Files.h"

#include <cstddef>
#include <string>
#include <vector>

// The process's own standard streams, in binary mode. On Windows, messages
// to a console window go through WriteConsoleW, so Chinese shows whatever
// the console's code page; to a pipe or file they are UTF-8.
//
// Standard input is read up to `largestInput`; more is refused, so a pipe
// that never ends cannot fill the memory.
class StandardConsole : public Console {
public:
    explicit StandardConsole(std::size_t largestInput = files::kLargestInput);

    bool readInput(std::string &bytes, std::string *error) override;
    bool writeOutput(std::string_view bytes, std::string *error) override;
    bool finishOutput(std::string *error) override;
    void writeError(std::string_view text) override;

private:
    std::size_t largest;
    bool wroteOutput = false;
};
