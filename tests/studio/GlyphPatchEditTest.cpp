/*
 * Draws on glyphs with simulated mouse strokes and checks the pixels, the undo history and the
 * patch file that come out. The canvas and editor are first tested alone; the later tests drive a
 * whole window, where setUp gives the page its strings and font, openGlyph double-clicks a glyph
 * in the display, and OK writes the patch. What a stroke should do is computed apart from the
 * canvas by stroked, so the two can be compared. The page's result changes only with a new run, so
 * a test settles the page after an edit before it reads glyphs or bytes. The same settings are
 * then run through the font program in this process, and its files must equal the page's bytes.
 */
#include "jobs/font/FontJob.h"
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "studio/DisplayView.h"
#include "studio/GlyphCanvas.h"
#include "studio/GlyphEditor.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/StringsInput.h"
#include "studio/StudioWindow.h"
#include "tests/studio/StudioFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

// Each stroke a path of pixels: one pixel is a click, more a drag.
using Strokes = std::vector<std::vector<QPoint>>;
using Settings = std::vector<std::pair<std::string, QString>>;
// Lets the test data tables hold this type as a column, for QFETCH to take out again.
Q_DECLARE_METATYPE(Strokes)
Q_DECLARE_METATYPE(Settings)

namespace {

// A font of the system, not of this project: the tests that run the page skip where it is not
// installed, while the canvas and editor tests draw their own pictures and do not need it.
constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

// A file that cannot be opened reads as no bytes, just as an empty one does.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the length from the string, so a zero byte inside does not cut the copy short.
QByteArray bytesOf(const std::string &text) {
    return {text.data(), qsizetype(text.size())};
}

// Replaces what the file held; empty bytes leave an empty file. The file closes on return, so the
// page or the program can read it straight away. A failed QVERIFY leaves only this helper, not the
// test that called it.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A picture drawn with '#' and '.', a string a row.
PixelGrid gridOf(const QStringList &rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    PixelGrid grid(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (rows[y][x] == u'#') {
                grid.light(x, y);
            }
        }
    }
    return grid;
}

// The reverse of gridOf. Grids are compared as rows of text so that a failed QCOMPARE prints
// pixels one can read.
QStringList rowsOf(const PixelGrid &grid) {
    QStringList rows;
    for (int y = 0; y < grid.height; ++y) {
        QString row;
        for (int x = 0; x < grid.width; ++x) {
            row += grid.lit(x, y) ? u'#' : u'.';
        }
        rows.push_back(row);
    }
    return rows;
}

// What a stroke does by the canvas's rule: its first pixel toggles, and
// every pixel after it takes that pixel's new state.
PixelGrid stroked(PixelGrid grid, const std::vector<QPoint> &path) {
    // Read before the loop, which overwrites the first pixel: a path that starts on a lit pixel
    // darkens all of its pixels, whatever each was before. The path must not be empty. The grid is
    // a copy, so the caller's stays as it was.
    const bool lit = !grid.lit(path.front().x(), path.front().y());
    for (const QPoint pixel : path) {
        // Pixels lie row after row: in a grid 8 wide, (7, 2) is entry 2 * 8 + 7 = 23.
        grid.pixels[std::size_t(pixel.y() * grid.width + pixel.x())] = lit ? 1 : 0;
    }
    return grid;
}

// Draws the stroke with the mouse, as a user does.
void draw(GlyphCanvas &canvas, const std::vector<QPoint> &path) {
    // The path needs at least one pixel. With just one there are no moves, and the press and
    // release on the same spot make a click.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, canvas.centreOf(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) {
        QTest::mouseMove(&canvas, canvas.centreOf(path[i]));
    }
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, canvas.centreOf(path.back()));
}

// Finds the button by its object name, not by the text it shows. A click on a disabled button
// would do nothing, so that is checked first, and a failure names the button.
void press(QWidget &parent, const char *button) {
    auto *found = parent.findChild<QPushButton *>(QString::fromUtf8(button));
    QVERIFY2(found != nullptr, button);
    QVERIFY2(found->isEnabled(), button);
    QTest::mouseClick(found, Qt::LeftButton);
}

