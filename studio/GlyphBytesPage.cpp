#include "studio/GlyphBytesPage.h"

#include "bitmap/Panel.h"
#include "conversion/CodeValue.h"
#include "jobs/Wording.h"
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "studio/BytesInput.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/ProgramPages.h"
#include "studio/StudioInputs.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr std::string_view kProgram = "quelmar-font";
// As the console's sheet: 16 glyphs a line, a code chart's row.
constexpr std::size_t kSheetColumns = 16;
// Between two cells, so that a glyph's edge shows.
constexpr int kGap = 1;
const QColor kGapColour(0x80, 0x80, 0x80);

QString codeText(char16_t character) {
    const std::uint16_t code = gbkCodeOf(character);
    return QStringLiteral("0x") +
           QString::number(code, 16).toUpper().rightJustified(isDoubleByte(code) ? 4 : 2, u'0');
}

// Each array's glyphs in lines of 16, lit in the panel's colours, each
// telling its character and code (or its number, as the patches number
// glyphs without codes), its cell and where its bytes are.
std::vector<DisplayPicture> glyphSheet(const std::vector<GlyphArray> &arrays, Panel panel) {
    const PanelColours colours = panelColours(panel);
    std::vector<DisplayPicture> pictures;
    std::size_t number = 0;
    for (const GlyphArray &array : arrays) {
        const std::size_t count =
            array.bytesPerGlyph == 0 ? 0 : array.bytes.size() / array.bytesPerGlyph;
        if (count == 0) {
            continue;
        }
        const int columns = int(std::min(count, kSheetColumns));
        const int rows = int((count + kSheetColumns - 1) / kSheetColumns);
        const int cellWidth = array.cellWidth;
        const int cellHeight = array.cellHeight;
        QImage sheet(columns * cellWidth + (columns - 1) * kGap,
                     rows * cellHeight + (rows - 1) * kGap, QImage::Format_RGB888);
        sheet.fill(kGapColour);
        DisplayPicture picture;
        picture.name = QString::fromStdString(array.baseName);
        for (std::size_t i = 0; i < count; ++i) {
            const int left = int(i % kSheetColumns) * (cellWidth + kGap);
            const int top = int(i / kSheetColumns) * (cellHeight + kGap);
            const PixelGrid grid = array.picture(i);
            for (int y = 0; y < grid.height; ++y) {
                const PanelColour ink = inkAt(colours, y);
                for (int x = 0; x < grid.width; ++x) {
                    const PanelColour &colour = grid.lit(x, y) ? ink : colours.background;
                    sheet.setPixel(left + x, top + y, qRgb(colour[0], colour[1], colour[2]));
                }
            }
            const QString cell = QCoreApplication::translate("GlyphBytesPage", "%1x%2, %3 bytes")
                                     .arg(cellWidth)
                                     .arg(cellHeight)
                                     .arg(array.bytesPerGlyph);
            QString about;
            if (array.characters.empty()) {
                about = QCoreApplication::translate("GlyphBytesPage", "#%1 %2 from byte %3")
                            .arg(++number)
                            .arg(cell)
                            .arg(i * array.bytesPerGlyph);
            } else {
                const char16_t character = array.characters[i];
                about = QStringLiteral("%1 %2 %3")
                            .arg(QString(QChar(character)), codeText(character), cell);
            }
            picture.parts.push_back({QRect(left, top, cellWidth, cellHeight), about});
        }
        picture.frames.push_back(std::move(sheet));
        picture.delaysMs.push_back(0);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

} // namespace

GlyphBytesPage::GlyphBytesPage(BytesInput &source, StudioServices &services, QWidget *parent)
    : ReadBackPage(
          std::string(kProgram),
          [](CLI::App &app) {
              static FontOptions described;
              setUpFontOptions(app, described);
          },
          program_pages::fontDecodingGroups(), source, services, parent) {
    addTakeButton(tr("Take to the Glyphs page"), QStringLiteral("take to glyphs"));
}

std::vector<std::string> GlyphBytesPage::arguments() const {
    return decodeWords(true);
}

std::vector<std::string> GlyphBytesPage::layoutFields() const {
    return {"display", "scan", "bit-order", "invert", "cell", "half-cell"};
}

LiveRunner::Work GlyphBytesPage::work(std::vector<std::string> arguments) const {
    return [arguments = std::move(arguments), path = bytes().path(), held = bytes().held()] {
        PageResult result;
        MemoryConsole console;
        StudioInputs inputs;
        if (held) {
            inputs.put(path, *held);
        }
        withFontOptions(arguments, console, [&](const FontOptions &options) {
            if (const std::string usage = fontUsageError(options); !usage.empty()) {
                console.errors = wording::joined({kProgram, ": ", usage});
                return 2;
            }
            const GlyphDecodingSettings settings = decodingSettings(options);
            DecodedGlyphs decoded = decodeGlyphs(settings, inputs);
            result.messages = decoded.messages.all();
            result.cFile = decoded.patches.bytes();
            result.gbk = settings.encodingOut == OutputEncoding::gbk;
            if (decoded.glyphs) {
                result.pictures = glyphSheet(*decoded.glyphs, settings.outputs.panel);
            }
            return 0;
        });
        if (!console.errors.empty()) {
            page_runs::takeUsage(result, kProgram, console.errors);
        }
        return result;
    };
}

std::string_view GlyphBytesPage::filesSetting() const {
    return "decode";
}

int GlyphBytesPage::readArguments(const std::vector<std::string> &arguments,
                                  Console &console) const {
    return withFontOptions(arguments, console, [](const FontOptions &) { return 0; });
}

std::function<RankedLayouts()> GlyphBytesPage::rankingWork() const {
    return [words = guessWords({"cell", "size", "name"}), path = bytes().path(),
            held = bytes().held()] {
        MemoryConsole console;
        StudioInputs inputs;
        if (held) {
            inputs.put(path, *held);
        }
        RankedLayouts ranked;
        GuessedGlyphLayouts guessed;
        withFontOptions(words, console, [&](const FontOptions &options) {
            if (const std::string usage = fontUsageError(options); !usage.empty()) {
                console.errors = wording::joined({kProgram, ": ", usage});
                return 2;
            }
            GlyphDecodingSettings settings = decodingSettings(options);
            settings.path = options.guessLayout;
            settings.outputs.preview = true;
            guessed = guessGlyphLayouts(settings, inputs);
            return 0;
        });
        takeGuess(ranked, kProgram, guessed.readings, guessed.lines.bytes(), guessed.previewPng,
                  guessed.messages.all(), console.errors);
        return ranked;
    };
}
