/*
 * Drives a shown studio window by setting its form fields, waits for the page's run to finish, and
 * checks what the page then holds and shows. Test rows supply the settings, so one test body
 * covers several cases. The usual order is to show the window, bring a page to the front, load its
 * input, set fields and call settle; the visibility checks and mouse clicks depend on the first
 * two steps. Two of the tests get their expected bytes or message by running the console program
 * in the same process on the page's own arguments.
 */
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageProgram.h"
#include "programs/table/TableProgram.h"
#include "studio/DisplayView.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/PageRuns.h"
#include "studio/PicturesPage.h"
#include "studio/StringsInput.h"
#include "studio/StudioWindow.h"
#include "studio/TextPage.h"
#include "tests/studio/StudioFixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>

#include <vector>

using Settings = std::vector<std::pair<std::string, QString>>;
// Lets a row's settings travel through QTest's columns and QFETCH. The alias is needed because the
// comma inside std::pair would otherwise split the macro's argument.
Q_DECLARE_METATYPE(Settings)

namespace {

using ConsoleProgram = int (*)(const std::vector<std::string> &, Console &);

// Tests that need a font's glyphs skip themselves when its file is absent, so a machine without
// the font package reports a skip and not a failure.
constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";
constexpr const char *kGuoBiao16 = "/usr/share/fonts/X11/misc/guob16.pcf.gz";

// Takes the length from size(), so a zero byte inside the text does not cut it short. Comparing as
// QByteArray also lets QCOMPARE print both sides when they differ.
QByteArray bytesOf(const std::string &text) {
    return {text.data(), qsizetype(text.size())};
}

// The file is closed when the function returns, so its text is on disk before a page opens it. It
// lives in the caller's folder and goes with it, so the folder must outlast its use.
QString writeStrings(const QTemporaryDir &folder, const QString &text) {
    const QString path = folder.filePath(QStringLiteral("lcd.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
    }
    return path;
}

// One black pixel on white is enough here: the picture only has to be a valid input, so that the
// refused value is what the test meets.
QString writePicture(const QTemporaryDir &folder) {
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(3, 3, qRgb(0, 0, 0));
    const QString path = folder.filePath(QStringLiteral("icon.png"));
    picture.save(path);
    return path;
}

// Finds the page by its object name and makes it the current tab. Widgets on a tab behind another
// count as not visible, so the isVisible checks and the clicks in the tests need this switch.
ProgramPage &pageNamed(StudioWindow &window, const QString &name) {
    auto *page = window.pages()->findChild<ProgramPage *>(name);
    Q_ASSERT(page != nullptr);
    window.pages()->setCurrentWidget(page);
    return *page;
}

// Picks the console program that a page stands for by the name the page reports. A name that is
// neither the font nor the image program falls through to the table program.
ConsoleProgram programOf(const ProgramPage &page) {
    if (page.program() == "quelmar-font") {
        return runFontProgram;
    }
    return page.program() == "quelmar-image" ? runImageProgram : runTableProgram;
}

// The strings editor of a page that has one.
StringsInput *stringsOf(ProgramPage &page) {
    // qobject_cast gives null for a page of another type, so the two casts serve as the type test.
    // A page that is neither kind gives null, and callers must not follow that pointer.
    if (auto *glyphs = qobject_cast<GlyphsPage *>(&page)) {
        return glyphs->strings();
    }
    if (auto *text = qobject_cast<TextPage *>(&page)) {
        return text->strings();
    }
    return nullptr;
}

// visualItemRect answers in the viewport's coordinates, so the click goes to the viewport and not
// to the list itself. The row must be in view for its centre to be hit.
void clickRow(QListWidget &list, int row) {
    const QRect place = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
}

} // namespace

// A page answers every change while its run is under way: the newest
// settings win, the display says when it is behind, a message's place is a
// click away, and a wrong value is refused beside its field.
class LiveRunTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changeDuringLongRunShowsOnlyTheLastSettings_data();
    void changeDuringLongRunShowsOnlyTheLastSettings();
    void clickOnMessageSelectsItsPlace_data();
    void clickOnMessageSelectsItsPlace();
    void wrongValueIsRefusedBesideItsField_data();
    void wrongValueIsRefusedBesideItsField();
    void shownTextIsTheLastResultsFile_data();
    void shownTextIsTheLastResultsFile();

private:
    // One recorder serves every row. Its notes are not cleared between tests, which is harmless
    // here because no test of this class reads them.
    RecordedServices services;
};

