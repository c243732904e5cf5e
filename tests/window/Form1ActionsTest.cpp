/*
 * Drives the window with simulated mouse and key events and checks what reaches its text boxes,
 * its status bar and the fake services. Qt Test calls init before each test or data row and
 * cleanup after it, so the click counts in a test start from a newly opened window. Notices are
 * recorded in the order shown, the clipboard counts its writes, and the clock stands still until a
 * test moves it. The tests fall into groups: selecting and converting, copying, the clock text,
 * and the messages that appear from the tenth click on.
 */
#include "conversion/Module1.h"
#include "tests/window/Form1Fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTimer>

namespace {

const Notice kCopied{u"\u8F6C\u6362\u5185\u5BB9\u5DF2\u7ECF\u590D\u5236\u5230\u526A\u5207\u677F",
                     u"\u63D0\u793A", NoticeIcon::information};

const std::u16string kWindowMessage =
    u"\u4F60\u597D\uFF0C\u6211\u662F"
    u"Dessimor\uFF0C\u611F\u8C22\u4F60\u4F7F\u7528\u8FD9\u4E2A\u8F6F\u4EF6\uFF01\u5E0C\u671B"
    u"\u4F60\u80FD\u559C\u6B22\uFF01\r\n"
    u"\u8FD9\u662F\u4E00\u4E2A\u9690\u85CF\u7684\u5F69\u86CB\uFF01\u54C8\u54C8\uFF01\r\n"
    u"\u4F60\u80FD\u628A\u8FD9\u4E2A\u70B9\u51FA\u6765\u8BC1\u660E\u4F60\u771F\u7684\u5F88\u86CB"
    u"\u75BC\uFF01\u751F\u6D3B\u6709\u65F6\u5019\u9700\u8981\u70B9\u60CA\u559C~\r\n"
    u"\u8FD9\u4E2A\u8F6F\u4EF6\u7684\u5B8C\u5DE5\u65F6\u95F4\u662F\uFF1A"
    u"2014\u5E74"
    u"6\u6708"
    u"20\u65E5 00:55:35 \u4E8E\u81EA\u5DF1\u7684\u5C0F\u7A9D~";
const std::u16string kPanelMessage =
    u"\u6709\u68A6\u60F3\u7684\u4EBA\uFF0C\u5FD7\u5728\u56DB\u65B9\r\n"
    u"\u6709\u52C7\u6C14\u7684\u4EBA\uFF0C\u95EF\u8361\u5929\u6DAF\r\n"
    u"\u6709\u4FE1\u4EF0\u7684\u4EBA\uFF0C\u65E0\u60E7\u8270\u96BE\r\n"
    u"\u53EA\u8981\u7EA2\u65D7\u5728\u98D8\uFF0C\u6211\u4EEC\u7684\u9635\u5730\u5C31\u5728\r\n"
    u"                       \u2014\u2014Halbrenn";
const std::u16string kHiddenTitle = u"\u53D1\u73B0\u5F69\u86CB\u54AF\uFF01";

// A point of the window that no control covers.
const QPoint kBareSurface(40, 120);

} // namespace

class Form1ActionsTest : public QObject {
    Q_OBJECT

    Form1Fixture window;

    // Goes through the button as a user would, so the table in Text2 comes from the window's own
    // click handling and not from a direct call to Module1.
    void convert(std::u16string_view text) {
        window.type(text);
        QTest::mouseClick(window.Command1, Qt::LeftButton);
    }

    // Counts notices equal to the wanted one in text, title and icon. One that differs in a single
    // character is not counted, so a result of 0 does not show that nothing appeared; tests that
    // need that look at the whole list.
    std::size_t hiddenNotices(std::u16string_view message) const {
        const Notice wanted{std::u16string(message), kHiddenTitle, NoticeIcon::none};
        return static_cast<std::size_t>(std::count(window.fakes.notices.shown.begin(),
                                                   window.fakes.notices.shown.end(), wanted));
    }

private Q_SLOTS:
    void init() { window.open(); }
    void cleanup() { window.close(); }

