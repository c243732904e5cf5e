/*
 * Turns what a run produced into what a page can show: bytes decoded to text, a usage error split
 * into its sentence and its option, and glyphs or preview frames drawn as pictures with a
 * description for each part. A glyph is looked up among the arrays, drawn into a 24-bit image and
 * described, and the finished image is converted for the display. Nothing is kept between calls,
 * and the pictures returned own their pixels.
 */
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
    // One unit for each input byte, cut to length at the end. A replaced byte takes one unit for
    // one byte, so the room suffices as long as decoding writes no more units than it reads bytes.
    std::u16string units(bytes.size(), u'\0');
    std::size_t read = 0;
    std::size_t written = 0;
    while (read < bytes.size()) {
        const Cp936Decoding::Progress progress =
            table.decode(bytes.substr(read), units.data() + written);
        read += progress.read;
        written += progress.written;
        // Bytes left over mean that decoding stopped at one it could not take. Stepping over
        // exactly one byte guarantees progress, and decoding resumes right behind it: A, a bad
        // byte and B come out as A, U+FFFD and B.
        if (read < bytes.size()) {
            units[written++] = u'\uFFFD';
            ++read;
        }
    }
    units.resize(written);
    return QString::fromStdU16String(units);
}

void takeUsage(PageResult &result, std::string_view program, const std::string &said) {
    // Without a line break find gives npos, and substr then takes the whole text.
    std::string line = said.substr(0, said.find('\n'));
    result.usage = QString::fromUtf8(line.data(), qsizetype(line.size()));
    const std::string lead = std::string(program) + ": ";
    // The program's name is cut only from the working copy, since the usage shown to the user has
    // already been taken with it.
    if (line.starts_with(lead)) {
        line.erase(0, lead.size());
    }
    // For "quelmar-image: --size: bad" the line is now "--size: bad"; the colon is at 6, so the
    // option is the 4 characters from 2, "size". A line that does not begin with an option leaves
    // usageOption as it was.
    if (line.starts_with("--")) {
        const std::size_t end = line.find_first_of(":= ,'");
        result.usageOption = line.substr(2, end == std::string::npos ? end : end - 2);
    }
}

namespace {

// A glyph's array and its position there; a null array means no glyph was found. The pointer leads
// into the DrawnGlyphs searched, so it must not outlive them.
struct Placed {
    const GlyphArray *array = nullptr;
    std::size_t index = 0;
};

// Where a character's glyph is among the arrays, double-byte ones first.
Placed glyphOf(const DrawnGlyphs &glyphs, char16_t character) {
    // The first array holding the character wins, and its place in characters is also the index of
    // its picture.
    for (const GlyphArray &array : glyphs.arrays) {
        const std::size_t at = array.characters.find(character);
        if (at != std::u16string::npos) {
            return {&array, at};
        }
    }
    return {};
}

// Draws the glyph into the picture at x, top, a row at a time: a glyph's
// pixels are its picture's, lit in the ink of their row.
void drawGlyph(QImage &image, int x, int top, const GlyphArray &array, std::size_t index,
               const PanelColours &colours) {
    const PixelGrid grid = array.picture(index);
    // Clipped at the right and bottom edges only, so x and top must not be negative.
    const int width = std::min(grid.width, image.width() - x);
    const int height = std::min(grid.height, image.height() - top);
    for (int y = 0; y < height; ++y) {
        const PanelColour ink = inkAt(colours, y);
        // The row is asked for anew each time because QImage pads its lines to 4 bytes: 5 pixels
        // of 3 bytes take 16 bytes, not 15.
        uchar *row = image.scanLine(top + y) + 3 * x;
        for (int i = 0; i < width; ++i) {
            const PanelColour &colour = grid.lit(i, y) ? ink : colours.background;
            std::copy(colour.begin(), colour.end(), row + 3 * i);
        }
    }
}

// A frame's pixels, RGB a byte each, row after row, into the picture at x.
void copyPixels(QImage &image, int x, const std::vector<std::uint8_t> &rgb, int width, int height) {
    // The vector has no padding between rows, so it must hold 3 * width * height bytes, and the
    // image must have room for the width from x on.
    const std::size_t rowBytes = 3 * std::size_t(width);
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgb.data() + std::size_t(y) * rowBytes, rowBytes, image.scanLine(y) + 3 * x);
    }
}

// The display draws its pictures scaled up many times a second: in 32 bits a
// pixel Qt scales them as they are, where a picture of 24 bits is converted
// at every paint. Converted once here, off the window's thread.
QImage forDrawing(QImage image) {
    image.convertTo(QImage::Format_RGB32);
    return image;
}

// Declared ahead because partOf calls it before its definition below.
QString aboutGlyph(const GlyphArray &array, std::size_t index);

