/*
 * Starts the program on either platform. On Windows it turns the command line into UTF-8 strings
 * first; elsewhere it passes argv's bytes on as they are. The result of runTableProgram becomes
 * the exit code.
 */
#include "StandardConsole.h"
#include "TableProgram.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

// Arguments arrive as UTF-16, so file names work on any system code page.
int wmain(int argc, wchar_t **argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
        // A length of -1 makes the size count the terminating null: "ab" gives 3, cut to 2 here.
        argument.resize(argument.size() - 1);
        arguments.push_back(std::move(argument));
    }
    StandardConsole console;
    return runTableProgram(arguments, console);
}
#else
int main(int argc, char **argv) {
    StandardConsole console;
    return runTableProgram({argv, argv + argc}, console);
}
#endif
