#pragma once

#include "console/Console.h"

#include <string>
#include <vector>

// The process's own standard streams, in binary mode. On Windows, messages
// to a console window go through WriteConsoleW, so Chinese shows whatever
// the console's code page; to a pipe or file they are UTF-8.
class StandardConsole : public Console {
public:
    StandardConsole();

    bool readInput(std::string &bytes, std::string *error) override;
    bool writeOutput(std::string_view bytes, std::string *error) override;
    bool finishOutput(std::string *error) override;
    void writeError(std::string_view text) override;

private:
    bool wroteOutput = false;
};
