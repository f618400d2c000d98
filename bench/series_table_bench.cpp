// The series table: a build next to a bare k-way merge over the same data sets, appending point by
// point to a table that follows its data sets next to one build, and the delimited text next to
// formatting the same numbers alone. Each reports its ratio to the reference of the same run, in
// processor time with the two passes taking turns at going first (TPairedSeconds).
#include "bench_support.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/table/series_table.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 1e-3; // days

std::vector<std::unique_ptr<TSerie>> InterleavedSeries(int64_t Series, int64_t PerSeries)
{
    std::vector<std::unique_ptr<TSerie>> all;
    for (int64_t s = 0; s < Series; ++s) {
        auto serie = std::make_unique<TSerie>(nullptr);
        serie->SetUsedPlotFormat(sacValue);
        std::vector<std::unique_ptr<TXYPoint>> points;
        for (int64_t i = 0; i < PerSeries; ++i)
            points.push_back(std::make_unique<TXYPoint>(
                (static_cast<double>(i) + static_cast<double>(s) / static_cast<double>(Series)) * kStep,
                static_cast<double>(i % 97) + 0.25));
        serie->GetDataSet()->AddPoints(std::move(points));
        all.push_back(std::move(serie));
    }
    return all;
}

// The smallest head each step, the X read through the data set as the table reads it.
size_t ReferenceMerge(const std::vector<std::unique_ptr<TSerie>> &Series)
{
    std::vector<size_t> next(Series.size(), 0);
    size_t rows = 0;
    for (;;) {
        int best = -1;
        double x = 0;
        for (size_t s = 0; s < Series.size(); ++s) {
            const TPointList &points = Series[s]->GetDataSet()->GetPoints();
            if (next[s] < points.size() && (best < 0 || points[next[s]]->XValue < x)) {
                best = static_cast<int>(s);
                x = points[next[s]]->XValue;
            }
        }
        if (best < 0)
            return rows;
        ++next[static_cast<size_t>(best)];
        ++rows;
    }
}

void BM_TableBuild(benchmark::State &state)
{
    const auto series = InterleavedSeries(4, state.range(0));
    TSeriesTable table;
    for (const auto &s : series)
        table.AddSeriesToStructure(s.get());
    // Untimed once: a rebuild reuses the store of the build before it.
    table.Update();
    TPairedSeconds seconds;
    for (auto _ : state) {
        seconds.Time([&] { table.Update(); }, [&] { benchmark::DoNotOptimize(ReferenceMerge(series)); });
        benchmark::DoNotOptimize(table.RowCount());
    }
    table.ClearAllSeries();
    state.counters["ratio_to_merge"] = seconds.Ratio();
    ReportNsPerPoint(state, 4.0 * static_cast<double>(state.range(0)));
}

void BM_TableAppend(benchmark::State &state)
{
    const int64_t count = state.range(0);
    // Both passes fill fresh tables; they get fresh pages too, whatever ran before.
    MapLargeBlocksAfresh();
    TPairedSeconds seconds;
    for (auto _ : state) {
        const auto full = InterleavedSeries(1, count);
        TSeriesTable once;
        once.AddSeriesToStructure(full[0].get());

        auto serie = std::make_unique<TSerie>(nullptr);
        serie->SetUsedPlotFormat(sacValue);
        serie->GetDataSet()->AppendPoint(std::make_unique<TXYPoint>(0.0, 1.0));
        TSeriesTable followed;
        followed.SetKeepUpdated(true);
        followed.AddSeriesToStructure(serie.get());
        std::vector<std::unique_ptr<TXYPoint>> points;
        for (int64_t i = 1; i < count; ++i)
            points.push_back(std::make_unique<TXYPoint>(static_cast<double>(i) * kStep, 1.0));
        seconds.Time(
            [&] {
                for (auto &point : points)
                    serie->GetDataSet()->AppendPoint(std::move(point));
            },
            [&] { once.Update(); });
        benchmark::DoNotOptimize(followed.RowCount());
        followed.ClearAllSeries();
        once.ClearAllSeries();
    }
    state.counters["ratio_to_one_build"] = seconds.Ratio();
    ReportNsPerPoint(state, static_cast<double>(count));
}

void BM_TableText(benchmark::State &state)
{
    const int64_t rows = state.range(0);
    const auto series = InterleavedSeries(1, rows);
    TSeriesTable table;
    table.SetFormatSettings(FormatSettings());
    table.AddSeriesToStructure(series[0].get());
    table.Update();
    TPairedSeconds seconds;
    const FormatSettings settings;
    for (auto _ : state) {
        const auto formatting = [&] {
            QString text;
            for (const auto &point : series[0]->GetDataSet()->GetPoints()) {
                text += FloatToStr(point->XValue, settings);
                text += u',';
                text += FloatToStr(point->YValue, settings);
                text += QStringLiteral("\r\n");
            }
            benchmark::DoNotOptimize(text.size());
        };
        seconds.Time(
            [&] {
                QString text;
                table.MakeString(text);
                benchmark::DoNotOptimize(text.size());
            },
            formatting);
    }
    table.ClearAllSeries();
    state.counters["ratio_to_formatting"] = seconds.Ratio();
    ReportNsPerPoint(state, static_cast<double>(rows));
}

} // namespace

BENCHMARK(BM_TableBuild)->Arg(250000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_TableAppend)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_TableText)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
