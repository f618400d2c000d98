// The plot record of 4 series of 2.5 x 10^5 points written and read, each timed against the same
// series records alone (the "Vorel object" stream) in the same iterations: counter x_series,
// whose target is at most 1.2, since the plot adds no work per point.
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
    double plotSeconds = 0;
    double seriesSeconds = 0;
    for (auto _ : state) {
        plotSeconds += SecondsOf([&] { benchmark::DoNotOptimize(fixture.PlotStream().size()); });
        seriesSeconds += SecondsOf([&] { benchmark::DoNotOptimize(fixture.SeriesStream().size()); });
    }
    state.counters["x_series"] = plotSeconds / seriesSeconds;
    ReportNsPerPoint(state, kSeries * kPointsPerSeries);
}
BENCHMARK(BM_PlotRecordWriteAgainstSeries)->Unit(benchmark::kMillisecond);

void BM_PlotRecordReadAgainstSeries(benchmark::State &state)
{
    TRecordFixture fixture;
    const QByteArray plotStream = fixture.PlotStream();
    QByteArray seriesStream = fixture.SeriesStream();
    double plotSeconds = 0;
    double seriesSeconds = 0;
    for (auto _ : state) {
        {
            TQyvObjectPlot read;
            TVeltReader reader;
            plotSeconds += SecondsOf([&] {
                reader.ReadStream(plotStream, [&](int32_t id, TVeltReader &r) { read.ReadItemFromStream(id, r); });
            });
            benchmark::DoNotOptimize(read.GetSeries().SerieCount());
        }
        {
            std::vector<std::unique_ptr<TObject>> objects;
            QBuffer buffer(&seriesStream);
            buffer.open(QIODevice::ReadOnly);
            seriesSeconds += SecondsOf([&] { fixture.parser.ReadObjects(objects, &buffer); });
            benchmark::DoNotOptimize(objects.size());
        }
    }
    state.counters["x_series"] = plotSeconds / seriesSeconds;
    ReportNsPerPoint(state, kSeries * kPointsPerSeries);
}
BENCHMARK(BM_PlotRecordReadAgainstSeries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, &RegisterSeriesClasses); }