// The glyph of the character as the page's last run drew it.
PixelGrid glyphOf(const GlyphsPage &page, char16_t character) {
    // The first array that holds the character wins, and its place among the characters is also
    // the index of its picture. Without a result, or without the character, the grid comes back
    // empty.
    if (const auto &glyphs = page.result().glyphs) {
        for (const GlyphArray &array : glyphs->arrays) {
            if (const std::size_t at = array.characters.find(character);
                at != std::u16string::npos) {
                return array.picture(at);
            }
        }
    }
    return {};
}

// The character's first place in the display.
std::optional<std::pair<std::size_t, DisplayPart>> partOf(const GlyphsPage &page,
                                                          char16_t character) {
    // The picture's index goes along with the part because a part's place is relative to its
    // picture, and originOf needs the index to find it in the view. The part is a copy, so it
    // outlasts a later run that replaces the pictures.
    const std::vector<DisplayPicture> &pictures = page.display()->pictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        for (const DisplayPart &part : pictures[i].parts) {
            if (part.character == character) {
                return std::pair{i, part};
            }
        }
    }
    return std::nullopt;
}

// Whether the display marks the character's glyph as drawn by hand: its
// corner in the mark's colour, and "patched" in what the mouse is told.
bool marked(GlyphsPage &page, char16_t character) {
    const auto found = partOf(page, character);
    if (!found) {
        return false;
    }
    const auto &[picture, part] = *found;
    DisplayView &view = *page.display();
    const QImage shot = view.grab().toImage();
    // QRect::right() is the last column inside, so one is added to reach the edge. At zoom 4 a
    // part at column 0, 16 wide, ends at (15 + 1) * 4 = 64; the point tested is two left and one
    // down, at (62, 1), inside the last pixel's square.
    const QPoint corner =
        view.originOf(picture) + QPoint(part.place.right() + 1, part.place.top()) * view.zoom();
    const bool cornerMarked = shot.pixel(corner + QPoint(-2, 1)) == DisplayView::kMark;
    const bool told = view.aboutAt(corner + QPoint(-2, 1)).contains(QStringLiteral("patched"));
    // The part's own flag, the drawn colour and the mouse text must all agree.
    return part.marked && cornerMarked && told;
}

} // namespace

// Glyphs fixed by hand on the Glyphs page: the editor's strokes, its
// history, and the --patch file it writes, which quelmar-font reads to make
// the page's own bytes.
class GlyphPatchEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no row sees the files or
    // messages of another.
    void init();
    void strokeSetsThePixels_data();
    void strokeSetsThePixels();
    void undoAndRedoRestoreThePixels();
    void editedGlyphIsWhatQuelmarFontMakesWithThePatch_data();
    void editedGlyphIsWhatQuelmarFontMakesWithThePatch();
    void patchOfAnotherGlyphStaysInTheFile();
    void fontsGlyphComesBackWhenItsPatchIsTakenOut();
    void patchFileThatCannotBeWrittenChangesNothing_data();
    void patchFileThatCannotBeWrittenChangesNothing();

private:
    // The page on the strings, Unifont at 16 px, its files in the folder.
    void setUp(GlyphsPage &page, const Settings &settings = {});
    // Double-clicks the character's glyph in the display: the editor opens.
    void openGlyph(GlyphsPage &page, char16_t character);
    // Opens the glyph, draws the strokes and presses OK.
    void editGlyph(GlyphsPage &page, char16_t character, const Strokes &strokes);
    // The page's C file and header, and those of its command line, the same.
    void compareWithTheProgram(GlyphsPage &page);

    // Only builds the path; nothing is created. init must have made the folder.
    QString file(const char *name) const { return folder->filePath(QString::fromUtf8(name)); }

    // The window's dialogs as the tests see them: saveNext is the path a save question gets, and
    // told gathers the messages shown. It is a member, so it outlives the windows that the tests
    // build on it.
    RecordedServices services;
    // Replacing the pointer deletes the old folder with its files.
    std::unique_ptr<QTemporaryDir> folder;
};

