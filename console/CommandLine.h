#pragma once

#include "Console.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

// Parses the arguments (UTF-8, the program's name first, or none at all)
// into the app's options. Returns the exit status when the program has
// nothing more to do: 0 after --help or --version, 1 when they could not be
// written, 2 for a wrong use of the options, said in the program's own
// words. An option given as --name= with nothing after the = is an error: a
// Makefile variable that is empty must not make the next argument its value.
std::optional<int> parseCommandLine(CLI::App &app, std::string_view program,
                                    const std::vector<std::string> &arguments, Console &console);

// Closes standard output and turns a failure there into exit status 1.
int finishStandardOutput(Console &console, std::string_view program, int status);
