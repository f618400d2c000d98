// A saved series opened into a plot window by the program's own road: the file handed over to the
// running program (as a second start hands its files to the first), read by the own-file reader,
// delivered through its browse item and shown in a new plot window, with the history's copy of the
// series. 10^6 and 10^7 plain points, each opened in a fresh process of the started program:
// the processor time of the opening (all threads) and the resident bytes a point over the idle
// program, and the growth from 10^6 to 10^7 as the ratio of the two per-point figures. Beside them,
// where the resident bytes lie: the point pool's slabs and the global allocator's heap.

#include "bench/bench_support.h"
#include "bench/process_figures.h"
#include "bench/saved_series_file.h"
#include "bench/started_program.h"
#include "bench/widget_bench_main.h"
#include "core/points/point_pool.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char *OpenOnceArgument = "--open-once";

double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// In the launched process: the program started and idle, then the file handed over and the
// program idle again. Prints the processor seconds of the opening, the resident growth in
// kilobytes, the growth of the point pool and of the heap in bytes, and the number of plot windows
// shown.
int OpenOnce(const QString &FileName)
{
    TStartedProgram program;
    program.Start();
    const int64_t idleKb = OwnProcessFigures().ResidentKb;
    const auto idlePool = static_cast<long long>(TPointPool::BytesInUse());
    const auto idleHeap = static_cast<long long>(HeapBytesInUse());
    const double cpuBefore = OwnCpuSeconds();
    program.Main->DataRoad().OpenFiles({FileName});
    RunUntilIdle();
    const double cpuSeconds = OwnCpuSeconds() - cpuBefore;
    const int64_t grownKb = OwnProcessFigures().ResidentKb - idleKb;
    const auto windows = program.Main->findChild<QMdiArea *>()->subWindowList().size();
    std::printf("%.6f %lld %lld %lld %lld\n", cpuSeconds, static_cast<long long>(grownKb),
                static_cast<long long>(TPointPool::BytesInUse()) - idlePool,
                static_cast<long long>(HeapBytesInUse()) - idleHeap, static_cast<long long>(windows));
    std::fflush(stdout);
    // Only the opening is measured: the process ends without taking the windows down.
    _exit(0);
}

struct TOpenFigures
{
    double CpuSeconds = 0;
    double BytesPerPoint = 0;
    double PoolBytesPerPoint = 0;
    double HeapBytesPerPoint = 0;
    bool Failed = false;
};

TOpenFigures OpenInAFreshProgram(const QString &FileName, int Points)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OpenOnceArgument), FileName});
    child.waitForFinished(600000);
    double cpuSeconds = 0;
    long long grownKb = 0;
    long long pool = 0;
    long long heap = 0;
    long long windows = 0;
    const std::string line = child.readAllStandardOutput().toStdString();
    TOpenFigures figures;
    figures.Failed =
        child.exitCode() != 0 ||
        std::sscanf(line.c_str(), "%lf %lld %lld %lld %lld", &cpuSeconds, &grownKb, &pool, &heap, &windows) != 5 ||
        windows != 1;
    figures.CpuSeconds = cpuSeconds;
    figures.BytesPerPoint = static_cast<double>(grownKb) * 1024 / Points;
    figures.PoolBytesPerPoint = static_cast<double>(pool) / Points;
    figures.HeapBytesPerPoint = static_cast<double>(heap) / Points;
    return figures;
}

// The per-point figures of each size, kept for the growth of the larger one.
std::map<int, TOpenFigures> &PerPointBySize()
{
    static std::map<int, TOpenFigures> figures;
    return figures;
}

void BM_SavedSeriesOpenedIntoAPlotWindow(benchmark::State &state)
{
    static QTemporaryDir folder;
    const int points = static_cast<int>(state.range(0));
    const QString fileName = SavedDayCurveFile(folder, points);
    double cpuSeconds = 0;
    double bytesPerPoint = 0;
    double poolBytesPerPoint = 0;
    double heapBytesPerPoint = 0;
    bool failed = false;
    for (auto _ : state) {
        const TOpenFigures figures = OpenInAFreshProgram(fileName, points);
        cpuSeconds += figures.CpuSeconds;
        bytesPerPoint += figures.BytesPerPoint;
        poolBytesPerPoint += figures.PoolBytesPerPoint;
        heapBytesPerPoint += figures.HeapBytesPerPoint;
        failed |= figures.Failed;
    }
    if (failed) {
        state.SkipWithError("a started program failed or showed no plot window");
        return;
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpuSeconds / rounds;
    state.counters["resident_bytes_per_point"] = bytesPerPoint / rounds;
    state.counters["pool_bytes_per_point"] = poolBytesPerPoint / rounds;
    state.counters["heap_bytes_per_point"] = heapBytesPerPoint / rounds;
    TOpenFigures &perPoint = PerPointBySize()[points];
    perPoint.CpuSeconds = cpuSeconds / rounds / points;
    perPoint.BytesPerPoint = bytesPerPoint / rounds;
    // Linear growth keeps both near 1.
    if (const auto smaller = PerPointBySize().find(points / 10); smaller != PerPointBySize().end()) {
        state.counters["x_growth_cpu_per_point"] = perPoint.CpuSeconds / smaller->second.CpuSeconds;
        state.counters["x_growth_bytes_per_point"] = perPoint.BytesPerPoint / smaller->second.BytesPerPoint;
    }
}
BENCHMARK(BM_SavedSeriesOpenedIntoAPlotWindow)
    ->Arg(1000000)
    ->Arg(10000000)
    ->ArgName("points")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], OpenOnceArgument) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return OpenOnce(QString::fromLocal8Bit(argv[2]));
    }
    return RunWidgetBenchmarksAtHome(argc, argv);
}
