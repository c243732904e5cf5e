/*
 * Drives the studio's Bytes page inside a whole StudioWindow and holds it to what the console
 * programs do with the same bytes. The usual path is a round trip: runFontProgram or
 * runImageProgram writes a C array, arrayNumbers cuts it down to its numbers, vendorArray wraps
 * them without a head, and the result is pasted into the page with the layout set in its fields.
 * The page's own arguments are then run through the console program, and texts or pixels are
 * compared. The tests share one RecordedServices, which init empties between them and whose
 * openNext and saveNext must be set before the button that uses them is clicked. Fields come
 * first, then settle, and only then are results, messages or files read.
 */
#include "studio/BytesPage.h"
#include "jobs/Wording.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "studio/BytesInput.h"
#include "studio/GlyphBytesPage.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/PictureBytesPage.h"
#include "studio/PicturesPage.h"
#include "studio/ProgramPages.h"
#include "studio/StudioWindow.h"
#include "tests/studio/StudioFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QUrl>

#include <vector>

using Settings = std::vector<std::pair<std::string, QString>>;
// Qt Test keeps the columns of a data table as QVariants, so a type used in addColumn and QFETCH
// has to be a known metatype. The alias is needed too: the vector written out has a comma between
// its template arguments, which the macro would take for two arguments.
Q_DECLARE_METATYPE(Settings)

