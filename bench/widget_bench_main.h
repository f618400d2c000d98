#pragma once

#include <QApplication>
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
