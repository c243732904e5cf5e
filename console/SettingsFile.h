#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file: the options of a run, one `name = value` a line by the
// option's long name, as CLI11 reads a config file. The console programs read
// it with --config; a window saves its pages in it.
//
//   # quelmar-font settings
//   font = /usr/share/fonts/X11/misc/unifont.pcf.gz
//   size = 16
//   ascii
//   input = lcd_strings.txt
//
// A line starting with # is a comment, a blank line is skipped. A value is
// written bare when it holds only plain characters, else in single quotes
// (taken as they are) or double quotes (\\ \" \n \r \t \xHH escaped). A name
// alone is a flag given.

// One setting: an option's long name (no dashes; `input` for the strings/text
// file, `image` for a picture, each picture its own entry) and its value as
// the command line takes it (empty for a flag).
struct Setting {
    std::string name;
    std::string value;

    bool operator==(const Setting &) const = default;
};

// The names of the settings that stand for files given without an option.
inline constexpr std::string_view kInputSetting = "input";
inline constexpr std::string_view kImageSetting = "image";

// A settings file's whole text: "# PROGRAM settings", then a line each.
std::string settingsFileText(std::string_view program, const std::vector<Setting> &settings);

// A setting read back, with where it is: its line, and the columns (in code
// points, from 1) of its name and its value.
struct ReadSetting {
    Setting setting;
    std::size_t line = 0;
    std::size_t nameColumn = 0;
    std::size_t valueColumn = 0;
};

// Why a settings file's line was not read; the front end words it.
enum class SettingsFailure {
    noName,         // "= value": nothing before the '='
    notAName,       // the name holds more than letters, digits, - and _
    dashedName,     // "--scan = rows": the name with its dashes
    unclosedQuote,  // a quoted value that the line ends inside
    textAfterQuote, // more after the closing quote
    unknownEscape,  // a backslash in double quotes before none of \ " n r t x
};

struct SettingsError {
    SettingsFailure kind = SettingsFailure::noName;
    std::size_t line = 0;
    std::size_t column = 0;
    // The name, or the text the fault is about.
    std::string text;

    bool operator==(const SettingsError &) const = default;
};

// The file's settings in the order written, or the first fault at its line.
struct SettingsRead {
    std::vector<ReadSetting> settings;
    std::optional<SettingsError> error;
};

SettingsRead readSettings(std::string_view text);

// What a fault says, after its place: "'--scan' is written with its dashes:
// a setting is named 'scan'".
std::string settingsErrorWords(const SettingsError &error);

// The command-line words that the settings stand for ("--scan", "pages", ...,
// positional files last, after "--"); a value that starts with a dash is
// joined to its name by '=', so that it is not taken for an option.
std::vector<std::string> settingsArguments(const std::vector<Setting> &settings);
