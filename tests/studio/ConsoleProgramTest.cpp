// The studio as it starts from the command line, and the console program as
// a separate process: pictures named on the command line open on the
// Pictures page, and the command line the page shows, run as the built
// quelmar-image (quelmar-image.exe under Wine), writes the page's C file and
// header byte for byte, Chinese file names and all.

#include "studio/PicturesPage.h"
#include "studio/StudioWindow.h"
#include "tests/studio/StudioFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytesOf(const std::string &text) {
    return {text.data(), qsizetype(text.size())};
}

// A logo whose every row and column differ, so that a wrong layout shows.
void writeLogo(const QString &path) {
    QImage logo(20, 12, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 19, 11);
    painter.fillRect(3, 3, 6, 4, Qt::black);
    painter.drawLine(11, 2, 17, 9);
    painter.end();
    QVERIFY(logo.save(path));
}

} // namespace

using Settings = std::vector<std::pair<std::string, QString>>;
Q_DECLARE_METATYPE(Settings)

class ConsoleProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesOnTheCommandLineOpenOnThePicturesPage();
    void shownCommandRunByTheProgramWritesThePagesFiles_data();
    void shownCommandRunByTheProgramWritesThePagesFiles();

private:
    RecordedServices services;
};

void ConsoleProgramTest::picturesOnTheCommandLineOpenOnThePicturesPage() {
    QTemporaryDir folder;
    writeLogo(folder.filePath(QStringLiteral("标志.png")));
    StudioWindow window(services);
    // A name as a shell in the picture's folder passes it.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    window.openFiles({QStringLiteral("标志.png")});
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(window.pages()->currentWidget(), window.picturesPage());
    QCOMPARE(window.picturesPage()->pictureFiles(),
             QStringList{QDir(folder.path()).absoluteFilePath(QStringLiteral("标志.png"))});
    settle(*window.picturesPage());
    QVERIFY(!window.picturesPage()->result().cFile.empty());
    QCOMPARE(window.picturesPage()->result().pictures.size(), std::size_t(1));
}

void ConsoleProgramTest::shownCommandRunByTheProgramWritesThePagesFiles_data() {
    QTest::addColumn<Settings>("settings");
    QTest::newRow("mono defaults") << Settings{};
    QTest::newRow("rgb565, a display's edge")
        << Settings{{"format", "rgb565"}, {"max-width", "32"}};
    QTest::newRow("pages, lsb first, inverted")
        << Settings{{"scan", "pages"}, {"bit-order", "lsb"}, {"invert", "true"}};
}

void ConsoleProgramTest::shownCommandRunByTheProgramWritesThePagesFiles() {
    QFETCH(Settings, settings);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("标志.png"));
    writeLogo(picture);
    StudioWindow window(services);
    window.openFiles({picture});
    PicturesPage &page = *window.picturesPage();
    // Typed keys are ASCII only: the Chinese names are set as a paste would.
    page.form()->setValue("output", folder.filePath(QStringLiteral("标志.c")));
    page.form()->setValue("header", folder.filePath(QStringLiteral("标志.h")));
    for (const auto &[name, value] : settings) {
        setField(page, name, value);
    }
    settle(page);
    QVERIFY(page.current());
    QVERIFY2(page.result().usage.isEmpty(), qPrintable(page.result().usage));

    QStringList arguments;
    for (const std::string &word : page.arguments()) {
        arguments << QString::fromStdString(word);
    }
    QCOMPARE(arguments.front(), QStringLiteral("quelmar-image"));
    arguments.removeFirst();
    QProcess program;
    program.start(QStringLiteral(QUELMAR_IMAGE_PROGRAM), arguments);
    QVERIFY2(program.waitForFinished(60000), qPrintable(program.errorString()));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             program.readAllStandardError().constData());
    QCOMPARE(readAll(folder.filePath(QStringLiteral("标志.c"))), bytesOf(page.result().cFile));
    QCOMPARE(readAll(folder.filePath(QStringLiteral("标志.h"))), bytesOf(page.result().header));
}

QTEST_MAIN(ConsoleProgramTest)
#include "ConsoleProgramTest.moc"
