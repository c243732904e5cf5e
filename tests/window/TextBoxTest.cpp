/*
 * Pins down which UTF-16 units a TextBox gives back after text is typed, set, selected or copied.
 * Text passed to setText must return unit for unit, whatever its line breaks, while text that was
 * typed or edited returns each break as CR LF. The same exact texts feed both the typing and the
 * setting case through addExactTexts.
 */
#include "window/TextBox.h"
#include "window/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::u16string)

class TextBoxTest : public QObject {
    Q_OBJECT

private:
    // Texts whose every unit a box must hand back unchanged.
    static void addExactTexts() {
        QTest::addColumn<std::u16string>("text");
        QTest::newRow("chinese") << std::u16string(u"中文");
        QTest::newRow("crlf between lines") << std::u16string(u"中\r\n文\r\n");
        QTest::newRow("no-break space") << std::u16string(u"中\u00A0文");
        QTest::newRow("line separator") << std::u16string(u"中\u2028文");
        QTest::newRow("surrogate pair") << std::u16string(u"\xD83D\xDE00");
        // Unpaired halves in the wrong order: a low surrogate first and a high one last, which a
        // detour through UTF-8 would not keep.
        QTest::newRow("lone surrogates") << std::u16string(u"\xDE00中\xD83D");
        QTest::newRow("control characters") << std::u16string(u"\x01\t\x0B\x0C\x1F\x7F");
        QTest::newRow("empty") << std::u16string();
    }

private Q_SLOTS:
    void typedTextComesBackExactly_data() { addExactTexts(); }
    void typedTextComesBackExactly() {
        QFETCH(std::u16string, text);
        TextBox box(nullptr);
        // Inserting through the Qt base class bypasses setText, so text has to be rebuilt from the
        // document.
        box.insertPlainText(toQString(text));
        QCOMPARE(box.text(), text);
    }

    void setTextComesBackExactly_data() {
        // These breaks are tried with setText alone, because a document does not remember which
        // kind of break it was given.
        addExactTexts();
        QTest::newRow("lone line feed") << std::u16string(u"中\n文");
        QTest::newRow("lone carriage return") << std::u16string(u"中\r文");
        QTest::newRow("cr cr lf lf") << std::u16string(u"中\r\r\n\n文");
        QTest::newRow("paragraph separator") << std::u16string(u"中\u2029文");
        QTest::newRow("table comment with break") << std::u16string(u"0xA,0};    //\n\r\n");
    }
    void setTextComesBackExactly() {
        QFETCH(std::u16string, text);
        TextBox box(nullptr);
        box.setText(text);
        QCOMPARE(box.text(), text);
        // The length is in UTF-16 units, so a surrogate pair counts as two.
        box.setSelection(0, static_cast<qsizetype>(text.size()));
        QCOMPARE(box.selectedText(), text);
    }

    void lineBreaksTypedInTheBoxAreCrLf() {
        TextBox box(nullptr);
        QTest::keyClicks(&box, QStringLiteral("ab"));
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, QStringLiteral("c"));
        QCOMPARE(box.text(), std::u16string(u"ab\r\nc"));
    }

    void editingAfterSetTextReadsTheDocument() {
        TextBox box(nullptr);
        box.setText(u"中\n文");
        // setText need not leave the cursor at the end, and the x has to land after 文.
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, QStringLiteral("x"));
        // Once edited, the box holds what its document holds: a break is CR LF.
        QCOMPARE(box.text(), std::u16string(u"中\r\n文x"));
    }

    void selectionCountsCrLfAsTwoUnits() {
        TextBox box(nullptr);
        box.setText(u"ab\r\ncd\nef");
        // Start and length: units 1 to 5 are b, CR, LF, c and d.
        box.setSelection(1, 5);
        QCOMPARE(box.selectedText(), std::u16string(u"b\r\ncd"));
        // The text has nine units, so a length of 100 from unit 4 is cut to the five that remain.
        box.setSelection(4, 100);
        QCOMPARE(box.selectedText(), std::u16string(u"cd\nef"));
        // Starting at the very end is allowed and selects nothing.
        box.setSelection(9, 0);
        QCOMPARE(box.selectedText(), std::u16string());
    }

    void ownCopyPutsTheExactSelection() {
        TextBox box(nullptr);
        box.setText(u"中\u00A0\n文\r\n");
        box.selectAll();
        box.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("中\u00A0\n文\r\n"));
    }
};

QTEST_MAIN(TextBoxTest)
#include "TextBoxTest.moc"
