/*
 * Drives the real StudioWindow and checks the names its widgets give to assistive tools. Each test
 * builds its own window over the one shared RecordedServices, shows it, finds a page by object
 * name and walks the widgets below it. Names are compared at two levels: the accessibleName
 * property set on the widget, and the text its QAccessibleInterface reports. The settings test
 * takes its expected names from the option groups in program_pages, so an option added there is
 * checked without a change here.
 */
#include "studio/OptionForm.h"
#include "studio/ProgramPage.h"
#include "studio/ProgramPages.h"
#include "studio/StudioWindow.h"
#include "tests/studio/StudioFixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QMap>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <vector>

using Groups = std::function<std::vector<OptionGroup>()>;
// Test data travels through QVariant, so the function type must be known to Qt's meta-type system
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Groups)

namespace {

// What a screen reader or a test driving the window through AT-SPI reads as
// the widget's name.
QString spokenName(QObject *object) {
    // The interface can be null. An empty name then makes the caller's comparison fail with both
    // values printed, where a dereference would crash the whole run.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

// The search is recursive and matches object name and type together, so the result is null for a
// tab that is not itself a ProgramPage. Callers check for that before using it.
ProgramPage *pageNamed(StudioWindow &window, const QString &name) {
    return window.pages()->findChild<ProgramPage *>(name);
}

// Returns class names rather than widgets, one entry for each match with duplicates kept, so that
// a failed check can print what was found under the name.
QStringList widgetsNamed(QWidget &page, const QString &name) {
    QStringList found;
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        if (widget->accessibleName() == name) {
            found << QString::fromLatin1(widget->metaObject()->className());
        }
    }
    return found;
}

} // namespace

// Every widget a user can reach is found by its name, in English whatever
// the language the window speaks: the pages, each setting by its option's
// long name, and the parts of each page.
class AccessibleNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyReachableWidgetHasAName();
    // Qt Test pairs a slot with its rows by name alone: the _data slot runs first, then the test
    // once for each row. Renaming one means renaming the other.
    void reachableWidgetsOfAPageHaveNamesOfTheirOwn_data();
    void reachableWidgetsOfAPageHaveNamesOfTheirOwn();
    void pageTabsAreNamedAfterTheirPages_data();
    void pageTabsAreNamedAfterTheirPages();
    void partsOfEachPageAreNamed_data();
    void partsOfEachPageAreNamed();
    void settingsAreNamedByTheirOptions_data();
    void settingsAreNamedByTheirOptions();

private:
    // Qt Test runs all slots on one object, so this outlives each window built on it and carries
    // its state from one test and row to the next.
    RecordedServices services;
};

void AccessibleNamesTest::everyReachableWidgetHasAName() {
    StudioWindow window(services);
    window.show();
    QStringList unnamed;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        // A widget whose focus goes to another is reached as that one.
        if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr) {
            continue;
        }
        if (widget->accessibleName().isEmpty()) {
            // Failures are gathered rather than stopped at, so one run lists all unnamed widgets,
            // each by class, object name and parent.
            unnamed << QStringLiteral("%1 '%2' in %3")
                           .arg(QString::fromLatin1(widget->metaObject()->className()),
                                widget->objectName(),
                                widget->parentWidget() == nullptr
                                    ? QString()
                                    : widget->parentWidget()->objectName());
        }
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
}

void AccessibleNamesTest::reachableWidgetsOfAPageHaveNamesOfTheirOwn_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("Text") << QStringLiteral("Text");
    QTest::newRow("Glyphs") << QStringLiteral("Glyphs");
    QTest::newRow("Pictures") << QStringLiteral("Pictures");
}

// A script finds a widget by its name alone: two Copy buttons, one for the
// C file and one for the header, would be one name for two things.
void AccessibleNamesTest::reachableWidgetsOfAPageHaveNamesOfTheirOwn() {
    QFETCH(QString, page);
    StudioWindow window(services);
    window.show();
    ProgramPage *shown = pageNamed(window, page);
    QVERIFY(shown != nullptr);
    QMap<QString, int> uses;
    for (QWidget *widget : shown->findChildren<QWidget *>()) {
        if (widget->focusPolicy() != Qt::NoFocus && widget->focusProxy() == nullptr) {
            // A missing key starts at 0, so two widgets both called Copy leave uses["Copy"] at 2,
            // which the loop below reports once.
            ++uses[widget->accessibleName()];
        }
    }
    QStringList twice;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
        // The options --header and --strings, and the header's text and the
        // strings editor: each named as it is known, a field and a text.
        if (use.value() > 1 && use.key() != QStringLiteral("header") &&
            use.key() != QStringLiteral("strings")) {
            twice << use.key();
        }
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
}

void AccessibleNamesTest::pageTabsAreNamedAfterTheirPages_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("Text") << QStringLiteral("Text");
    QTest::newRow("Glyphs") << QStringLiteral("Glyphs");
    QTest::newRow("Pictures") << QStringLiteral("Pictures");
    QTest::newRow("Bytes") << QStringLiteral("Bytes");
}