namespace {

// The tests that lay out glyphs of this font look for the file first and skip themselves when it
// is absent. A new test that calls unifontGlyphs needs the same check, or it fails on a machine
// without the font.
constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

// A file that cannot be opened reads as no bytes, just as an empty file does, so a caller cannot
// tell the two apart.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The length is passed along with the pointer, so a zero byte inside the text does not end the
// copy early.
QByteArray bytesOf(const std::string &text) {
    return {text.data(), qsizetype(text.size())};
}

// A failed check here returns from this helper only: the test is marked as failed, but its caller
// runs on. The file is closed when the function returns, so its bytes are written out before the
// page or a console program opens it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The settings as the console's words: a flag alone, any other option and
// its value.
std::vector<std::string> wordsOf(const Settings &settings) {
    std::vector<std::string> words;
    for (const auto &[name, value] : settings) {
        words.push_back(wording::joined({"--", name}));
        // The text "true" is the mark of a flag. {"scan", "pages"}, {"invert", "true"} becomes
        // --scan pages --invert, so an option whose real value is the word true cannot be passed
        // through here.
        if (value != QStringLiteral("true")) {
            words.push_back(value.toStdString());
        }
    }
    return words;
}

// The numbers of one array in a C file the console wrote, from its name to
// its closing brace.
QStringList arrayNumbers(const std::string &cFile, const QString &array) {
    const QString text = QString::fromStdString(cFile);
    // The bracket belongs to the search, so a longer name that merely begins with the array's name
    // does not match.
    const qsizetype start = text.indexOf(array + QLatin1Char('['));
    const qsizetype end = text.indexOf(QStringLiteral("};"), start);
    QStringList numbers;
    // A missing name or closing brace gives an empty list, not a failure. Callers check the count
    // or emptiness where they need to be sure of the numbers.
    if (start < 0 || end < 0) {
        return numbers;
    }
    const QString body = text.mid(start, end - start);
    // Comments hold characters and codes, not the array's bytes.
    QString bare = body;
    bare.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    // Cutting up to the brace drops the square brackets as well. A length written there, as in
    // font_glyphs[96], would otherwise be counted as the first byte.
    bare = bare.mid(bare.indexOf(u'{'));
    // Numbers are kept as they are spelled, 0x4E staying 0x4E, because they go back into C text
    // and are not calculated with. The word boundaries keep the decimal branch from picking digits
    // out of a longer word.
    const QRegularExpression number(QStringLiteral("0x[0-9A-Fa-f]+|\\b[0-9]+\\b"));
    for (const QRegularExpressionMatch &match : number.globalMatch(bare)) {
        numbers.push_back(match.captured());
    }
    return numbers;
}

// The bytes as a vendor's driver holds them: one array of numbers, with no
// head to say their layout.
QString vendorArray(const QString &name, const QStringList &numbers) {
    // The name hz16 with the numbers 0x01 and 0x80 gives const unsigned char hz16[] = { 0x01, 0x80
    // }; under a comment line. The reader therefore has to be told cell, scan and bit order
    // through the page's fields.
    return QStringLiteral("// pasted from an old driver\nconst unsigned char %1[] = {\n%2\n};\n")
        .arg(name, numbers.join(QStringLiteral(", ")));
}

// Three glyphs of Unifont as quelmar-font lays them out with the settings,
// as the numbers of their array.
QStringList unifontGlyphs(const Settings &settings) {
    std::vector<std::string> words{
        "quelmar-font", "--font", kUnifont, "--size", "16", "--characters", "0x4E2D,0x6587,0x5B57"};
    const std::vector<std::string> layout = wordsOf(settings);
    // The layout goes after the fixed words, so the font, the size and the three characters stay
    // the same for every row of a table and only the packing of the bits differs.
    words.insert(words.end(), layout.begin(), layout.end());
    MemoryConsole console;
    // A failed run gives an empty list. The caller's count of 96 numbers then fails, so the exit
    // code is not reported by itself.
    if (runFontProgram(words, console) != 0) {
        return {};
    }
    return arrayNumbers(console.output, QStringLiteral("font_glyphs"));
}

// Each glyph's rows as --decode writes them: "#" lit, "." dark.
std::vector<QStringList> patchRows(const QByteArray &patches) {
    // Works as a small state machine over the lines: a numbered heading opens a glyph, and the
    // comment lines after it are its rows. Comment lines before the first heading belong to no
    // glyph and are dropped.
    std::vector<QStringList> glyphs;
    for (const QString &line : QString::fromUtf8(patches).split(u'\n')) {
        const QString row = line.trimmed();
        // The digits and the end of the line tell a heading from a row that begins with a lit
        // pixel: "// #2" opens the second glyph, while "// ##.." is a row of four pixels.
        if (QRegularExpression(QStringLiteral("^// #[0-9]+$")).match(row).hasMatch()) {
            glyphs.emplace_back();
        } else if (row.startsWith(QStringLiteral("// ")) && !glyphs.empty()) {
            glyphs.back().push_back(row.mid(3));
        }
    }
    return glyphs;
}

// Draws part of the picture in the same "#" and "." that patchRows yields, so the two can be
// compared as text and a failure shows the glyph. Any colour other than the exact background
// counts as lit.
QString litRows(const QImage &image, const QRect &place, QRgb background) {
    QStringList rows;
    // QRect's bottom and right are the last row and column inside the rectangle, hence the <= in
    // both loops. With < each glyph would lose its last row and column.
    for (int y = place.top(); y <= place.bottom(); ++y) {
        QString row;
        for (int x = place.left(); x <= place.right(); ++x) {
            row += image.pixel(x, y) == background ? u'.' : u'#';
        }
        rows.push_back(row);
    }
    return rows.join(u'\n');
}

// The panel's paper, as the display lights a pixel the glyph leaves dark.
QRgb paperOf(const QImage &image, const QRect &place, const QStringList &rows) {
    // Takes the place of the first "." in the decoded rows and reads the picture's colour there,
    // one picture pixel to each glyph pixel. This avoids writing the display's colour into the
    // tests. A glyph lit throughout has nothing to sample and gives 0, so the caller has to pass
    // one with a dark pixel.
    for (int y = 0; y < rows.size(); ++y) {
        if (const qsizetype x = rows[y].indexOf(u'.'); x >= 0) {
            return image.pixel(place.left() + int(x), place.top() + y);
        }
    }
    return 0;
}

// A logo with an edge and a stroke, so that every layout changes some byte.
QString writeLogo(const QTemporaryDir &folder) {
    // Both sides are multiples of 8, so one-bit pixels fill whole bytes whether packed along the
    // rows or the columns: 24 x 16 / 8 = 48 bytes.
    QImage logo(24, 16, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(Qt::black);
    // With a pen one pixel wide the outline covers x 1 to 22 and y 1 to 14, which leaves a white
    // ring at the very edge. pastedPicturesShowTheConsolesDecodedPixels takes pixel (0, 0) as
    // paper and depends on that ring.
    painter.drawRect(1, 1, 21, 13);
    // The block fills x 4 to 12 and y 4 to 8, off the centre, so a picture read back mirrored or
    // upside down does not look the same.
    painter.fillRect(4, 4, 9, 5, Qt::black);
    // The painter has to let go of the image before it is saved, since its drawing is sure to be
    // complete only once it has ended.
    painter.end();
    const QString path = folder.filePath(QStringLiteral("logo.png"));
    logo.save(path);
    return path;
}

QStringList messagesOf(ProgramPage &page) {
    QStringList said;
    const auto *list = page.findChild<QListWidget *>(QStringLiteral("messages"));
    // A page without a message list yields no messages, the same as a page whose list is empty.
    for (int i = 0; list != nullptr && i < list->count(); ++i) {
        said.push_back(list->item(i)->text().trimmed());
    }
    return said;
}

// Sets the fields one after another in the order of the table and does not wait for the page to
// read again; callers call settle before they look at a result.
void setFields(ProgramPage &page, const Settings &settings) {
    for (const auto &[name, value] : settings) {
        setField(page, name, value);
    }
}

void paste(BytesPage &page, const QString &text) {
    page.bytes()->editor()->setFocus();
    // The text goes in at the cursor as an edit, without touching the clipboard, and would replace
    // a selection. The tests call this on an editor that is still empty, so the page holds exactly
    // this text.
    page.bytes()->editor()->insertPlainText(text);
}

} // namespace

// The Bytes page reads arrays back as the console's --decode does, from the
// command line it shows, and hands the layout it found to the other pages.
class BytesPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Qt Test runs a slot whose name ends in _data first, then the slot of the same name once for
    // each row it added. The two have to be declared and renamed together, and the columns are
    // fetched by name and type.
    void pastedGlyphsShowTheConsolesDecodedPixels_data();
    void pastedGlyphsShowTheConsolesDecodedPixels();
    void pastedPicturesShowTheConsolesDecodedPixels_data();
    void pastedPicturesShowTheConsolesDecodedPixels();
    void openedBinIsReadFromItsFile();
    void quelmarFontsOwnFileIsReadByItsHead();
    void droppedFileIsOpened();
    void wrongBytesAreToldInWords_data();
    void wrongBytesAreToldInWords();
    void takingTheLayoutSetsTheOtherPagesFields_data();
    void takingTheLayoutSetsTheOtherPagesFields();
    void applyingALayoutSetsTheFieldsAndReadsAgain_data();
    void applyingALayoutSetsTheFieldsAndReadsAgain();
    void clickedMessageSelectsItsPlaceInTheBytes();
    void newEmptiesTheBytesAndTheFields();
    void bytesPageComesBackAtTheNextStart();
    void rankedLayoutIsPickedByAClick_data();
    void rankedLayoutIsPickedByAClick();
    void eachRankedPictureLayoutReadsAsItsOptionsSay();
    void rankingBytesThatFitNoSizeIsToldInWords_data();
    void rankingBytesThatFitNoSizeIsToldInWords();
    void partsOfTheBytesPageAreNamed_data();
    void partsOfTheBytesPageAreNamed();
    void settingsOfTheBytesPageAreNamedByTheirOptions_data();
    void settingsOfTheBytesPageAreNamedByTheirOptions();

private:
    // One object serves every test and row, so whatever a test records in it lasts until init
    // clears it. The windows hold on to it and are locals of the tests, so they are gone before it
    // is.
    RecordedServices services;
};

// Qt Test calls this slot by its name before each test function and before each row of its data.
// Without it, a path one test left in openNext or saveNext would still be there for the next.
void BytesPageTest::init() {
    services.told.clear();
    services.openNext.clear();
    services.saveNext.clear();
}