void LiveRunTest::changeDuringLongRunShowsOnlyTheLastSettings_data() {
    QTest::addColumn<Settings>("changes");
    // Whether the display shows the whole font's sheet, or the strings.
    QTest::addColumn<bool>("sheet");
    QTest::newRow("the scan") << Settings{{"scan", "pages"}} << true;
    QTest::newRow("scan, bit order and invert, one after another")
        << Settings{{"scan", "columns"}, {"bit-order", "lsb"}, {"invert", "true"}} << true;
    // The first change takes back the setting that started the long run, so the last run draws
    // only the file's strings and the sheet is expected to be absent.
    QTest::newRow("back to the strings")
        << Settings{{"all-gb2312", "false"}, {"scan", "pages"}} << false;
}

void LiveRunTest::changeDuringLongRunShowsOnlyTheLastSettings() {
    QFETCH(Settings, changes);
    QFETCH(bool, sheet);
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    QTemporaryDir folder;
    StudioWindow window(services);
    // isVisible is false for any child of a window that was never shown, so the checks on the
    // stale label would mean nothing without this.
    window.show();
    GlyphsPage &page = *window.glyphsPage();
    window.pages()->setCurrentWidget(&page);
    QVERIFY(page.strings()->open(writeStrings(folder, QStringLiteral("欢迎使用\n")), false));
    setField(page, "font", QString::fromUtf8(kUnifont));
    setField(page, "size", QStringLiteral("16"));
    // Lets the first small run finish, so that the page starts from a settled state and its result
    // cannot be counted among those the spy sees.
    settle(page);
    auto *stale = page.findChild<QLabel *>(QStringLiteral("stale"));
    QVERIFY(stale != nullptr);
    QVERIFY(!stale->isVisible());

    // Created only after the first result was shown, so its count covers just the long run and the
    // changes that follow it.
    QSignalSpy shown(&page, &ProgramPage::resultShown);
    setField(page, "all-gb2312", QStringLiteral("true"));
    // Kept before the changes overwrite it, because the test later runs this same command to see
    // what the superseded result would have been.
    const std::vector<std::string> longRun = page.arguments();
    // Checked with no wait after the change: the page has to admit at once that its result is old,
    // not when the next run ends.
    QVERIFY(!page.current());
    QVERIFY(stale->isVisible());
    // There is no settle between the changes, so they arrive one upon another while earlier work
    // may still be going.
    for (const auto &[name, value] : changes) {
        setField(page, name, value);
    }
    settle(page);
    QVERIFY(page.current());
    QVERIFY(!stale->isVisible());
    // The long run's result was never shown, nor any between.
    QCOMPARE(shown.count(), 1);

    // The expected bytes come from a separate run on the page's final arguments. No output file is
    // set, so the C file lands in the console's output.
    MemoryConsole last;
    QCOMPARE(runFontProgram(page.arguments(), last), 0);
    QCOMPARE(bytesOf(page.result().cFile), bytesOf(last.output));
    MemoryConsole superseded;
    QCOMPARE(runFontProgram(longRun, superseded), 0);
    // Shows that the changes matter to the bytes. If both commands made the same output, the
    // comparison above could not tell the last result from the superseded one.
    QVERIFY(superseded.output != last.output);
    QCOMPARE(page.display()->pictures().size(), page.result().pictures.size());
    QVERIFY(!page.display()->pictures().empty());
    // GB2312's 7,445 glyphs on one sheet, or a few strings' glyphs.
    QCOMPARE(page.display()->pictures().front().parts.size() > 7000, sheet);
}

