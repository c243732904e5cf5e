#include "studio/PageRuns.h"

#include "conversion/CodeValue.h"
#include "conversion/Cp936Decoding.h"
#include "conversion/TextEncoding.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace page_runs {

QString textOf(std::string_view bytes, bool gbk) {
    if (!gbk) {
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    const Cp936Decoding &table = Cp936Decoding::instance();
    std::u16string units(bytes.size(), u'\0');
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < bytes.size()) {
        const Cp936Decoding::Progress progress =
            table.decode(bytes.substr(read), units.data() + written);
        read += progress.read;
        written += progress.written;
        if (read < bytes.size()) {
            units[written++] = u'\uFFFD';
            ++read;
        }
    }
    units.resize(written);
    return QString::fromStdU16String(units);
}

void takeUsage(PageResult &result, std::string_view program, const std::string &said) {
    std::string line = said.substr(0, said.find('\n'));
    result.usage = QString::fromUtf8(line.data(), qsizetype(line.size()));
    const std::string lead = std::string(program) + ": ";
    if (line.starts_with(lead)) {
        line.erase(0, lead.size());
    }
    if (line.starts_with("--")) {
        const std::size_t end = line.find_first_of(":= ,'");
        result.usageOption = line.substr(2, end == std::string::npos ? end : end - 2);
    }
}

namespace {

struct Placed {
    const GlyphArray *array = nullptr;
    std::size_t index = 0;
};

// Where a character's glyph is among the arrays, double-byte ones first.
Placed glyphOf(const DrawnGlyphs &glyphs, char16_t character) {
    for (const GlyphArray &array : glyphs.arrays) {
        const std::size_t at = array.characters.find(character);
        if (at != std::u16string::npos) {
            return {&array, at};
        }
    }
    return {};
}

QImage drawn(const GlyphArray &array, std::size_t index, const PanelColours &colours) {
    const PixelGrid grid = array.picture(index);
    QImage image(grid.width, grid.height, QImage::Format_RGB888);
    for (int y = 0; y < grid.height; ++y) {
        const PanelColour ink = inkAt(colours, y);
        for (int x = 0; x < grid.width; ++x) {
            const PanelColour &colour = grid.lit(x, y) ? ink : colours.background;
            image.setPixel(x, y, qRgb(colour[0], colour[1], colour[2]));
        }
    }
    return image;
}

QString aboutGlyph(const GlyphArray &array, std::size_t index) {
    const char16_t character = array.characters[index];
    const std::uint16_t code = gbkCodeOf(character);
    const QString hex =
        QString::number(code, 16).toUpper().rightJustified(isDoubleByte(code) ? 4 : 2, u'0');
    return QCoreApplication::translate("page_runs", "%1 0x%2 %3x%4, %5 bytes")
        .arg(QString(QChar(character)), hex)
        .arg(array.cellWidth)
        .arg(array.cellHeight)
        .arg(array.bytesPerGlyph);
}

} // namespace

std::vector<DisplayPicture> glyphPictures(const DrawnGlyphs &glyphs, Panel panel) {
    const PanelColours colours = panelColours(panel);
    std::vector<DisplayPicture> pictures;
    for (const NamedText &string : glyphs.strings) {
        DisplayPicture picture;
        picture.name = QString::fromStdString(string.name);
        int width = 0;
        int height = 0;
        std::vector<Placed> placed;
        for (const char16_t character : string.text) {
            const Placed glyph = glyphOf(glyphs, character);
            if (glyph.array == nullptr) {
                continue;
            }
            placed.push_back(glyph);
            width += glyph.array->cellWidth;
            height = std::max(height, glyph.array->cellHeight);
        }
        if (placed.empty()) {
            continue;
        }
        QImage image(width, height, QImage::Format_RGB888);
        const PanelColour &paper = colours.background;
        image.fill(QColor(paper[0], paper[1], paper[2]));
        int x = 0;
        for (const Placed &glyph : placed) {
            const QImage cell = drawn(*glyph.array, glyph.index, colours);
            for (int y = 0; y < cell.height(); ++y) {
                for (int i = 0; i < cell.width(); ++i) {
                    image.setPixel(x + i, y, cell.pixel(i, y));
                }
            }
            const char16_t character = glyph.array->characters[glyph.index];
            const bool patched = glyphs.patched.find(character) != std::u16string::npos;
            QString about = aboutGlyph(*glyph.array, glyph.index);
            if (patched) {
                about += QStringLiteral(", patched");
            }
            picture.parts.push_back(
                {QRect(x, 0, cell.width(), cell.height()), about, character, patched});
            x += cell.width();
        }
        picture.frames.push_back(std::move(image));
        picture.delaysMs.push_back(0);
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<DisplayPicture> previewPictures(const std::vector<PreviewPicture> &pictures) {
    std::vector<DisplayPicture> shown;
    for (const PreviewPicture &picture : pictures) {
        DisplayPicture made;
        made.name = QString::fromStdString(picture.label);
        for (const PreviewFrame &frame : picture.frames) {
            // A mask stands beside its frame, as the preview draws it.
            const int width = frame.mask.empty() ? frame.width : 2 * frame.width + 2;
            QImage image(width, frame.height, QImage::Format_RGB888);
            image.fill(QColor(0xE8, 0xE8, 0xE4));
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    const std::size_t at =
                        3 * (std::size_t(y) * std::size_t(frame.width) + std::size_t(x));
                    image.setPixel(x, y, qRgb(frame.rgb[at], frame.rgb[at + 1], frame.rgb[at + 2]));
                    if (!frame.mask.empty()) {
                        image.setPixel(
                            frame.width + 2 + x, y,
                            qRgb(frame.mask[at], frame.mask[at + 1], frame.mask[at + 2]));
                    }
                }
            }
            made.parts.push_back(
                {QRect(0, 0, frame.width, frame.height),
                 QCoreApplication::translate("page_runs", "%1 %2x%3, frame %4, %5 ms")
                     .arg(made.name)
                     .arg(frame.width)
                     .arg(frame.height)
                     .arg(frame.number)
                     .arg(frame.delayMs)});
            made.frames.push_back(std::move(image));
            made.delaysMs.push_back(int(frame.delayMs));
        }
        if (!made.frames.empty()) {
            shown.push_back(std::move(made));
        }
    }
    return shown;
}

} // namespace page_runs
