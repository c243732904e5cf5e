#pragma once

#include "console/EncodedTableSink.h"
#include "console/Screening.h"
#include "console/TextInput.h"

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
