/*
 * Runs the font program's work for the window and lets a displayed glyph be redrawn by hand.
 * work() packs the settings and the strings file's bytes into a function that can run away from
 * the widgets, and its result carries both the pictures and the glyphs they came from. A
 * double-click looks up the glyph in that result and opens the editor; the editor's signals lead
 * to savePatch(), which writes the patch file and causes a new run. The editor closes only when
 * the save succeeded.
 */
#include "studio/GlyphsPage.h"

#include "console/SettingsFile.h"
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "studio/DisplayView.h"
#include "studio/GlyphEditor.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/PatchFile.h"
#include "studio/ProgramPages.h"
#include "studio/StringsInput.h"
#include "studio/StudioInputs.h"
#include "studio/StudioServices.h"
#include "studio/Utf8Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr std::string_view kProgram = "quelmar-font";

} // namespace

GlyphsPage::GlyphsPage(StudioServices &services, QWidget *parent)
    : StringsPage(
          std::string(kProgram),
          [](CLI::App &app) {
              // Static, so that it outlives this call and anything the app keeps bound to it stays
              // valid.
              static FontOptions described;
              setUpFontOptions(app, described);
          },
          program_pages::fontGroups(), services, parent),
      fonts(std::make_shared<LoadedFonts>()) {
    auto *fontButton = new QPushButton(tr("Choose font..."), this);
    fontButton->setObjectName(QStringLiteral("choose font"));
    fontButton->setAccessibleName(QStringLiteral("choose font"));
    inputsLayout()->addWidget(fontButton);
    connect(fontButton, &QPushButton::clicked, this, [this] {
        const QString path = desktop().fileToOpen(
            tr("Choose a font"),
            tr("Fonts (*.bdf *.pcf *.pcf.gz *.ttf *.otf *.ttc *.otc);;All files (*)"));
        if (!path.isEmpty()) {
            // An empty path means the dialog was cancelled, and the font already set is kept.
            form()->setValue("font", path);
        }
    });

    editor = new GlyphEditor(this);
    connect(display(), &DisplayView::doubleClicked, this, &GlyphsPage::editGlyphAt);
    connect(editor, &GlyphEditor::applied, this,
            [this](char16_t character, const PixelGrid &picture) {
                // On failure the dialog stays open with its strokes, so the user can try OK again.
                if (savePatch(character, &picture)) {
                    editor->accept();
                }
            });
    connect(editor, &GlyphEditor::fontGlyphAsked, this, [this](char16_t character) {
        if (savePatch(character, nullptr)) {
            editor->accept();
        }
    });
}

// Both the picture's index and the glyphs are checked first, as a result may hold no glyphs at
// all. The first part under the pixel whose character is found in an array wins.
void GlyphsPage::editGlyphAt(std::size_t picture, QPoint pixel) {
    const std::vector<DisplayPicture> &pictures = display()->pictures();
    const std::shared_ptr<const DrawnGlyphs> &glyphs = result().glyphs;
    if (picture >= pictures.size() || !glyphs) {
        return;
    }
    for (const DisplayPart &part : pictures[picture].parts) {
        if (part.character == 0 || !part.place.contains(pixel)) {
            continue;
        }
        for (const GlyphArray &array : glyphs->arrays) {
            // The character's index in the array is also its picture's index: with the characters
            // "AB", a click on B finds 1 and edits picture(1).
            const std::size_t at = array.characters.find(part.character);
            if (at != std::u16string::npos) {
                editor->edit(part.character, part.about, array.picture(at), part.marked);
                // open() returns at once, so the outcome arrives later through the signals
                // connected in the constructor.
                editor->open();
                return;
            }
        }
    }
}

// The suggestion lies beside the strings file and loses only the last suffix: "menu.en.txt" gives
// "menu.en_patch.txt".
QString GlyphsPage::suggestedPatchFile() const {
    const QFileInfo stringsFile(qtString(strings()->path()));
    return stringsFile.dir().filePath(stringsFile.completeBaseName() +
                                      QStringLiteral("_patch.txt"));
}

