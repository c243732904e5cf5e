/*
 * Turns the file named by --config into option words and splices them into the arguments before
 * CLI11 parses them. The command line is first scanned by hand, because what it gives decides
 * which of the file's lines count. The file's settings are then looked up in the app, checked one
 * at a time and collected as options and files. The app must therefore have its options set up
 * before expandConfigOption is called. The caller's arguments are replaced in one step at the end,
 * so a run that stops on a fault leaves them as they were.
 */
#include "console/ConfigOption.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/DisplayOption.h"
#include "console/Files.h"
#include "console/Messages.h"
#include "console/SettingsFile.h"
#include "jobs/Paths.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

namespace {

constexpr std::string_view kConfig = "--config";

// A settings file holds no such lines: they end the run or name another file.
constexpr std::string_view kNoSettings[] = {"config", "help", "version"};

// What the command line gives beside --config: its options, whether it
// names files, and the words without --config FILE.
struct CommandLineWords {
    // Those the app knows, in the order met and with repeats; --config is not among them. The
    // pointers belong to the app.
    std::vector<CLI::Option *> options;
    bool files = false;
    bool filesEnd = false; // a "--" among them
    std::vector<std::string> rest;
    // Set, if only to an empty string, as soon as --config is met, so that a second one is
    // noticed.
    std::optional<std::string> config;
    std::optional<std::string> refusal;
};

// A lone "-" stands for a standard stream and counts as a plain word, as does an empty one; both
// can be an option's value or a FILE.
bool looksLikeOption(const std::string &word) {
    return word.size() > 1 && word.front() == '-';
}

// Follows the words as the parse would, far enough to tell an option's value from a FILE. It
// starts after the program's name, and an empty list gives empty results.
CommandLineWords commandLineWords(CLI::App &app, const std::vector<std::string> &arguments) {
    CommandLineWords words;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const std::string &word = arguments[at];
        // From here on the words are kept untouched, the "--" included, so a --config among them
        // is a FILE. A "--" at the very end names no files.
        if (word == "--") {
            words.filesEnd = true;
            words.files = words.files || at + 1 < arguments.size();
            words.rest.insert(words.rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(at),
                              arguments.end());
            break;
        }
        if (!looksLikeOption(word)) {
            words.files = true;
            words.rest.push_back(word);
            continue;
        }
        // "--config=a.txt" splits into the name --config and the value a.txt, "-ofont.c" into -o
        // and font.c. A long name without '=' leaves equals at npos, and substr then takes the
        // whole word.
        const bool longName = word.starts_with("--");
        const std::size_t equals = word.find('=');
        const std::string name = longName ? word.substr(0, equals) : word.substr(0, 2);
        const bool joined = longName ? equals != std::string::npos : word.size() > 2;
        CLI::Option *option = app.get_option_no_throw(name);
        // An unknown option is assumed to take a value, so the word after it is not counted as a
        // FILE; the option itself stays in rest for the parse to judge.
        const bool takesValue = option == nullptr || option->get_expected_max() > 0;
        std::optional<std::string> value;
        std::size_t next = at;
        if (joined) {
            value = longName ? word.substr(equals + 1) : word.substr(2);
        } else if (takesValue && at + 1 < arguments.size() && !looksLikeOption(arguments[at + 1])) {
            value = arguments[at + 1];
            next = at + 1;
        }
        // Both --config and its value are left out of options and rest. A following word that
        // looks like an option is not taken as the value, so "--config --ascii" is refused for
        // want of one.
        if (name == kConfig) {
            if (words.config) {
                words.refusal = "--config is given more than once";
            } else if (!value) {
                words.refusal = "--config needs a value";
            } else if (value->empty()) {
                words.refusal = "--config needs a value, and there is none after the '='";
            } else if (*value == "-") {
                words.refusal = "--config reads a file, not standard input";
            }
            words.config = value.value_or("");
            at = next;
            continue;
        }
        if (option != nullptr) {
            words.options.push_back(option);
        }
        // Copies the option as typed, with its value if that was the next word: for "-o font.c" at
        // 3 and 4, next is 4 and the range ends before 5.
        words.rest.insert(words.rest.end(), arguments.begin() + static_cast<std::ptrdiff_t>(at),
                          arguments.begin() + static_cast<std::ptrdiff_t>(next + 1));
        at = next;
    }
    return words;
}

// The file's settings as words, each checked at its line; the fault as
// gcc says it where one is wrong.
struct FileWords {
    std::vector<std::string> options;
    std::vector<std::string> files;
    // Once this is set the two lists are incomplete, so it has to be tested before they are used.
    std::optional<JobMessage> fault;
};

