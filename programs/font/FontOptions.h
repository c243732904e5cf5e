#pragma once

#include "console/LayoutOptions.h"
#include "jobs/font/FontJob.h"

#include <string>

namespace CLI {
class App;
} // namespace CLI

// quelmar-font's options, parsed once into the job's settings, and the files
// the run writes.
struct FontOptions {
    FontSettings settings;
    LayoutOptions layoutOptions;
    std::string output;
    std::string binary;
    std::string preview;
    // --characters as given, and whether FILE was.
    std::string characterList;
    bool fileGiven = false;
};

void setUpFontOptions(CLI::App &app, FontOptions &options);

// A use of the options that does not go together, or nothing.
std::string fontUsageError(const FontOptions &options);
