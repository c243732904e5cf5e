#pragma once

#include "console/Console.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

// A console program's whole run: its options set up on an app of its name,
// the arguments parsed, `run` called unless the parse said all, and standard
// output closed either way. Arguments are UTF-8, the program's name first,
// or none at all; "--" ends the options, and whatever follows it is a FILE.
// Usage errors are said in the program's own words, exit 2; running out of
// memory is said as gcc says it, "PROGRAM: out of memory", exit 1.
// Returns the exit status.
int runCommandLine(std::string_view program, const std::vector<std::string> &arguments,
                   Console &console, const std::function<void(CLI::App &)> &setUp,
                   const std::function<int()> &run);

// The words (without the program's name) parsed into the app's options: a
// wrong use said in the program's own words, or nothing. --help and
// --version are left to the caller, as CLI11 throws them.
std::optional<std::string> refusalOf(CLI::App &app, const std::vector<std::string> &words);

// What a program does to its arguments once its options are set up and
// before they are parsed: puts words among them, or ends the run with the
// exit status it gives.
using ArgumentsStep =
    std::function<std::optional<int>(CLI::App &, std::vector<std::string> &arguments)>;

// The same, with that step first.
int runCommandLine(std::string_view program, const std::vector<std::string> &arguments,
                   Console &console, const std::function<void(CLI::App &)> &setUp,
                   const ArgumentsStep &prepare, const std::function<int()> &run);
