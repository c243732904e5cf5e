#pragma once

#include "console/Console.h"
#include "console/DisplayPresets.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
} // namespace CLI

// --config FILE: a settings file's lines (console/SettingsFile.h) put among
// the arguments as the option words they stand for, before they are parsed,
// so that every value goes through its option's own checks. An option given
// on the command line replaces the file's lines for it; the files of the
// command line replace the file's. Paths in the file are relative to its
// folder.

// Adds --config to the help, which names the setting of the program's
// files (kInputSetting, kImageSetting); the file itself is read by
// expandConfigOption.
void addConfigOption(CLI::App &app, std::string_view filesSetting);

// One setting's words parsed alone by the program's options on settings of
// their own: the refusal in the program's words, or nothing.
using SettingCheck =
    std::function<std::optional<std::string>(const std::vector<std::string> &words)>;

// The same check on an app that setUp fills, made for the words alone.
std::optional<std::string> checkedAlone(const std::function<void(CLI::App &)> &setUp,
                                        const std::vector<std::string> &words);

// Before the app parses the arguments (its program's name first): the
// file's words put in place of --config FILE. filesSetting names the
// setting of the program's files ("input", "image"); display is the work of
// its --display, if it takes one: a display named on the command line
// replaces the file's lines of what its preset sets. Nothing when the run
// goes on; the exit status when it ends here: 1 for a file that cannot be
// read, 2 for a line that is wrong (said at its line, in gcc's form) or a
// wrong use of --config.
std::optional<int> expandConfigOption(CLI::App &app, std::string_view program,
                                      std::string_view filesSetting,
                                      std::optional<DisplayWork> display,
                                      std::vector<std::string> &arguments, Console &console,
                                      const SettingCheck &check);
