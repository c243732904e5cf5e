#pragma once

#include "console/EncodedTableSink.h"
#include "console/OptionChecks.h"
#include "console/Screening.h"
#include "console/TextDecoding.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

// What both console programs take alike: their input, how it is read and
// screened, and where and how their C files go.
struct CommonOptions {
    std::string input = "-";
    std::string output;
    std::string header;
    std::string name;
    std::string prefix;
    std::string encoding = "utf-8";
    std::string from;
    bool strings = false;
    bool ascii = false;
    bool gb2312 = false;

    bool toStandardOutput() const { return output.empty() || output == "-"; }
    OutputEncoding outputEncoding() const {
        return encoding == "gbk" ? OutputEncoding::Gbk : OutputEncoding::Utf8;
    }
    InputEncoding inputEncoding() const;
    ScreeningRules screeningRules() const { return {.gb2312Only = gb2312, .ascii = ascii}; }
};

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

// A number option, checked by option_checks::wholeNumber and refused in its
// words; CLI11's own range check says "Value 0 not in range 0.000000 to"
// and 309 digits, and takes -1 for a huge unsigned number. The type name is
// shown in the help as given, range and all.
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, std::uintmax_t largest,
                             const std::function<void(std::uintmax_t)> &take,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range);

template <typename Number>
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, Number &number,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range) {
    return addNumberOption(
        app, name, static_cast<std::uintmax_t>(std::numeric_limits<Number>::max()),
        [&number](std::uintmax_t value) { number = static_cast<Number>(value); }, description,
        typeName, range);
}

template <typename Number>
CLI::Option *addNumberOption(CLI::App &app, const std::string &name, std::optional<Number> &number,
                             const std::string &description, const std::string &typeName,
                             const option_checks::NumberRange &range) {
    return addNumberOption(
        app, name, static_cast<std::uintmax_t>(std::numeric_limits<Number>::max()),
        [&number](std::uintmax_t value) { number = static_cast<Number>(value); }, description,
        typeName, range);
}
