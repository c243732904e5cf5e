/*
 * Saves pages from the studio as settings files, then puts each file to two uses: the console
 * program runs it through --config, and a second window opens it. The program's C file must equal
 * the saved page's result, and the second window must show the same settings again. The last test
 * feeds in files that have to be turned down and checks that the window did not change. Saving
 * names no page, so a test selects the tab first.
 */
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/PicturesPage.h"
#include "studio/StringsInput.h"
#include "studio/StudioWindow.h"
#include "tests/studio/StudioFixture.h"

#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed on return, so its bytes are on disk before anything reads it. A failed open
// ends only this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::string utf8(const QString &text) {
    return text.toUtf8().toStdString();
}

} // namespace

// A page saved is the settings file the build runs: the console program
// reading it makes the page's files, and the page reading it is the page.
class SettingsFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void savedGlyphsPageIsWhatTheBuildMakes();
    void savedPicturesPageNamesEachPictureAsAnImage();
    void refusedFileLeavesThePageAsItWas_data();
    void refusedFileLeavesThePageAsItWas();

private:
    RecordedServices services;
};

// QTest calls this before every row as well as every test. The refusal rows each expect exactly
// one message, so leftovers from the row before have to go.
void SettingsFileTest::init() {
    services.told.clear();
}

void SettingsFileTest::savedGlyphsPageIsWhatTheBuildMakes() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    QTemporaryDir folder;
    const QString strings = folder.filePath(QStringLiteral("lcd_strings.txt"));
    writeFile(strings, QStringLiteral("title=欢迎使用\nmenu=设置 Menu\n").toUtf8());
    const QString settings = folder.filePath(QStringLiteral("lcd_font.conf"));
    // Declared outside the scope because it must outlive the first window and be compared with the
    // second one's arguments.
    std::vector<std::string> shown;
    {
        StudioWindow window(services);
        // Brings the Glyphs page to the front, which makes it the page that is saved.
        window.pages()->setCurrentIndex(1);
        GlyphsPage &page = *window.glyphsPage();
        QVERIFY(page.strings()->open(strings, false));
        setField(page, "strings", QStringLiteral("true"));
        setField(page, "ascii", QStringLiteral("true"));
        setField(page, "font", QString::fromUtf8(kUnifont));
        setField(page, "size", QStringLiteral("16"));
        setField(page, "scan", QStringLiteral("pages"));
        setField(page, "bit-order", QStringLiteral("lsb"));
        setField(page, "include", QStringLiteral("stdint.h lcd_font.h"));
        // Given as a full path, while the saved file is expected to hold just lcd_font.c, as both
        // lie in the same folder.
        setField(page, "output", folder.filePath(QStringLiteral("lcd_font.c")));
        settle(page);
        QVERIFY(window.saveSettingsFile(settings));
        const QByteArray text = readAll(settings);
        QVERIFY(text.startsWith("# quelmar-font settings\n"));
        // The leading line break in the pattern makes sure that the setting starts a line and that
        // the name has no folder before it.
        QVERIFY2(text.contains("\ninput = lcd_strings.txt\n"), text.constData());
        QVERIFY2(text.contains("\noutput = lcd_font.c\n"), text.constData());
        QVERIFY2(text.contains("\nscan = pages\n"), text.constData());
        // The field's two names, separated by a space, become two lines with the same key, in the
        // order they were typed.
        QVERIFY2(text.contains("\ninclude = stdint.h\ninclude = lcd_font.h\n"), text.constData());
        shown = page.arguments();

        MemoryConsole console;
        // The settings file is the only argument. Its bare names have to be resolved against its
        // own folder, since that is where the C file is looked for next.
        QCOMPARE(runFontProgram({"quelmar-font", "--config", utf8(settings)}, console), 0);
        QCOMPARE(readAll(folder.filePath(QStringLiteral("lcd_font.c"))),
                 QByteArray::fromStdString(page.result().cFile));
    }
    StudioWindow again(services);
    QVERIFY(again.openSettingsFile(settings));
    // A new window starts on tab 0, so arriving at 1 shows that the file's first line, which names
    // the program, chose the page.
    QCOMPARE(again.pages()->currentIndex(), 1);
    // Equal arguments also mean that the names stored without a folder became full paths again.
    QCOMPARE(again.glyphsPage()->arguments(), shown);
    settle(*again.glyphsPage());
    QVERIFY(!again.glyphsPage()->result().cFile.empty());
    QVERIFY(services.told.isEmpty());
}

