// A table of 10^6 rows × 5 columns against one of 100 rows in the same iterations: showing the
// first screen (counter x_small; the target is at most 2) and scrolling one page, counting the
// cells the callback was asked for (cells_per_page; only the visible ones, never every row).
// Paired passes are timed in processor time of this thread, so that the ratio does not follow
// the load of a shared machine.
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/controls/qyv_table.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TQyvTable> MakeTable(int rows, int64_t &asked)
{
    auto table = std::make_unique<TQyvTable>();
    table->SetGetCellData([&asked](int Row, int Col) {
        ++asked;
        return QString::number(Row * 5 + Col);
    });
    for (int col = 0; col < 5; ++col)
        table->AddColumn(QStringLiteral("C%1").arg(col), 80);
    table->SetRowLimit(rows);
    table->resize(480, 600);
    return table;
}

void BM_FirstScreenAgainstSmallTable(benchmark::State &state)
{
    int64_t asked = 0;
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                auto table = MakeTable(1000000, asked);
                benchmark::DoNotOptimize(table->grab());
            },
            [&] {
                auto table = MakeTable(100, asked);
                benchmark::DoNotOptimize(table->grab());
            });
    state.counters["x_small"] = seconds.Ratio();
}
BENCHMARK(BM_FirstScreenAgainstSmallTable)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State &state)
{
    int64_t asked = 0;
    auto table = MakeTable(1000000, asked);
    table->grab();
    QScrollBar &bar = *table->verticalScrollBar();
    int64_t pages = 0;
    asked = 0;
    for (auto _ : state) {
        bar.setValue((bar.value() + bar.pageStep()) % bar.maximum());
        benchmark::DoNotOptimize(table->grab());
        ++pages;
    }
    state.counters["cells_per_page"] = static_cast<double>(asked) / static_cast<double>(pages);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