// A place is line and column counted from 1. In ":2:5:" the line is the second, and 测试一下 fills
// columns 1 to 4, so the character complained of stands in column 5.
void LiveRunTest::clickOnMessageSelectsItsPlace_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("selected");
    // This character takes two UTF-16 units in a QString, so the row also shows that the selection
    // covers the whole pair and not half of it.
    QTest::newRow("a character outside code page 936")
        << QStringLiteral("Text") << Settings{} << QStringLiteral("第一行\n测试一下😀\n")
        << QStringLiteral(":2:5:") << QStringLiteral("😀");
    // The 好 after the refused character shows that the selection ends after one character and does
    // not run on to the end of the line.
    QTest::newRow("a character outside GB2312")
        << QStringLiteral("Text") << Settings{{"gb2312", "true"}}
        << QStringLiteral("第一行\n测试一下喆好\n") << QStringLiteral(":2:5:")
        << QStringLiteral("喆");
    QTest::newRow("a character the font lacks")
        << QStringLiteral("Glyphs")
        << Settings{{"font", QString::fromUtf8(kGuoBiao16)}, {"size", "16"}}
        << QStringLiteral("第一行\n测试一下喆\n") << QStringLiteral(":2:5:")
        << QStringLiteral("喆");
}

void LiveRunTest::clickOnMessageSelectsItsPlace() {
    QFETCH(QString, page);
    QFETCH(Settings, settings);
    QFETCH(QString, text);
    QFETCH(QString, place);
    QFETCH(QString, selected);
    // Only the Glyphs row reads this font, so the Text rows still run where it is not installed.
    if (page == QStringLiteral("Glyphs") && !QFile::exists(QString::fromUtf8(kGuoBiao16))) {
        QSKIP("xfonts-intl-chinese is not installed");
    }
    StudioWindow window(services);
    window.show();
    ProgramPage &shown = pageNamed(window, page);
    for (const auto &[name, value] : settings) {
        setField(shown, name, value);
    }
    QPlainTextEdit *editor = stringsOf(shown)->editor();
    // The text goes straight into the editor, with no file behind it, so the places in the
    // messages have to refer to what the editor holds.
    editor->setPlainText(text);
    settle(shown);
    auto *list = shown.findChild<QListWidget *>(QStringLiteral("messages"));
    QVERIFY(list != nullptr);
    // Stays -1 when no message holds the place, which the check after the loop reports. If several
    // do, the last one is clicked.
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().contains(place)) {
            row = i;
        }
    }
    QVERIFY2(row >= 0, qPrintable(place));

    // Clicked again after the cursor moved away, it selects its place again.
    for (int click = 0; click < 2; ++click) {
        // Moving the cursor drops the selection, so the second round cannot pass on what the first
        // click left behind.
        editor->moveCursor(QTextCursor::Start);
        clickRow(*list, row);
        const QTextCursor cursor = editor->textCursor();
        QCOMPARE(cursor.selectedText(), selected);
        QCOMPARE(cursor.block().blockNumber(), 1);
        QCOMPARE(cursor.selectionStart() - cursor.block().position(), 4);
    }
}

void LiveRunTest::wrongValueIsRefusedBesideItsField_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("value");
    // The value reads as width by height, 0 by 16, and not as a hexadecimal number.
    QTest::newRow("a cell 0 wide")
        << QStringLiteral("Glyphs") << QStringLiteral("cell") << QStringLiteral("0x16");
    QTest::newRow("a face not a number")
        << QStringLiteral("Glyphs") << QStringLiteral("face") << QStringLiteral("x");
    QTest::newRow("characters not a code")
        << QStringLiteral("Glyphs") << QStringLiteral("characters") << QStringLiteral("0xZZ");
    QTest::newRow("a threshold past 255")
        << QStringLiteral("Pictures") << QStringLiteral("threshold") << QStringLiteral("300");
    QTest::newRow("a size without its height")
        << QStringLiteral("Pictures") << QStringLiteral("size") << QStringLiteral("16x");
    QTest::newRow("a name no C identifier")
        << QStringLiteral("Text") << QStringLiteral("name") << QStringLiteral("1abc");
}

