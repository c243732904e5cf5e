/*
 * Compares what a studio page holds in memory with the files the matching console program writes
 * from the same arguments. Each test makes its input in a temporary folder, prepares its page, and
 * hands both to compare together with a row's settings. That helper applies the settings, waits
 * for the page, runs the program and reads its files back. The order matters: the row's settings
 * come after the test's own and can override them, and the arguments are read only once the page
 * has settled.
 */
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "programs/table/TableOptions.h"
#include "programs/table/TableProgram.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/PicturesPage.h"
#include "studio/StringsInput.h"
#include "studio/StudioWindow.h"
#include "studio/TextPage.h"
#include "tests/studio/StudioFixture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <vector>

using Settings = std::vector<std::pair<std::string, QString>>;
Q_DECLARE_METATYPE(Settings)

namespace {

using ConsoleProgram = int (*)(const std::vector<std::string> &, Console &);

constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

// A file that cannot be opened reads as empty, so a file the program failed to write shows up as a
// mismatch against a result that is not empty.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytesOf(const std::string &text) {
    return {text.data(), qsizetype(text.size())};
}

// A logo with an edge, a stroke and a transparent corner, so that every
// setting of the pixels changes some byte.
QString writeLogo(const QTemporaryDir &folder, const QString &name) {
    // The format needs an alpha channel, or the corner cleared below could not become transparent.
    QImage logo(24, 16, QImage::Format_ARGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than its size: x 1 to 22 and y 1
    // to 14. In a 24 by 16 picture that leaves a white margin of one pixel all round.
    painter.drawRect(1, 1, 21, 13);
    // A gray between black and white gives the threshold and the dithering something to decide.
    painter.fillRect(4, 4, 9, 5, QColor(80, 80, 80));
    // Black and white are the same in RGB565 whichever byte comes first. This red, cut to 5, 6 and
    // 5 bits, is 0xC945, whose two bytes differ, so swapping them shows.
    painter.fillRect(18, 8, 4, 6, QColor(200, 40, 40));
    // In the default mode, painting with a transparent colour changes nothing. Clear mode sets the
    // pixels' alpha to 0 instead.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(0, 12, 3, 4, Qt::transparent);
    // The painter must let go of the image before it is saved, so that the drawing is complete.
    painter.end();
    const QString path = folder.filePath(name);
    logo.save(path);
    return path;
}

} // namespace

// Every page makes, from the settings its widgets were given, the bytes that
// the console program makes from the command line the page shows.
class SameBytesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textPageMakesTheCommandsTables_data();
    void textPageMakesTheCommandsTables();
    void glyphsPageMakesTheCommandsGlyphs_data();
    void glyphsPageMakesTheCommandsGlyphs();
    void picturesPageMakesTheCommandsPictures_data();
    void picturesPageMakesTheCommandsPictures();

private:
    // Kept out of the slots section, because QTest would otherwise take a private slot without
    // arguments for a test, and this is a helper shared by three of them.
    void compare(ProgramPage &page, ConsoleProgram program, const QTemporaryDir &folder,
                 const Settings &settings);

    RecordedServices services;
};

// Runs the page's own command line and compares what it writes. A setting
// that names a file (the binary, the preview) names it in the scratch folder.
void SameBytesTest::compare(ProgramPage &page, ConsoleProgram program, const QTemporaryDir &folder,
                            const Settings &settings) {
    // Both outputs are named for every row, so the console program writes files that can be read
    // back instead of printing the C file.
    setField(page, "output", folder.filePath(QStringLiteral("out.c")));
    setField(page, "header", folder.filePath(QStringLiteral("out.h")));
    QString binary;
    QString preview;
    for (const auto &[name, value] : settings) {
        // Rows hold bare file names because the folder does not exist until the test runs. The
        // full path is kept as well, since it tells the checks below whether that file was asked
        // for.
        if (name == "binary" || name == "preview") {
            (name == "binary" ? binary : preview) = folder.filePath(value);
            setField(page, name, folder.filePath(value));
        } else {
            setField(page, name, value);
        }
    }
    settle(page);
    QVERIFY(page.current());
    const PageResult &result = page.result();
    // Any usage text means the program refused the settings. It is printed on failure, so a bad
    // row explains itself.
    QVERIFY2(result.usage.isEmpty(), qPrintable(result.usage));
    // Without this, an empty result and an unreadable out.c would compare as equal.
    QVERIFY(!result.cFile.empty());
    MemoryConsole console;
    // Runs on the arguments the page reports, not on the row's settings, so an option the page
    // left out of its command line would show as a difference in the files.
    const int status = program(page.arguments(), console);
    QCOMPARE(status, 0);
    QCOMPARE(bytesOf(result.cFile), readAll(folder.filePath(QStringLiteral("out.c"))));
    QCOMPARE(bytesOf(result.header), readAll(folder.filePath(QStringLiteral("out.h"))));
    QVERIFY(page.commandLine().contains(QStringLiteral("out.c")));
    // A binary or a preview may appear only when the row asked for it; an unrequested one is as
    // much a failure as a missing one.
    if (binary.isEmpty()) {
        QVERIFY(result.binary.empty());
    } else {
        QVERIFY(!result.binary.empty());
        QCOMPARE(bytesOf(result.binary), readAll(binary));
    }
    if (preview.isEmpty()) {
        QVERIFY(result.previewPng.empty());
    } else {
        // The PNG signature is checked first, so two equal but wrong files would not pass as a
        // preview.
        QVERIFY(result.previewPng.starts_with("\x89PNG"));
        QCOMPARE(bytesOf(result.previewPng), readAll(preview));
    }
}

