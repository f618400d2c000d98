#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The main of a benchmark that paints or drives widgets: an offscreen application first, then
// the optional start-up of the units it needs.
inline int RunWidgetBenchmarks(int argc, char **argv, void (*StartUp)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (StartUp)
        StartUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same for benchmarks of the program's windows, which read and write the user's settings and
// data: a home of its own keeps the real ones out.
inline int RunWidgetBenchmarksAtHome(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("VOREL_MACHINE_CONFIG", (home.path() + QStringLiteral("/machine.reg")).toLocal8Bit());
    return RunWidgetBenchmarks(argc, argv);
}