void GlyphPatchEditTest::init() {
    services = RecordedServices();
    folder = std::make_unique<QTemporaryDir>();
}

void GlyphPatchEditTest::setUp(GlyphsPage &page, const Settings &settings) {
    // Both strings mix in what the tests edit: full-width Chinese glyphs and the half-width M.
    writeFile(file("lcd.txt"), QStringLiteral("title=欢迎使用\nmenu=设置 Menu\n").toUtf8());
    QVERIFY(page.strings()->open(file("lcd.txt"), false));
    setField(page, "strings", QStringLiteral("true"));
    setField(page, "ascii", QStringLiteral("true"));
    setField(page, "font", QString::fromUtf8(kUnifont));
    setField(page, "size", QStringLiteral("16"));
    setField(page, "output", file("out.c"));
    setField(page, "header", file("out.h"));
    // Applied after the defaults so that a row can override them, and before the save below, which
    // takes its encoding from the "from" field.
    for (const auto &[name, value] : settings) {
        setField(page, name, value);
    }
    // Saved as the page reads it, for the command line to read the same.
    QVERIFY(page.strings()->save(page.form()->value("from") == QStringLiteral("gbk")));
    // The checks after this end only setUp when they fail, so each caller asks currentTestFailed()
    // before it goes on.
    settle(page);
    QVERIFY2(page.result().usage.isEmpty(), qPrintable(page.result().usage));
    QVERIFY(page.result().glyphs != nullptr);
}

void GlyphPatchEditTest::openGlyph(GlyphsPage &page, char16_t character) {
    // Needs a settled page, as both the display's parts and the glyph compared at the end come
    // from the last run.
    const auto found = partOf(page, character);
    QVERIFY(found.has_value());
    const auto &[picture, part] = *found;
    DisplayView &view = *page.display();
    // One pixel in from the glyph's corner, clicked at the middle of its square. For a part at
    // (16, 0) and zoom 4 that is pixel (17, 1), so the point is (17 * 4 + 2, 1 * 4 + 2) = (70, 6)
    // from the picture's origin.
    const QPoint pixel = part.place.topLeft() + QPoint(1, 1);
    const QPoint point =
        view.originOf(picture) + pixel * view.zoom() + QPoint(view.zoom() / 2, view.zoom() / 2);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, point);
    QVERIFY(page.glyphEditor()->isVisible());
    QCOMPARE(page.glyphEditor()->character(), character);
    QCOMPARE(rowsOf(page.glyphEditor()->canvas()->picture()), rowsOf(glyphOf(page, character)));
}

void GlyphPatchEditTest::editGlyph(GlyphsPage &page, char16_t character, const Strokes &strokes) {
    openGlyph(page, character);
    for (const std::vector<QPoint> &path : strokes) {
        draw(*page.glyphEditor()->canvas(), path);
    }
    // Does not wait for the new result; the caller settles the page before it reads one or opens
    // another glyph.
    press(*page.glyphEditor(), "OK");
}

void GlyphPatchEditTest::compareWithTheProgram(GlyphsPage &page) {
    // The arguments and the result must belong to the same settings, so the page settles first and
    // must then be current.
    settle(page);
    QVERIFY(page.current());
    const PageResult &result = page.result();
    QVERIFY2(result.usage.isEmpty(), qPrintable(result.usage));
    MemoryConsole console;
    // Runs inside the test, with a console in memory. It writes out.c and out.h, the names setUp
    // put in the form, so it has to come before they are read.
    QCOMPARE(runFontProgram(page.arguments(), console), 0);
    QCOMPARE(bytesOf(result.cFile), readAll(file("out.c")));
    QCOMPARE(bytesOf(result.header), readAll(file("out.h")));
}

