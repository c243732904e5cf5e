/*
 * Checks the dotted underlines that Text1 puts under characters outside GB2312, and the tooltip
 * that explains them. The tests type or edit text through the fixture and read the marks back with
 * markedRuns, which turns the layout formats of each text block into document positions. Marks are
 * display only, so other tests confirm that the text and its converted table stay the same. Each
 * test row works on a newly opened window.
 */
#include "conversion/Module1.h"
#include "tests/window/Form1Fixture.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

#include <utility>
#include <vector>

namespace {

// Marked runs as (document position, length).
using Runs = std::vector<std::pair<int, int>>;

// Reads the formats laid over each block's layout, which are not part of the document's own
// character formats. Their starts count from the block, so the block's position is added. A break
// takes one position: in 中喆, break, 堃文 the second block starts at 3, and its mark is (3, 1).
Runs markedRuns(const TextBox *box) {
    Runs runs;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::DotLine) {
                // Readable in light and dark themes alike.
                if (range.format.underlineColor() != box->palette().color(QPalette::Link)) {
                    // No real run has this value, so a wrong colour fails whichever comparison the
                    // caller makes.
                    return {{-1, -1}};
                }
                runs.emplace_back(block.position() + range.start, range.length);
            }
        }
    }
    return runs;
}

} // namespace

// Lets QtTest store Runs in a data column and fetch it again.
Q_DECLARE_METATYPE(Runs)

class Gb2312MarksTest : public QObject {
    Q_OBJECT

    Form1Fixture window;

private Q_SLOTS:
    void init() { window.open(); }
    void cleanup() { window.close(); }

    // 喆 86B4, 堃 88D2, 镕 E946 and 運 DF5C are GBK's own; € is 0x80.
    void marksWhatAGb2312FontCannotShow_data() {
        QTest::addColumn<std::u16string>("text");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("none") << std::u16string(u"欢迎使用液晶显示模块，0z ·—") << Runs{};
        QTest::newRow("one") << std::u16string(u"朱镕基") << Runs{{1, 1}};
        // Neighbouring marked characters form one run even when they differ in kind: 運 and the two
        // euro signs at 3 to 5 give (3, 3).
        QTest::newRow("runs merged") << std::u16string(u"喆堃中運€€") << Runs{{0, 2}, {3, 3}};
        QTest::newRow("at a line break") << std::u16string(u"中喆\r\n堃文") << Runs{{1, 1}, {3, 1}};
        QTest::newRow("refused ones left to the notice")
            << std::u16string(u"A喆\u30FB\u00A0\U0001F600") << Runs{{1, 1}};
    }
    void marksWhatAGb2312FontCannotShow() {
        QFETCH(std::u16string, text);
        QFETCH(Runs, runs);
        window.type(text);
        QCOMPARE(markedRuns(window.Text1), runs);
        // Replacing the whole text must give the same marks as inserting it, so both ways in are
        // compared.
        window.Text1->setText(text);
        QCOMPARE(markedRuns(window.Text1), runs);
    }

    void marksFollowEditsClearAndSelectAll() {
        window.type(u"喆堃運");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(markedRuns(window.Text1), (Runs{{0, 3}}));
        QTextCursor cursor(window.Text1->document());
        cursor.setPosition(1);
        // This cursor edits the document without moving the visible caret. The new character
        // splits the run: position 0 stays marked, 1 is plain, and the other two move to 2 and 3.
        cursor.insertText(QStringLiteral("中"));
        QCOMPARE(markedRuns(window.Text1), (Runs{{0, 1}, {2, 2}}));
        QTest::mouseClick(window.Text1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(markedRuns(window.Text1), (Runs{{0, 1}, {2, 2}}));
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QCOMPARE(markedRuns(window.Text1), Runs{});
        window.type(u"中€");
        QCOMPARE(markedRuns(window.Text1), (Runs{{1, 1}}));
    }

    void markedTextConvertsToTheSameTable() {
        const std::u16string text = u"朱镕基喆€";
        window.type(text);
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(text));
        QCOMPARE(window.Text1->text(), text);
        QVERIFY(window.fakes.notices.shown.empty());
    }

    void hoverOverAMarkShowsItsCode() {
        window.type(u"中喆");
        QTextCursor cursor(window.Text1->document());
        cursor.setPosition(1);
        const QRect before = window.Text1->cursorRect(cursor);
        // The caret rectangle at position 1 lies between the two characters, so three pixels to
        // the right is over 喆 and three to the left is over 中.
        const QPoint onMark = before.center() + QPoint(3, 0);
        QHelpEvent help(QEvent::ToolTip, onMark, window.Text1->viewport()->mapToGlobal(onMark));
        // Goes to the viewport, since cursorRect gives viewport coordinates.
        QApplication::sendEvent(window.Text1->viewport(), &help);
        QCOMPARE(
            QToolTip::text(),
            QStringLiteral("“喆”（0x86B4）不在 GB2312 中，只带 GB2312 字库的液晶模块显示不了它。"));

        const QPoint onPlain = before.center() - QPoint(3, 0);
        QHelpEvent plain(QEvent::ToolTip, onPlain, window.Text1->viewport()->mapToGlobal(onPlain));
        QApplication::sendEvent(window.Text1->viewport(), &plain);
        // Qt hides a tooltip after a short delay, so the check is repeated until it holds or times
        // out.
        QTRY_VERIFY(QToolTip::text().isEmpty() || !QToolTip::isVisible());
    }
};

QTEST_MAIN(Gb2312MarksTest)
#include "Gb2312MarksTest.moc"
