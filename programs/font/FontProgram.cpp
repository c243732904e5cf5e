/*
 * Takes quelmar-font from its arguments to its exit status. withFontOptions expands and parses the
 * words and hands the options to a function; for the program that is convert, which guesses a
 * layout, reads glyphs back or draws them. Each of the three runs checks its options and paths
 * first and returns at once with the status if that fails. Otherwise it makes its results in
 * memory and passes them, with the messages, to a shared finishing step.
 */
#include "programs/font/FontProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/ConfigOption.h"
#include "console/ConsoleInputs.h"
#include "console/DisplayOption.h"
#include "console/Messages.h"
#include "console/RunSteps.h"
#include "console/SettingsFile.h"
#include "programs/font/FontOptions.h"

#include <CLI/CLI.hpp>

namespace {

constexpr std::string_view kProgram = "quelmar-font";

// Wrong options first, then outputs that would destroy the input or the font.
std::optional<int> checkUsage(const FontOptions &options, Console &console) {
    const FontSettings &settings = options.settings;
    // The font goes in without a test for being empty, as fontUsageError already refuses a drawing
    // run without --font.
    std::vector<std::string> reads{settings.font};
    // The path is empty when --characters is drawn alone: no text is read, so there is none to
    // protect from the outputs.
    if (!settings.input.path.empty()) {
        reads.push_back(settings.input.path);
    }
    if (!settings.halfFont.empty()) {
        reads.push_back(settings.halfFont);
    }
    if (!settings.patch.empty()) {
        reads.push_back(settings.patch);
    }
    return checkRunOptions(
        kProgram, console, fontUsageError(options), reads,
        {options.output, settings.cFile.header, options.binary, options.preview});
}

// The glyphs of an old firmware's file, as --patch reads them.
int decode(const FontOptions &options, Console &console) {
    // Neither a header nor a font image is among the outputs, since fontUsageError refuses
    // --header and --binary beside --decode.
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, fontUsageError(options), {options.decode},
                            {options.output, options.preview})) {
        return *status;
    }
    ConsoleInputs inputs(console);
    DecodedGlyphs result = decodeGlyphs(decodingSettings(options), inputs);
    RunOutputs outputs;
    outputs.output = options.output;
    outputs.preview = options.preview;
    JobFiles files;
    // The patch text takes the place of the C file, so --output names its destination just as it
    // does for drawing.
    files.cFile = std::move(result.patches);
    files.preview = std::move(result.previewPng);
    return finishRun(console, kProgram, result.messages, outputs, std::move(files));
}

// The likeliest layouts of an old firmware's glyphs, a line each.
int guess(const FontOptions &options, Console &console) {
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, fontUsageError(options), {options.guessLayout},
                            {options.output, options.preview})) {
        return *status;
    }
    GlyphDecodingSettings settings = decodingSettings(options);
    // decodingSettings took the path from --decode, which is empty in this run, so it has to be
    // replaced before the file is read.
    settings.path = options.guessLayout;
    ConsoleInputs inputs(console);
    GuessedGlyphLayouts result = guessGlyphLayouts(settings, inputs);
    RunOutputs outputs;
    outputs.output = options.output;
    outputs.preview = options.preview;
    JobFiles files;
    files.cFile = std::move(result.lines);
    files.preview = std::move(result.previewPng);
    return finishRun(console, kProgram, result.messages, outputs, std::move(files));
}

// Every output opened before any is written; all written and closed before
// any is put in place.
int convert(const FontOptions &options, Console &console) {
    // Same order as in fontUsageError, so that the run chosen and the rules applied belong
    // together. With both options given, guess is entered and its check refuses the pair.
    if (!options.guessLayout.empty()) {
        return guess(options, console);
    }
    if (!options.decode.empty()) {
        return decode(options, console);
    }
    if (const std::optional<int> status = checkUsage(options, console)) {
        return *status;
    }
    ConsoleInputs inputs(console);
    FontResult result = makeGlyphs(options.settings, inputs);
    return finishBitmapRun(console, kProgram, options, std::move(result));
}

} // namespace

int runFontProgram(const std::vector<std::string> &arguments, Console &console) {
    return withFontOptions(arguments, console,
                           [&](const FontOptions &options) { return convert(options, console); });
}

int withFontOptions(const std::vector<std::string> &arguments, Console &console,
                    const std::function<int(const FontOptions &)> &use) {
    // Lives only as long as this call: `use` gets a reference and must not keep it after
    // returning.
    FontOptions options;
    // Tries words on a fresh set of options at each call, so that checking them neither changes
    // the real options nor depends on words checked before.
    const SettingCheck alone = [](const std::vector<std::string> &words) {
        FontOptions scratch;
        return checkedAlone([&](CLI::App &app) { setUpFontOptions(app, scratch); }, words);
    };
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpFontOptions(app, options); },
        // The file's words first, so that a --display among them is expanded too.
        [&](CLI::App &app, std::vector<std::string> &words) {
            // A status ends the run with that exit code; without one, the words go on to the next
            // step as expanded so far.
            if (const std::optional<int> status = expandConfigOption(
                    app, kProgram, kInputSetting, DisplayWork::glyphs, words, console, alone)) {
                return status;
            }
            return expandDisplayOption(app, kProgram, DisplayWork::glyphs, words, console);
        },
        [&] { return use(options); });
}
