#pragma once

#include "console/LayoutOptions.h"
#include "jobs/font/FontJob.h"
#include "jobs/font/GlyphDecoding.h"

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
    // --decode's file: glyphs read back, not drawn.
    std::string decode;
    // --guess-layout's file: its layout guessed, nothing drawn or read back.
    std::string guessLayout;
    // Which of the options that lay glyphs out were given, for --decode.
    bool layoutGiven = false;
    bool formGiven = false;
    bool nameGiven = false;
    bool allGb2312Given = false;
    bool previewScaleGiven = false;
    // Any option that only drawing takes, by its name; empty for none.
    std::string drawingOption;
};

// --decode's settings from the options.
GlyphDecodingSettings decodingSettings(const FontOptions &options);

void setUpFontOptions(CLI::App &app, FontOptions &options);

// A use of the options that does not go together, or nothing.
std::string fontUsageError(const FontOptions &options);
