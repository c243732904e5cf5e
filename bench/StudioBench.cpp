// quelmar-studio's pages live, in a window on Qt's offscreen platform: from a
// setting changed by its field to the result in the display (the page's run
// on its own thread, the result shown and the display painted), for the
// README's strings with WenQuanYi 16 px, all 7,445 GB2312 glyphs of Unifont,
// a 240 x 320 picture to rgb565 and a 128 x 64 GIF of 100 frames to mono.
// Meanwhile a timer ticks every millisecond on the window's thread: the
// longest gap between two ticks is the longest time the window was kept from
// answering. For each: the first run (the font read, the picture decoded),
// then the best, the median and the worst of several changes, the job alone
// on the same options (what the console program's own work costs), and
// whether each target is met (printed, never failed on).
//
// Usage: studio_bench

#include "bench/SamplePictures.h"
#include "jobs/font/FontJob.h"
#include "jobs/image/ImageJob.h"
#include "programs/font/FontOptions.h"
#include "programs/font/FontProgram.h"
#include "programs/image/ImageOptions.h"
#include "programs/image/ImageProgram.h"
#include "studio/DisplayView.h"
#include "studio/GlyphsPage.h"
#include "studio/MemoryConsole.h"
#include "studio/OptionForm.h"
#include "studio/PicturesPage.h"
#include "studio/StringsInput.h"
#include "studio/StudioInputs.h"
#include "studio/StudioServices.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kChanges = 15;
constexpr double kLoopTargetMs = 16;
constexpr const char *kWenQuanYi16 = "/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf";
constexpr const char *kFixed8x16 = "/usr/share/fonts/X11/misc/8x16.pcf.gz";
constexpr const char *kUnifont = "/usr/share/fonts/X11/misc/unifont.pcf.gz";

// The README's strings file.
constexpr const char *kReadmeStrings = "# Menu of the 128x64 module\n"
                                       "title = 欢迎使用液晶显示模块\n"
                                       "ok    = 确定\n"
                                       "back  = 返回\n"
                                       "eject = USB设备已弹出\n";

// No dialog opens and nothing is copied: the bench sets every field itself.
class QuietServices : public StudioServices {
public:
    QString fileToOpen(const QString &, const QString &) override { return {}; }
    QString fileToSave(const QString &, const QString &, const QString &) override { return {}; }
    void copy(const QString &) override {}
    void tell(const QString &text) override {
        std::printf("note: the window said: %s\n", qPrintable(text));
    }
};

double millisecondsOf(const QElapsedTimer &clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// The longest time between two ticks of a timer due every millisecond on the
// window's thread: how long the window could not answer.
class LoopWatch {
public:
    LoopWatch() {
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [this] { tick(); });
        ticker.start();
    }
    void restart() {
        sinceTick.start();
        held = 0;
    }
    double longestMs() const { return std::max(held, millisecondsOf(sinceTick)); }

private:
    void tick() {
        held = std::max(held, millisecondsOf(sinceTick));
        sinceTick.start();
    }

    QTimer ticker;
    QElapsedTimer sinceTick;
    double held = 0;
};

struct Timing {
    double ms = 0;
    double heldMs = 0;
};

// Notes when the page's display has painted since the page last showed a
// result.
class PaintWatch : public QObject {
public:
    bool shown = false;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && shown) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// What the page shows of its result: the display, or the text of the C file
// or the header where its tab is in front.
QWidget *shownOutput(ProgramPage &page) {
    auto *outputs = page.findChild<QTabWidget *>(QStringLiteral("outputs"));
    if (outputs->currentIndex() == 0) {
        return page.display();
    }
    return outputs->currentWidget()->findChild<QPlainTextEdit *>()->viewport();
}

// The text editor a shown output belongs to, if it is one.
QPlainTextEdit *editorOf(QWidget *shown) {
    return qobject_cast<QPlainTextEdit *>(shown->parentWidget());
}

// Makes the change, then lets the window run until the page has shown its
// result and painted it; a text, once its new document is in.
Timing timeChange(ProgramPage &page, LoopWatch &loop, const std::function<void()> &change,
                  QWidget *output = nullptr) {
    // A change of what is shown, not of a setting, brings no result.
    PaintWatch watch;
    watch.shown = output != nullptr;
    QWidget *shown = output == nullptr ? shownOutput(page) : output;
    QPlainTextEdit *editor = editorOf(shown);
    const QTextDocument *before = editor == nullptr ? nullptr : editor->document();
    shown->installEventFilter(&watch);
    const QMetaObject::Connection connection =
        QObject::connect(&page, &ProgramPage::resultShown, &page, [&watch] {
            watch.shown = true;
            watch.painted = false;
        });
    loop.restart();
    QElapsedTimer clock;
    clock.start();
    change();
    bool arrived = editor == nullptr;
    while (!(watch.shown && arrived && watch.painted && page.current()) &&
           clock.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (!arrived && editor->document() != before) {
            arrived = true;
            watch.painted = false;
        }
    }
    const Timing timing{millisecondsOf(clock), loop.longestMs()};
    QObject::disconnect(connection);
    shown->removeEventFilter(&watch);
    return timing;
}