void BytesPageTest::pastedGlyphsShowTheConsolesDecodedPixels_data() {
    QTest::addColumn<Settings>("layout");
    // No options at all: the console program writes with its defaults and the page reads with its
    // own, so the row also checks that the two defaults agree.
    QTest::newRow("rows, msb first") << Settings{};
    QTest::newRow("pages, lsb first") << Settings{{"scan", "pages"}, {"bit-order", "lsb"}};
    QTest::newRow("columns, inverted") << Settings{{"scan", "columns"}, {"invert", "true"}};
    QTest::newRow("row bands, lsb first") << Settings{{"scan", "row-bands"}, {"bit-order", "lsb"}};
    QTest::newRow("a display's layout") << Settings{{"display", "ssd1306"}};
}

void BytesPageTest::pastedGlyphsShowTheConsolesDecodedPixels() {
    QFETCH(Settings, layout);
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    const QStringList numbers = unifontGlyphs(layout);
    // A 16x16 glyph at one bit a pixel takes 16 x 16 / 8 = 32 bytes in each of these layouts. The
    // count also catches a failed console run, which gives no numbers.
    QCOMPARE(numbers.size(), 3 * 32);
    QTemporaryDir folder;
    StudioWindow window(services);
    window.pages()->setCurrentWidget(window.bytesPage());
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    paste(bytes, vendorArray(QStringLiteral("hz16"), numbers));
    // The pasted array has no head, so the cell has to be given here; the layout's fields follow
    // and are the same settings that wrote the bytes.
    setField(page, "cell", QStringLiteral("16x16"));
    setFields(page, layout);
    settle(page);
    QVERIFY(page.current());
    // Not saved yet: the command names the file it would be saved as.
    QVERIFY2(page.commandLine().startsWith(QStringLiteral("quelmar-font --decode bytes.c ")),
             qPrintable(page.commandLine()));
    QVERIFY2(page.result().usage.isEmpty(), qPrintable(page.result().usage));
    QVERIFY2(messagesOf(page).isEmpty(), qPrintable(messagesOf(page).join(u'\n')));
    QCOMPARE(page.result().pictures.size(), std::size_t(1));

    // The name has to be waiting before the click, because saving asks the services for it. From
    // then on the bytes are on disk under that name, which the console run below needs, since it
    // reads a file and not the editor.
    services.saveNext = folder.filePath(QStringLiteral("hz16.c"));
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("save bytes")), Qt::LeftButton);
    const QString patches = folder.filePath(QStringLiteral("glyphs.txt"));
    setField(page, "output", patches);
    settle(page);
    QVERIFY(page.commandLine().contains(services.saveNext));
    MemoryConsole console;
    // Runs the very arguments the page would show, so the comparison covers the command line as
    // well as the decoding.
    QCOMPARE(runFontProgram(page.arguments(), console), 0);
    QCOMPARE(bytesOf(page.result().cFile), readAll(patches));

    // The second half checks the drawing: the console's text rows are compared with the pixels the
    // page shows at each glyph's place.
    const std::vector<QStringList> glyphs = patchRows(readAll(patches));
    const DisplayPicture &shown = page.result().pictures.front();
    QCOMPARE(shown.parts.size(), glyphs.size());
    QCOMPARE(glyphs.size(), std::size_t(3));
    // The paper is sampled in the first glyph only and used for all three, so the glyphs have to
    // share one background.
    const QRgb paper = paperOf(shown.frames.front(), shown.parts[0].place, glyphs[0]);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        QCOMPARE(litRows(shown.frames.front(), shown.parts[i].place, paper), glyphs[i].join(u'\n'));
        // Two blank glyphs would match each other, so each one must have at least one lit pixel
        // for the comparison above to mean something.
        QVERIFY(glyphs[i].join(QString()).contains(u'#'));
    }
}

void BytesPageTest::pastedPicturesShowTheConsolesDecodedPixels_data() {
    QTest::addColumn<Settings>("layout");
    QTest::newRow("mono rows") << Settings{};
    QTest::newRow("mono pages, lsb first") << Settings{{"scan", "pages"}, {"bit-order", "lsb"}};
    QTest::newRow("mono columns, inverted") << Settings{{"scan", "columns"}, {"invert", "true"}};
}

void BytesPageTest::pastedPicturesShowTheConsolesDecodedPixels() {
    QFETCH(Settings, layout);
    QTemporaryDir folder;
    std::vector<std::string> words{"quelmar-image", writeLogo(folder).toStdString()};
    const std::vector<std::string> given = wordsOf(layout);
    words.insert(words.end(), given.begin(), given.end());
    MemoryConsole made;
    QCOMPARE(runImageProgram(words, made), 0);
    // The array is looked up as "logo", the base name of the file writeLogo saves. Should either
    // name change, the list comes back empty and the next check stops the test.
    const QStringList numbers = arrayNumbers(made.output, QStringLiteral("logo"));
    QVERIFY(!numbers.isEmpty());

    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    // One press of Down moves the box to its next entry, so this relies on glyphs being chosen at
    // the start and pictures coming right after. It goes through the box and not setKind, so the
    // box's own effect is tested.
    QTest::keyClick(bytes.findChild<QComboBox *>(QStringLiteral("kind")), Qt::Key_Down);
    QCOMPARE(bytes.kind(), BytesPage::Kind::pictures);
    PictureBytesPage &page = *bytes.pictureBytes();
    // The bytes go with the kind chosen, on the page shown.
    QVERIFY(page.isAncestorOf(bytes.bytes()));
    paste(bytes, vendorArray(QStringLiteral("old_logo"), numbers));
    // Has to agree with the size writeLogo draws, because the bare array says nothing of width or
    // height.
    setField(page, "size", QStringLiteral("24x16"));
    setFields(page, layout);
    services.saveNext = folder.filePath(QStringLiteral("old_logo.c"));
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("save bytes")), Qt::LeftButton);
    // For pictures the output is a folder: the console run puts a PNG into it, named after the
    // array, so old_logo becomes out/old_logo.png.
    setField(page, "output", folder.filePath(QStringLiteral("out")));
    settle(page);
    QVERIFY2(page.commandLine().startsWith(QStringLiteral("quelmar-image --decode ") +
                                           services.saveNext),
             qPrintable(page.commandLine()));
    QVERIFY2(messagesOf(page).isEmpty(), qPrintable(messagesOf(page).join(u'\n')));
    QCOMPARE(page.result().pictures.size(), std::size_t(1));

    MemoryConsole console;
    QCOMPARE(runImageProgram(page.arguments(), console), 0);
    // A PNG that is missing or cannot be read loads as a null image of size 0x0, which the size
    // check then reports.
    const QImage png(folder.filePath(QStringLiteral("out/old_logo.png")));
    QCOMPARE(png.size(), QSize(24, 16));
    const QImage &shown = page.result().pictures.front().frames.front();
    QCOMPARE(shown.size(), png.size());
    // mono's PNG is black on white; the display lights the black.
    const QRgb paper = shown.pixel(0, 0);
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            // Compares lit with dark and not colour with colour, since the display has colours of
            // its own. A PNG pixel darker than half grey must be one that differs from the paper.
            QCOMPARE(shown.pixel(x, y) != paper, qGray(png.pixel(x, y)) < 128);
        }
    }
}

