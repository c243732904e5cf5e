/*
 * Turns --display into its preset's option words before CLI11 parses the command line.
 * expandDisplayOption scans the raw arguments, notes the options given, has displayWords leave
 * those out, and inserts the remaining words after the display's name; for "list" it prints the
 * presets instead. The --display argument itself stays in place, so addDisplayOption registers it
 * with a callback that does nothing, and the parser accepts it.
 */
#include "console/DisplayOption.h"

#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace {

constexpr std::string_view kDisplay = "--display";

// "--scan" of "--scan=pages", or nothing for an argument that is no long option.
std::string_view optionNameOf(std::string_view argument) {
    // A bare "--" ends the options and is no name itself.
    if (argument.size() < 3 || !argument.starts_with("--")) {
        return {};
    }
    return argument.substr(0, argument.find('='));
}

// An option's value, from its "=" or from the argument after it; nothing when
// there is none, as CLI11 takes none that looks like an option.
std::optional<std::string> valueAt(const std::vector<std::string> &arguments, std::size_t at,
                                   std::size_t end, std::size_t &next) {
    // `next` is the index just past the value: for an option at 3 it is 4 after
    // "--display=ssd1306" and 5 after "--display ssd1306". An "=" with nothing behind it gives an
    // empty value, which differs from none.
    const std::string &argument = arguments[at];
    next = at + 1;
    if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        return argument.substr(equals + 1);
    }
    // A lone "-" counts as a value, while "-x" does not.
    if (at + 1 < end && !(arguments[at + 1].size() > 1 && arguments[at + 1].front() == '-')) {
        next = at + 2;
        return arguments[at + 1];
    }
    return std::nullopt;
}

std::string listOf(const CLI::App &app, DisplayWork work) {
    const GivenOptions nothingGiven{.panel = app.get_option_no_throw("--panel") != nullptr};
    std::size_t widest = 0;
    for (const DisplayPreset &preset : displayPresets()) {
        widest = std::max(widest, preset.name.size());
    }
    std::string list;
    for (const DisplayPreset &preset : displayPresets()) {
        // Pads each name to the widest plus two, so that the words line up: if the longest has 19
        // characters, one of 7 gets 14 spaces.
        list += preset.name + std::string(widest + 2 - preset.name.size(), ' ');
        const std::vector<std::string> words = displayWords(preset, work, nothingGiven);
        for (std::size_t i = 0; i < words.size(); ++i) {
            list += (i == 0 ? "" : " ") + words[i];
        }
        list += "\n";
    }
    return list;
}

} // namespace

// "list" is refused here too, as it names no preset; expandDisplayOption deals with it before it
// looks a name up.
std::string displayRefusal(std::string_view name) {
    if (displayPresetNamed(name)) {
        return {};
    }
    return wording::joined(
        {"'", name, "' is no display that --display knows: --display list names them"});
}

std::vector<std::string> optionsDisplaysSet(DisplayWork work) {
    std::vector<std::string> names;
    // With a panel taken and no whole font, displayWords leaves out neither --panel nor the size
    // limits. The words also hold values such as "128", which the "--" test below drops, and an
    // option that several presets set is kept once, where it first appears.
    const GivenOptions nothingGiven{.panel = true};
    for (const DisplayPreset &preset : displayPresets()) {
        for (const std::string &word : displayWords(preset, work, nothingGiven)) {
            if (word.starts_with("--") &&
                std::find(names.begin(), names.end(), word) == names.end()) {
                names.push_back(word);
            }
        }
    }
    return names;
}

void addDisplayOption(CLI::App &app, DisplayWork work) {
    app.add_option_function<std::string>(
           std::string(kDisplay), [](const std::string &) {},
           work == DisplayWork::glyphs
               ? "The layout and screen size of a display's controller and module, such as "
                 "ssd1306 or st7789-240x240, as the option words --display list gives; an "
                 "option given beside it wins"
               : "The layout, pixel format and screen size of a display's controller and "
                 "module, such as ssd1306 or st7789-240x240, as the option words --display list "
                 "gives; an option given beside it wins")
        ->type_name("NAME|list");
}

std::optional<int> expandDisplayOption(CLI::App &app, std::string_view program, DisplayWork work,
                                       std::vector<std::string> &arguments, Console &console) {
    // Options end at a "--" or at the last argument. The search skips the program's name, but an
    // empty vector has none to skip, and stepping past its end would be undefined.
    const auto end = static_cast<std::size_t>(
        std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(), "--") -
        arguments.begin());
    GivenOptions given{.panel = app.get_option_no_throw("--panel") != nullptr};
    std::optional<std::size_t> display;
    std::optional<std::string> name;
    std::size_t wordsAt = 0;
    for (std::size_t i = 1; i < end; ++i) {
        const std::string_view option = optionNameOf(arguments[i]);
        if (option.empty()) {
            continue;
        }
        given.names.emplace_back(option);
        if (option == kDisplay) {
            if (display) {
                return messages::reportUsage(console, program, "--display is given more than once");
            }
            display = i;
            name = valueAt(arguments, i, end, wordsAt);
        } else if (option == "--format") {
            // The format decides which other words fit: for pictures on an st7789, --format mono
            // brings in --bit-order msb and leaves out --bytes.
            std::size_t ignored = 0;
            given.format = valueAt(arguments, i, end, ignored).value_or("");
        }
    }
    // "--display=" is refused as every option's empty value is, when parsed.
    if (!display || (name && name->empty())) {
        return std::nullopt;
    }
    if (!name) {
        return messages::reportUsage(console, program, "--display needs a value");
    }
    // This ends the run before anything is parsed, so a mistake elsewhere on the command line goes
    // unreported.
    if (option_checks::lowerCase(*name) == "list") {
        if (std::string error; !console.writeOutput(listOf(app, work), &error)) {
            return messages::reportFailure(console, program,
                                           "cannot write to standard output: " + error);
        }
        return 0;
    }
    const std::optional<DisplayPreset> preset = displayPresetNamed(*name);
    if (!preset) {
        return messages::reportUsage(console, program, displayRefusal(*name));
    }
    // A whole font image has no strings to measure, so displayWords then leaves out --max-width
    // and --max-height.
    given.wholeFont =
        work == DisplayWork::glyphs &&
        std::find(given.names.begin(), given.names.end(), "--all-gb2312") != given.names.end();
    const std::vector<std::string> words = displayWords(*preset, work, given);
    // wordsAt is never past `end`, so the words land before any "--" and are still read as
    // options. In "quelmar-font --display ssd1306 --max-width 64" they go in at index 3, with
    // --max-height 64 among them but no second --max-width.
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(wordsAt), words.begin(),
                     words.end());
    return std::nullopt;
}
