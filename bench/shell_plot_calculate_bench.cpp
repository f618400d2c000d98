// A calculation of the plot window (the sum of two series of 100 000 points) into a new plot
// window, next to the series math alone on the same two series: paired passes in processor
// time, the ratio to the reference of the same run. The window, the history's copies and the
// undo steps share the result's data set and copy no points. Then the memory an empty plot
// window holds, shown and painted in the work area: resident and heap bytes per window.

#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/process_figures.h"
#include "bench/widget_bench_main.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "shell/app/program_units.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QApplication>
#include <QMdiArea>
#include <memory>

namespace {

constexpr int kCalculatePoints = 100000;

void BM_CalculateAgainstSeriesMath(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    TPlotMDIChild *child = main->CreateMDIChild();
    for (int s = 0; s < 2; ++s)
        child->Plot->AttachNewSerieToNewYAxis(MakeDayCurveSerie(kCalculatePoints, QStringLiteral("S%1").arg(s)));
    TSerieMath math;
    TPairedSeconds seconds;
    for (auto _ : state) {
        seconds.Time([&] { child->mmPlotAddClick(); },
                     [&] {
                         math.SetCalcType(ctPlus);
                         for (TSerieObject *series : child->Plot->GetSeries().Items())
                             math.AddSeries(*series);
                         benchmark::DoNotOptimize(math.DoCalc());
                     });
        // The results go untimed on both sides: the result windows, and the series math's
        // results, whose points a calculation into a window keeps.
        math.EmptyResulTQyvDataSets();
        for (QMdiSubWindow *window : main->Frame().Children())
            if (window != child)
                window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ratio"] = seconds.Ratio();
    state.counters["calculate_ms"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["series_math_ms"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
    main->ClearAll(true);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_CalculateAgainstSeriesMath)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int kEmptyPlotWindows = 100;

void BM_EmptyPlotWindowsMemory(benchmark::State &state)
{
    RegisterProgramUnits(std::make_unique<RecordingUIServices>());
    auto main = std::make_unique<TfrmMain>();
    auto history = std::make_unique<TfrmSerieCanvas>(*main);
    main->resize(1000, 700);
    main->show();
    QApplication::processEvents();
    double residentKb = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        const int64_t residentBefore = OwnProcessFigures().ResidentKb;
        const std::size_t heapBefore = HeapBytesInUse();
        for (int i = 0; i < kEmptyPlotWindows; ++i) {
            main->CreateMDIChild();
            // Each shown and painted as it comes.
            QApplication::processEvents();
        }
        residentKb += static_cast<double>(OwnProcessFigures().ResidentKb - residentBefore);
        heapBytes += static_cast<double>(HeapBytesInUse()) - static_cast<double>(heapBefore);
        state.PauseTiming();
        for (QMdiSubWindow *window : main->Frame().Children())
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double windows = static_cast<double>(state.iterations()) * kEmptyPlotWindows;
    state.counters["resident_mb_per_window"] = residentKb / 1024 / windows;
    state.counters["heap_mb_per_window"] = heapBytes / (1024 * 1024) / windows;
    main->ClearAll(true);
    history.reset();
    main.reset();
    SetUIServices(nullptr);
}
BENCHMARK(BM_EmptyPlotWindowsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
