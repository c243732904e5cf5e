#pragma once

#include "jobs/JobSettings.h"

#include <span>
#include <string>
#include <string_view>

// The toolchains whose words for data in flash --target knows, each with
// the words before the types, the header they need and how the firmware
// reads a value there.
struct TargetWords {
    Target target;
    // As --target takes it: "avr".
    std::string_view name;
    // As the C file's head names it: "avr-gcc (AVR)".
    std::string_view toolchain;
    std::string_view prefix;
    // A header the words need, as --include takes it, or empty.
    std::string_view include;
    // The rest of the head's sentence: where the arrays are and how a value
    // is read from there.
    std::string_view reading;
};

// Every target, in the order the help lists them.
std::span<const TargetWords> targets();

// The target of that name, or nullptr.
const TargetWords *targetNamed(std::string_view name);

// The settings with the target's words first: its prefix before the words
// of --prefix (a word given twice once), its header before those of
// --include (once). Called once, when the settings are complete.
void applyTarget(CFileSettings &settings);

// The C file's head line for the target: "// Made for avr-gcc (AVR): …",
// or empty without one.
std::string targetComment(Target target);