// What the display tells of glyph `index` drawn at `at`.
DisplayPart partOf(const DrawnGlyphs &glyphs, const GlyphArray &array, std::size_t index,
                   QPoint at) {
    const char16_t character = array.characters[index];
    const bool patched = glyphs.patched.find(character) != std::u16string::npos;
    QString about = aboutGlyph(array, index);
    if (patched) {
        about += QStringLiteral(", patched");
    }
    return {QRect(at, QSize(array.cellWidth, array.cellHeight)), about, character, patched};
}

// Every glyph of the array, kSheetColumns a row, a pixel of paper between.
DisplayPicture glyphSheet(const DrawnGlyphs &glyphs, const GlyphArray &array,
                          const PanelColours &colours) {
    constexpr std::size_t kSheetColumns = 32;
    const std::size_t count = array.characters.size();
    const int columns = int(std::min(count, kSheetColumns));
    // Rounded up, so that 33 glyphs take two rows. The array must not be empty, or the image's
    // sides would come to -1; glyphPictures leaves such arrays out.
    const int rows = int((count + kSheetColumns - 1) / kSheetColumns);
    const int stepX = array.cellWidth + 1;
    const int stepY = array.cellHeight + 1;
    // The last column and row need no paper after them: 32 cells of 16 pixels are 32 * 17 - 1 =
    // 543 wide.
    QImage image(columns * stepX - 1, rows * stepY - 1, QImage::Format_RGB888);
    const PanelColour &paper = colours.background;
    image.fill(QColor(paper[0], paper[1], paper[2]));
    DisplayPicture picture;
    picture.name = QString::fromStdString(array.baseName);
    for (std::size_t i = 0; i < count; ++i) {
        // Glyph 33 lands in column 1 of row 1, at 17, 17 for cells of 16x16.
        const QPoint at(int(i % kSheetColumns) * stepX, int(i / kSheetColumns) * stepY);
        drawGlyph(image, at.x(), at.y(), array, i, colours);
        picture.parts.push_back(partOf(glyphs, array, i, at));
    }
    picture.frames.push_back(forDrawing(std::move(image)));
    picture.delaysMs.push_back(0);
    return picture;
}

QString aboutGlyph(const GlyphArray &array, std::size_t index) {
    const char16_t character = array.characters[index];
    const std::uint16_t code = gbkCodeOf(character);
    // Padded to the code's own length, four digits for a double-byte code and two otherwise, so A
    // is given as 0x41.
    const QString hex =
        QString::number(code, 16).toUpper().rightJustified(isDoubleByte(code) ? 4 : 2, u'0');
    return QCoreApplication::translate("page_runs", "%1 0x%2 %3x%4, %5 bytes")
        .arg(QString(QChar(character)), hex)
        .arg(array.cellWidth)
        .arg(array.cellHeight)
        .arg(array.bytesPerGlyph);
}

} // namespace

// Strings are handled in two passes: the first finds the glyphs and adds up the size, the second
// draws them into an image of that size.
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
            // A character without a glyph is left out and takes no width, so the ones after it
            // close up.
            if (glyph.array == nullptr) {
                continue;
            }
            placed.push_back(glyph);
            width += glyph.array->cellWidth;
            // The tallest cell sets the height. Lower glyphs are drawn from the top, with paper
            // beneath them.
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
            const GlyphArray &array = *glyph.array;
            drawGlyph(image, x, 0, array, glyph.index, colours);
            picture.parts.push_back(partOf(glyphs, array, glyph.index, QPoint(x, 0)));
            // The step is the glyph's own cell, so after a cell of 16 a half cell starts at 16 and
            // ends at 24.
            x += array.cellWidth;
        }
        picture.frames.push_back(forDrawing(std::move(image)));
        picture.delaysMs.push_back(0);
        pictures.push_back(std::move(picture));
    }
    // The sheets depend on there being no strings at all: strings whose characters all lack glyphs
    // give an empty result, not sheets.
    if (glyphs.strings.empty()) {
        // No strings (GB2312's whole font, or --characters alone): every
        // glyph, in code order, a sheet an array.
        for (const GlyphArray &array : glyphs.arrays) {
            if (!array.characters.empty()) {
                pictures.push_back(glyphSheet(glyphs, array, colours));
            }
        }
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
            copyPixels(image, 0, frame.rgb, frame.width, frame.height);
            if (!frame.mask.empty()) {
                copyPixels(image, frame.width + 2, frame.mask, frame.width, frame.height);
            }
            // One part for each frame, covering the frame but not its mask, so parts, frames and
            // delays stay in step.
            made.parts.push_back(
                {QRect(0, 0, frame.width, frame.height),
                 QCoreApplication::translate("page_runs", "%1 %2x%3, frame %4, %5 ms")
                     .arg(made.name)
                     .arg(frame.width)
                     .arg(frame.height)
                     .arg(frame.number)
                     .arg(frame.delayMs)});
            made.frames.push_back(forDrawing(std::move(image)));
            made.delaysMs.push_back(int(frame.delayMs));
        }
        // A picture without frames has nothing to draw and is dropped.
        if (!made.frames.empty()) {
            shown.push_back(std::move(made));
        }
    }
    return shown;
}

} // namespace page_runs
