/*
 * Drives a shown Form1 with simulated mouse and key input and checks its layout, focus,
 * conversion, clearing and notices from the outside. Each test, and each row of a data table, gets
 * a new window: init opens the fixture and cleanup destroys it, so texts and recorded notices do
 * not carry over. Input goes into Text1, a click on Command1 or a key that types a carriage return
 * converts it, and the result is read from Text2 or from the notices the fake service has
 * recorded. Expected tables are either spelled out or taken from Module1::CodeTableText.
 */
#include "conversion/Module1.h"
#include "tests/window/Form1Fixture.h"
#include "tests/window/Screenshot.h"
#include "window/ProgramInfo.h"

#include <QAccessible>
#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {

// The wording comes from Module1, so a changed message text needs no change here; the tests pin
// which notice appears, its icon and how many are shown.
const Notice kRefused{std::u16string(Module1::kRefusedText), std::u16string(Module1::kErrorTitle),
                      NoticeIcon::error};
const Notice kEmpty{std::u16string(Module1::kEmptyText), std::u16string(Module1::kErrorTitle),
                    NoticeIcon::error};

// Appends whole copies of piece until length is reached, then cuts the surplus: "abc" to length 5
// grows to 6 and is cut to "abcab". The piece must not be empty when length is above zero, or the
// loop would not end.
std::u16string repeated(std::u16string_view piece, std::size_t length) {
    std::u16string text;
    while (text.size() < length) {
        text += piece;
    }
    // Lengths are UTF-16 code units, so a piece with surrogate pairs could be cut in the middle of
    // one.
    text.resize(length);
    return text;
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

    Form1Fixture window;

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row. A failed check
    // inside open() marks init as failed, and QtTest then skips the test function.
    void init() { window.open(); }
    void cleanup() { window.close(); }

    void windowIsFixedCentredAndNamed() {
        Form1 &form = *window.form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Varnolet"));
        QCOMPARE(form.size(), QSize(576, 440));
        // Equal minimum and maximum sizes are what stops the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        // The available geometry leaves out task bars and docks, so the centre can differ from
        // that of the full screen. The distance adds both axes: 5 pixels across and 3 down still
        // pass, 5 and 4 do not.
        const QPoint screenCentre = form.screen()->availableGeometry().center();
        // The window manager's frame may shift the client area by a few pixels.
        QVERIFY((form.geometry().center() - screenCentre).manhattanLength() <= 8);
    }

    void windowCarriesTheProgramIcon() {
        const QList<QSize> sizes = window.form->windowIcon().availableSizes();
        // The icon must hold each size itself; one large picture that Qt scales down would not be
        // listed under the smaller sizes.
        for (const int size : {16, 32, 48, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
    }

    void programReportsItsVersion() {
        // Called here because the main function from QTEST_MAIN does not do it. The values are set
        // on the application, not on the window, so they outlast this test.
        describeProgram();
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.2.0.2"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quelmar"));
    }

    // Rectangles are x, y, width and height in pixels. They fit together: Text1 ends at 104 + 457
    // = 561, as does Command2 at 464 + 97, and the status bar ends at 415 + 25 = 440, the height
    // of the window.
    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Text1") << "Text1" << QRect(104, 8, 457, 169);
        QTest::newRow("Text2") << "Text2" << QRect(104, 192, 457, 169);
        QTest::newRow("Label1") << "Label1" << QRect(8, 8, 81, 33);
        QTest::newRow("Label2") << "Label2" << QRect(8, 192, 81, 33);
        QTest::newRow("Command1") << "Command1" << QRect(104, 376, 97, 33);
        QTest::newRow("Command2") << "Command2" << QRect(464, 376, 97, 33);
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 415, 576, 25);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto *control = window.form->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void loadSetsCaptionsAndStartsTheTimer() {
        // Labels and buttons share no base class with a text() method, but both have a "text"
        // property, so one helper can read either.
        const auto caption = [this](const char *name) {
            return window.form->findChild<QWidget *>(QString::fromLatin1(name))
                ->property("text")
                .toString();
        };
        QCOMPARE(caption("Label1"),
                 QStringLiteral("\u9700\u8981\u8F6C\u6362\u7684\u5B57\u7B26\uFF1A"));
        QCOMPARE(caption("Label2"), QStringLiteral("\u8F6C\u6362\u51FA\u7684\u5B57\u7801\uFF1A"));
        QCOMPARE(caption("Command1"), QStringLiteral("\u8F6C\u6362\u5B57\u7B26"));
        QCOMPARE(caption("Command2"), QStringLiteral("\u6E05\u9664\u6240\u6709\u5185\u5BB9"));
        auto *timer = window.form->findChild<QTimer *>(QStringLiteral("Timer1"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        // Uses the text stored before the window was shown, since the panel itself may have
        // changed by now.
        QCOMPARE(window.panelTextAtLoad, QString());
        // The smallest width that passes is 234, as 234 * 15 = 3510 while 233 * 15 = 3495.
        QVERIFY(window.panel->minimumWidth() * 15 >= 3500);
    }

    void textBoxesWrapScrollAndLockAsDrawn() {
        QCOMPARE(window.Text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(window.Text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(window.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!window.Text1->isReadOnly());
        QCOMPARE(window.Text2->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(window.Text2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(window.Text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(window.Text2->isReadOnly());
        // Qt's read-only mode by itself leaves only mouse selection, so selecting by keyboard has
        // to be enabled separately and is checked separately.
        QVERIFY(window.Text2->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(window.Text1->text().empty() && window.Text2->text().empty());
    }

    // Each Tab is sent to the control that should hold the focus at that point. The text boxes
    // must pass Tab on instead of inserting a tab character, or the chain would stop at Text1.
    void focusStartsInInputAndTabsInOrder() {
        QCOMPARE(QApplication::focusWidget(), window.Text1);
        QTest::keyClick(window.Text1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.Text2);
        QTest::keyClick(window.Text2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.Command1);
        QTest::keyClick(window.Command1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.Command2);
    }

    void textBoxesAreNamedByTheirLabels() {
        for (TextBox *box : {window.Text1, window.Text2}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible);
            const QString label = box == window.Text1 ? QStringLiteral("需要转换的字符：")
                                                      : QStringLiteral("转换出的字码：");
            // The last character of the label, the full-width colon, is dropped before comparing,
            // so the accessible name may come with or without it.
            QVERIFY2(accessible->text(QAccessible::Name).startsWith(label.chopped(1)),
                     qPrintable(accessible->text(QAccessible::Name)));
        }
    }

    // Text is typed first so that a key acting as a click would show: Return on Command1 would
    // fill Text2, and an Escape that cleared the form would empty Text1.
    void buttonsTakeNeitherEnterNorEscape() {
        for (QPushButton *button : {window.Command1, window.Command2}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        window.type(u"中文");
        window.Command1->setFocus();
        QTest::keyClick(window.Command1, Qt::Key_Return);
        QTest::keyClick(window.Command1, Qt::Key_Escape);
        QVERIFY(window.Text2->text().empty());
        QCOMPARE(window.Text1->text(), std::u16string(u"中文"));
    }

    void convertButtonWritesTheTableOrTheNotice_data() {
        QTest::addColumn<std::u16string>("input");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::u16string>("table");
        // The table defaults to empty, so the "empty" and "refused" rows also require that nothing
        // is written to Text2.
        const auto row = [](const char *name, std::u16string_view input, const char *outcome,
                            std::u16string_view table = {}) {
            QTest::newRow(name) << std::u16string(input) << QString::fromLatin1(outcome)
                                << std::u16string(table);
        };
        row("two characters", u"中文", "table",
            u"unsigned short table[] = {\r\n0xD6D0,0xCEC4,0};    //中文\r\n");
        // Line breaks in the input are dropped and the codes are wrapped after ten characters.
        // These 4 + 4 + 4 characters give one line of ten and one of two, each with its own
        // characters as a comment, and the closing 0 comes only on the last line.
        row("lines joined", u"欢迎使用\r\n液晶显示\r\n模块测试", "table",
            u"unsigned short table[] = {\r\n"
            u"0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,0xBFE9,"
            u"    //欢迎使用液晶显示模块\r\n"
            u"0xB2E2,0xCAD4,0};    //测试\r\n");
        // Codes below 0x10 are written without a leading zero, as in 0x1 and 0x9, and the
        // characters appear unchanged in the comment.
        row("control characters", u"中\x01\t\x1F\x7F文", "table",
            u"unsigned short table[] = {\r\n0xD6D0,0x1,0x9,0x1F,0x7F,0xCEC4,0};"
            u"    //中\x01\t\x1F\x7F文\r\n");
        // The euro sign converts to the single byte 0x80. A trailing space counts as input and
        // gets its code 0x20.
        row("euro and z", u"€z0 ", "table",
            u"unsigned short table[] = {\r\n0x80,0x7A,0x30,0x20,0};    //€z0 \r\n");
        row("only line breaks", u"\r\n\r\n", "empty");
        row("empty", u"", "empty");
        // One refused character rejects the whole text, even after two that convert. The letter A
        // is refused although z converts in an earlier row.
        row("latin letter", u"中文A", "refused");
        row("no-break space", u"中\u00A0文", "refused");
        row("line separator", u"中\u2028文", "refused");
        row("lone surrogate", u"中\xD83D文", "refused");
        row("outside code page", u"\x3400", "refused");
    }
    void convertButtonWritesTheTableOrTheNotice() {
        QFETCH(std::u16string, input);
        QFETCH(QString, outcome);
        QFETCH(std::u16string, table);
        window.type(input);
        QTest::mouseClick(window.Command1, Qt::LeftButton);

        QCOMPARE(window.Text2->text(), table);
        if (outcome == QStringLiteral("refused")) {
            QCOMPARE(window.fakes.notices.shown, std::vector<Notice>{kRefused});
            // A refusal leaves the focus on the clicked button, while the two other outcomes move
            // it to Text2.
            QCOMPARE(QApplication::focusWidget(), window.Command1);
        } else if (outcome == QStringLiteral("empty")) {
            QCOMPARE(window.fakes.notices.shown, std::vector<Notice>{kEmpty});
            QCOMPARE(QApplication::focusWidget(), window.Text2);
        } else {
            QVERIFY(window.fakes.notices.shown.empty());
            QCOMPARE(QApplication::focusWidget(), window.Text2);
        }
        // Conversion must not alter the input, whatever the outcome. This also requires U+2028 to
        // come back as itself and not as a line break.
        QCOMPARE(window.Text1->text(), input);
    }

    void refusedTextEmptiesAnEarlierTable() {
        window.type(u"中文");
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        // Without a table in place first, the last check would pass even if a refusal left Text2
        // untouched.
        QVERIFY(!window.Text2->text().empty());
        window.Text1->setText(u"A");
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QVERIFY(window.Text2->text().empty());
    }

    // Ctrl with a letter stands for an ASCII control code: M is the 13th letter and 13 is the
    // carriage return, while J is the 10th and 10 is the line feed, which must not convert. Ctrl
    // or Alt with Enter does not convert either.
    void keysThatTypeACarriageReturnConvert_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("converts");
        QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("shift enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("shift keypad enter")
            << int(Qt::Key_Enter) << (Qt::ShiftModifier | Qt::KeypadModifier) << true;
        QTest::newRow("ctrl m") << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << true;
        QTest::newRow("ctrl enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("alt enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("m") << int(Qt::Key_M) << Qt::KeyboardModifiers() << false;
        QTest::newRow("ctrl j") << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << false;
        QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false;
    }
    void keysThatTypeACarriageReturnConvert() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, converts);
        // Typing leaves the caret at the end, so a converting key adds its break after the last
        // character. The break already inside the text shows that conversion ignores it.
        window.type(u"中\r\n文");
        QTest::keyClick(window.Text1, static_cast<Qt::Key>(key), modifiers);
        if (converts) {
            // The table is of the text before the key, which then types its break.
            QCOMPARE(window.Text2->text(), Module1::CodeTableText(u"中文"));
            QCOMPARE(window.Text1->text(), std::u16string(u"中\r\n文\r\n"));
        } else {
            // Text1 is not compared here, because keys such as m and space type themselves into
            // it.
            QVERIFY(window.Text2->text().empty());
            QVERIFY(window.fakes.notices.shown.empty());
        }
    }

    void anyKeyTypingACarriageReturnConverts() {
        window.type(u"中文");
        // The key code is unknown and only the event's text holds the carriage return, so a box
        // that looked at key codes alone would fail. The press is sent without a release, so
        // conversion has to happen on the press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window.Text1, &press);
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(u"中文"));
    }

    // The refusal notice must not swallow the key: the break is still typed after the text.
    void enterAfterRefusedTextStillTypesItsBreak() {
        window.type(u"中A");
        QTest::keyClick(window.Text1, Qt::Key_Return);
        QCOMPARE(window.fakes.notices.shown, std::vector<Notice>{kRefused});
        QCOMPARE(window.Text1->text(), std::u16string(u"中A\r\n"));
    }

    void enterInTheMiddleBreaksAtTheCaret() {
        window.type(u"中文");
        // Puts the caret between the two characters. The table still covers the whole text, not
        // just the part before the caret, and only the break goes to the caret.
        window.Text1->moveCursor(QTextCursor::Left);
        QTest::keyClick(window.Text1, Qt::Key_Return);
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(u"中文"));
        QCOMPARE(window.Text1->text(), std::u16string(u"中\r\n文"));
    }

    void clearEmptiesBothBoxesQuietly() {
        window.type(u"中文");
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY(window.Text1->text().empty());
        QVERIFY(window.Text2->text().empty());
        QCOMPARE(QApplication::focusWidget(), window.Command2);
        // The second click hits boxes that are already empty and must show no notice, unlike
        // converting an empty text.
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY(window.fakes.notices.shown.empty());
    }

    void millionPastedCharactersConvert() {
        // The piece is 10 code units long, so 100,000 copies give exactly a million and nothing is
        // cut.
        const std::u16string text = repeated(u"液晶显示模块，中文 ", 1'000'000);
        window.type(text);
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QVERIFY(window.fakes.notices.shown.empty());
        // The expected value comes from the same conversion function, so this checks that the
        // window carries a text of this size through, not that the codes are right.
        QCOMPARE(window.Text2->text(), Module1::CodeTableText(text));
        QCOMPARE(window.Text1->text().size(), text.size());
    }

    void screenshotAfterConversion() {
        // Twelve characters fill one table line and start a second, so the picture shows both.
        window.type(u"欢迎使用液晶显示模块测试");
        QTest::mouseClick(window.Command1, Qt::LeftButton);
        QVERIFY(saveScreenshot(*window.form, QStringLiteral("form1-after-conversion")));
    }
};

// Provides a main function that creates the QApplication widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
