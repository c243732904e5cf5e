// A conversion through the real window, from the convert command until the
// output box holds the table, beside what the toolkit's own text box needs to
// take the same table text in one step. Also start-up and peak memory.

#include "Form1.h"
#include "Module1.h"
#include "QtText.h"
#include "SampleText.h"
#include "TextBox.h"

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
