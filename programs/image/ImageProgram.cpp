#include "programs/image/ImageProgram.h"

#include "console/CommandLine.h"
#include "console/CommonOptions.h"
#include "console/ConsoleInputs.h"
#include "console/DisplayOption.h"
#include "console/Messages.h"
#include "console/OptionChecks.h"
#include "console/RunSteps.h"
#include "programs/image/ImageOptions.h"
#include "programs/image/ScratchPictures.h"

#include <CLI/CLI.hpp>

namespace {

constexpr std::string_view kProgram = "quelmar-image";

std::vector<std::string> outputsOf(const ImageOptions &options) {
    return {options.output, options.settings.cFile.header, options.binary, options.preview};
}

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
    if (options.settings.list.empty()) {
        return true;
    }
    for (const NamedPicture &picture : pictures) {
        if (const std::string same = option_checks::sameFiles(picture.path, outputsOf(options));
            !same.empty()) {
            messages::reportFailure(console, kProgram, same);
            return false;
        }
    }
    return true;
}

int convert(const ImageOptions &options, Console &console) {
    if (const std::optional<int> status = checkUsage(options, console)) {
        return *status;
    }
    ConsoleInputs inputs(console);
    JobMessages listed;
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
    ImageOptions options;
    return runCommandLine(
        kProgram, arguments, console, [&](CLI::App &app) { setUpImageOptions(app, options); },

        [&](CLI::App &app, std::vector<std::string> &words) {
            return expandDisplayOption(app, kProgram, DisplayWork::pictures, words, console);
        },
        [&] { return convert(options, console); });
}
