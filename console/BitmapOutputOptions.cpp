/*
 * Registers the command-line options that fill a BitmapOutputs and holds the rules applied to
 * their values. The add functions bind options to the caller's variables, which must therefore
 * outlive the parse. The output file names land in separate strings, so finishBitmapOutputs has to
 * run after parsing to turn them into the output flags.
 */
#include "console/BitmapOutputOptions.h"

#include "console/CommonOptions.h"
#include "jobs/Wording.h"

#include <CLI/CLI.hpp>

namespace {

std::string panelNames() {
    std::string names;
    for (const Panel panel : allPanels()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += panelName(panel);
    }
    return names;
}

// An empty result means the name is accepted; otherwise the message lists the valid names, built
// from allPanels so that it follows the panels there are.
std::string checkedPanel(const std::string &name) {
    return panelNamed(name) ? std::string()
                            : wording::joined({"'", name, "' is none of ", panelNames()});
}

} // namespace

void addNoPicturesOption(CLI::App &app, BitmapOutputs &outputs, const char *description) {
    app.add_flag_callback(
        "--no-pictures", [&outputs] { outputs.pictures = false; }, description);
}

void addMaxBytesOption(CLI::App &app, BitmapOutputs &outputs, const char *description) {
    addNumberOption(app, "--max-bytes", outputs.maxBytes, description, "N", {});
}

void addMaxWidthOption(CLI::App &app, BitmapOutputs &outputs, const char *description) {
    // A limit of 0 is refused here and for the height, while --max-bytes passes no bounds of its
    // own.
    addNumberOption(app, "--max-width", outputs.maxWidth, description, "PX:POSITIVE", {.least = 1});
}

void addMaxHeightOption(CLI::App &app, BitmapOutputs &outputs, const char *description) {
    addNumberOption(app, "--max-height", outputs.maxHeight, description, "PX:POSITIVE",
                    {.least = 1});
}

void addBinaryOption(CLI::App &app, std::string &binary, const char *description) {
    addFileOption(app, "--binary", binary, description, "FILE.bin");
}

void addPreviewOptions(CLI::App &app, BitmapOutputs &outputs, std::string &preview,
                       const char *description) {
    addFileOption(app, "--preview", preview, description, "FILE.png");
    addNumberOption(app, "--preview-scale", outputs.previewScale,
                    "Screen pixels a module pixel in the preview (default: 4)", "N:INT in [1 - 64]",
                    {.least = 1, .most = 64});
    addCheckedOption(
        app, "--panel", checkedPanel,
        [&outputs](const std::string &name) { outputs.panel = *panelNamed(name); },
        "The display the preview lights its pixels on: lcd (default), lcd-green, lcd-blue, "
        "oled, oled-blue, oled-yellow-blue or epaper",
        "NAME");
}

std::string bitmapOutputsUsageError(const std::string &binary, const std::string &preview) {
    // Both are binary files, and "-" stands for standard output, which is left to the C text.
    if (binary == "-" || preview == "-") {
        return "only the C file can go to standard output";
    }
    return {};
}

void finishBitmapOutputs(BitmapOutputs &outputs, const std::string &binary,
                         const std::string &preview) {
    outputs.cFile = true;
    // An empty name means the option was not given, so that output stays off.
    outputs.binary = !binary.empty();
    outputs.preview = !preview.empty();
    outputs.previewName = preview;
}