    void clickInInputSelectsAllOfIt() {
        window.type(u"欢迎使用\r\n液晶显示");
        // A Qt scroll area takes its mouse events on the viewport, so the click is sent there and
        // not to Text1 itself.
        QTest::mouseClick(window.Text1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(window.Text1->selectedText(), std::u16string(u"欢迎使用\r\n液晶显示"));
    }

    void dragInInputEndsSelectingAllOfIt() {
        window.type(u"欢迎使用液晶显示");
        QWidget *viewport = window.Text1->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(viewport, QPoint(30, 6));
        // By itself a drag would leave only the characters between the two points selected, so the
        // whole text has to be selected again by the time the button is up.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(30, 6));
        QCOMPARE(window.Text1->selectedText(), std::u16string(u"欢迎使用液晶显示"));
    }

    void enterAfterClickConvertsAllAndLeavesOnlyTheBreak() {
        window.type(u"中文");
        // Puts the caret at the start with nothing selected, so that the selection which Return
        // replaces can only come from the click below.
        window.Text1->moveCursor(QTextCursor::Start);
        QTest::mouseClick(window.Text1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(window.Text1, Qt::Key_Return);
        // The table has no trace of the line break, so the conversion must read the text before
        // the key replaces the selection with the break.
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(u"中文"));
        QCOMPARE(window.Text1->text(), std::u16string(u"\r\n"));
    }

    void doubleClickCopiesTheWholeTable() {
        convert(u"欢迎使用液晶显示模块测试\t");
        const std::u16string table = window.Text2->text();
        // The tab has to reach the comment of the table as a tab. With it there, the comparisons
        // below would also notice a copy that turned it into spaces.
        QVERIFY(table.find(u"    //测试\t\r\n") != std::u16string::npos);
        Form1Fixture::doubleClick(window.Text2->viewport(), QPoint(30, 20));
        QCOMPARE(window.fakes.clipboard.text, table);
        QCOMPARE(window.Text2->selectedText(), table);
        QCOMPARE(window.fakes.notices.shown, std::vector<Notice>{kCopied});
    }

    void doubleClickOnEmptyOutputCopiesEmptyText() {
        Form1Fixture::doubleClick(window.Text2->viewport(), QPoint(30, 20));
        // The fake clipboard starts with other text in it, so an empty one shows that the empty
        // output was really written.
        QCOMPARE(window.fakes.clipboard.text, std::u16string());
        QCOMPARE(window.fakes.clipboard.writes, 1);
        QCOMPARE(window.fakes.notices.shown, std::vector<Notice>{kCopied});
    }

    void copyThatFailsIsNotReportedAsDone() {
        convert(u"中文");
        // From here on putText counts the call, clears the clipboard and returns false.
        window.fakes.clipboard.refuses = true;
        Form1Fixture::doubleClick(window.Text2->viewport(), QPoint(30, 20));
        QCOMPARE(window.fakes.notices.shown.size(), std::size_t(1));
        const Notice &notice = window.fakes.notices.shown.front();
        QCOMPARE(notice.icon, NoticeIcon::error);
        QCOMPARE(notice.title, std::u16string(u"\u9519\u8BEF"));
        // The wording of the failure is left open; it only has to differ from the success message.
        QVERIFY(notice.text != kCopied.text);
    }

    void ctrlCCopiesTheSelectionQuietly_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("copies");
        QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
        // Shift or Alt held along with Ctrl makes it another shortcut, so the window must compare
        // the modifiers exactly and not just look for Ctrl.
        QTest::newRow("ctrl shift") << (Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("ctrl alt") << (Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
    void ctrlCCopiesTheSelectionQuietly() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, copies);
        convert(u"中文");
        // Each code takes seven characters with its comma, so 14 cover both. The comparison below
        // confirms that they begin at 28, and would fail first if the table's layout changed.
        window.Text2->setSelection(28, 14);
        const std::u16string selected = window.Text2->selectedText();
        QCOMPARE(selected, std::u16string(u"0xD6D0,0xCEC4,"));
        QTest::keyClick(window.Text2, Qt::Key_C, modifiers);
        QCOMPARE(window.fakes.clipboard.writes, copies ? 1 : 0);
        if (copies) {
            QCOMPARE(window.fakes.clipboard.text, selected);
            // The box still gets the key and copies the same text itself.
            QCOMPARE(toU16String(QGuiApplication::clipboard()->text()), selected);
        }
        QVERIFY(window.fakes.notices.shown.empty());
        // The key must leave the output as it was, whether or not it copied.
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(u"中文"));
    }

