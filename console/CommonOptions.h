#pragma once

#include "console/OptionChecks.h"
#include "jobs/JobSettings.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

// The option groups the console programs share, each parsed once into the
// jobs' settings and checked as it is parsed.

// -o's value: nothing or "-" is standard output.
inline bool toStandardOutput(const std::string &output) {
    return output.empty() || output == "-";
}

// How each program describes the options whose meaning is its own.
struct CFileOptionTexts {
    const char *output;
    const char *header;
    const char *name;
    // What -n names, as a refusal says it: "a table", "an array".
    const char *named;
};

// The C file's group, -o, --header, -n, --prefix, --include, --line-ends
// and --target, in that order; returns -n, which a program may exclude from others.
CLI::Option *addCFileOptions(CLI::App &app, CFileSettings &settings, std::string &output,
                             const CFileOptionTexts &texts);

// Once every option is in: the target's words before those given, and the
// header as the C file includes it, its path from the folder the C file goes
// to (-o's, or the current folder for standard output), with / between
// folders.
void finishCFileOptions(CFileSettings &settings, const std::string &output);

// What the C file's options cannot be together: a static prefix with a
// header, a header on standard output, or a header that the C file's
// #include cannot name; written is what the C file holds, as a refusal
// says it ("the tables"). Empty when they can.
std::string cFileUsageError(const CFileSettings &settings, std::string_view written);

// --encoding: the bytes of the files written.
void addOutputEncodingOption(CLI::App &app, CFileSettings &settings);

// --strings, --ascii, --gb2312 and --from: how a program's text is read and
// screened. Its FILE is the program's own.
void addTextInputOptions(CLI::App &app, TextInputSettings &settings, const char *strings);

// What a console program's help says first and last.
struct ProgramTexts {
    const char *description;
    const char *footer;
};

// The help's texts and --version, which comes first after --help.
void describeProgram(CLI::App &app, const ProgramTexts &texts);

// An option naming a file, checked by option_checks::fileName.
CLI::Option *addFileOption(CLI::App &app, const std::string &name, std::string &path,
                           const std::string &description, const std::string &typeName);

// Whether the option is one of addFileOption's, naming a file.
bool namesAFile(CLI::Option &option);

// An option whose value is checked by the rule, which gives the reason it
// is wrong or nothing, and then set by `take`. Both see the value as given,
// so that a refusal quotes it so; a rule that ignores case says so itself.
CLI::Option *addCheckedOption(CLI::App &app, const std::string &name,
                              const std::function<std::string(const std::string &)> &rule,
                              const std::function<void(const std::string &)> &take,
                              const std::string &description, const std::string &typeName);

// A number option, checked by option_checks::wholeNumber and refused in its
// words; CLI11's own range check says "Value 0 not in range 0.000000 to"
// and 309 digits, and takes -1 for a huge unsigned number. The type name is
// shown in the help as given, range and all.
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, std::uintmax_t largest,
                             const std::function<void(std::uintmax_t)> &take,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range);

namespace option_detail {
// The number an option sets, given or optional.
template <typename Target> struct NumberOf { using type = Target; };
template <typename Number> struct NumberOf<std::optional<Number>> { using type = Number; };
} // namespace option_detail

template <typename Target>
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, Target &target,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range) {
    using Number = typename option_detail::NumberOf<Target>::type;
    return addNumberOption(
        app, name, static_cast<std::uintmax_t>(std::numeric_limits<Number>::max()),
        [&target](std::uintmax_t value) { target = static_cast<Number>(value); }, description,
        typeName, range);
}