void BytesPageTest::openedBinIsReadFromItsFile() {
    QTemporaryDir folder;
    // The blank in the name is deliberate input: the command line has to quote the path, which the
    // check of its start looks for.
    const QString bin = folder.filePath(QStringLiteral("font image.bin"));
    QByteArray glyphs(2 * 32, '\0');
    // Lights the first eight pixels of the first glyph's top row. The second mark, at byte 33, is
    // the second byte of the second glyph, since 33 - 32 = 1; 0x81 lights the outer two pixels of
    // that byte.
    glyphs[0] = char(0xFF);
    glyphs[33] = char(0x81);
    writeFile(bin, glyphs);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    services.openNext = bin;
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("open bytes")), Qt::LeftButton);
    setField(page, "cell", QStringLiteral("16x16"));
    const QString patches = folder.filePath(QStringLiteral("glyphs.txt"));
    setField(page, "output", patches);
    settle(page);
    QVERIFY2(page.commandLine().startsWith(QStringLiteral("quelmar-font --decode '") + bin + "'"),
             qPrintable(page.commandLine()));
    QVERIFY(bytes.bytes()->editor()->toPlainText().contains(QStringLiteral("0xFF, 0x00")));
    // While the editor shows an opened file unchanged, the bytes count as that file's and are not
    // held by the page, so the command can name the .bin itself.
    QVERIFY(!bytes.bytes()->held());
    MemoryConsole console;
    QCOMPARE(runFontProgram(page.arguments(), console), 0);
    QCOMPARE(bytesOf(page.result().cFile), readAll(patches));
    const std::vector<DisplayPart> &parts = page.result().pictures.front().parts;
    QCOMPARE(parts.size(), std::size_t(2));
    // Glyphs are numbered from 1 but bytes from 0: the second glyph begins at 1 x 32 = 32.
    QCOMPARE(parts[1].about, QStringLiteral("#2 16x16, 32 bytes from byte 32"));

    // Typed over, the bytes are a C file's text, not yet saved.
    bytes.bytes()->editor()->selectAll();
    // With everything selected, the first key replaces the whole listing. The text no longer
    // matches the .bin, so the command must go back to the unsaved name bytes.c.
    QTest::keyClicks(bytes.bytes()->editor(), QStringLiteral("char g[] = {1};"));
    settle(page);
    QVERIFY(page.commandLine().startsWith(QStringLiteral("quelmar-font --decode bytes.c ")));
}

void BytesPageTest::quelmarFontsOwnFileIsReadByItsHead() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    MemoryConsole made;
    // Written in pages, which is not the layout the page falls back on when no field is set. A
    // right reading therefore has to come from the file's head.
    QCOMPARE(runFontProgram({"quelmar-font", "--font", kUnifont, "--size", "16", "--characters",
                             "0x4E2D,0x41", "--ascii", "--scan", "pages"},
                            made),
             0);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    // The whole output is pasted, head and comments included, where other tests keep only the
    // numbers. No field is set afterwards.
    paste(bytes, QString::fromStdString(made.output));
    settle(page);
    QVERIFY2(messagesOf(page).isEmpty(), qPrintable(messagesOf(page).join(u'\n')));
    QCOMPARE(page.commandLine(), QStringLiteral("quelmar-font --decode bytes.c"));
    // The double-byte glyphs, then the single-byte ones in half cells.
    const std::vector<DisplayPicture> &shown = page.result().pictures;
    QCOMPARE(shown.size(), std::size_t(2));
    // The label carries the character's GB2312 code 0xD6D0, though the console was asked for it by
    // its Unicode number 0x4E2D. The sizes follow from the cells: 16 x 16 / 8 = 32 bytes here and
    // 8 x 16 / 8 = 16 for the half cell.
    QCOMPARE(shown[0].parts.front().about, QStringLiteral("中 0xD6D0 16x16, 32 bytes"));
    QCOMPARE(shown[1].parts.front().about, QStringLiteral("A 0x41 8x16, 16 bytes"));
    QCOMPARE(shown[1].frames.front().size(), QSize(8, 16));
}

void BytesPageTest::droppedFileIsOpened() {
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old_logo.c"));
    writeFile(old, "const unsigned char old_logo[] = {0x80, 0x01};\n");
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(BytesPage::Kind::pictures);
    // The file holds two bytes, which is one mono picture of 8x2: 8 x 2 / 8 = 2. Its size is set
    // before the drop, so the file can be read as soon as it arrives.
    setField(*bytes.reading(), "size", QStringLiteral("8x2"));
    // Both events keep only a pointer to this data, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(old)});
    // Drop events start out ignored, so an accepted one shows that the page took it. The entering
    // event goes first, as in a real drag, where a widget that refuses it gets no drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bytes, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bytes, &drop);
    QVERIFY(drop.isAccepted());
    settle(*bytes.reading());
    QCOMPARE(bytes.bytes()->path(), old.toStdString());
    QVERIFY(!bytes.bytes()->held());
    QVERIFY(messagesOf(*bytes.reading()).isEmpty());
    QCOMPARE(bytes.reading()->result().pictures.size(), std::size_t(1));
}

