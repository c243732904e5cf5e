// A conversion through the real window, from the convert command until the
// output box holds the table, beside what the toolkit's own text box needs to
// take the same table text in one step. Also start-up and peak memory.

#include "bench/SampleText.h"
#include "conversion/Module1.h"
#include "window/Form1.h"
#include "window/Gb2312Marks.h"
#include "window/QtText.h"
#include "window/TextBox.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

namespace {

class SilentServices final : public NoticeService, public ClipboardService, public ClockService {
public:
    void show(const Notice &) override {}
    bool putText(std::u16string_view) override { return true; }
    QDateTime now() const override { return {}; }
    WindowServices services() { return {*this, *this, *this}; }
};

void conversionThroughForm1(benchmark::State &state) {
    SilentServices services;
    Form1 form(services.services());
    form.show();
    auto *input = form.findChild<TextBox *>(QStringLiteral("Text1"));
    auto *output = form.findChild<TextBox *>(QStringLiteral("Text2"));
    auto *convert = form.findChild<QPushButton *>(QStringLiteral("Command1"));
    input->setText(chineseText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        convert->click();
        benchmark::DoNotOptimize(output->document()->characterCount());
    }
}

void toolkitTextBoxTakesTheTable(benchmark::State &state) {
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.show();
    const QString table =
        toQString(Module1::CodeTableText(chineseText(static_cast<std::size_t>(state.range(0)))));
    for (auto _ : state) {
        box.setPlainText(table);
        benchmark::DoNotOptimize(box.document()->characterCount());
    }
}

// Traditional text, every character of it marked: GBK has it, GB2312 not.
QString traditionalText(qsizetype length) {
    const QString sample = QStringLiteral("運國際體學們書車長門開關東語說話時間電腦網絡實現");
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += sample[text.size() % sample.size()];
    }
    for (const QChar character : sample) {
        if (!Gb2312Marks::isMarked(character.unicode())) {
            std::abort();
        }
    }
    return text;
}

// A shown window whose Text1 has its GB2312 marks on (range 1) or off
// (range 0), so that both run side by side.
struct MarkedForm {
    explicit MarkedForm(const benchmark::State &state) : form(services.services()) {
        form.show();
        if (state.range(1) == 0) {
            form.findChild<Gb2312Marks *>()->setDocument(nullptr);
        }
    }
    TextBox *input() const { return form.findChild<TextBox *>(QStringLiteral("Text1")); }

    SilentServices services;
    Form1 form;
};

// A paste into Text1 until the box is painted.
void pasteIntoInput(benchmark::State &state) {
    const MarkedForm window(state);
    TextBox *input = window.input();
    const QString text = traditionalText(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        input->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        input->insertPlainText(text);
        input->viewport()->repaint();
    }
}

// One character typed in the middle of a long Text1, until painted.
void typeIntoLongInput(benchmark::State &state) {
    const MarkedForm window(state);
    TextBox *input = window.input();
    input->setPlainText(traditionalText(state.range(0)));
    QTextCursor cursor = input->textCursor();
    cursor.setPosition(static_cast<int>(state.range(0) / 2));
    input->setTextCursor(cursor);
    for (auto _ : state) {
        input->insertPlainText(QStringLiteral("運"));
        input->viewport()->repaint();
    }
}

void windowStartUp(benchmark::State &state) {
    SilentServices services;
    for (auto _ : state) {
        Form1 form(services.services());
        form.show();
        QApplication::processEvents();
    }
}

BENCHMARK(conversionThroughForm1)->Arg(32'766)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(toolkitTextBoxTakesTheTable)->Arg(32'766)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(windowStartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteIntoInput)
    ->ArgsProduct({{40'000}, {0, 1}})
    ->ArgNames({"characters", "marks"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(typeIntoLongInput)
    ->ArgsProduct({{40'000}, {0, 1}})
    ->ArgNames({"characters", "marks"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return 0;
}
