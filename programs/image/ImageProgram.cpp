/*
 * Runs a picture conversion from its argument words to the files written and an exit status.
 * withImageOptions parses the words into one ImageOptions and hands it to a callback;
 * runImageProgram's callback is convert, which branches to guess, to decode or on to the ordinary
 * conversion. Each of the three passes its options and paths to checkRunOptions before it makes
 * its ConsoleInputs, and a status that comes back ends the run there. What is made is collected
 * first and handed over for writing in one closing call.
 */
#include "programs/image/ImageProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/ConfigOption.h"
#include "console/ConsoleInputs.h"
#include "console/DisplayOption.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/RunSteps.h"
#include "console/SettingsFile.h"
#include "jobs/image/PictureDecoding.h"
#include "programs/image/ImageOptions.h"
#include "programs/image/ScratchPictures.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kProgram = "quelmar-image";

// The four entries are there whatever was asked for: an output left out, such as the preview,
// comes as an empty string.
std::vector<std::string> outputsOf(const ImageOptions &options) {
    return {options.output, options.settings.cFile.header, options.binary, options.preview};
}

// Nothing returned means the run goes on; a value is the exit status to end with. The list file
// counts among the files read, but the pictures it names are not known yet and wait for
// checkListedPictures.
std::optional<int> checkUsage(const ImageOptions &options, Console &console) {
    std::vector<std::string> reads = options.settings.pictures;
    if (!options.settings.list.empty()) {
        reads.push_back(options.settings.list);
    }
    return checkRunOptions(kProgram, console, imageUsageError(options), reads, outputsOf(options));
}

// A list's pictures are known once it is read: none may be an output.
bool checkListedPictures(const ImageOptions &options, const std::vector<NamedPicture> &pictures,
                         Console &console) {
    // Without a list the pictures are the ones checkUsage has already seen beside the outputs.
    if (options.settings.list.empty()) {
        return true;
    }
    for (const NamedPicture &picture : pictures) {
        // sameFiles answers with the text to report, empty when the paths do not clash. The first
        // clash ends the search, and convert then returns 1 before a picture is converted.
        if (const std::string same = option_checks::sameFiles(picture.path, outputsOf(options));
            !same.empty()) {
            messages::reportFailure(console, kProgram, same);
            return false;
        }
    }
    return true;
}

// "out/logo.png", or "logo.png" without a folder.
std::string inFolder(const std::string &folder, const std::string &name) {
    if (folder.empty()) {
        return name;
    }
    // The || binds tighter than the ?:, so either separator at the end picks the plain join:
    // "out/" and "logo.png" give "out/logo.png", as "out" does through the added slash.
    return folder.ends_with('/') || folder.ends_with('\\') ? folder + name : folder + "/" + name;
}

// --decode: the file's pictures as PNGs in the folder, made if missing.
int decode(const ImageOptions &options, Console &console) {
    const ImageSettings &settings = options.settings;
    // Only the preview is named as an output here. In this mode options.output is a folder, and
    // the names of the PNGs in it are known only after decoding.
    std::vector<std::string> outputs{options.preview};
    if (const std::optional<int> status = checkRunOptions(
            kProgram, console, decodeUsageError(options), settings.pictures, outputs)) {
        return *status;
    }
    ConsoleInputs inputs(console);
    PictureDecodingResult result = decodePictures(decodingSettings(options), inputs);
    // Reported before the folder is made or a file is written, so a run that ends here leaves the
    // disk as it was.
    if (const int status = messages::report(console, kProgram, result.messages); status != 0) {
        return status;
    }
    OutputFiles files;
    for (DecodedPng &png : result.pictures) {
        files.add(inFolder(options.output, png.fileName), std::move(png.png));
    }
    if (!options.preview.empty()) {
        files.add(options.preview, std::move(result.previewPng));
    }
    // An empty output needs no folder made: inFolder has left the names bare, for the current
    // directory.
    if (!options.output.empty()) {
        std::error_code failure;
        const std::string &folder = options.output;
        // The u8string makes the path be read as UTF-8 on each platform; from plain chars Windows
        // would take the active code page. With the error_code the call reports a failure instead
        // of throwing, and a folder that already exists is no failure.
        std::filesystem::create_directories(
            std::filesystem::path(std::u8string(folder.begin(), folder.end())), failure);
        if (failure) {
            messages::reportFailure(
                console, kProgram,
                wording::joined({folder, ": cannot make the folder: ", failure.message()}));
            return 1;
        }
    }
    return writeRunFiles(files, kProgram, console);
}