bool GlyphsPage::savePatch(char16_t character, const PixelGrid *picture) {
    std::optional<FontSettings> settings;
    MemoryConsole console;
    // The form's arguments are parsed afresh to get the settings. If the callback is not reached,
    // settings stays empty and the console holds the reason.
    withFontOptions(arguments(), console, [&settings](const FontOptions &options) {
        settings = options.settings;
        return 0;
    });
    if (!settings) {
        // Only the first line of the errors is told; with no line break, find() gives npos and
        // substr() takes the whole text.
        desktop().tell(tr("The glyph is not saved: the settings are wrong: %1")
                           .arg(qtString(console.errors.substr(0, console.errors.find('\n')))));
        return false;
    }
    // Noted before the path is filled in below, because the end of this method needs to know
    // whether the form already had one.
    const bool named = !settings->patch.empty();
    if (!named) {
        const QString chosen =
            desktop().fileToSave(tr("Save the glyphs drawn by hand"), suggestedPatchFile(),
                                 tr("Patch files (*.txt);;All files (*)"));
        if (chosen.isEmpty()) {
            return false;
        }
        settings->patch = utf8String(chosen);
    }
    PatchFile file(*settings);
    std::string why;
    // The file is read before the glyph is put in or removed, since what is written back is the
    // whole file and not just this glyph. A failure here returns before anything is written.
    if (!file.read(settings->patch, why) ||
        (picture != nullptr && !file.put(character, *picture, why))) {
        desktop().tell(qtString(why));
        return false;
    }
    if (picture == nullptr) {
        file.remove(character);
    }
    const QString path = qtString(settings->patch);
    const std::string bytes = file.bytes();
    if (!writeWhole(desktop(), path, bytes)) {
        return false;
    }
    // A path already in the form would not change its field, so the new run must be asked for
    // directly. A newly chosen path goes into the field, which reports the change itself.
    if (named) {
        refresh();
    } else {
        form()->setValue("patch", path);
    }
    return true;
}

std::vector<std::string> GlyphsPage::inputFiles() const {
    // The flag's field reads "true" only while ticked; the strings file is then not counted as an
    // input.
    if (form()->value("all-gb2312") == QStringLiteral("true")) {
        return {};
    }
    return StringsPage::inputFiles();
}

LiveRunner::Work GlyphsPage::work(std::vector<std::string> arguments) const {
    // Everything read from widgets is copied here, when the work is made, because the function
    // later runs on a pool thread where widgets must not be touched. Only the loaded fonts are
    // shared between runs.
    return [arguments = std::move(arguments), path = strings()->path(),
            bytes = strings()->bytes(readsGbk()), fonts = fonts] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        inputs.put(path, bytes);
        withFontOptions(arguments, console, [&](const FontOptions &options) {
            // Options can parse and still not fit together; such an error takes the same route as
            // a parse error, through console.errors to takeUsage() below.
            if (const std::string usage = fontUsageError(options); !usage.empty()) {
                console.errors = std::string(kProgram) + ": " + usage;
                return 2;
            }
            FontResult made = makeGlyphs(options.settings, inputs, fonts.get());
            result.messages = made.messages.all();
            result.cFile = made.cFile.bytes();
            result.header = made.header.bytes();
            result.binary = std::move(made.binary);
            result.previewPng = std::move(made.previewPng);
            result.gbk = options.settings.cFile.encoding == OutputEncoding::gbk;
            if (made.glyphs) {
                result.pictures =
                    page_runs::glyphPictures(*made.glyphs, options.settings.outputs.panel);
                result.glyphs = made.glyphs;
            }
            result.edgeWidth = page_runs::sideOf(options.settings.outputs.maxWidth);
            result.edgeHeight = page_runs::sideOf(options.settings.outputs.maxHeight);
            return 0;
        });
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

int GlyphsPage::readArguments(const std::vector<std::string> &arguments, Console &console) const {
    // The callback does nothing, so this only checks that the arguments parse and leaves any
    // complaint in the console.
    return withFontOptions(arguments, console, [](const FontOptions &) { return 0; });
}
