// The plot window's data table over four series of 250 000 points: its first screen opened under
// the plot next to the same for four series of 1 000 points, a jump to its last screen next to
// one full build of the same series table alone, and one Delete of 10^5 whole rows out of the
// middle next to that full build and to a Delete of 10^4 rows. Passes in processor time, the ratio
// to the reference of the same run: the grid's own work must not grow with the series, nor a
// deletion faster than its size.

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

// A window of the large series whose table is built to its end, as after a jump there.
TPlotMDIChild &BuiltToTheEnd(TTableBenchWindows &Bench)
{
    TPlotMDIChild &child = *Bench.Window(kTablePointsPerSeries);
    TTableBenchWindows::OpenAndPaint(child);
    child.DataTableTopLeftCellChanging(kTableSeries * kTablePointsPerSeries);
    return child;
}

// One Delete of Rows whole rows from the middle of the window's table, painted after.
void DeleteMiddleRows(TPlotMDIChild &Child, int Rows)
{
    const int first = (Child.SeriesTable1->RowCount() - Rows) / 2;
    Child.DataTable->DeselectAll();
    Child.DataTable->SelectCellRange({first, 0}, {first + Rows - 1, Child.DataTable->Model().columnCount() - 1});
    Child.actionTableDeleteExecute();
    TTableBenchWindows::Paint(Child);
}

void BM_TableDeletionAgainstFullBuild(benchmark::State &state)
{
    constexpr int kManyRows = 100000;
    constexpr int kFewRows = 10000;
    TTableBenchWindows bench;
    double build = 0;
    double many = 0;
    double few = 0;
    bool deletedAll = true;
    int32_t rows = 0;
    for (auto _ : state) {
        // A deletion takes its points for good: each round deletes from windows of its own.
        TPlotMDIChild &large = BuiltToTheEnd(bench);
        TPlotMDIChild &other = BuiltToTheEnd(bench);
        {
            TSeriesTable alone;
            alone.SetActive(false);
            for (TSerieObject *serie : large.Plot->GetSeries().Items())
                alone.AddSeriesToStructure(serie);
            build += ThreadCpuSecondsOf([&] { alone.SetActive(true); });
        }
        rows = large.SeriesTable1->RowCount();
        many += ThreadCpuSecondsOf([&] { DeleteMiddleRows(large, kManyRows); });
        few += ThreadCpuSecondsOf([&] { DeleteMiddleRows(other, kFewRows); });
        deletedAll = deletedAll && large.SeriesTable1->RowCount() == rows - kManyRows;
    }
    if (!deletedAll)
        state.SkipWithError("the Delete did not take the selected rows");
    state.counters["ratio"] = many / build;
    state.counters["growth"] = many / few;
    state.counters["delete_1e5_ms"] = 1e3 * many / static_cast<double>(state.iterations());
    state.counters["delete_1e4_ms"] = 1e3 * few / static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1e3 * build / static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_TableDeletionAgainstFullBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
