#pragma once

#include "jobs/JobInputs.h"
#include "jobs/JobSettings.h"
#include "jobs/Screening.h"
#include "jobs/StringsFile.h"
#include "jobs/TextDecoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a job takes the named texts of its input: a file or
// standard input, read and decoded, then either a strings file's NAME=VALUE
// lines or the whole text as one, named wholeName, at line 1, column 1.
struct StringsReading {
    std::string path = "-"; // a file, or "-" for standard input
    InputEncoding encoding = InputEncoding::detect;
    bool stringsFile = false;
    NameRule nameRule;
    NamedLineWords words;
    std::string wholeName;
    // Every character screened where the values are texts; a list file's
    // paths are not.
    std::optional<ScreeningRules> screening;
    ScreenedFor screenedFor = ScreenedFor::table;
    // What a whole text becomes once screened, such as a text a line; it
    // stays as it is without one.
    std::function<std::vector<NamedText>(NamedText whole)> shapeWhole;
    // Said when no text is left, of a strings file and of a whole text.
    std::string nothingInFile;
    std::string nothingInWhole;
};

// A text input read as the settings say, a whole text named wholeName.
StringsReading readingOf(const TextInputSettings &input, std::string wholeName);

// The named texts, none of them empty; or nothing with the failure said: the
// input unreadable, lines or characters refused (each at its place), or no
// text left.
std::optional<std::vector<NamedText>> readStrings(const StringsReading &reading, JobInputs &inputs,
                                                  JobMessages &messages);
