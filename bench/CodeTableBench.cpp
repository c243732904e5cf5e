// The code-table run against a baseline that only writes as many UTF-16 units
// into a string as the table holds: the ratio of the two is the figure that
// stays put on a noisy machine.

#include "bench/SampleText.h"
#include "conversion/Module1.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void setCounters(benchmark::State &state, std::size_t characters) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters));
}

void codeTableRun(benchmark::State &state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::u16string text = chineseText(length);
    for (auto _ : state) {
        std::u16string table = Module1::CodeTableText(text);
        benchmark::DoNotOptimize(table.data());
    }
    setCounters(state, length);
}

void writeSameUnitsBaseline(benchmark::State &state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::size_t units = Module1::CodeTableText(chineseText(length)).size();
    for (auto _ : state) {
        std::u16string table;
        table.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            table.push_back(static_cast<char16_t>(u'0' + (i & 7)));
        }
        benchmark::DoNotOptimize(table.data());
    }
    setCounters(state, length);
}

// The same count written in one fill, the fastest a string can be produced.
void fillSameUnitsBaseline(benchmark::State &state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::size_t units = Module1::CodeTableText(chineseText(length)).size();
    for (auto _ : state) {
        std::u16string table(units, u'0');
        benchmark::DoNotOptimize(table.data());
    }
    setCounters(state, length);
}

BENCHMARK(codeTableRun)->Arg(10)->Arg(1'000)->Arg(32'766)->Arg(1'000'000);
BENCHMARK(writeSameUnitsBaseline)->Arg(10)->Arg(1'000)->Arg(32'766)->Arg(1'000'000);
BENCHMARK(fillSameUnitsBaseline)->Arg(10)->Arg(1'000)->Arg(32'766)->Arg(1'000'000);

} // namespace