    void ctrlCWithNothingSelectedLeavesEmptyText() {
        convert(u"中文");
        QTest::keyClick(window.Text2, Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C does not fall back to the whole table as a double click does: one write is made,
        // and it is empty.
        QCOMPARE(window.fakes.clipboard.writes, 1);
        QCOMPARE(window.fakes.clipboard.text, std::u16string());
    }

    void clockText_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        const auto at = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
        };
        QTest::newRow("build time")
            << at(2014, 6, 20, 0, 55, 35) << QStringLiteral("当前时间：2014年06月20日 00:55:35");
        // Each part below ten gets a leading zero, and all the parts differ, so that a swap of
        // month and day or of month and minute would show.
        QTest::newRow("single digits")
            << at(2026, 1, 2, 3, 4, 5) << QStringLiteral("当前时间：2026年01月02日 03:04:05");
        QTest::newRow("afternoon")
            << at(2026, 12, 21, 13, 0, 0) << QStringLiteral("当前时间：2026年12月21日 13:00:00");
        QTest::newRow("last second of the year")
            << at(2026, 12, 31, 23, 59, 59) << QStringLiteral("当前时间：2026年12月31日 23:59:59");
        // Midnight is hour 00 of the new day, not 24 or 12.
        QTest::newRow("midnight") << at(2027, 1, 1, 0, 0, 0)
                                  << QStringLiteral("当前时间：2027年01月01日 00:00:00");
    }
    void clockText() {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(Form1::clockText(time), text);
    }

    // The waits end at the tick; their limits are only for a busy machine.
    void clockShowsOnTheFirstPanelAfterOneInterval() {
        // The panel is still empty when the window has loaded; the time first appears with a timer
        // tick.
        QCOMPARE(window.panelTextAtLoad, QString());
        window.fakes.clock.time = QDateTime(QDate(2026, 3, 4), QTime(17, 8, 9));
        QTRY_COMPARE_WITH_TIMEOUT(window.panel->text(),
                                  QStringLiteral("当前时间：2026年03月04日 17:08:09"), 30000);
        // The clock moves only here, so the new text shows that the timer goes on ticking after
        // its first tick.
        window.fakes.clock.time = window.fakes.clock.time.addSecs(1);
        QTRY_COMPARE_WITH_TIMEOUT(window.panel->text(),
                                  QStringLiteral("当前时间：2026年03月04日 17:08:10"), 30000);
    }

    void tenthClickOnTheSurfaceShowsTheWindowMessage() {
        for (int click = 1; click <= 9; ++click) {
            QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        }
        QVERIFY(window.fakes.notices.shown.empty());
        QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(1));
        // The count is not reset by the message: the eleventh click shows it again.
        QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(2));
        QCOMPARE(window.fakes.notices.shown.size(), std::size_t(2));
    }

    void clicksOnControlsAreNotClicksOnTheSurface() {
        QList<QWidget *> controls{window.form->findChild<QLabel *>(QStringLiteral("Label1")),
                                  window.form->findChild<QLabel *>(QStringLiteral("Label2")),
                                  window.Text1->viewport(),
                                  window.Text2->viewport(),
                                  window.Command2,
                                  window.panel};
        for (QWidget *control : controls) {
            // Nine clicks are one short of the message. If even one of these controls passed its
            // clicks on to the window, the single click on the surface below would be the tenth
            // and show it.
            for (int click = 0; click < 9; ++click) {
                QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(3, 3));
            }
        }
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(0));
        QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(0));
    }

    void doubleClickOnTheSurfaceCountsOnce() {
        // If both presses of a double click counted, the fifth one would already reach ten.
        // Counted once each, nine of them leave the message to the next click.
        for (int doubleClick = 0; doubleClick < 9; ++doubleClick) {
            Form1Fixture::doubleClick(window.form.get(), kBareSurface);
        }
        QVERIFY(window.fakes.notices.shown.empty());
        QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(1));
    }

    void tenthClickOnTheStatusBarShowsThePanelMessage() {
        for (int click = 1; click <= 9; ++click) {
            // Odd clicks go to the panel and even ones to the bar around it, five and four, so the
            // tenth click shows the message only if both add to the same count.
            QTest::mouseClick(click % 2 ? static_cast<QWidget *>(window.panel) : window.StatusBar1,
                              Qt::LeftButton, {}, QPoint(3, 3));
        }
        QVERIFY(window.fakes.notices.shown.empty());
        QTest::mouseClick(window.panel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(hiddenNotices(kPanelMessage), std::size_t(1));
        QCOMPARE(window.fakes.notices.shown.size(), std::size_t(1));
    }

    void doubleClickOnTheStatusBarCountsOnce() {
        for (int doubleClick = 0; doubleClick < 9; ++doubleClick) {
            Form1Fixture::doubleClick(window.panel, QPoint(3, 3));
        }
        QVERIFY(window.fakes.notices.shown.empty());
        QTest::mouseClick(window.panel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(hiddenNotices(kPanelMessage), std::size_t(1));
    }

    void countersAreApartAndSurviveClear() {
        // With one shared count, these 18 clicks would pass ten and show a message; kept apart,
        // each count stands at nine.
        for (int click = 0; click < 9; ++click) {
            QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
            QTest::mouseClick(window.panel, Qt::LeftButton, {}, QPoint(3, 3));
        }
        // This click must neither reset the counts nor add to the window's, so that one more click
        // on each place is still its tenth.
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY(window.fakes.notices.shown.empty());
        QTest::mouseClick(window.panel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(hiddenNotices(kPanelMessage), std::size_t(1));
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(0));
        QTest::mouseClick(window.form.get(), Qt::LeftButton, {}, kBareSurface);
        QCOMPARE(hiddenNotices(kWindowMessage), std::size_t(1));
    }

    void clicksPastTheCounterTopStillShowTheMessage() {
        // Three more than 32,767, the largest signed 16-bit number. A count that wrapped round to
        // negative there would stop showing the message.
        constexpr int clicks = 32'770;
        for (int click = 0; click < clicks; ++click) {
            QTest::mouseClick(window.panel, Qt::LeftButton, {}, QPoint(3, 3));
        }
        // The first nine clicks are silent and each later one shows the message once: 32,770 - 9 =
        // 32,761.
        QCOMPARE(hiddenNotices(kPanelMessage), std::size_t(clicks - 9));
    }
};

// Supplies main(), which creates the application object that widgets need and runs the slots. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(Form1ActionsTest)
#include "Form1ActionsTest.moc"
