/*
 * Runs the image program's decoding inside the window and looks for likely layouts of the same
 * bytes. Both jobs are built as closures that copy the words, the path and any held bytes out of
 * the page, so they never reach back to the widget when they run. Each reads its words into
 * options, checks them for usage errors, adjusts the settings and hands what comes out to the
 * page's result types.
 */
#include "studio/PictureBytesPage.h"

#include "console/SettingsFile.h"
#include "jobs/Wording.h"
#include "programs/image/ImageOptions.h"
#include "programs/image/ImageProgram.h"
#include "studio/BytesInput.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/ProgramPages.h"
#include "studio/StudioInputs.h"

namespace {

constexpr std::string_view kProgram = "quelmar-image";

} // namespace

PictureBytesPage::PictureBytesPage(BytesInput &source, StudioServices &services, QWidget *parent)
    : ReadBackPage(
          std::string(kProgram),
          [](CLI::App &app) {
              // CLI11 options refer to the variables they fill, so these are static to outlive the
              // call that describes them.
              static ImageOptions described;
              setUpImageOptions(app, described);
          },
          program_pages::imageDecodingGroups(), source, services, parent) {
    addTakeButton(tr("Take to the Pictures page"), QStringLiteral("take to pictures"));
}

std::vector<std::string> PictureBytesPage::arguments() const {
    return decodeWords(false);
}

std::vector<std::string> PictureBytesPage::layoutFields() const {
    return {"display", "scan", "bit-order", "invert", "format", "swap-bytes", "bytes", "bgr"};
}

LiveRunner::Work PictureBytesPage::work(std::vector<std::string> arguments) const {
    return [arguments = std::move(arguments), path = bytes().path(), held = bytes().held()] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        // Held bytes are put under the source's path, so that the decoding, which asks for the
        // path, finds them. Without them nothing is put.
        if (held) {
            inputs.put(path, *held);
        }
        // The number returned here is not looked at: whether the run had a usage error is told by
        // the console's text alone.
        withImageOptions(arguments, console, [&](const ImageOptions &options) {
            if (const std::string usage = decodeUsageError(options); !usage.empty()) {
                // Led by the program's name, the form in which takeUsage expects it.
                console.errors = wording::joined({kProgram, ": ", usage});
                return 2;
            }
            // The display is drawn as the preview is, whether or not one is written.
            PictureDecodingSettings settings = decodingSettings(options);
            settings.outputs.preview = true;
            const PictureDecodingResult decoded = decodePictures(settings, inputs);
            result.messages = decoded.messages.all();
            // The messages are kept either way, so a decoding that gives no pictures still says
            // why.
            if (!decoded.pictures.empty()) {
                result.pictures = page_runs::previewPictures(decoded.preview);
            }
            result.edgeWidth = page_runs::sideOf(settings.outputs.maxWidth);
            result.edgeHeight = page_runs::sideOf(settings.outputs.maxHeight);
            return 0;
        });
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

std::string_view PictureBytesPage::filesSetting() const {
    return kImageSetting;
}

int PictureBytesPage::readArguments(const std::vector<std::string> &arguments,
                                    Console &console) const {
    // Only the reading of the words counts here; the callback has no job to do and reports
    // success.
    return withImageOptions(arguments, console, [](const ImageOptions &) { return 0; });
}

std::function<RankedLayouts()> PictureBytesPage::rankingWork() const {
    return [words = guessWords({"size", "name"}), path = bytes().path(), held = bytes().held()] {
        MemoryConsole console;
        StudioInputs inputs;
        if (held) {
            inputs.put(path, *held);
        }
        RankedLayouts ranked;
        // Declared outside the callback because a usage error returns before any guess is made.
        // takeGuess then gets an empty guess together with the console's text.
        GuessedPictureLayouts guessed;
        withImageOptions(words, console, [&](const ImageOptions &options) {
            if (const std::string usage = guessUsageError(options); !usage.empty()) {
                console.errors = wording::joined({kProgram, ": ", usage});
                return 2;
            }
            // As the program guesses: the layout is what is looked for.
            PictureDecodingSettings settings = decodingSettings(options);
            // The page's own layout must not steer the search: the source becomes the one named
            // for guessing, and the colour order and the mark of a given layout are reset.
            settings.source = options.guessLayout;
            settings.bgr = false;
            settings.layoutGiven = false;
            settings.outputs.preview = true;
            guessed = guessPictureLayouts(settings, inputs);
            return 0;
        });
        takeGuess(ranked, kProgram, guessed.readings, guessed.lines.bytes(), guessed.previewPng,
                  guessed.messages.all(), console.errors);
        return ranked;
    };
}