// The files' setting has no long option of its own and stands for the app's first positional.
// Names shorter than two characters give null, which lets fileWords answer a single letter with
// the long name to use.
CLI::Option *optionOfSetting(CLI::App &app, std::string_view filesSetting,
                             const std::string &name) {
    if (name == filesSetting) {
        const std::vector<CLI::Option *> positional =
            app.get_options([](CLI::Option *option) { return option->get_positional(); });
        return positional.empty() ? nullptr : positional.front();
    }
    if (name.size() < 2) {
        return nullptr;
    }
    return app.get_option_no_throw(wording::joined({"--", name}));
}

FileWords fileWords(CLI::App &app, std::string_view program, std::string_view filesSetting,
                    std::optional<DisplayWork> display, const std::string &path,
                    const std::vector<ReadSetting> &settings, const CommandLineWords &given,
                    const SettingCheck &check) {
    FileWords words;
    // Keyed by option, not by the name written, so two long names of one option count as the same
    // setting.
    std::map<CLI::Option *, std::size_t> firstLines;
    // A display named on the command line is a display of its own: the
    // file's layout and screen make way for its preset's.
    const bool displayGiven =
        std::any_of(given.options.begin(), given.options.end(),
                    [](const CLI::Option *option) { return option->check_lname("display"); });
    // Holds long names with their dashes. It stays empty when the program has no display or the
    // command line names none, and then no line gives way to a preset.
    const std::vector<std::string> displaysSet =
        display && displayGiven ? optionsDisplaysSet(*display) : std::vector<std::string>();
    const auto fail = [&](const ReadSetting &at, std::size_t column, std::string message) {
        words.fault = JobMessage{path, {at.line, column, std::move(message)}};
    };
    for (const ReadSetting &read : settings) {
        // A copy, because the value is rewritten below: cleared for a flag, resolved for a path.
        // `read` keeps the positions for the faults.
        Setting setting = read.setting;
        const std::string &name = setting.name;
        // Comes before the lookup, since the app does have these options and would find them.
        if (std::find(std::begin(kNoSettings), std::end(kNoSettings), name) !=
            std::end(kNoSettings)) {
            fail(read, read.nameColumn,
                 wording::joined({"--", name, " is no setting: give it on the command line"}));
            return words;
        }
        CLI::Option *option = optionOfSetting(app, filesSetting, name);
        // With an option "-o,--output", the line "o = font.c" is answered with the name 'output'.
        // A letter whose first long name is in kNoSettings gets the general refusal below instead,
        // as that name would be refused too.
        if (option == nullptr && name.size() == 1) {
            if (const CLI::Option *letter = app.get_option_no_throw(wording::joined({"-", name}));
                letter != nullptr && !letter->get_lnames().empty() &&
                std::find(std::begin(kNoSettings), std::end(kNoSettings),
                          letter->get_lnames().front()) == std::end(kNoSettings)) {
                fail(read, read.nameColumn,
                     wording::joined({"'", name, "' is -", name,
                                      "'s short name: a setting is named as its long name, '",
                                      letter->get_lnames().front(), "'"}));
                return words;
            }
        }
        if (option == nullptr) {
            fail(read, read.nameColumn,
                 wording::joined({"'", name, "' is no setting of ", program, ": it has no --", name,
                                  " option"}));
            return words;
        }
        const bool files = option->get_positional();
        if (!files && option->get_expected_max() == 0) {
            // A flag is given, or left out, by true or false.
            if (setting.value == "false") {
                continue;
            }
            // An empty value means true. Either way it is cleared, so the flag becomes a setting
            // without a value.
            if (!setting.value.empty() && setting.value != "true") {
                fail(read, read.valueColumn,
                     wording::joined({"--", name, " is a flag: its value is true or false, not '",
                                      setting.value, "'"}));
                return words;
            }
            setting.value.clear();
        }
        // An option that takes several items, such as --include, may have a line for each. For
        // others the fault names the earlier line, which emplace keeps by not overwriting an
        // entry.
        if (const auto first = firstLines.find(option);
            first != firstLines.end() && option->get_items_expected_max() <= 1) {
            fail(read, read.nameColumn,
                 wording::joined({"'", name, "' is set more than once, first at line ",
                                  std::to_string(first->second)}));
            return words;
        }
        firstLines.emplace(option, read.line);
        // Done before the check, so that the path checked is the one later put among the
        // arguments. "-" is no path and stays as it is.
        if ((files || namesAFile(*option)) && !setting.value.empty() && setting.value != "-") {
            setting.value = paths::besideFile(path, setting.value);
        }
        std::optional<std::string> refusal;
        // --display's preset is read before the options are parsed.
        if (name == "display" && !setting.value.empty()) {
            if (std::string refused = displayRefusal(setting.value); !refused.empty()) {
                refusal = std::move(refused);
            }
        }
        // Runs before the tests for what the command line replaces, so a wrong line is refused
        // even where its value would not be used.
        if (!refusal) {
            refusal = check(settingsArguments({setting}));
        }
        if (refusal) {
            fail(read, setting.value.empty() ? read.nameColumn : read.valueColumn,
                 std::move(*refusal));
            return words;
        }
        if (files) {
            if (!given.files) {
                words.files.push_back(setting.value);
            }
            continue;
        }
        // Options are compared by pointer, so a -o on the command line also replaces the file's
        // "output" line.
        if (std::find(given.options.begin(), given.options.end(), option) != given.options.end() ||
            std::find(displaysSet.begin(), displaysSet.end(), wording::joined({"--", name})) !=
                displaysSet.end()) {
            continue;
        }
        const std::vector<std::string> settingWords = settingsArguments({setting});
        words.options.insert(words.options.end(), settingWords.begin(), settingWords.end());
    }
    return words;
}

} // namespace

