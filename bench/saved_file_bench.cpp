// Saved files: Open of a single series of 10^6 plain points and of a plot of four series of
// 2.5 x 10^5 points, each timed against reading the same file and summing its bytes (counter
// x_reference, target at most 3); Save of the same, against writing a copy of the file's bytes.
// The passes are paired in processor time of this thread (bench_support.h), so that the ratio
// does not follow the load of a shared machine.
#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "core/series/serie_registry.h"
#include "platform/base/whole_file_save.h"
#include "plot/control/qyv_object_plot.h"
#include "sources/saved_files/save_it.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <numeric>

namespace {

struct TSavedFileFixture
{
    explicit TSavedFileFixture(bool Plot)
    {
        SaveIt.FileName = Folder.filePath(QStringLiteral("bench.vrl"));
        if (Plot) {
            plot.resize(1200, 800);
            for (int i = 0; i < 4; ++i)
                plot.AttachNewSerieToNewYAxis(MakeDayCurveSerie(250000, QStringLiteral("S")));
            SaveIt.FileType = ftSaveSinglePlot;
            SaveIt.SaveObject = &plot;
        } else {
            serie = MakeDayCurveSerie(1000000, QStringLiteral("S"));
            SaveIt.FileType = ftSingleSerie;
            SaveIt.SaveObject = serie.get();
        }
        SaveIt.Save();
    }
    QTemporaryDir Folder;
    TQyvObjectPlot plot;
    std::unique_ptr<TSerie> serie;
    TSaveIt SaveIt;
};

// Reads the file and sums its bytes.
uint64_t ReferenceRead(const QString &FileName)
{
    QFile file(FileName);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return std::accumulate(bytes.begin(), bytes.end(), uint64_t{0},
                           [](uint64_t sum, char c) { return sum + static_cast<uint8_t>(c); });
}

void ReferenceWrite(const QString &FileName, const QByteArray &Bytes) { SaveWholeFile(FileName, Bytes); }

void ReportFile(benchmark::State &state, const QString &FileName, const TPairedSeconds &Seconds)
{
    const double megabytes = static_cast<double>(QFile(FileName).size()) / 1e6;
    state.counters["MB_per_s"] = megabytes * static_cast<double>(state.iterations()) / Seconds.Measured;
    state.counters["x_reference"] = Seconds.Ratio();
}

void BM_OpenAgainstReading(benchmark::State &state)
{
    TSavedFileFixture fixture(state.range(0) != 0);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                fixture.SaveIt.MakeSureThatTheCurrentFileIsReRead();
                fixture.SaveIt.Open();
            },
            [&] { benchmark::DoNotOptimize(ReferenceRead(fixture.SaveIt.FileName)); });
    ReportFile(state, fixture.SaveIt.FileName, seconds);
}
BENCHMARK(BM_OpenAgainstReading)->Arg(0)->Arg(1)->ArgName("plot")->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_SaveAgainstCopying(benchmark::State &state)
{
    TSavedFileFixture fixture(state.range(0) != 0);
    QFile saved(fixture.SaveIt.FileName);
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    const QString copyName = fixture.Folder.filePath(QStringLiteral("copy.vrl"));
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time([&] { fixture.SaveIt.Save(); }, [&] { ReferenceWrite(copyName, bytes); });
    ReportFile(state, fixture.SaveIt.FileName, seconds);
}
BENCHMARK(BM_SaveAgainstCopying)->Arg(0)->Arg(1)->ArgName("plot")->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, &RegisterSeriesClasses); }