void LiveRunTest::wrongValueIsRefusedBesideItsField() {
    QFETCH(QString, page);
    QFETCH(QString, fieldName);
    QFETCH(QString, value);
    const std::string field = fieldName.toStdString();
    QTemporaryDir folder;
    StudioWindow window(services);
    window.show();
    ProgramPage &shown = pageNamed(window, page);
    // The Pictures page has no strings editor, so it is given a picture file where the other pages
    // are given strings.
    if (auto *pictures = qobject_cast<PicturesPage *>(&shown)) {
        pictures->addPictures({writePicture(folder)});
    } else {
        QVERIFY(stringsOf(shown)->open(writeStrings(folder, QStringLiteral("欢迎\n")), false));
    }
    // Only a page whose form has a font field gets these two. With them filled in, a missing font
    // or size cannot be what the program complains of.
    if (shown.form()->hasField("font")) {
        setField(shown, "font", QString::fromUtf8(kUnifont));
        setField(shown, "size", QStringLiteral("16"));
    }
    // Set last, after the valid input and settings, so that the newest run is the one that meets
    // the wrong value.
    setField(shown, field, value);
    settle(shown);

    MemoryConsole console;
    // The console program must turn down the very same arguments with status 2. This run also
    // supplies the wording that the page is expected to show.
    QCOMPARE(programOf(shown)(shown.arguments(), console), 2);
    // Only the first line of what the program wrote to its errors is expected beside the field;
    // section(u'\n', 0, 0) cuts off the rest.
    const QString said = QString::fromUtf8(console.errors).section(u'\n', 0, 0);
    // The label's object name is the field's name with " error" added, as in "cell error", so
    // finding it ties the message to that one field.
    auto *error = shown.form()->findChild<QLabel *>(QString::fromStdString(field + " error"));
    QVERIFY(error != nullptr);
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), said);
    QCOMPARE(shown.form()->errorOf(field), said);
    // A refused run must leave nothing that could pass for its result, even if the valid settings
    // before it had already produced a file.
    QVERIFY(shown.result().cFile.empty());
    QVERIFY(shown.result().pictures.empty());
}

void LiveRunTest::shownTextIsTheLastResultsFile_data() {
    QTest::addColumn<QString>("tab");
    QTest::addColumn<Settings>("changes");
    QTest::newRow("C file, changed twice")
        << QStringLiteral("C file") << Settings{{"prefix", "const"}, {"unique", "true"}};
    QTest::newRow("header, changed twice")
        << QStringLiteral("header") << Settings{{"line-ends", "crlf"}, {"prefix", "const"}};
    // The file's bytes are GBK here, so the expected text below has to be decoded by the result's
    // own gbk flag.
    QTest::newRow("C file in GBK") << QStringLiteral("C file") << Settings{{"encoding", "gbk"}};
}

// The C file and the header are laid out off the window's thread: what they
// show in the end is the last result's file, never an earlier one's.
void LiveRunTest::shownTextIsTheLastResultsFile() {
    QFETCH(QString, tab);
    QFETCH(Settings, changes);
    QTemporaryDir folder;
    StudioWindow window(services);
    window.show();
    TextPage &page = *window.textPage();
    window.pages()->setCurrentWidget(&page);
    QVERIFY(page.strings()->open(writeStrings(folder, QStringLiteral("title=欢迎使用\n")), false));
    setField(page, "strings", QStringLiteral("true"));
    // Naming a header makes the program produce one, which the header row needs in order to have
    // text to compare.
    setField(page, "header", folder.filePath(QStringLiteral("lcd.h")));
    auto *outputs = page.findChild<QTabWidget *>(QStringLiteral("outputs"));
    auto *text = page.findChild<QPlainTextEdit *>(tab);
    QVERIFY(outputs != nullptr && text != nullptr);
    // The editor sits inside the tab's page, and setCurrentWidget takes only that page, so the
    // editor's parent is passed.
    outputs->setCurrentWidget(text->parentWidget());
    for (const auto &[name, value] : changes) {
        setField(page, name, value);
    }
    settle(page);
    const PageResult &result = page.result();
    // Picks the file that belongs to the tab under test. The emptiness check after it keeps an
    // empty editor from matching an empty file.
    const std::string &file = tab == QStringLiteral("C file") ? result.cFile : result.header;
    QVERIFY(!file.empty());
    // The editor shows lines, whatever ends them.
    const QString lines =
        page_runs::textOf(file, result.gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // settle waits for the run but not for the text to be laid out, so this comparison is
    // repeated, with events processed in between, until it holds or times out.
    QTRY_COMPARE(text->toPlainText(), lines);
}

// The class is declared in a .cpp file, so its moc output has to be included at the end; without
// it the Q_OBJECT members would have no definitions.
QTEST_MAIN(LiveRunTest)
#include "LiveRunTest.moc"