void GlyphPatchEditTest::strokeSetsThePixels_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<Strokes>("strokes");
    QTest::addColumn<QStringList>("after");
    const QStringList plain{"....", ".##.", "....", "...."};
    // The braces nest as strokes, then the pixels of one stroke, then x and y.
    QTest::newRow("click lights a dark pixel")
        << plain << Strokes{{{0, 0}}} << QStringList{"#...", ".##.", "....", "...."};
    QTest::newRow("click darkens a lit pixel")
        << plain << Strokes{{{1, 1}}} << QStringList{"....", "..#.", "....", "...."};
    // Only the first pixel, (0, 1), decides: it was dark, so the two lit pixels after it stay lit
    // instead of toggling.
    QTest::newRow("drag from a dark pixel lights the lit and the dark")
        << plain << Strokes{{{0, 1}, {1, 1}, {2, 1}, {3, 1}}}
        << QStringList{"....", "####", "....", "...."};
    // (1, 1) was lit, so the stroke darkens: (2, 1) goes dark too, and (3, 1) and (3, 2) were dark
    // already.
    QTest::newRow("drag from a lit pixel darkens what it passes")
        << plain << Strokes{{{1, 1}, {2, 1}, {3, 1}, {3, 2}}}
        << QStringList{"....", "....", "....", "...."};
    // The mouse is reported only at (0, 0) and (3, 3). The canvas has to fill in (1, 1), which was
    // lit already, and (2, 2).
    QTest::newRow("fast drag paints the pixels between")
        << plain << Strokes{{{0, 0}, {3, 3}}} << QStringList{"#...", ".##.", "..#.", "...#"};
    // Two strokes of one pixel, not one stroke of two: each press toggles afresh, so (2, 3) lights
    // and then darkens.
    QTest::newRow("two clicks on one pixel give it back")
        << plain << Strokes{{{2, 3}}, {{2, 3}}} << plain;
}

void GlyphPatchEditTest::strokeSetsThePixels() {
    QFETCH(QStringList, before);
    QFETCH(Strokes, strokes);
    QFETCH(QStringList, after);
    GlyphCanvas canvas;
    canvas.setPicture(gridOf(before));
    // The mouse aims at the middle of a pixel's square, so the squares must be large enough to
    // tell apart.
    QVERIFY(canvas.zoom() >= 8);
    // Made after setPicture, so that it counts strokes alone.
    QSignalSpy told(&canvas, &GlyphCanvas::stroked);
    for (const std::vector<QPoint> &path : strokes) {
        draw(canvas, path);
    }
    QCOMPARE(rowsOf(canvas.picture()), after);
    // One signal a stroke, however many pixels it passes. It carries the picture from before the
    // stroke, so the first signal must hold the picture as it was set.
    QCOMPARE(told.size(), qsizetype(strokes.size()));
    QCOMPARE(rowsOf(told.front().front().value<PixelGrid>()), before);
}

