// The studio in the system's language: CTest runs this once with LANG and
// LC_ALL at zh_CN.UTF-8 and once at en_US.UTF-8, and names the language in
// QUELMAR_SYSTEM_LANGUAGE.

#include "studio/GlyphsPage.h"
#include "studio/PicturesPage.h"
#include "studio/StudioTranslations.h"
#include "studio/StudioWindow.h"
#include "studio/TextPage.h"
#include "tests/studio/StudioFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Checks the studio's visible texts against a table keyed by locale name, so the same tests serve
// each language run. The set-up picks the row from the environment, installs the translations and
// builds one window, which the tests then share and only read. Tab titles and Qt's own menu must
// follow the language, while option names and accessible names must stay the same in both runs.
struct Language {
    bool translated;
    QStringList pageTabs;
    QString displayTab;
    // The first entry of the command line's menu, one of Qt's own texts.
    QString copy;
};

const std::map<QString, Language> kLanguages{
    {QStringLiteral("zh_CN"),
     {true,
      {QStringLiteral("文本"), QStringLiteral("字形"), QStringLiteral("图片")},
      QStringLiteral("显示"),
      QStringLiteral("复制")}},
    {QStringLiteral("en_US"),
     {false,
      {QStringLiteral("Text"), QStringLiteral("Glyphs"), QStringLiteral("Pictures")},
      QStringLiteral("Display"),
      QStringLiteral("Copy")}},
};

QStringList tabTexts(const QTabWidget &tabs) {
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i) {
        texts << tabs.tabText(i);
    }
    return texts;
}

} // namespace

class StudioLanguageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the tests and runs none of them if it fails.
    void initTestCase();
    void systemLanguageIsTheOneTheTestNames();
    void studioTranslationIsFoundExactlyForChinese();
    void pageTabsReadInTheSystemLanguage();
    void outputTabsReadInTheSystemLanguage();
    void qtOwnTextsFollowTheStudiosLanguage();
    void fieldsKeepTheOptionsNames_data();
    void fieldsKeepTheOptionsNames();
    void outputsKeepTheirAccessibleNames();

private:
    // The lookup throws for an unknown key, so it relies on initTestCase() having checked
    // languageName.
    const Language &language() const { return kLanguages.at(languageName); }

    QString languageName;
    bool installed = false;
    // Declared before window, so it is destroyed after the window that was built with it.
    RecordedServices services;
    std::unique_ptr<StudioWindow> window;
};

void StudioLanguageTest::initTestCase() {
    languageName = qEnvironmentVariable("QUELMAR_SYSTEM_LANGUAGE");
    // An unset variable gives an empty name, which has no row, so the run stops here.
    QVERIFY2(kLanguages.count(languageName) == 1, qPrintable(languageName));
    // Translators go in before the window is built, so that texts looked up during its
    // construction can find them.
    installed = installStudioTranslations(*qApp, QLocale::system());
    window = std::make_unique<StudioWindow>(services);
}

void StudioLanguageTest::systemLanguageIsTheOneTheTestNames() {
    // If the locale settings did not take effect, this fails and explains mismatches in the other
    // tests.
    QCOMPARE(QLocale::system().name(), languageName);
}

void StudioLanguageTest::studioTranslationIsFoundExactlyForChinese() {
    // Checked both ways: under en_US, an installation that reports success fails too.
    QCOMPARE(installed, language().translated);
}

void StudioLanguageTest::pageTabsReadInTheSystemLanguage() {
    QStringList tabs = tabTexts(*window->pages());
    QVERIFY(tabs.size() >= language().pageTabs.size());
    // Only the leading tabs are compared: with three expected titles, a fourth tab would be
    // ignored.
    QCOMPARE(tabs.mid(0, language().pageTabs.size()), language().pageTabs);
}

void StudioLanguageTest::outputTabsReadInTheSystemLanguage() {
    const auto *outputs =
        window->picturesPage()->findChild<QTabWidget *>(QStringLiteral("outputs"));
    QVERIFY(outputs != nullptr);
    QCOMPARE(outputs->tabText(0), language().displayTab);
}

void StudioLanguageTest::qtOwnTextsFollowTheStudiosLanguage() {
    auto *command = window->picturesPage()->findChild<QLineEdit *>(QStringLiteral("command line"));
    QVERIFY(command != nullptr);
    // The caller owns the menu that Qt creates here.
    const std::unique_ptr<QMenu> menu(command->createStandardContextMenu());
    QVERIFY(!menu->actions().isEmpty());
    // Drops the mnemonic mark, so "&Copy" reads "Copy"; a shortcut may still follow, hence the
    // prefix comparison below. Copy comes first only in a read-only field, since an editable one
    // starts with Undo.
    const QString first = menu->actions().front()->text().remove(QLatin1Char('&'));
    QVERIFY2(first.startsWith(language().copy), qPrintable(first));
}

void StudioLanguageTest::fieldsKeepTheOptionsNames_data() {
    // The index of the page's tab, in the order of pageTabs.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("option");
    QTest::newRow("text: strings") << 0 << QStringLiteral("strings");
    QTest::newRow("text: encoding") << 0 << QStringLiteral("encoding");
    QTest::newRow("glyphs: scan") << 1 << QStringLiteral("scan");
    QTest::newRow("glyphs: bit-order") << 1 << QStringLiteral("bit-order");
    QTest::newRow("glyphs: size") << 1 << QStringLiteral("size");
    QTest::newRow("pictures: format") << 2 << QStringLiteral("format");
    QTest::newRow("pictures: max-width") << 2 << QStringLiteral("max-width");
}

void StudioLanguageTest::fieldsKeepTheOptionsNames() {
    QFETCH(int, page);
    QFETCH(QString, option);
    // Null for an index without a tab as well as for a page of another type.
    const auto *shown = qobject_cast<ProgramPage *>(window->pages()->widget(page));
    QVERIFY(shown != nullptr);
    QWidget *field = shown->form()->findChild<QWidget *>(option);
    QVERIFY2(field != nullptr, qPrintable(option));
    QCOMPARE(field->accessibleName(), option);
    QVERIFY(field->toolTip().startsWith(QStringLiteral("--") + option));
    const QList<QLabel *> labels = shown->form()->findChildren<QLabel *>();
    // One label must meet both conditions: for "max-width", it reads exactly that and has that
    // field as its buddy.
    const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        return label->buddy() == field && label->text() == option;
    });
    QVERIFY(labelled);
}

void StudioLanguageTest::outputsKeepTheirAccessibleNames() {
    // Each name serves twice, as the object name to search for and as the accessible name
    // expected.
    for (const char *name : {"display", "C file", "header", "command line", "messages"}) {
        const auto *widget = window->glyphsPage()->findChild<QWidget *>(QString::fromUtf8(name));
        QVERIFY2(widget != nullptr, name);
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(name));
    }
}

QTEST_MAIN(StudioLanguageTest)
#include "StudioLanguageTest.moc"