// The page's job alone, as its run makes it, on the page's options: the
// console program's own work in the window's figure.
double jobAloneMs(const std::function<void()> &job) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        job();
        best = std::min(best, millisecondsOf(clock));
    }
    return best;
}

struct Row {
    const char *what;
    double targetMs;
    Timing first;
    std::vector<Timing> changes;
    double jobMs;
    std::size_t cFileBytes;
};

void printRow(const Row &row) {
    std::vector<double> times;
    double held = row.first.heldMs;
    for (const Timing &timing : row.changes) {
        times.push_back(timing.ms);
        held = std::max(held, timing.heldMs);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("%-36s %8.1f %8.1f %8.1f %8.1f %8.1f %8.0f %9.1f %9zu   %s, loop %s\n", row.what,
                row.first.ms, times.front(), median, times.back(), row.jobMs, row.targetMs, held,
                row.cFileBytes, median <= row.targetMs ? "met" : "MISSED",
                held <= kLoopTargetMs ? "met" : "MISSED");
}

// Changes the field between the value and its default, each change a new run.
std::vector<Timing> timeToggles(ProgramPage &page, LoopWatch &loop, const std::string &field,
                                const QString &value) {
    std::vector<Timing> timings;
    for (int change = 0; change < kChanges; ++change) {
        const QString next = page.form()->value(field).isEmpty() ? value : QString();
        timings.push_back(timeChange(page, loop, [&] { page.form()->setValue(field, next); }));
    }
    return timings;
}

double fontJobMs(const GlyphsPage &page) {
    const std::vector<std::string> arguments = page.arguments();
    const std::string bytes = page.strings()->bytes(false);
    const std::string path = page.strings()->path();
    LoadedFonts fonts;
    return jobAloneMs([&] {
        MemoryConsole console;
        StudioInputs inputs;
        inputs.put(path, bytes);
        withFontOptions(arguments, console, [&](const FontOptions &options) {
            const FontResult made = makeGlyphs(options.settings, inputs, &fonts);
            return made.cFile.bytes().empty() ? 1 : 0;
        });
    });
}

double imageJobMs(const PicturesPage &page) {
    const std::vector<std::string> arguments = page.arguments();
    DecodedPictures decoded;
    return jobAloneMs([&] {
        MemoryConsole console;
        StudioInputs inputs;
        withImageOptions(arguments, console, [&](const ImageOptions &options) {
            JobMessages listed;
            const auto pictures = listPictures(options.settings, inputs, listed);
            if (!pictures) {
                return 1;
            }
            ImageSettings settings = options.settings;
            settings.outputs.preview = true;
            settings.previewPng = options.settings.outputs.preview;
            const ImageResult made = makeImages(settings, *pictures, inputs, &decoded);
            return made.cFile.bytes().empty() ? 1 : 0;
        });
    });
}

bool missing(const char *path) {
    if (std::filesystem::exists(path)) {
        return false;
    }
    std::printf("note: %s is missing: its row is left out\n", path);
    return true;
}

void settle(ProgramPage &page) {
    page.runner().waitForIdle();
    QCoreApplication::processEvents();
}

std::size_t cFileBytesOf(const ProgramPage &page) {
    return page.result().cFile.size();
}

std::vector<Row> glyphRows(StudioWindow &window, LoopWatch &loop, const QTemporaryDir &folder) {
    std::vector<Row> rows;
    GlyphsPage &page = *window.glyphsPage();
    window.pages()->setCurrentWidget(&page);
    if (!missing(kWenQuanYi16) && !missing(kFixed8x16)) {
        const QString strings = folder.filePath(QStringLiteral("lcd_strings.txt"));
        QFile file(strings);
        if (!file.open(QIODevice::WriteOnly) || file.write(kReadmeStrings) < 0) {
            std::printf("note: cannot write %s\n", qPrintable(strings));
            return rows;
        }
        file.close();
        page.strings()->open(strings, false);
        // The README's command, less its files.
        for (const auto &[name, value] :
             std::vector<std::pair<std::string, QString>>{{"half-font", kFixed8x16},
                                                          {"size", "16"},
                                                          {"strings", "true"},
                                                          {"ascii", "true"},
                                                          {"scan", "pages"},
                                                          {"prefix", "const"},
                                                          {"max-width", "160"}}) {
            page.form()->setValue(name, value);
        }
        settle(page);
        Row row{"README strings, WenQuanYi 16 px", 30, {}, {}, 0, 0};
        row.first = timeChange(page, loop, [&] { page.form()->setValue("font", kWenQuanYi16); });
        row.changes = timeToggles(page, loop, "invert", QStringLiteral("true"));
        row.jobMs = fontJobMs(page);
        row.cFileBytes = cFileBytesOf(page);
        rows.push_back(row);
    }
    if (!missing(kUnifont)) {
        page.form()->setValues({{"size", "16", false}, {"all-gb2312", "", true}});
        settle(page);
        Row row{"all 7,445 GB2312 glyphs, Unifont", 300, {}, {}, 0, 0};
        row.first = timeChange(page, loop, [&] { page.form()->setValue("font", kUnifont); });
        row.changes = timeToggles(page, loop, "invert", QStringLiteral("true"));
        row.jobMs = fontJobMs(page);
        row.cFileBytes = cFileBytesOf(page);
        rows.push_back(row);

        // The same with the C file in front of the display: its first figure
        // is the tab brought to the front and its text laid out.
        auto *outputs = page.findChild<QTabWidget *>(QStringLiteral("outputs"));
        Row inView{"  the same, the C file in view", 300, {}, {}, row.jobMs, row.cFileBytes};
        QWidget *text = page.findChild<QPlainTextEdit *>(QStringLiteral("C file"))->viewport();
        inView.first = timeChange(
            page, loop, [outputs] { outputs->setCurrentIndex(1); }, text);
        inView.changes = timeToggles(page, loop, "invert", QStringLiteral("true"));
        rows.push_back(inView);
        outputs->setCurrentIndex(0);
        settle(page);
    }
    return rows;
}

std::vector<Row> pictureRows(StudioWindow &window, LoopWatch &loop, const QTemporaryDir &folder) {
    using namespace sample_pictures;
    std::vector<Row> rows;
    PicturesPage &page = *window.picturesPage();
    window.pages()->setCurrentWidget(&page);

    const std::vector<std::uint8_t> rgb = photoPixels();
    const QImage photo(rgb.data(), kPhotoWidth, kPhotoHeight, kPhotoWidth * 3,
                       QImage::Format_RGB888);
    const QString photoPath = folder.filePath(QStringLiteral("photo.png"));
    photo.save(photoPath);
    page.form()->setValue("format", QStringLiteral("rgb565"));
    settle(page);
    Row photoRow{"240x320 picture to rgb565", 30, {}, {}, 0, 0};
    photoRow.first = timeChange(page, loop, [&] { page.setPictureFiles({photoPath}); });
    photoRow.changes = timeToggles(page, loop, "swap-bytes", QStringLiteral("true"));
    photoRow.jobMs = imageJobMs(page);
    photoRow.cFileBytes = cFileBytesOf(page);
    rows.push_back(photoRow);

    const QString animationPath = folder.filePath(QStringLiteral("animation.gif"));
    writeAnimation(animationPath.toStdString());
    page.form()->setValues({});
    settle(page);
    Row animationRow{"128x64 GIF of 100 frames to mono", 100, {}, {}, 0, 0};
    animationRow.first = timeChange(page, loop, [&] { page.setPictureFiles({animationPath}); });
    animationRow.changes = timeToggles(page, loop, "invert", QStringLiteral("true"));
    animationRow.jobMs = imageJobMs(page);
    animationRow.cFileBytes = cFileBytesOf(page);
    rows.push_back(animationRow);
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QuietServices services;
    StudioWindow window(services);
    window.show();
    LoopWatch loop;
    for (ProgramPage *page : window.findChildren<ProgramPage *>()) {
        settle(*page);
    }

    std::printf("studio_bench: from a setting changed to its result painted, on the %s "
                "platform; %d changes each\n",
                qPrintable(QApplication::platformName()), kChanges);
    std::printf("%-36s %8s %8s %8s %8s %8s %8s %9s %9s\n", "", "first", "best", "median", "worst",
                "job", "target", "loop held", "C file");
    std::printf("%-36s %8s %8s %8s %8s %8s %8s %9s %9s\n", "", "ms", "ms", "ms", "ms", "ms", "ms",
                "ms", "bytes");
    std::vector<Row> rows = glyphRows(window, loop, folder);
    for (const Row &row : pictureRows(window, loop, folder)) {
        rows.push_back(row);
    }
    for (const Row &row : rows) {
        printRow(row);
    }
    std::printf("targets: the median change within its target; the loop held at most %.0f ms\n",
                kLoopTargetMs);
    return 0;
}