void BytesPageTest::wrongBytesAreToldInWords_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("words");
    // The message gives line and column counted from 1. "const unsigned char " is 20 characters
    // long, so hz stands at column 21. Three bytes cannot fill a glyph of 32.
    QTest::newRow("a glyph three bytes long")
        << false << QStringLiteral("const unsigned char hz[] = {1, 2, 3};")
        << Settings{{"cell", "16x16"}}
        << QStringLiteral("bytes.c:1:21: error: hz holds 3 bytes: not a whole number of 32-byte "
                          "glyphs (16x16, rows, msb first, a lit pixel is 1)");
    // Here the place is that of the number and not of the array: 34 characters stand before 0x123,
    // so it is at column 35. The 8x8 cell is valid, so only the number is wrong.
    QTest::newRow("a number that is no byte")
        << false << QStringLiteral("const unsigned char hz[] = {1, 2, 0x123};")
        << Settings{{"cell", "8x8"}}
        << QStringLiteral("bytes.c:1:35: error: 0x123 in hz is not a byte");
    // No setting is given, so there is no cell to divide the bytes by. Such a message belongs to
    // no place in the text and begins with the program's name instead of a line and column.
    QTest::newRow("glyphs without a cell")
        << false << QStringLiteral("const unsigned char hz[] = {1};") << Settings{}
        << QStringLiteral("quelmar-font: bytes.c: without quelmar-font's head its glyphs' cell is "
                          "not known: give it with --cell WxH, and --half-cell for single-byte "
                          "glyphs");
    // An 8x8 mono picture takes 8 bytes, so ten bytes are one picture and two left over.
    QTest::newRow("pictures of a wrong length")
        << true << QStringLiteral("const unsigned char logo[] = {1,2,3,4,5,6,7,8,9,10};")
        << Settings{{"size", "8x8"}}
        << QStringLiteral("quelmar-image: bytes.c: logo holds 10 bytes, not a whole number of 8x8 "
                          "mono pictures of 8 bytes");
}

void BytesPageTest::wrongBytesAreToldInWords() {
    QFETCH(bool, pictures);
    QFETCH(QString, text);
    QFETCH(Settings, settings);
    QFETCH(QString, words);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(pictures ? BytesPage::Kind::pictures : BytesPage::Kind::glyphs);
    ReadBackPage &page = *bytes.reading();
    paste(bytes, text);
    setFields(page, settings);
    settle(page);
    // Compares the whole list, so a second message fails the test as surely as a wrong word does.
    QCOMPARE(messagesOf(page), QStringList{words});
    QVERIFY(page.result().pictures.empty());
}

void BytesPageTest::takingTheLayoutSetsTheOtherPagesFields_data() {
    // Each row has three sets of fields: before is set on the Glyphs or Pictures page, taken on
    // the Bytes page, and after is what the first page must hold once the layout has been taken
    // over.
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<Settings>("before");
    QTest::addColumn<Settings>("taken");
    QTest::addColumn<Settings>("after");
    // The size of 12 was set on the Glyphs page and is not part of what is taken, so it stays
    // beside the new cell.
    QTest::newRow("pages, lsb first, inverted, in a cell")
        << false << Settings{{"size", "12"}}
        << Settings{{"scan", "pages"}, {"bit-order", "lsb"}, {"invert", "true"}, {"cell", "16x16"}}
        << Settings{{"scan", "pages"},
                    {"bit-order", "lsb"},
                    {"invert", "true"},
                    {"cell", "16x16"},
                    {"size", "12"}};
    // Taking over also empties: the Bytes page names no scan and no cell, so the columns and the
    // 12x12 cell of the Glyphs page must both be gone, with 16 as the size.
    QTest::newRow("a square size in place of the page's cell")
        << false << Settings{{"cell", "12x12"}, {"scan", "columns"}} << Settings{{"size", "16"}}
        << Settings{{"scan", ""}, {"cell", ""}, {"size", "16"}};
    QTest::newRow("a display's layout") << false << Settings{} << Settings{{"display", "ssd1306"}}
                                        << Settings{{"display", "ssd1306"}};
    QTest::newRow("rgb565, bytes swapped, a size")
        << true << Settings{}
        << Settings{{"format", "rgb565"}, {"swap-bytes", "true"}, {"size", "32x16"}}
        << Settings{{"format", "rgb565"}, {"swap-bytes", "true"}, {"size", "32x16"}};
    // The format gray4 is cleared because the layout taken has none, but 64x32 stays although the
    // Bytes page has no size either. An empty size does not overwrite, where an empty format does.
    QTest::newRow("mono columns, the picture's size kept")
        << true << Settings{{"size", "64x32"}, {"format", "gray4"}}
        << Settings{{"scan", "columns"}, {"bit-order", "msb"}}
        << Settings{{"scan", "columns"}, {"bit-order", "msb"}, {"format", ""}, {"size", "64x32"}};
}

void BytesPageTest::takingTheLayoutSetsTheOtherPagesFields() {
    QFETCH(bool, pictures);
    QFETCH(Settings, before);
    QFETCH(Settings, taken);
    QFETCH(Settings, after);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    // The two pages are of different types, so both branches are cast to their common base for the
    // conditional to yield one reference.
    ProgramPage &target = pictures ? static_cast<ProgramPage &>(*window.picturesPage())
                                   : static_cast<ProgramPage &>(*window.glyphsPage());
    setFields(target, before);
    window.pages()->setCurrentWidget(&bytes);
    bytes.setKind(pictures ? BytesPage::Kind::pictures : BytesPage::Kind::glyphs);
    setFields(*bytes.reading(), taken);
    QTest::mouseClick(bytes.findChild<QPushButton *>(pictures ? QStringLiteral("take to pictures")
                                                              : QStringLiteral("take to glyphs")),
                      Qt::LeftButton);
    // The click does two things: it fills the fields and brings the page that received them to the
    // front.
    QCOMPARE(window.pages()->currentWidget(), &target);
    for (const auto &[name, value] : after) {
        QCOMPARE(target.form()->value(name), value);
    }
    settle(target);
    QVERIFY(target.current());
}

