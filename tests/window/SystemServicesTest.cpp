/*
 * Runs the three system services against a live Qt application and reads each result back through
 * Qt's own classes. The notice case has to look at a modal box while show is still running, so a
 * queued timer does the looking and then clicks the box away. The clipboard case overwrites the
 * desktop clipboard and leaves it empty.
 */
#include "window/SystemServices.h"
#include "window/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(NoticeIcon)

class SystemServicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noticeIsAModalBoxWithOneOkButton_data() {
        // The icon crosses as NoticeIcon, which is why the metatype is declared above; the
        // expected box icon crosses as a plain int.
        QTest::addColumn<NoticeIcon>("icon");
        QTest::addColumn<int>("boxIcon");
        QTest::newRow("error") << NoticeIcon::error << int(QMessageBox::Critical);
        QTest::newRow("information") << NoticeIcon::information << int(QMessageBox::Information);
        QTest::newRow("none") << NoticeIcon::none << int(QMessageBox::NoIcon);
    }
    void noticeIsAModalBoxWithOneOkButton() {
        QFETCH(NoticeIcon, icon);
        QFETCH(int, boxIcon);
        // Set as the last check passes, so it stays false if show returned without a box.
        bool inspected = false;
        // The box is modal: look at it from inside its own event loop, then dismiss it.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(int(box->icon()), boxIcon);
            QCOMPARE(box->windowTitle(), QStringLiteral("标题"));
            QCOMPARE(box->text(), QStringLiteral("第一行\n第二行"));
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
            inspected = true;
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        });
        MessageBoxNotices notices;
        // The text goes in with CR LF, and the box is expected to hold a bare LF.
        notices.show({u"第一行\r\n第二行", u"标题", icon});
        QVERIFY(inspected);
    }

    void clipboardHoldsExactlyTheTextPut() {
        SystemClipboard clipboard;
        const std::u16string table = u"unsigned short table[] = {\r\n0xD6D0,0};    //中\r\n";
        QVERIFY(clipboard.putText(table));
        QCOMPARE(toU16String(QGuiApplication::clipboard()->text()), table);
        QVERIFY(clipboard.putText(u""));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void clockTellsTheLocalTime() {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = SystemClock().now();
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
        // Bracketing the reading between two others avoids any fixed tolerance.
        QVERIFY(now >= before && now <= QDateTime::currentDateTime());
    }
};

QTEST_MAIN(SystemServicesTest)
#include "SystemServicesTest.moc"
