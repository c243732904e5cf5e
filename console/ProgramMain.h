#pragma once

#include "console/Console.h"
#include "console/StandardConsole.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

// The process's arguments as UTF-8 for a program of the console layer, run
// on the process's own standard streams. On Windows they arrive as UTF-16
// (wmain), so file names work on any system code page.
using ConsoleProgram = int (*)(const std::vector<std::string> &, Console &);

#ifdef _WIN32
inline int runConsoleProgram(ConsoleProgram program, int argc, wchar_t **argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        argument.resize(argument.size() - 1);
        arguments.push_back(std::move(argument));
    }
    StandardConsole console;
    return program(arguments, console);
}
#else
inline int runConsoleProgram(ConsoleProgram program, int argc, char **argv) {
    StandardConsole console;
    return program({argv, argv + argc}, console);
}
#endif