void BytesPageTest::applyingALayoutSetsTheFieldsAndReadsAgain_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Settings>("after");
    // 31 times "1, " and a last 1 make 32 bytes, exactly one 16x16 glyph. Empty values in the
    // expected fields mean that applying a layout must clear them.
    QTest::newRow("glyphs in pages")
        << false
        << QStringLiteral("const unsigned char hz[] = {") + QStringLiteral("1, ").repeated(31) +
               QStringLiteral("1};")
        << Settings{{"display", ""},
                    {"scan", "pages"},
                    {"bit-order", "lsb"},
                    {"invert", ""},
                    {"cell", "16x16"}};
    // The same 32 bytes make one 16x16 mono picture. Only the name of the field that takes the
    // measure differs: size here, cell for glyphs.
    QTest::newRow("pictures in pages")
        << true
        << QStringLiteral("const unsigned char logo[] = {") + QStringLiteral("1, ").repeated(31) +
               QStringLiteral("1};")
        << Settings{{"display", ""},
                    {"scan", "pages"},
                    {"bit-order", "lsb"},
                    {"invert", ""},
                    {"size", "16x16"}};
}

void BytesPageTest::applyingALayoutSetsTheFieldsAndReadsAgain() {
    QFETCH(bool, pictures);
    QFETCH(QString, text);
    QFETCH(Settings, after);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(pictures ? BytesPage::Kind::pictures : BytesPage::Kind::glyphs);
    ReadBackPage &page = *bytes.reading();
    // The display and the inversion are set first so that there is something to clear. If either
    // stayed, the bytes would be read by settings other than the layout applied.
    setField(page, "display", QStringLiteral("ssd1306"));
    setField(page, "invert", QStringLiteral("true"));
    paste(bytes, text);
    // The layout's last member is the inversion, so false must empty the invert field. The two
    // numbers become the text 16x16 in the cell or size field of the kind being read.
    bytes.applyLayout({Scan::pages, BitOrder::lsbFirst, false}, 16, 16);
    settle(page);
    for (const auto &[name, value] : after) {
        QCOMPARE(page.form()->value(name), value);
    }
    QVERIFY2(messagesOf(page).isEmpty(), qPrintable(messagesOf(page).join(u'\n')));
    QCOMPARE(page.result().pictures.size(), std::size_t(1));
}

void BytesPageTest::clickedMessageSelectsItsPlaceInTheBytes() {
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    // The bad number is put on the second line, so the test tells apart a place counted within its
    // line and one counted from the start of the text.
    paste(bytes, QStringLiteral("const unsigned char hz[] = {\n    1, 2, 0x123};"));
    setField(page, "cell", QStringLiteral("8x8"));
    settle(page);
    auto *list = page.findChild<QListWidget *>(QStringLiteral("messages"));
    QCOMPARE(list->count(), 1);
    // Making the row current stands in for the click; no mouse event is sent.
    list->setCurrentRow(0);
    const QTextCursor cursor = bytes.bytes()->editor()->textCursor();
    // Blocks are counted from 0, so 1 is the second line. On it, four blanks and the six
    // characters of "1, 2, " put the number at offset 10.
    QCOMPARE(cursor.block().blockNumber(), 1);
    QCOMPARE(cursor.selectionStart() - cursor.block().position(), 10);
    // The selection covers the first character of 0x123 and not the whole number.
    QCOMPARE(cursor.selectedText(), QStringLiteral("0"));
}

void BytesPageTest::newEmptiesTheBytesAndTheFields() {
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    // New is an action of the window and not of the page, so the Bytes page is brought to the
    // front before it is triggered.
    window.pages()->setCurrentWidget(&bytes);
    paste(bytes, QStringLiteral("const unsigned char hz[] = {1};"));
    // An 8x1 cell takes one byte, so the single number pasted is a whole glyph. The result checked
    // before New is thus not empty, and its emptiness afterwards says something.
    setField(page, "cell", QStringLiteral("8x1"));
    setField(page, "scan", QStringLiteral("row-bands"));
    settle(page);
    QVERIFY(!page.result().pictures.empty());
    auto *fresh = window.findChild<QAction *>(QStringLiteral("new"));
    QVERIFY(fresh != nullptr);
    fresh->trigger();
    settle(page);
    QVERIFY(bytes.bytes()->editor()->toPlainText().isEmpty());
    // With no --cell and no --scan in the command, both fields are shown to have been emptied, and
    // the name is that of unsaved bytes.
    QCOMPARE(page.commandLine(), QStringLiteral("quelmar-font --decode bytes.c"));
    QVERIFY(page.result().pictures.empty());
}

void BytesPageTest::bytesPageComesBackAtTheNextStart() {
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old_font.bin"));
    // 64 bytes suit both kinds: two 16x16 glyphs of 32 bytes, or one 16x32 picture of 16 x 32 / 8
    // = 64. The second size is what gives the single picture at the end.
    writeFile(old, QByteArray(64, '\x18'));
    // Kept in the temporary folder, so the test neither reads nor changes the settings of whoever
    // runs it. The object outlives both windows, which share it.
    QSettings remembered(folder.filePath(QStringLiteral("studio.ini")), QSettings::IniFormat);
    {
        // The block ends the first window before the second is built, as leaving and starting the
        // program would. Two windows alive at once would not show that the state went through the
        // settings.
        StudioWindow window(services, &remembered);
        BytesPage &bytes = *window.bytesPage();
        services.openNext = old;
        QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("open bytes")),
                          Qt::LeftButton);
        setField(*bytes.glyphBytes(), "cell", QStringLiteral("16x16"));
        setField(*bytes.glyphBytes(), "scan", QStringLiteral("pages"));
        // The Glyphs page runs the same program, with settings of its own.
        setField(*window.glyphsPage(), "scan", QStringLiteral("columns"));
        // The kind changes only after the glyph fields are set, so the hidden glyph page has
        // settings to bring back too, next to the page that was in front.
        bytes.setKind(BytesPage::Kind::pictures);
        setField(*bytes.pictureBytes(), "size", QStringLiteral("16x32"));
        window.pages()->setCurrentWidget(&bytes);
        window.close();
    }
    StudioWindow again(services, &remembered);
    BytesPage &bytes = *again.bytesPage();
    QCOMPARE(again.pages()->currentWidget(), &bytes);
    QCOMPARE(bytes.kind(), BytesPage::Kind::pictures);
    QCOMPARE(bytes.bytes()->path(), old.toStdString());
    QCOMPARE(bytes.glyphBytes()->form()->value("cell"), QStringLiteral("16x16"));
    QCOMPARE(bytes.glyphBytes()->form()->value("scan"), QStringLiteral("pages"));
    QCOMPARE(bytes.pictureBytes()->form()->value("size"), QStringLiteral("16x32"));
    QCOMPARE(again.glyphsPage()->form()->value("scan"), QStringLiteral("columns"));
    settle(*bytes.reading());
    QVERIFY2(messagesOf(*bytes.reading()).isEmpty(),
             qPrintable(messagesOf(*bytes.reading()).join(u'\n')));
    QCOMPARE(bytes.reading()->result().pictures.size(), std::size_t(1));
}

