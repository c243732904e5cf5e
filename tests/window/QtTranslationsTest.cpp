// Qt's own texts in Chinese under an English system language: CTest runs this
// with LANG and LC_ALL set to en_US.UTF-8.

#include "window/QtTranslations.h"
#include "tests/window/Form1Fixture.h"
#include "window/SystemServices.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

// The button text a notice shows, read from inside its own event loop.
QString noticeButtonText() {
    QString text;
    // Has to be queued before show(), which blocks until the box is closed. Capturing text by
    // reference works because the click below is what lets show() return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || box->buttons().size() != 1) {
            return;
        }
        text = box->buttons().front()->text();
        box->buttons().front()->click();
    });
    MessageBoxNotices().show({u"转换内容已经复制到剪切板", u"提示", NoticeIcon::information});
    return text;
}

QStringList actionTexts(const QMenu &menu) {
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        // The ampersand marks the keyboard mnemonic. It is removed from a copy, so the menu's
        // action keeps its text.
        texts << action->text().remove(QLatin1Char('&'));
    }
    return texts;
}

// Compares only the beginning, because Qt's menu texts can go on with a mnemonic in brackets or a
// tab and the shortcut. Gives the first match, or null if there is none.
QAction *actionStartingWith(const QMenu &menu, const QString &start) {
    for (QAction *action : menu.actions()) {
        if (action->text().remove(QLatin1Char('&')).startsWith(start)) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// The order of the slots matters, as QtTest runs them as declared and installed translations stay
// with the application. The test for missing translations needs the English texts and so comes
// first; the context menu test relies on those installed just before it.
class QtTranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Guards the setup: under a Chinese system language the later checks would prove little.
    void systemLanguageIsEnglish() { QCOMPARE(QLocale::system().name(), QStringLiteral("en_US")); }

    void missingTranslationKeepsEnglishTextsSilently() {
        // The handler is a plain function pointer, so its lambda cannot capture and the list has
        // to be static.
        static QStringList messages;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { messages << text; });
        const bool installed =
            installChineseQtTexts(*qApp, {QStringLiteral("/nonexistent/translations")});
        // Restored before any check, because a failing check returns from the test at once.
        qInstallMessageHandler(previous);
        QVERIFY(!installed);
        QCOMPARE(messages, QStringList());
        QCOMPARE(noticeButtonText(), QStringLiteral("OK"));
    }

    void noticeButtonReadsQueding() {
        QVERIFY(installChineseQtTexts(*qApp));
        QCOMPARE(noticeButtonText(), QStringLiteral("确定"));
    }

    void outputContextMenuCopiesTheExactTable() {
        Form1Fixture fixture;
        fixture.open();
        fixture.type(u"欢迎使用液晶显示模块测试");
        QTest::mouseClick(fixture.Command1, Qt::LeftButton);
        const std::u16string table =
            u"unsigned short table[] = {\r\n"
            u"0xBBB6,0xD3AD,0xCAB9,0xD3C3,0xD2BA,0xBEA7,0xCFD4,0xCABE,0xC4A3,"
            u"0xBFE9,    //欢迎使用液晶显示模块\r\n"
            u"0xB2E2,0xCAD4,0};    //测试\r\n";
        QCOMPARE(fixture.Text2->text(), table);

        fixture.Text2->selectAll();
        // The caller owns the menu Qt creates here. Declared after the fixture, it is destroyed
        // before the text box it acts on.
        const std::unique_ptr<QMenu> menu(fixture.Text2->createStandardContextMenu());
        const QStringList texts = actionTexts(*menu);
        QAction *selectAll = actionStartingWith(*menu, QStringLiteral("全选"));
        QAction *copy = actionStartingWith(*menu, QStringLiteral("复制"));
        QVERIFY2(selectAll && copy, qPrintable(texts.join(QLatin1Char(' '))));

        // Emptied first so that older clipboard content cannot pass for the copy.
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        // Qt's document stores breaks as block boundaries, so the copy must restore each \r\n pair
        // to match.
        QCOMPARE(toU16String(QGuiApplication::clipboard()->text()), table);
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