void GlyphPatchEditTest::undoAndRedoRestoreThePixels() {
    GlyphEditor editor;
    const QStringList opened{"#.......", "........", "........"};
    editor.edit(u'A', QStringLiteral("A 0x41"), gridOf(opened), false);
    const std::vector<QPoint> line{{0, 1}, {1, 1}, {2, 1}};
    const std::vector<QPoint> dot{{7, 2}};
    draw(*editor.canvas(), line);
    const QStringList afterLine = rowsOf(editor.canvas()->picture());
    draw(*editor.canvas(), dot);
    const QStringList afterDot = rowsOf(editor.canvas()->picture());
    // The strokes nest in the order drawn, the line inside and the dot outside.
    QCOMPARE(afterDot, rowsOf(stroked(stroked(gridOf(opened), line), dot)));

    // One undo takes back a whole stroke: the first removes the dot, the second all three pixels
    // of the line.
    press(editor, "Undo");
    QCOMPARE(rowsOf(editor.canvas()->picture()), afterLine);
    press(editor, "Undo");
    QCOMPARE(rowsOf(editor.canvas()->picture()), opened);
    QVERIFY(!editor.canUndo());
    press(editor, "Redo");
    QCOMPARE(rowsOf(editor.canvas()->picture()), afterLine);
    press(editor, "Redo");
    QCOMPARE(rowsOf(editor.canvas()->picture()), afterDot);
    QVERIFY(!editor.canRedo());

    // A stroke after an undo leaves nothing to redo.
    press(editor, "Undo");
    draw(*editor.canvas(), {{0, 0}});
    QVERIFY(!editor.canRedo());
    // The dot was undone, so the new stroke starts from the picture with the line only. (0, 0) was
    // lit from the start, so the click darkens it.
    QCOMPARE(rowsOf(editor.canvas()->picture()), rowsOf(stroked(gridOf(afterLine), {{0, 0}})));
}

void GlyphPatchEditTest::editedGlyphIsWhatQuelmarFontMakesWithThePatch_data() {
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("character");
    QTest::addColumn<Strokes>("strokes");
    // Whether a stroke lights or darkens depends on the font's own pixel under its start, so the
    // rows give no expected picture; the test works it out from the glyph.
    QTest::newRow("a pixel of 欢 lit") << Settings{} << QStringLiteral("欢") << Strokes{{{0, 0}}};
    QTest::newRow("设 cleared and drawn in pages, lsb first")
        << Settings{{"scan", "pages"}, {"bit-order", "lsb"}} << QStringLiteral("设")
        << Strokes{{{0, 15}, {1, 15}, {2, 15}}, {{5, 5}, {5, 6}, {5, 7}}};
    QTest::newRow("a half-width M, inverted, in records")
        << Settings{{"invert", "true"}, {"form", "records"}} << QStringLiteral("M")
        << Strokes{{{0, 0}, {1, 0}, {2, 0}}, {{3, 8}}};
    QTest::newRow("strings read as gbk")
        << Settings{{"from", "gbk"}} << QStringLiteral("使") << Strokes{{{2, 2}, {2, 12}}};
}

void GlyphPatchEditTest::editedGlyphIsWhatQuelmarFontMakesWithThePatch() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    QFETCH(Settings, settings);
    QFETCH(QString, character);
    QFETCH(Strokes, strokes);
    // The character must fit one UTF-16 unit, since the page looks glyphs up by char16_t.
    const char16_t glyph = character.front().unicode();
    StudioWindow window(services);
    GlyphsPage &page = *window.glyphsPage();
    setUp(page, settings);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Taken before the edit, while the page's result still shows the font's glyph.
    PixelGrid expected = glyphOf(page, glyph);
    for (const std::vector<QPoint> &path : strokes) {
        expected = stroked(expected, path);
    }
    // No patch file is named yet, so OK asks where to save, and this is the answer. The chosen
    // path must then appear in the form's patch field.
    services.saveNext = file("lcd_patch.txt");
    editGlyph(page, glyph, strokes);
    QVERIFY(!page.glyphEditor()->isVisible());
    QCOMPARE(page.form()->value("patch"), file("lcd_patch.txt"));
    QVERIFY(services.told.isEmpty());
    QVERIFY(page.commandLine().contains(QStringLiteral("--patch")));
    // Settles the page as well, so the glyph read next comes from the patched run.
    compareWithTheProgram(page);
    QCOMPARE(rowsOf(glyphOf(page, glyph)), rowsOf(expected));
    QVERIFY(marked(page, glyph));
}

