// The program's start to its main window, each in a fresh process, next to the start of a bare
// Qt Widgets program (bench/bare_widgets_start) in the same run: the time from the process's
// launch to its end after the first idle (the loader binding the shared libraries included),
// the processor time of that process, and its resident memory and shared libraries once started;
// medians of the rounds. Offscreen, and on an X server (Xvfb, skipped where it is missing), where
// the platform's graphics integration may load the graphics driver. Run it pinned to one core
// (taskset -c N): the started processes keep the pinning.

#include "bench/bench_support.h"
#include "bench/process_figures.h"
#include "bench/started_program.h"
#include "bench/virtual_x_screen.h"
#include "bench/widget_bench_main.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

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

struct TStartFigures
{
    std::vector<double> WallSeconds;
    std::vector<double> CpuSeconds;
    std::vector<double> ResidentKb;
    TProcessFigures Process;
    bool Failed = false;
};

void LaunchAndWait(const QProcessEnvironment &Environment, const QString &Program, const QStringList &Arguments,
                   TStartFigures &Figures)
{
    QProcess child;
    child.setProcessEnvironment(Environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = ChildrenCpuSeconds();
    Figures.WallSeconds.push_back(SecondsOf([&] {
        child.start(Program, Arguments);
        child.waitForFinished(60000);
    }));
    Figures.CpuSeconds.push_back(ChildrenCpuSeconds() - cpuBefore);
    const TProcessFigures figures = ParseProcessFigures(child.readAllStandardOutput().toStdString());
    Figures.Failed |= child.exitCode() != 0 || figures.ResidentKb == 0;
    Figures.ResidentKb.push_back(static_cast<double>(figures.ResidentKb));
    Figures.Process = figures;
}

void StartAgainstABareWidgetsProgram(benchmark::State &state, const QProcessEnvironment &Environment)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(VOREL_BARE_WIDGETS_START);
    TStartFigures program;
    TStartFigures reference;
    int64_t rounds = 0;
    for (auto _ : state) {
        // Each goes first every other round.
        if (rounds++ % 2 == 0) {
            LaunchAndWait(Environment, self, {QString::fromLatin1(StartOnceArgument)}, program);
            LaunchAndWait(Environment, bare, {}, reference);
        } else {
            LaunchAndWait(Environment, bare, {}, reference);
            LaunchAndWait(Environment, self, {QString::fromLatin1(StartOnceArgument)}, program);
        }
    }
    if (program.Failed || reference.Failed)
        state.SkipWithError("a started process failed or printed no figures");
    const double start = MedianOf(program.WallSeconds);
    const double bareStart = MedianOf(reference.WallSeconds);
    const double cpu = MedianOf(program.CpuSeconds);
    const double bareCpu = MedianOf(reference.CpuSeconds);
    const double resident = MedianOf(program.ResidentKb);
    const double bareResident = MedianOf(reference.ResidentKb);
    state.counters["start_s"] = start;
    state.counters["bare_start_s"] = bareStart;
    state.counters["x_bare_start"] = start / bareStart;
    state.counters["start_cpu_s"] = cpu;
    state.counters["x_bare_cpu"] = cpu / bareCpu;
    state.counters["resident_mb"] = resident / 1024;
    state.counters["bare_resident_mb"] = bareResident / 1024;
    state.counters["x_bare_resident"] = resident / bareResident;
    state.counters["shared_libraries"] = static_cast<double>(program.Process.SharedLibraries);
    state.counters["bare_shared_libraries"] = static_cast<double>(reference.Process.SharedLibraries);
}

void BM_ProgramStartAgainstABareWidgetsProgram(benchmark::State &state)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    StartAgainstABareWidgetsProgram(state, environment);
}
BENCHMARK(BM_ProgramStartAgainstABareWidgetsProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProgramStartOnAnXScreenAgainstABareWidgetsProgram(benchmark::State &state)
{
    static TVirtualXScreen screen;
    if (!screen.Ready()) {
        state.SkipWithError(screen.WhyNot().toStdString().c_str());
        return;
    }
    StartAgainstABareWidgetsProgram(state, screen.Environment());
}
BENCHMARK(BM_ProgramStartOnAnXScreenAgainstABareWidgetsProgram)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], StartOnceArgument) == 0) {
        // On the platform the benchmark chose.
        QApplication app(argc, argv);
        return StartOnce();
    }
    return RunWidgetBenchmarksAtHome(argc, argv);
}
