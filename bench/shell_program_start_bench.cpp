// The program's start to its main window, each in a fresh process, next to the start of a bare
// Qt Widgets program (bench/bare_widgets_start) in the same run: the time from the process's
// launch to its end after the first idle (the loader binding the shared libraries included),
// the processor time of that process, and its resident memory and shared libraries once started.

#include "bench/bench_support.h"
#include "bench/process_figures.h"
#include "bench/started_program.h"
#include "bench/widget_bench_main.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char *StartOnceArgument = "--start-once";

// This program's own start, in the process that the benchmark launched.
int StartOnce()
{
    TStartedProgram program;
    program.Start();
    PrintOwnProcessFigures();
    // Only the start is measured: the process ends without taking the windows down.
    std::fflush(stdout);
    _exit(0);
}

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct TStartFigures
{
    double WallSeconds = 0;
    double CpuSeconds = 0;
    TProcessFigures Process;
    bool Failed = false;
};

void LaunchAndWait(const QString &Program, const QStringList &Arguments, TStartFigures &Sum)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = ChildrenCpuSeconds();
    Sum.WallSeconds += SecondsOf([&] {
        child.start(Program, Arguments);
        child.waitForFinished(60000);
    });
    Sum.CpuSeconds += ChildrenCpuSeconds() - cpuBefore;
    const TProcessFigures figures = ParseProcessFigures(child.readAllStandardOutput().toStdString());
    Sum.Failed |= child.exitCode() != 0 || figures.ResidentKb == 0;
    Sum.Process = figures;
}

void BM_ProgramStartAgainstABareWidgetsProgram(benchmark::State &state)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(VOREL_BARE_WIDGETS_START);
    TStartFigures program;
    TStartFigures reference;
    int64_t rounds = 0;
    for (auto _ : state) {
        // Each goes first every other round.
        if (rounds++ % 2 == 0) {
            LaunchAndWait(self, {QString::fromLatin1(StartOnceArgument)}, program);
            LaunchAndWait(bare, {}, reference);
        } else {
            LaunchAndWait(bare, {}, reference);
            LaunchAndWait(self, {QString::fromLatin1(StartOnceArgument)}, program);
        }
    }
    if (program.Failed || reference.Failed)
        state.SkipWithError("a started process failed or printed no figures");
    const auto perRound = [&](double Sum) { return Sum / static_cast<double>(rounds); };
    state.counters["start_s"] = perRound(program.WallSeconds);
    state.counters["bare_start_s"] = perRound(reference.WallSeconds);
    state.counters["x_bare_start"] = program.WallSeconds / reference.WallSeconds;
    state.counters["start_cpu_s"] = perRound(program.CpuSeconds);
    state.counters["x_bare_cpu"] = program.CpuSeconds / reference.CpuSeconds;
    state.counters["resident_mb"] = static_cast<double>(program.Process.ResidentKb) / 1024;
    state.counters["bare_resident_mb"] = static_cast<double>(reference.Process.ResidentKb) / 1024;
    state.counters["x_bare_resident"] =
        static_cast<double>(program.Process.ResidentKb) / static_cast<double>(reference.Process.ResidentKb);
    state.counters["shared_libraries"] = static_cast<double>(program.Process.SharedLibraries);
    state.counters["bare_shared_libraries"] = static_cast<double>(reference.Process.SharedLibraries);
}
BENCHMARK(BM_ProgramStartAgainstABareWidgetsProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], StartOnceArgument) == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return StartOnce();
    }
    return RunWidgetBenchmarksAtHome(argc, argv);
}
