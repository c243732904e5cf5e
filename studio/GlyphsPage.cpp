#include "studio/GlyphsPage.h"

#include "programs/font/FontProgram.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/ProgramPages.h"
#include "studio/StringsInput.h"
#include "studio/StudioInputs.h"
#include "studio/StudioServices.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr std::string_view kProgram = "quelmar-font";

std::optional<int> sideOf(const std::optional<std::size_t> &side) {
    return side ? std::optional<int>(int(*side)) : std::nullopt;
}

} // namespace

GlyphsPage::GlyphsPage(StudioServices &services, QWidget *parent)
    : ProgramPage(
          std::string(kProgram),
          [](CLI::App &app) {
              static FontOptions described;
              setUpFontOptions(app, described);
          },
          program_pages::fontGroups(), services, parent),
      fonts(std::make_shared<LoadedFonts>()) {
    input = new StringsInput(services, this);
    inputsLayout()->addWidget(input);
    auto *fontButton = new QPushButton(tr("Choose font..."), this);
    fontButton->setObjectName(QStringLiteral("choose font"));
    fontButton->setAccessibleName(QStringLiteral("choose font"));
    inputsLayout()->addWidget(fontButton);
    connect(fontButton, &QPushButton::clicked, this, [this] {
        const QString path = desktop().fileToOpen(
            tr("Choose a font"),
            tr("Fonts (*.bdf *.pcf *.pcf.gz *.ttf *.otf *.ttc *.otc);;All files (*)"));
        if (!path.isEmpty()) {
            form()->setValue("font", path);
        }
    });
    connect(input, &StringsInput::changed, this, &GlyphsPage::inputsChanged);
    connect(input, &StringsInput::openAsked, this, [this] {
        const QString path =
            desktop().fileToOpen(tr("Open strings"), tr("Text files (*.txt);;All files (*)"));
        if (!path.isEmpty()) {
            input->open(path, form()->value("from") == QStringLiteral("gbk"));
        }
    });
    connect(input, &StringsInput::saveAsked, this,
            [this] { input->save(form()->value("from") == QStringLiteral("gbk")); });
}

std::vector<std::string> GlyphsPage::inputFiles() const {
    if (form()->value("all-gb2312") == QStringLiteral("true")) {
        return {};
    }
    return {input->path()};
}

LiveRunner::Work GlyphsPage::work(std::vector<std::string> arguments) const {
    const bool gbk = form()->value("from") == QStringLiteral("gbk");
    return [arguments = std::move(arguments), path = input->path(), bytes = input->bytes(gbk),
            fonts = fonts] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        inputs.put(path, bytes);
        withFontOptions(arguments, console, [&](const FontOptions &options) {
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
            }
            result.edgeWidth = sideOf(options.settings.outputs.maxWidth);
            result.edgeHeight = sideOf(options.settings.outputs.maxHeight);
            return 0;
        });
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

void GlyphsPage::showPlace(const JobMessage &message) {
    if (message.file == input->path() && message.diagnostic.line > 0) {
        input->select(message.diagnostic.line, message.diagnostic.column);
    }
}