void BytesPageTest::rankedLayoutIsPickedByAClick_data() {
    QTest::addColumn<Settings>("layout");
    // Scan and bit order are written out even where they are the defaults, because the row serves
    // twice: as options for the console that writes the bytes, and as the values the fields must
    // hold after the pick.
    QTest::newRow("pages, lsb first") << Settings{{"scan", "pages"}, {"bit-order", "lsb"}};
    QTest::newRow("columns, msb first") << Settings{{"scan", "columns"}, {"bit-order", "msb"}};
    QTest::newRow("rows, msb first, inverted")
        << Settings{{"scan", "rows"}, {"bit-order", "msb"}, {"invert", "true"}};
}

// Twenty glyphs of Unifont laid out one way, and no field to say which:
// the ranking's best is the layout that wrote them, and a click on it sets
// the fields that read them.
void BytesPageTest::rankedLayoutIsPickedByAClick() {
    QFETCH(Settings, layout);
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    // The range includes both ends: 0x4E40 - 0x4E2D = 19, so 20 glyphs, the number of parts
    // expected at the end.
    std::vector<std::string> words{"quelmar-font", "--font",       kUnifont,       "--size",
                                   "16",           "--characters", "0x4E2D-0x4E40"};
    const std::vector<std::string> given = wordsOf(layout);
    words.insert(words.end(), given.begin(), given.end());
    MemoryConsole made;
    QCOMPARE(runFontProgram(words, made), 0);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    GlyphBytesPage &page = *bytes.glyphBytes();
    paste(bytes, vendorArray(QStringLiteral("hz16"),
                             arrayNumbers(made.output, QStringLiteral("font_glyphs"))));
    // Only the cell is given. Scan, bit order and inversion are left for the ranking to find.
    setField(page, "cell", QStringLiteral("16x16"));
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("rank layouts")),
                      Qt::LeftButton);
    // The click only starts the ranking, so the list has to be waited for before it is read.
    bytes.waitForRanking();
    QListWidget &ranked = *bytes.rankedLayouts();
    // The window is not shown in this test, so isVisible would be false for any part of it.
    // isVisibleTo asks whether the list would be seen if the page were.
    QVERIFY(ranked.isVisibleTo(&bytes));
    // More than one line means real layouts: when nothing fits, the list holds a single line of
    // words, as rankingBytesThatFitNoSizeIsToldInWords shows.
    QVERIFY(ranked.count() > 1);
    QVERIFY2(ranked.item(0)->text().contains(QStringLiteral("--cell 16x16")),
             qPrintable(ranked.item(0)->text()));
    ranked.setCurrentRow(0);
    settle(page);
    for (const auto &[name, value] : layout) {
        QCOMPARE(page.form()->value(name), value);
    }
    // A row that does not mention inversion expects none, so the field must be empty and not just
    // unchecked by the loop above.
    if (std::none_of(layout.begin(), layout.end(),
                     [](const auto &field) { return field.first == "invert"; })) {
        QCOMPARE(page.form()->value("invert"), QString());
    }
    QCOMPARE(page.form()->value("cell"), QStringLiteral("16x16"));
    QVERIFY2(messagesOf(page).isEmpty(), qPrintable(messagesOf(page).join(u'\n')));
    QCOMPARE(page.result().pictures.front().parts.size(), std::size_t(20));
}

// Each line of the ranking is the options that read the bytes so: picked,
// they are on the command line.
void BytesPageTest::eachRankedPictureLayoutReadsAsItsOptionsSay() {
    QTemporaryDir folder;
    MemoryConsole made;
    QCOMPARE(runImageProgram({"quelmar-image", writeLogo(folder).toStdString(), "--scan", "pages"},
                             made),
             0);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(BytesPage::Kind::pictures);
    paste(bytes, vendorArray(QStringLiteral("old_logo"),
                             arrayNumbers(made.output, QStringLiteral("logo"))));
    setField(*bytes.reading(), "size", QStringLiteral("24x16"));
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("rank layouts")),
                      Qt::LeftButton);
    bytes.waitForRanking();
    QListWidget &ranked = *bytes.rankedLayouts();
    QVERIFY(ranked.count() > 1);
    for (int row = 0; row < ranked.count(); ++row) {
        ranked.setCurrentRow(row);
        settle(*bytes.reading());
        const QString line = ranked.item(row)->text();
        // A line of the ranking is its options, then two blanks and a "#" with the rest. Only the
        // options are compared with the command.
        const QString options = line.left(line.indexOf(QStringLiteral("  #")));
        // Each option with its value, in the form's order, and no other
        // inversion.
        const QString command = bytes.reading()->commandLine() + u' ';
        QCOMPARE(command.contains(QStringLiteral("--invert ")),
                 options.contains(QStringLiteral("--invert")));
        // Splitting at the double hyphen leaves pieces such as "scan pages " and "bit-order lsb";
        // the single hyphen in a name does not split it. The blank looked for after each piece,
        // which is why one is added to the command's end, keeps 24x1 from matching inside 24x16.
        for (const QString &option : options.split(QStringLiteral("--"), Qt::SkipEmptyParts)) {
            QVERIFY2(command.contains(QStringLiteral("--") + option.trimmed() + u' '),
                     qPrintable(command + QStringLiteral(" / ") + line));
        }
        QVERIFY(messagesOf(*bytes.reading()).isEmpty());
    }
}