void GlyphPatchEditTest::patchOfAnotherGlyphStaysInTheFile() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    StudioWindow window(services);
    GlyphsPage &page = *window.glyphsPage();
    setUp(page);
    if (QTest::currentTestFailed()) {
        return;
    }
    // A file written by hand: its own form, a glyph no string uses.
    QString rows = QStringLiteral("温\n");
    for (int y = 0; y < 16; ++y) {
        // Even rows are full and odd rows empty, so row 0 is sixteen '#', which the check on the
        // written file looks for.
        rows += QString(16, y % 2 == 0 ? u'#' : u'.') + u'\n';
    }
    writeFile(file("fixes.txt"), rows.toUtf8());
    // With a file named in the form, OK writes back to it and no save path is needed.
    setField(page, "patch", file("fixes.txt"));
    settle(page);
    editGlyph(page, u'迎', {{{4, 4}}});
    QVERIFY(services.told.isEmpty());
    // In the system's line ends, as the page writes it.
    const QString written = QString::fromUtf8(readAll(file("fixes.txt"))).remove(QLatin1Char('\r'));
    // The glyph written by hand is kept and comes first, now in the page's form: a heading with
    // the character and its code, and each row as a comment.
    QVERIFY2(written.startsWith(QStringLiteral("// 温 0xCEC2\n// ################\n")),
             qPrintable(written));
    // The new glyph follows after a blank line.
    QVERIFY(written.contains(QStringLiteral("\n\n// 迎 0xD3AD\n")));
    compareWithTheProgram(page);
    QVERIFY(marked(page, u'迎'));
    // This character is in the strings but has no patch, so the mark must not spread to it.
    QVERIFY(!marked(page, u'欢'));
}

void GlyphPatchEditTest::fontsGlyphComesBackWhenItsPatchIsTakenOut() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    StudioWindow window(services);
    GlyphsPage &page = *window.glyphsPage();
    setUp(page);
    if (QTest::currentTestFailed()) {
        return;
    }
    // Kept from before any patch, to compare with once every patch is gone.
    const std::string unpatched = page.result().cFile;
    const PixelGrid font = glyphOf(page, u'欢');
    services.saveNext = file("lcd_patch.txt");
    editGlyph(page, u'欢', {{{0, 0}, {0, 15}}});
    // openGlyph compares the editor with the last run, so each edit has to settle before the next
    // glyph opens.
    settle(page);
    // A second patch, which must survive when the first is taken out. The patch field already
    // names the file, so this edit adds to it.
    editGlyph(page, u'用', {{{1, 1}}});
    settle(page);
    // Without a real change here, finding the font's glyph again below would prove nothing.
    QVERIFY(rowsOf(glyphOf(page, u'欢')) != rowsOf(font));

    openGlyph(page, u'欢');
    // Takes the patch out and closes the editor by itself, with no OK.
    press(*page.glyphEditor(), "Use the font's glyph");
    QVERIFY(!page.glyphEditor()->isVisible());
    compareWithTheProgram(page);
    QCOMPARE(rowsOf(glyphOf(page, u'欢')), rowsOf(font));
    QVERIFY(!marked(page, u'欢'));
    QVERIFY(marked(page, u'用'));
    const QString written = QString::fromUtf8(readAll(file("lcd_patch.txt")));
    QVERIFY(!written.contains(u'欢'));
    QVERIFY(written.contains(u'用'));

    openGlyph(page, u'用');
    press(*page.glyphEditor(), "Use the font's glyph");
    compareWithTheProgram(page);
    // With the last patch gone the whole C file, not just the glyph, must be what it was at the
    // start.
    QCOMPARE(page.result().cFile, unpatched);
    QVERIFY(services.told.isEmpty());
}

