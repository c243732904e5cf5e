#pragma once

#include "console/Console.h"
#include "console/DisplayPresets.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

// --display NAME: a display's preset, put among the arguments as the option
// words it stands for before they are parsed, so that every word goes
// through its option's own checks and an option given beside it wins.

// Adds --display to the help, where the program lists it; the value itself
// is read by expandDisplayOption.
void addDisplayOption(CLI::App &app, DisplayWork work);

// Why a name is no display's preset, or nothing when it is one.
std::string displayRefusal(std::string_view name);

// Every option a preset sets for the work ("--scan", "--max-width", ...):
// what a --display on the command line takes over from a settings file, as
// a display named there stands for all of them.
std::vector<std::string> optionsDisplaysSet(DisplayWork work);

// Before the app parses the arguments (its program's name first): the words
// of --display's preset put in after it, or, for --display list, the presets
// and their words written to standard output. Nothing when the run goes on;
// the exit status when it ends here: 0 after the list, 1 when it could not be
// written, 2 for a name that is no preset.
std::optional<int> expandDisplayOption(CLI::App &app, std::string_view program, DisplayWork work,
                                       std::vector<std::string> &arguments, Console &console);
