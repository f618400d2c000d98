// The plot record of 4 series of 2.5 x 10^5 points written and read, each timed against the same
// series records alone (the "Vorel object" stream) in the same iterations: counter x_series,
// whose target is at most 1.2, since the plot adds no work per point. The two passes are timed
// by processor time and take turns at going first (TPairedSeconds): the first pays for the large
// blocks the allocator maps afresh, and waiting for the processor counts in neither.
#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "core/series/serie_registry.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/persist/qyv_stream_parser.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 4;
constexpr int kPointsPerSeries = 250000;

struct TRecordFixture
{
    TRecordFixture()
    {
        plot.resize(1200, 800);
        for (int i = 0; i < kSeries; ++i)
            series.push_back(plot.AttachNewSerieToNewYAxis(MakeDayCurveSerie(kPointsPerSeries, QStringLiteral("S"))));
    }
    QByteArray PlotStream()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        parser.SavePlot(plot, &buffer);
        return bytes;
    }
    QByteArray SeriesStream()
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        parser.SaveSeries(true, series, &buffer);
        return bytes;
    }
    TQyvObjectPlot plot;
    std::vector<TSerieObject *> series;
    TQyvStreamParser parser;
};

void BM_PlotRecordWriteAgainstSeries(benchmark::State &state)
{
    TRecordFixture fixture;
    // Untimed once each, so that neither pays for the memory the first record maps.
    benchmark::DoNotOptimize(fixture.PlotStream().size());
    benchmark::DoNotOptimize(fixture.SeriesStream().size());
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { benchmark::DoNotOptimize(fixture.PlotStream().size()); },
                     [&] { benchmark::DoNotOptimize(fixture.SeriesStream().size()); });
    state.counters["x_series"] = seconds.Ratio();
    ReportNsPerPoint(state, kSeries * kPointsPerSeries);
}
BENCHMARK(BM_PlotRecordWriteAgainstSeries)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PlotRecordReadAgainstSeries(benchmark::State &state)
{
    TRecordFixture fixture;
    QByteArray plotStream = fixture.PlotStream();
    QByteArray seriesStream = fixture.SeriesStream();
    TPairedSeconds seconds;
    for (auto _ : state) {
        // Both read from a device, as from a file; what each read is freed outside the timing.
        TQyvObjectPlot read;
        TVeltReader reader;
        QBuffer plotBuffer(&plotStream);
        plotBuffer.open(QIODevice::ReadOnly);
        std::vector<std::unique_ptr<TObject>> objects;
        QBuffer seriesBuffer(&seriesStream);
        seriesBuffer.open(QIODevice::ReadOnly);
        seconds.Time(
            [&] {
                reader.ReadStream(&plotBuffer, [&](int32_t id, TVeltReader &r) { read.ReadItemFromStream(id, r); });
            },
            [&] { fixture.parser.ReadObjects(objects, &seriesBuffer); });
        benchmark::DoNotOptimize(read.GetSeries().SerieCount());
        benchmark::DoNotOptimize(objects.size());
    }
    state.counters["x_series"] = seconds.Ratio();
    ReportNsPerPoint(state, kSeries * kPointsPerSeries);
}
BENCHMARK(BM_PlotRecordReadAgainstSeries)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, &RegisterSeriesClasses); }