// patchField is the file named in the form beforehand, and chosen the answer to the save question.
// fileBecomes is what the named file holds by the time OK is pressed, where no bytes mean that a
// folder takes its place. told says whether a message is expected.
void GlyphPatchEditTest::patchFileThatCannotBeWrittenChangesNothing_data() {
    QTest::addColumn<QString>("patchField");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("fileBecomes");
    QTest::addColumn<bool>("told");
    QTest::newRow("chosen in a folder that is not there")
        << QString() << QStringLiteral("no such folder/lcd_patch.txt") << QByteArray() << true;
    // setUp writes lcd.txt as a plain file, so nothing can be created beneath it.
    QTest::newRow("chosen under a file, not a folder")
        << QString() << QStringLiteral("lcd.txt/lcd_patch.txt") << QByteArray() << true;
    QTest::newRow("named file turned into no patch file")
        << QStringLiteral("fixes.txt") << QString() << QByteArray("中\n#.#\n") << true;
    QTest::newRow("named file turned into a folder")
        << QStringLiteral("fixes.txt") << QString() << QByteArray() << true;
    // Calling off the save question is the user's own choice, so it brings no message.
    QTest::newRow("no file chosen") << QString() << QString() << QByteArray() << false;
}

void GlyphPatchEditTest::patchFileThatCannotBeWrittenChangesNothing() {
    if (!QFile::exists(QString::fromUtf8(kUnifont))) {
        QSKIP("xfonts-unifont is not installed");
    }
    QFETCH(QString, patchField);
    QFETCH(QString, chosen);
    QFETCH(QByteArray, fileBecomes);
    QFETCH(bool, told);
    StudioWindow window(services);
    GlyphsPage &page = *window.glyphsPage();
    setUp(page);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QString named = patchField.isEmpty() ? QString() : folder->filePath(patchField);
    if (!named.isEmpty()) {
        // The patch file starts out empty and the page settles on it, so the result kept below is
        // that of a working page.
        writeFile(named, QByteArray());
        setField(page, "patch", named);
        settle(page);
    }
    services.saveNext = chosen.isEmpty() ? QString() : folder->filePath(chosen);
    const std::string cFile = page.result().cFile;
    const QString command = page.commandLine();
    const PixelGrid font = glyphOf(page, u'迎');

    openGlyph(page, u'迎');
    draw(*page.glyphEditor()->canvas(), {{3, 3}});
    // Taken before OK, to show afterwards that the stroke was not lost.
    const QStringList edited = rowsOf(page.glyphEditor()->canvas()->picture());
    // Changed on the disk while the editor was open.
    if (!named.isEmpty()) {
        // The name has to be free before a folder can take it.
        QFile::remove(named);
        if (fileBecomes.isEmpty()) {
            QVERIFY(QDir(folder->path()).mkdir(patchField));
        } else {
            writeFile(named, fileBecomes);
        }
    }
    press(*page.glyphEditor(), "OK");
    QCOMPARE(services.told.size(), told ? 1 : 0);
    if (told) {
        // The message must name the file at fault: the chosen one when the form named none,
        // otherwise the one in the form. Only the last part of the path is looked for.
        const QString about = named.isEmpty() ? chosen : patchField;
        QVERIFY2(services.told.front().contains(QFileInfo(about).fileName()),
                 qPrintable(services.told.front()));
    }
    // The editor stays open with the stroke in it, so the user can try again, while the form and
    // the command line keep their old values.
    QVERIFY(page.glyphEditor()->isVisible());
    QCOMPARE(rowsOf(page.glyphEditor()->canvas()->picture()), edited);
    QCOMPARE(page.form()->value("patch"), named);
    QCOMPARE(page.commandLine(), command);
    if (!services.saveNext.isEmpty()) {
        QVERIFY(!QFile::exists(services.saveNext));
    }
    // What someone else put in the file must not be overwritten.
    if (!fileBecomes.isEmpty()) {
        QCOMPARE(readAll(named), fileBecomes);
    }
    // Gives a run that the failed OK might have started time to show in the result, which must
    // still be the old one.
    settle(page);
    QCOMPARE(page.result().cFile, cFile);
    QCOMPARE(rowsOf(glyphOf(page, u'迎')), rowsOf(font));
}

// Makes a main with the QApplication that widgets need. The .moc is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(GlyphPatchEditTest)
#include "GlyphPatchEditTest.moc"
