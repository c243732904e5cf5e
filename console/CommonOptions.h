#pragma once

#include "console/EncodedTableSink.h"
#include "console/OptionChecks.h"
#include "console/OutputFiles.h"
#include "console/Screening.h"
#include "console/StringsReading.h"
#include "console/TextDecoding.h"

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

// What the console programs take alike: their input, how it is read and
// screened, and where and how their C files go.
struct CommonOptions {
    std::string input = "-";
    std::string output;
    std::string header;
    std::string name;
    std::string prefix;
    std::string encoding = "utf-8";
    std::string from;
    std::vector<std::string> includes; // for the C file to include, as given
    bool strings = false;
    bool ascii = false;
    bool gb2312 = false;

    bool toStandardOutput() const { return output.empty() || output == "-"; }
    OutputEncoding outputEncoding() const {
        return encoding == "gbk" ? OutputEncoding::gbk : OutputEncoding::utf8;
    }
    InputEncoding inputEncoding() const;
    ScreeningRules screeningRules() const { return {.gb2312Only = gb2312, .ascii = ascii}; }
    // The input as these options read it: a strings file or a whole text
    // named --name, screened; the program adds its own words and shape.
    StringsReading stringsReading() const;
    // The C file, to --output or standard output, and the header where
    // --header asks for one, both in the output's encoding. An empty
    // source layout writes no C file.
    void addCFiles(OutputFiles &files, Console &console, const OutputFiles::Layout &source,
                   const OutputFiles::Layout &declarations) const;
};

// What a console program's help says first and last.
struct ProgramTexts {
    const char *description;
    const char *footer;
};

// The help's texts and --version, which comes first after --help.
void describeProgram(CLI::App &app, const ProgramTexts &texts);

// How each program describes the options whose meaning is its own.
struct CommonOptionTexts {
    const char *input;
    const char *output;
    const char *header;
    const char *name;
    const char *strings;
};

// Adds the options, checked as option_checks says; returns --name's, which
// a program may exclude from others.
CLI::Option *addCommonOptions(CLI::App &app, CommonOptions &options,
                              const CommonOptionTexts &texts);

// --include, which every console program's C file takes: a header each
// time it is given, checked by option_checks::includeName. addCommonOptions
// adds it; a program with options of its own adds it itself.
CLI::Option *addIncludeOption(CLI::App &app, CommonOptions &options);

// An option naming a file, checked by option_checks::fileName.
CLI::Option *addFileOption(CLI::App &app, const std::string &name, std::string &path,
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
