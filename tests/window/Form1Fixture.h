#pragma once

#include "tests/window/FakeServices.h"
#include "window/Form1.h"
#include "window/QtText.h"
#include "window/TextBox.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(std::u16string)

// A shown Form1 on fake services, and its controls found by name.
struct Form1Fixture {
    FakeServices fakes;
    std::unique_ptr<Form1> form;
    TextBox *Text1 = nullptr;
    TextBox *Text2 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *panel = nullptr;
    // The clock panel as loading leaves it: on a busy machine the clock may
    // already have ticked once the window is shown and active.
    QString panelTextAtLoad;

    void open() {
        fakes = {};
        form = std::make_unique<Form1>(fakes.services());
        Text1 = form->findChild<TextBox *>(QStringLiteral("Text1"));
        Text2 = form->findChild<TextBox *>(QStringLiteral("Text2"));
        Command1 = form->findChild<QPushButton *>(QStringLiteral("Command1"));
        Command2 = form->findChild<QPushButton *>(QStringLiteral("Command2"));
        StatusBar1 = form->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
        panel = form->findChild<QLabel *>(QStringLiteral("StatusBar1Panel1"));
        panelTextAtLoad = panel->text();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void close() { form.reset(); }

    // As the platform delivers one: press, release, double-click, release.
    static void doubleClick(QWidget *widget, QPoint position) {
        QTest::mousePress(widget, Qt::LeftButton, {}, position);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    }

    void type(std::u16string_view text) const { Text1->insertPlainText(toQString(text)); }
};