// --guess-layout: the likeliest mono layouts of the file's pictures, a line
// each.
int guess(const ImageOptions &options, Console &console) {
    const ImageSettings &settings = options.settings;
    if (const std::optional<int> status =
            checkRunOptions(kProgram, console, guessUsageError(options), {options.guessLayout},
                            {options.output, options.preview})) {
        return *status;
    }
    // layoutGiven is fixed at false and bgr at off whatever the options say, while the size is
    // passed on as it was given.
    PictureDecodingSettings guessing{.source = options.guessLayout,
                                     .layout = settings.layout,
                                     .bgr = false,
                                     .size = settings.geometry.size,
                                     .layoutGiven = false,
                                     .name = settings.cFile.name,
                                     .outputs = settings.outputs};
    ConsoleInputs inputs(console);
    GuessedPictureLayouts result = guessPictureLayouts(guessing, inputs);
    RunOutputs outputs;
    outputs.output = options.output;
    outputs.preview = options.preview;
    JobFiles files;
    // The lines take the C file's place, so that finishRun sends them where options.output says,
    // as it would a C file.
    files.cFile = std::move(result.lines);
    files.preview = std::move(result.previewPng);
    return finishRun(console, kProgram, result.messages, outputs, std::move(files));
}

int convert(const ImageOptions &options, Console &console) {
    // Asked first, so --guess-layout wins where decode is set as well.
    if (!options.guessLayout.empty()) {
        return guess(options, console);
    }
    if (options.decode) {
        return decode(options, console);
    }
    if (const std::optional<int> status = checkUsage(options, console)) {
        return *status;
    }
    ConsoleInputs inputs(console);
    JobMessages listed;
    // Nothing comes back when the pictures cannot be listed; the messages gathered in listed then
    // decide the exit status.
    const std::optional<std::vector<NamedPicture>> pictures =
        listPictures(options.settings, inputs, listed);
    if (!pictures) {
        return messages::report(console, kProgram, listed);
    }
    if (!checkListedPictures(options, *pictures, console)) {
        return 1;
    }
    // Every picture's bytes wait for the last picture, in a temporary file.
    ImageResult result =
        makeImages(options.settings, *pictures, inputs, std::make_shared<ScratchPictures>());
    // As a compiler's -Werror: nothing is written, not even the preview.
    if (options.werror && result.messages.warningsAsErrors("--werror")) {
        result.previewPng.clear();
    }
    return finishBitmapRun(console, kProgram, options, std::move(result));
}

} // namespace

int runImageProgram(const std::vector<std::string> &arguments, Console &console) {
    return withImageOptions(arguments, console,
                            [&](const ImageOptions &options) { return convert(options, console); });
}

int withImageOptions(const std::vector<std::string> &arguments, Console &console,
                     const std::function<int(const ImageOptions &)> &use) {
    // setUpImageOptions ties the parser to this object by reference, so it has to outlive both the
    // parse and the call of use.
    ImageOptions options;
    // Tries words on a parser and an ImageOptions of its own, so that the trial leaves nothing
    // behind in the options of the real run.
    const SettingCheck alone = [](const std::vector<std::string> &words) {
        ImageOptions scratch;
        return checkedAlone([&](CLI::App &app) { setUpImageOptions(app, scratch); }, words);
    };
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpImageOptions(app, options); },
        // The file's words first, so that a --display among them is expanded too.
        [&](CLI::App &app, std::vector<std::string> &words) {
            // A value is an exit status: it ends the run before the display's words are looked at.
            if (const std::optional<int> status = expandConfigOption(
                    app, kProgram, kImageSetting, DisplayWork::pictures, words, console, alone)) {
                return status;
            }
            return expandDisplayOption(app, kProgram, DisplayWork::pictures, words, console);
        },
        [&] { return use(options); });
}