void SettingsFileTest::savedPicturesPageNamesEachPictureAsAnImage() {
    QTemporaryDir folder;
    QImage(8, 8, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("logo.png")));
    QImage(8, 8, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("标志.png")));
    const QString settings = folder.filePath(QStringLiteral("pictures.conf"));
    StudioWindow window(services);
    window.pages()->setCurrentIndex(2);
    PicturesPage &page = *window.picturesPage();
    page.addPictures(
        {folder.filePath(QStringLiteral("logo.png")), folder.filePath(QStringLiteral("标志.png"))});
    setField(page, "format", QStringLiteral("rgb565"));
    settle(page);
    QVERIFY(window.saveSettingsFile(settings));
    const QByteArray text = readAll(settings);
    QVERIFY(text.startsWith("# quelmar-image settings\n"));
    // The pictures keep the order they were added in, and the name outside ASCII is written as
    // plain UTF-8.
    QVERIFY2(text.contains("\nimage = logo.png\nimage = 标志.png\n"), text.constData());

    MemoryConsole console;
    QCOMPARE(runImageProgram({"quelmar-image", "--config", utf8(settings)}, console), 0);
    // No output is set on this page, so the program prints the C file and the comparison uses the
    // console's output.
    QCOMPARE(QByteArray::fromStdString(console.output),
             QByteArray::fromStdString(page.result().cFile));

    StudioWindow again(services);
    QVERIFY(again.openSettingsFile(settings));
    QCOMPARE(again.picturesPage()->pictureFiles(), page.pictureFiles());
    QCOMPARE(again.picturesPage()->form()->value("format"), QStringLiteral("rgb565"));
}

void SettingsFileTest::refusedFileLeavesThePageAsItWas_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("told");
    // The expected piece of the message is the refused value itself.
    QTest::newRow("a value the program refuses")
        << QByteArray("# quelmar-font settings\nscan = sideways\n") << QStringLiteral("sideways");
    QTest::newRow("a setting the program does not take")
        << QByteArray("# quelmar-font settings\nframes = 1-2\n") << QStringLiteral(":2:");
    // Without the heading, nothing says which program the settings are for, though the setting
    // itself is one the Glyphs page takes.
    QTest::newRow("no program named")
        << QByteArray("scan = pages\n") << QStringLiteral("first line");
}

void SettingsFileTest::refusedFileLeavesThePageAsItWas() {
    QFETCH(QByteArray, text);
    QFETCH(QString, told);
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("bad.conf"));
    writeFile(settings, text);
    StudioWindow window(services);
    // Differs from the default and from the values in the rows, so both a reset form and a setting
    // that slipped in from the refused file would change the arguments.
    setField(*window.glyphsPage(), "scan", QStringLiteral("columns"));
    const std::vector<std::string> before = window.glyphsPage()->arguments();
    QVERIFY(!window.openSettingsFile(settings));
    QCOMPARE(services.told.size(), 1);
    QVERIFY2(services.told.front().contains(told), qPrintable(services.told.front()));
    QCOMPARE(window.glyphsPage()->arguments(), before);
    // Two of the rows name the font program, whose page is tab 1, yet a refused file must not
    // switch to it.
    QCOMPARE(window.pages()->currentIndex(), 0);
}

QTEST_MAIN(SettingsFileTest)
#include "SettingsFileTest.moc"
