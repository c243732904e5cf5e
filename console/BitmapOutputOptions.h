#pragma once

#include "jobs/BitmapOutputs.h"

#include <string>

namespace CLI {
class App;
} // namespace CLI

// The outputs of the programs that pack pixels: --no-pictures, --max-bytes,
// --max-width, --max-height, --binary, --preview, --preview-scale and
// --panel, each added where the program's help lists it, in its words; and
// their rules, once.

void addNoPicturesOption(CLI::App &app, BitmapOutputs &outputs, const char *description);
void addMaxBytesOption(CLI::App &app, BitmapOutputs &outputs, const char *description);
void addMaxWidthOption(CLI::App &app, BitmapOutputs &outputs, const char *description);
void addMaxHeightOption(CLI::App &app, BitmapOutputs &outputs, const char *description);
void addBinaryOption(CLI::App &app, std::string &binary, const char *description);
// --preview, --preview-scale and --panel.
void addPreviewOptions(CLI::App &app, BitmapOutputs &outputs, std::string &preview,
                       const char *description);

// Only the C file can go to standard output.
std::string bitmapOutputsUsageError(const std::string &binary, const std::string &preview);

// The outputs the files ask for. The C file is written beside --binary's
// bytes as without them, to -o or to standard output, so that a header
// never declares arrays that nothing defines.
void finishBitmapOutputs(BitmapOutputs &outputs, const std::string &binary,
                         const std::string &preview);