void BytesPageTest::rankingBytesThatFitNoSizeIsToldInWords_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("words");
    // Even the smallest cell named, 6x8, has 48 pixels and needs at least 6 bytes, so three bytes
    // can be no glyph at all.
    QTest::newRow("glyphs of no cell")
        << false << Settings{}
        << QStringLiteral("quelmar-font: bytes.c: 3 bytes are no whole number of glyphs of any "
                          "cell from 6x8 to 64x64: give it with --cell WxH");
    QTest::newRow("pictures of no screen's size")
        << true << Settings{}
        << QStringLiteral("quelmar-image: bytes.c: 3 bytes are no whole number of pictures of a "
                          "common screen's size: give it with --size WxH");
}

void BytesPageTest::rankingBytesThatFitNoSizeIsToldInWords() {
    QFETCH(bool, pictures);
    QFETCH(Settings, settings);
    QFETCH(QString, words);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(pictures ? BytesPage::Kind::pictures : BytesPage::Kind::glyphs);
    paste(bytes, QStringLiteral("const unsigned char old[] = {1, 2, 3};"));
    setFields(*bytes.reading(), settings);
    QTest::mouseClick(bytes.findChild<QPushButton *>(QStringLiteral("rank layouts")),
                      Qt::LeftButton);
    bytes.waitForRanking();
    QListWidget &ranked = *bytes.rankedLayouts();
    // A ranking without a candidate still puts one line into the list, and that line is the
    // explanation.
    QCOMPARE(ranked.count(), 1);
    QCOMPARE(ranked.item(0)->text(), words);
    // Words are no layout to pick.
    const QString before = bytes.reading()->commandLine();
    // Picking that line must leave the fields alone. The command line is made from them, so
    // comparing it before and after covers them at once.
    ranked.setCurrentRow(0);
    QCOMPARE(bytes.reading()->commandLine(), before);
}

void BytesPageTest::partsOfTheBytesPageAreNamed_data() {
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const bool pictures : {false, true}) {
        const char *page = pictures ? "Pictures" : "Glyphs";
        // The braced list works only if each pair deduces to the same type, here two const char
        // pointers. An entry given as a QString or std::string would not compile among them.
        for (const auto &[name, kind] :
             {std::pair{"bytes", "QPlainTextEdit"}, std::pair{"kind", "QComboBox"},
              std::pair{"open bytes", "QPushButton"}, std::pair{"save bytes", "QPushButton"},
              std::pair{pictures ? "take to pictures" : "take to glyphs", "QPushButton"},
              std::pair{"display", "DisplayView"}, std::pair{"C file", "QPlainTextEdit"},
              std::pair{"header", "QPlainTextEdit"}, std::pair{"command line", "QLineEdit"},
              std::pair{"messages", "QListWidget"}}) {
            // The kind of page goes into the row's name, since most parts appear for both kinds
            // and the rows would otherwise share names.
            QTest::addRow("%s %s", page, name)
                << pictures << QString::fromUtf8(name) << QString::fromUtf8(kind);
        }
    }
}

// Found by its name alone, in the page of the kind chosen, as a screen
// reader's script finds it.
void BytesPageTest::partsOfTheBytesPageAreNamed() {
    QFETCH(bool, pictures);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    StudioWindow window(services);
    window.show();
    BytesPage &bytes = *window.bytesPage();
    bytes.setKind(pictures ? BytesPage::Kind::pictures : BytesPage::Kind::glyphs);
    window.pages()->setCurrentWidget(&bytes);
    // The kind is chosen above both programs' pages; the rest is on the one chosen.
    QWidget &shown = name == QStringLiteral("kind") ? static_cast<QWidget &>(bytes)
                                                    : static_cast<QWidget &>(*bytes.reading());
    // Collects the class of each widget that bears the name, so a failure can list what was found.
    // Counting by class matters because an option's field may bear the same name as a part.
    QStringList found;
    for (QWidget *widget : shown.findChildren<QWidget *>()) {
        if (widget->accessibleName() != name) {
            continue;
        }
        const QString className = QString::fromLatin1(widget->metaObject()->className());
        found << className;
        // Asks the accessibility layer itself, which is what a screen reader talks to, and not
        // only the widget's property.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(spoken != nullptr);
        // Only a widget of the expected class has its spoken name compared, and combo boxes are
        // left out of that comparison; they are still counted.
        if (className == kind && qobject_cast<QComboBox *>(widget) == nullptr) {
            QCOMPARE(spoken->text(QAccessible::Name), name);
        }
    }
    // Beside --bytes and --header, the fields named as the options are.
    QVERIFY2(found.count(kind) == 1, qPrintable(found.join(u',')));
}

void BytesPageTest::settingsOfTheBytesPageAreNamedByTheirOptions_data() {
    QTest::addColumn<bool>("pictures");
    QTest::newRow("Glyphs") << false;
    QTest::newRow("Pictures") << true;
}

void BytesPageTest::settingsOfTheBytesPageAreNamedByTheirOptions() {
    QFETCH(bool, pictures);
    StudioWindow window(services);
    BytesPage &bytes = *window.bytesPage();
    ProgramPage &page = pictures ? static_cast<ProgramPage &>(*bytes.pictureBytes())
                                 : static_cast<ProgramPage &>(*bytes.glyphBytes());
    // The groups are the lists of options for decoding, so the loop below follows them: an option
    // added there is checked without a change to this test.
    const std::vector<OptionGroup> groups =
        pictures ? program_pages::imageDecodingGroups() : program_pages::fontDecodingGroups();
    for (const OptionGroup &group : groups) {
        for (const OptionField &field : group.fields) {
            const QString name = QString::fromStdString(field.name);
            QVERIFY2(page.form()->hasField(field.name), qPrintable(name));
            // The field's editor is found by its object name, which has to equal the option's name
            // without the hyphens. The accessible name must be the same word, and the tooltip must
            // begin with the option as typed, such as --scan.
            auto *editor = page.form()->findChild<QWidget *>(name);
            QVERIFY2(editor != nullptr, qPrintable(name));
            QCOMPARE(editor->accessibleName(), name);
            QVERIFY2(editor->toolTip().startsWith(QStringLiteral("--") + name),
                     qPrintable(editor->toolTip()));
        }
    }
}

// Supplies main with a QApplication, which the widgets need, and runs the slots. The .moc include
// has to follow because a class with Q_OBJECT defined in a .cpp file gets its generated code only
// that way.
QTEST_MAIN(BytesPageTest)
#include "BytesPageTest.moc"
