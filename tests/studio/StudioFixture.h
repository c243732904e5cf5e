#pragma once

#include "studio/OptionForm.h"
#include "studio/ProgramPage.h"
#include "studio/StudioServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>

// The desktop as a test sees it: files chosen by the test, the clipboard and
// what the window told kept in memory.
class RecordedServices : public StudioServices {
public:
    QString fileToOpen(const QString &, const QString &) override { return openNext; }
    QString fileToSave(const QString &, const QString &, const QString &) override {
        return saveNext;
    }
    void copy(const QString &text) override { clipboard = text; }
    void tell(const QString &text) override { told.push_back(text); }

    QString openNext;
    QString saveNext;
    QString clipboard;
    QStringList told;
};

// Sets an option's field as a user does: a click on a check box, a word
// picked from a list, a value typed into a line.
inline void setField(ProgramPage &page, const std::string &name, const QString &value) {
    QWidget *field = page.form()->findChild<QWidget *>(QString::fromStdString(name));
    QVERIFY2(field != nullptr, name.c_str());
    if (auto *check = qobject_cast<QCheckBox *>(field)) {
        if (check->isChecked() != (value == QStringLiteral("true"))) {
            QTest::keyClick(check, Qt::Key_Space);
        }
    } else if (auto *choice = qobject_cast<QComboBox *>(field)) {
        const int index = choice->findData(value);
        QVERIFY2(index >= 0, qPrintable(value));
        choice->setCurrentIndex(index);
    } else if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->clear();
        QTest::keyClicks(line, value);
    }
}

// The page's newest result, once its run is done.
inline void settle(ProgramPage &page) {
    page.runner().waitForIdle();
}
