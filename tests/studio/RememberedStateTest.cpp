/*
 * Checks what passes from one studio window to the next through a QSettings object. The main test
 * sets up three pages, closes the window and builds a second one on the same settings; another
 * writes stored entries by hand to see how a missing file is handled. The test of the new action
 * has no stored settings at all. The settings are an INI file in a temporary folder, so a run
 * neither reads nor changes a user's own.
 */
#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/StringsInput.h"
#include "studio/StudioWindow.h"
#include "studio/TextPage.h"
#include "tests/studio/StudioFixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

// What a user set up is there again at the next start, and only there: the
// remembered state is the one file the studio writes unasked.
class RememberedStateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void settingsFilesAndPageComeBackAtTheNextStart();
    void newGivesThePagesDefaults();
    void aFileGoneSinceIsToldAndLeftOut();

private:
    RecordedServices services;
};

// QTest calls this before each test. The recorder is shared by the whole class, so without it a
// message from one test would upset another's count.
void RememberedStateTest::init() {
    services.told.clear();
    services.clipboard.clear();
}

void RememberedStateTest::settingsFilesAndPageComeBackAtTheNextStart() {
    QTemporaryDir folder;
    const QString strings = folder.filePath(QStringLiteral("lcd.txt"));
    QFile file(strings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("title=欢迎\n");
    // Flushes the text to disk before the window opens the file by its path.
    file.close();
    // A name outside ASCII has to survive being written to the INI file and read back.
    const QString logo = folder.filePath(QStringLiteral("标志.png"));
    QImage(8, 8, QImage::Format_RGB32).save(logo);
    QSettings remembered(folder.filePath(QStringLiteral("studio.ini")), QSettings::IniFormat);
    {
        // The inner scope destroys the first window before the second is built, so only the
        // settings object can carry state across.
        StudioWindow window(services, &remembered);
        QVERIFY(window.textPage()->strings()->open(strings, false));
        setField(*window.textPage(), "strings", QStringLiteral("true"));
        setField(*window.textPage(), "target", QStringLiteral("avr"));
        setField(*window.glyphsPage(), "scan", QStringLiteral("pages"));
        setField(*window.glyphsPage(), "cell", QStringLiteral("12x12"));
        window.picturesPage()->addPictures({logo});
        window.pages()->setCurrentIndex(2);
        // No save is asked for: closing the window is the only step between setting it up and the
        // next start.
        window.close();
    }
    StudioWindow again(services, &remembered);
    // A window without remembered state opens on tab 0, so 2 can only have been restored.
    QCOMPARE(again.pages()->currentIndex(), 2);
    QCOMPARE(again.textPage()->form()->value("strings"), QStringLiteral("true"));
    QCOMPARE(again.textPage()->form()->value("target"), QStringLiteral("avr"));
    QCOMPARE(again.textPage()->strings()->editor()->toPlainText(), QStringLiteral("title=欢迎\n"));
    QCOMPARE(again.glyphsPage()->form()->value("scan"), QStringLiteral("pages"));
    QCOMPARE(again.glyphsPage()->form()->value("cell"), QStringLiteral("12x12"));
    QCOMPARE(again.picturesPage()->pictureFiles(), QStringList{logo});
    settle(*again.textPage());
    QVERIFY(again.textPage()->commandLine().contains(QStringLiteral("--target avr")));
    QVERIFY(services.told.isEmpty());
}

void RememberedStateTest::newGivesThePagesDefaults() {
    QTemporaryDir folder;
    StudioWindow window(services);
    window.pages()->setCurrentIndex(1);
    setField(*window.glyphsPage(), "scan", QStringLiteral("columns"));
    setField(*window.glyphsPage(), "invert", QStringLiteral("true"));
    QAction *fresh = window.findChild<QAction *>(QStringLiteral("new"));
    QVERIFY(fresh != nullptr);
    fresh->trigger();
    // values() is empty once no field differs from its default, so this covers the whole form and
    // not just the two fields changed above.
    QVERIFY(window.glyphsPage()->form()->values().empty());
    settle(*window.glyphsPage());
    // With nothing set, the command is the program's name and the strings file's default name,
    // though no such file was opened.
    QCOMPARE(window.glyphsPage()->arguments(),
             (std::vector<std::string>{"quelmar-font", "strings.txt"}));
}

void RememberedStateTest::aFileGoneSinceIsToldAndLeftOut() {
    QTemporaryDir folder;
    QSettings remembered(folder.filePath(QStringLiteral("studio.ini")), QSettings::IniFormat);
    remembered.setValue(QStringLiteral("quelmar-table/inputs"),
                        QStringList{folder.filePath(QStringLiteral("gone.txt"))});
    // The flag is stored with nothing after its equals sign, yet must come back as "true". The
    // second entry names an option the form does not have.
    remembered.setValue(QStringLiteral("quelmar-table/options"),
                        QStringList{QStringLiteral("ascii="), QStringLiteral("no-such-option=1")});
    StudioWindow window(services, &remembered);
    // Exactly one message: the missing file is told, while the unknown option is dropped without a
    // word.
    QCOMPARE(services.told.size(), 1);
    QVERIFY(services.told.front().contains(QStringLiteral("gone.txt")));
    QCOMPARE(window.textPage()->form()->value("ascii"), QStringLiteral("true"));
    QCOMPARE(window.textPage()->strings()->path(), std::string("strings.txt"));
}

QTEST_MAIN(RememberedStateTest)
#include "RememberedStateTest.moc"
