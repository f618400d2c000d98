// The plot window's data table over four series of 250 000 points: its first screen opened under
// the plot next to the same for four series of 1 000 points, and a jump to its last screen next
// to one full build of the same series table alone. Paired passes in processor time, the ratio
// to the reference of the same run: the grid's own work must not grow with the series.

#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "core/controls/qyv_table.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/app/program_units.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QApplication>
#include <QScrollBar>
#include <QSplitter>
#include <memory>

namespace {

constexpr int kTableSeries = 4;
constexpr int kTablePointsPerSeries = 250000;
constexpr int kSmallTablePointsPerSeries = 1000;

struct TTableBenchWindows
{
    TTableBenchWindows()
    {
        RegisterProgramUnits(std::make_unique<RecordingUIServices>());
        Main = std::make_unique<TfrmMain>();
        Main->resize(1400, 1000);
        Main->show();
        Large = Window(kTablePointsPerSeries);
        Small = Window(kSmallTablePointsPerSeries);
        QApplication::processEvents();
    }
    ~TTableBenchWindows()
    {
        Main.reset();
        SetUIServices(nullptr);
    }
    TPlotMDIChild *Window(int Points) const
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        child->resize(1200, 800);
        for (int s = 0; s < kTableSeries; ++s)
            child->Plot->AttachNewSerieToNewYAxis(MakeDayCurveSerie(Points, QStringLiteral("S%1").arg(s)));
        child->Plot->ArrangeAllAxis();
        return child;
    }
    static void Collapse(TPlotMDIChild &Child)
    {
        Child.splitterEditor->setSizes({1, 1000, 1});
        Child.DataTableVisibilityMaybeChanged();
    }
    // The table opened under the plot and its first screen painted.
    static void OpenAndPaint(TPlotMDIChild &Child)
    {
        Child.splitterEditor->setSizes({1, 500, 300});
        Child.DataTableVisibilityMaybeChanged();
        Paint(Child);
    }
    static void Paint(TPlotMDIChild &Child)
    {
        QWidget &viewport = *Child.DataTable->viewport();
        QImage image(viewport.size(), QImage::Format_RGB32);
        viewport.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }

    std::unique_ptr<TfrmMain> Main;
    TPlotMDIChild *Large = nullptr;
    TPlotMDIChild *Small = nullptr;
};

void BM_TableFirstScreenAgainstSmallSeries(benchmark::State &state)
{
    TTableBenchWindows bench;
    TPairedSeconds seconds;
    for (auto _ : state) {
        TTableBenchWindows::Collapse(*bench.Large);
        TTableBenchWindows::Collapse(*bench.Small);
        seconds.Time([&] { TTableBenchWindows::OpenAndPaint(*bench.Large); },
                     [&] { TTableBenchWindows::OpenAndPaint(*bench.Small); });
    }
    state.counters["ratio"] = seconds.Ratio();
    state.counters["large_ms"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["small_ms"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
}
BENCHMARK(BM_TableFirstScreenAgainstSmallSeries)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TableLastScreenAgainstFullBuild(benchmark::State &state)
{
    TTableBenchWindows bench;
    TPlotMDIChild &child = *bench.Large;
    TSeriesTable alone;
    alone.SetActive(false);
    for (TSerieObject *serie : child.Plot->GetSeries().Items())
        alone.AddSeriesToStructure(serie);
    TPairedSeconds seconds;
    for (auto _ : state) {
        TTableBenchWindows::Collapse(child);
        TTableBenchWindows::OpenAndPaint(child);
        alone.SetActive(false);
        seconds.Time(
            [&] {
                // The jump: the top row far down raises the build limit to the end.
                child.DataTableTopLeftCellChanging(kTableSeries * kTablePointsPerSeries);
                QScrollBar &bar = *child.DataTable->verticalScrollBar();
                bar.setValue(bar.maximum());
                TTableBenchWindows::Paint(child);
            },
            [&] { alone.SetActive(true); });
    }
    state.counters["ratio"] = seconds.Ratio();
    state.counters["jump_ms"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["build_ms"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
}
BENCHMARK(BM_TableLastScreenAgainstFullBuild)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
