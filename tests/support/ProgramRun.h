#pragma once

#include "console/Console.h"
#include "tests/support/MemoryConsole.h"

#include <string>
#include <string_view>
#include <vector>

// The type of console/ProgramMain.h, named again here: that header brings in
// windows.h, whose min and max macros would break the tests' own code.
using ConsoleProgram = int (*)(const std::vector<std::string> &, Console &);

// What a console program gave back when run in memory.
struct ProgramResult {
    int status;
    std::string output;
    std::string errors;
};

// Runs the program in-process on the arguments as given, its own name first,
// with input as its standard input.
inline ProgramResult runProgram(ConsoleProgram program, const std::vector<std::string> &arguments,
                                std::string_view input = {}) {
    MemoryConsole console{std::string(input)};
    const int status = program(arguments, console);
    return {status, console.output, console.errors};
}