void AccessibleNamesTest::pageTabsAreNamedAfterTheirPages() {
    QFETCH(QString, name);
    StudioWindow window(services);
    window.show();
    // Bytes is a page of two programs' pages, not a program's page itself.
    int index = -1;
    for (int i = 0; i < window.pages()->count(); ++i) {
        if (window.pages()->widget(i)->objectName() == name) {
            // The index stays -1 if no tab matches, which the check below catches before it is
            // used.
            index = i;
        }
    }
    QVERIFY(index >= 0);
    QCOMPARE(window.pages()->widget(index)->accessibleName(), name);
    QCOMPARE(window.pages()->tabBar()->accessibleTabName(index), name);
    QAccessibleInterface *tabs = QAccessible::queryAccessibleInterface(window.pages()->tabBar());
    QVERIFY(tabs != nullptr);
    // The accessible children of a tab bar begin with its tabs in order, so the tab's index is
    // also its child index.
    QVERIFY(tabs->child(index) != nullptr);
    QCOMPARE(tabs->child(index)->text(QAccessible::Name), name);
}

void AccessibleNamesTest::partsOfEachPageAreNamed_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const QString &page : {QStringLiteral("Text"), QStringLiteral("Glyphs")}) {
        // addRow formats its label like printf, giving rows such as "Text strings". The two loops
        // and the last row make 2 + 3 * 5 + 1 = 18 rows.
        QTest::addRow("%s strings", qPrintable(page))
            << page << QStringLiteral("strings") << QStringLiteral("QPlainTextEdit");
    }
    for (const QString &page :
         {QStringLiteral("Text"), QStringLiteral("Glyphs"), QStringLiteral("Pictures")}) {
        QTest::addRow("%s display", qPrintable(page))
            << page << QStringLiteral("display") << QStringLiteral("DisplayView");
        QTest::addRow("%s C file", qPrintable(page))
            << page << QStringLiteral("C file") << QStringLiteral("QPlainTextEdit");
        QTest::addRow("%s header", qPrintable(page))
            << page << QStringLiteral("header") << QStringLiteral("QPlainTextEdit");
        QTest::addRow("%s command line", qPrintable(page))
            << page << QStringLiteral("command line") << QStringLiteral("QLineEdit");
        QTest::addRow("%s messages", qPrintable(page))
            << page << QStringLiteral("messages") << QStringLiteral("QListWidget");
    }
    QTest::newRow("Pictures pictures") << QStringLiteral("Pictures") << QStringLiteral("pictures")
                                       << QStringLiteral("QListWidget");
}

void AccessibleNamesTest::partsOfEachPageAreNamed() {
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    StudioWindow window(services);
    window.show();
    ProgramPage *shown = pageNamed(window, page);
    QVERIFY(shown != nullptr);
    const QStringList found = widgetsNamed(*shown, name);
    // Asks only that the kind be among the matches, since a name such as header may belong to a
    // setting as well as to a text.
    QVERIFY2(found.contains(kind), qPrintable(found.join(u',')));
    for (QWidget *widget : shown->findChildren<QWidget *>()) {
        if (widget->accessibleName() == name &&
            QString::fromLatin1(widget->metaObject()->className()) == kind) {
            // Runs at least once, because the check above has already found a widget of this name
            // and kind.
            QCOMPARE(spokenName(widget), name);
        }
    }
}

void AccessibleNamesTest::settingsAreNamedByTheirOptions_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<Groups>("groups");
    // The explicit Groups matters: a bare function name would be streamed as a function pointer,
    // which does not match the column's type. The function itself is called only inside the test.
    QTest::newRow("Text") << QStringLiteral("Text") << Groups(program_pages::tableGroups);
    QTest::newRow("Glyphs") << QStringLiteral("Glyphs") << Groups(program_pages::fontGroups);
    QTest::newRow("Pictures") << QStringLiteral("Pictures") << Groups(program_pages::imageGroups);
}

void AccessibleNamesTest::settingsAreNamedByTheirOptions() {
    QFETCH(QString, page);
    QFETCH(Groups, groups);
    StudioWindow window(services);
    window.show();
    ProgramPage *shown = pageNamed(window, page);
    QVERIFY(shown != nullptr);
    for (const OptionGroup &group : groups()) {
        for (const OptionField &field : group.fields) {
            const QString name = QString::fromStdString(field.name);
            // The form must know the field and also hold a widget whose object name is the
            // option's name, as the lookup below relies on it.
            QVERIFY2(shown->form()->hasField(field.name), qPrintable(name));
            auto *editor = shown->form()->findChild<QWidget *>(name);
            QVERIFY2(editor != nullptr, qPrintable(name));
            QCOMPARE(editor->accessibleName(), name);
            // Qt names a list of words on Linux by its current word, and
            // its label by the label relation.
            if (qobject_cast<QComboBox *>(editor) == nullptr) {
                QCOMPARE(spokenName(editor), name);
            }
            // The name carries no dashes but the tool tip does: for a field called header it must
            // begin with "--header". Only the start is compared, so the help text after it is free
            // to change.
            QVERIFY2(editor->toolTip().startsWith(QStringLiteral("--") + name),
                     qPrintable(editor->toolTip()));
        }
    }
}

// Creates the application object before the tests run, which widgets need. The moc output is
// included after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