void SameBytesTest::textPageMakesTheCommandsTables_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("strings alone") << Settings{};
    QTest::newRow("ascii, gbk out") << Settings{{"ascii", "true"}, {"encoding", "gbk"}};
    QTest::newRow("bytes, unique") << Settings{{"bytes", "true"}, {"unique", "true"}};
    QTest::newRow("target and line ends")
        << Settings{{"target", "avr"}, {"line-ends", "crlf"}, {"prefix", "const"}};
    // One field takes several headers separated by a space, one of them already in angle brackets,
    // and each has to become an include of its own.
    QTest::newRow("headers included, each its own")
        << Settings{{"include", "stdint.h <avr/pgmspace.h>"}};
}

void SameBytesTest::textPageMakesTheCommandsTables() {
    QFETCH(Settings, settings);
    QTemporaryDir folder;
    StudioWindow window(services);
    TextPage &page = *window.textPage();
    const QString strings = folder.filePath(QStringLiteral("lcd.txt"));
    QFile file(strings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("title=欢迎使用\nmenu=设置菜单\n").toUtf8());
    file.close();
    QVERIFY(page.strings()->open(strings, false));
    // The lines of the file have the form name=text, and this option has them read that way.
    setField(page, "strings", QStringLiteral("true"));
    compare(page, runTableProgram, folder, settings);
}

void SameBytesTest::glyphsPageMakesTheCommandsGlyphs_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("defaults") << Settings{};
    QTest::newRow("pages lsb inverted")
        << Settings{{"scan", "pages"}, {"bit-order", "lsb"}, {"invert", "true"}};
    // The font is set to size 16, so a cell of 18 by 16 is two pixels wider than it is high and
    // needs padding.
    QTest::newRow("records form, wider cell")
        << Settings{{"form", "records"}, {"cell", "18x16"}, {"no-pictures", "true"}};
    QTest::newRow("a display's layout") << Settings{{"display", "ssd1306"}};
    QTest::newRow("preview on an oled")
        << Settings{{"preview", "out.png"}, {"panel", "oled-blue"}, {"preview-scale", "2"}};
    // The test switches the strings option on before the row's settings are applied, so this row
    // has to switch it off again to get the whole character set.
    QTest::newRow("every gb2312 glyph, font image") << Settings{
        {"strings", "false"}, {"all-gb2312", "true"}, {"binary", "out.bin"}, {"scan", "columns"}};
}

void SameBytesTest::glyphsPageMakesTheCommandsGlyphs() {
    QFETCH(Settings, settings);
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    QTemporaryDir folder;
    StudioWindow window(services);
    GlyphsPage &page = *window.glyphsPage();
    const QString strings = folder.filePath(QStringLiteral("lcd.txt"));
    QFile file(strings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("title=欢迎使用\nmenu=设置 Menu\n").toUtf8());
    file.close();
    QVERIFY(page.strings()->open(strings, false));
    setField(page, "strings", QStringLiteral("true"));
    // The second string holds the Latin word Menu, so ASCII glyphs are wanted beside the Chinese
    // ones.
    setField(page, "ascii", QStringLiteral("true"));
    setField(page, "font", QString::fromUtf8(kUnifont));
    setField(page, "size", QStringLiteral("16"));
    compare(page, runFontProgram, folder, settings);
    // Every GB2312 glyph is no string's.
    // The strings' glyphs, or the whole font's sheet.
    QVERIFY(!page.result().pictures.empty());
}

void SameBytesTest::picturesPageMakesTheCommandsPictures_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("mono defaults") << Settings{};
    QTest::newRow("rgb565 bytes swapped") << Settings{{"format", "rgb565"}, {"swap-bytes", "true"}};
    // The logo is 24 by 16, so 16x8 changes its proportions too: two thirds of the width but half
    // the height.
    QTest::newRow("gray4 dithered, resized")
        << Settings{{"format", "gray4"}, {"dither", "atkinson"}, {"size", "16x8"}};
    // The mask has something to record because the logo's lower left corner is transparent.
    QTest::newRow("mono columns with a mask")
        << Settings{{"scan", "columns"}, {"mask", "true"}, {"threshold", "auto"}};
    QTest::newRow("rgb565 binary and preview")
        << Settings{{"format", "rgb565"}, {"binary", "out.bin"}, {"preview", "out.png"}};
    QTest::newRow("mono with a mask, previewed")
        << Settings{{"mask", "true"}, {"preview", "out.png"}, {"preview-scale", "1"}};
}

void SameBytesTest::picturesPageMakesTheCommandsPictures() {
    QFETCH(Settings, settings);
    QTemporaryDir folder;
    StudioWindow window(services);
    PicturesPage &page = *window.picturesPage();
    // Two pictures with the same pixels differ only in name. The second name is outside ASCII, so
    // it also has to reach the program intact through the arguments.
    page.addPictures({writeLogo(folder, QStringLiteral("logo.png")),
                      writeLogo(folder, QStringLiteral("标志.png"))});
    compare(page, runImageProgram, folder, settings);
    // Each source file must give a picture of its own, even though the two look alike.
    QCOMPARE(page.result().pictures.size(), std::size_t(2));
}

QTEST_MAIN(SameBytesTest)
#include "SameBytesTest.moc"
