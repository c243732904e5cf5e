#pragma once

#include "jobs/EncodedTableSink.h"
#include "jobs/Screening.h"
#include "jobs/TextDecoding.h"

#include <string>
#include <vector>

// The settings groups the jobs share, each typed and checked once by whoever
// makes it (the console's options, a window's fields).

// A text to read: a file or "-", its bytes, and which characters it may hold.
struct TextInputSettings {
    std::string path = "-";
    InputEncoding encoding = InputEncoding::detect;
    // NAME=TEXT lines rather than one text.
    bool stringsFile = false;
    ScreeningRules screening;
};

// A toolchain whose words for data in flash the C file takes (Targets.h).
enum class Target { none, c51, sdcc, iarAvr, iarArm, avr, arduino, arm, esp32 };

// The C file a job writes, and the header declaring what it defines.
struct CFileSettings {
    // The array's name, or the base of the names, a C identifier.
    std::string name;
    // Words before the types, such as "static const".
    std::string prefix;
    // Headers the C file includes first, as given: "config.h" or <avr/pgmspace.h>.
    std::vector<std::string> includes;
    // The header's path, which gives its include guard, or empty for none.
    std::string header;
    // The header as the C file includes it: its path from the C file's
    // folder. Empty takes the header's file name, for a C file beside it.
    std::string headerInclude;
    OutputEncoding encoding = OutputEncoding::utf8;
    LineEnds lineEnds = kSystemLineEnds;
    // Its words stand in prefix and includes once applyTarget has run; the
    // C file's head names it.
    Target target = Target::none;
};

// A C file's settings with their defaults and the given name.
inline CFileSettings named(std::string name) {
    CFileSettings settings;
    settings.name = std::move(name);
    return settings;
}