// The callback does nothing, as the file is read elsewhere. The option must still exist: it puts
// --config in the help, and beside --help or --version the arguments go to the parse with --config
// still in them.
void addConfigOption(CLI::App &app, std::string_view filesSetting) {
    app.add_option_function<std::string>(
           std::string(kConfig), [](const std::string &) {},
           wording::joined(
               {"Read options from FILE, NAME = VALUE a line by their long names (",
                filesSetting == kImageSetting ? "each IMAGE as image" : "the text as input",
                "), paths relative to FILE; an option given beside it wins"}))
        ->type_name("FILE");
}

// The parse writes its values wherever setUp binds them, so setUp needs settings apart from the
// run's own. A new app for each call keeps one setting's words from counting towards the next.
std::optional<std::string> checkedAlone(const std::function<void(CLI::App &)> &setUp,
                                        const std::vector<std::string> &words) {
    CLI::App app;
    setUp(app);
    app.allow_extras();
    return refusalOf(app, words);
}

std::optional<int> expandConfigOption(CLI::App &app, std::string_view program,
                                      std::string_view filesSetting,
                                      std::optional<DisplayWork> display,
                                      std::vector<std::string> &arguments, Console &console,
                                      const SettingCheck &check) {
    const CommandLineWords given = commandLineWords(app, arguments);
    if (given.refusal) {
        return messages::reportUsage(console, program, *given.refusal);
    }
    // --help and --version answer whatever the file holds, or whether it is there.
    const bool answers =
        std::any_of(given.options.begin(), given.options.end(), [&app](const CLI::Option *option) {
            return option == app.get_help_ptr() || option->check_lname("version");
        });
    // The arguments stay as they came, including a --config given beside --help or --version.
    if (!given.config || answers) {
        return std::nullopt;
    }
    const std::string &path = *given.config;
    std::string text;
    if (std::string error; !files::readFile(path, text, &error)) {
        return messages::reportFailure(console, program, error);
    }
    // The whole text is read first, so a line that cannot be read as a setting is reported before
    // any setting's value is checked.
    const SettingsRead read = readSettings(text);
    if (read.error) {
        console.writeError(messages::located(
            program,
            JobMessage{path,
                       {read.error->line, read.error->column, settingsErrorWords(*read.error)}}));
        return 2;
    }
    const FileWords words =
        fileWords(app, program, filesSetting, display, path, read.settings, given, check);
    if (words.fault) {
        console.writeError(messages::located(program, *words.fault));
        return 2;
    }
    // The file's options go ahead of the command line's words because those may hold a "--", after
    // which they would be taken as files. For "prog --config a.cfg -n x", with an output and an
    // input line in a.cfg, the result is prog, the output's words, -n x, "--" and the input's
    // path.
    std::vector<std::string> expanded{arguments.empty() ? std::string(program) : arguments.front()};
    expanded.insert(expanded.end(), words.options.begin(), words.options.end());
    expanded.insert(expanded.end(), given.rest.begin(), given.rest.end());
    // The "--" keeps a file whose name begins with "-" from being read as an option. If the
    // command line ended in a bare "--", that one serves and no second is added.
    if (!words.files.empty()) {
        if (!given.filesEnd) {
            expanded.emplace_back("--");
        }
        expanded.insert(expanded.end(), words.files.begin(), words.files.end());
    }
    arguments = std::move(expanded);
    return std::nullopt;
}
