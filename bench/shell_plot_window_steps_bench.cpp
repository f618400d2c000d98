// A step of the plot window's time scroll bar and a step of its mouse wheel on a plot of four
// series of 250 000 points, each next to a plain repaint of the same plot at the interval the
// step leaves: paired passes in processor time, the ratio to the reference of the same run. The
// window's own work (spans, arithmetic, flags) must stay off the points.

#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "core/axis/axis.h"
#include "platform/base/ui_services.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/app/program_units.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QScrollBar>
#include <functional>
#include <memory>

namespace {

constexpr int kSeries = 4;
constexpr int kPointsPerSeries = 250000;

struct TBenchWindow
{
    TBenchWindow()
    {
        RegisterProgramUnits(std::make_unique<RecordingUIServices>());
        Main = std::make_unique<TfrmMain>();
        Main->resize(1400, 1000);
        Child = Main->CreateMDIChild();
        Child->resize(1200, 800);
        for (int s = 0; s < kSeries; ++s)
            Child->Plot->AttachNewSerieToNewYAxis(MakeDayCurveSerie(kPointsPerSeries, QStringLiteral("S%1").arg(s)));
        Child->Plot->ArrangeAllAxis();
        // A tenth of the series shown, so that the bar offers the rest.
        TAxis &x = *Child->Plot->GetXAxis().Get(0);
        x.SetAutomaticScale({});
        x.SetStartValue(46005);
        x.SetInterval(2.5);
        Child->Plot->ArrangeAllAxis();
        // The first paint builds what every later one reuses (the series' Y summaries among them):
        // untimed, or the first timed pass alone would pay it.
        Repaint();
    }
    ~TBenchWindow()
    {
        Main.reset();
        SetUIServices(nullptr);
    }
    void Repaint() const
    {
        Child->Plot->Invalidate();
        Child->Plot->Paint(TRect{0, 0, Child->Plot->width(), Child->Plot->height()});
        benchmark::DoNotOptimize(Child->Plot->GetScreenImage().constBits());
    }

    std::unique_ptr<TfrmMain> Main;
    TPlotMDIChild *Child = nullptr;
};

// Paired passes of Step followed by a repaint, from the axis as it was, next to a repaint with
// the axis set to where the step leaves it (found by an untimed step beforehand).
void StepAgainstRepaint(benchmark::State &state, TBenchWindow &Bench, const std::function<void(int)> &Step)
{
    TAxis &x = *Bench.Child->Plot->GetXAxis().Get(0);
    const auto setAxis = [&x](double Start, double Interval) {
        x.SetStartValue(Start);
        x.SetInterval(Interval);
    };
    TPairedSeconds seconds;
    int step = 0;
    for (auto _ : state) {
        const double start = x.GetStartValue();
        const double interval = x.GetInterval();
        Step(step);
        const double leftStart = x.GetStartValue();
        const double leftInterval = x.GetInterval();
        setAxis(start, interval);
        seconds.Time(
            [&] {
                setAxis(start, interval);
                Step(step);
                Bench.Repaint();
            },
            [&] {
                // The same moves of the axis as the step makes, without the window's own work.
                setAxis(start, interval);
                setAxis(leftStart, leftInterval);
                Bench.Repaint();
            });
        setAxis(leftStart, leftInterval);
        ++step;
    }
    state.counters["ratio"] = seconds.Ratio();
    state.counters["step_ms"] = 1e3 * seconds.Measured / static_cast<double>(seconds.Rounds);
    state.counters["repaint_ms"] = 1e3 * seconds.Reference / static_cast<double>(seconds.Rounds);
}

void BM_ScrollBarStepAgainstRepaint(benchmark::State &state)
{
    TBenchWindow bench;
    TPlotMDIChild &child = *bench.Child;
    StepAgainstRepaint(state, bench, [&child](int Step) {
        child.ScrollBarTime->setValue(20 + Step % 40);
        child.ScrollBarTimeScroll();
    });
}
BENCHMARK(BM_ScrollBarStepAgainstRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WheelStepAgainstRepaint(benchmark::State &state)
{
    TBenchWindow bench;
    TPlotMDIChild &child = *bench.Child;
    child.Plot->AddActivePlotObjects(child.Plot->GetXAxis().Get(0), nullptr);
    // Out and in again, so the interval stays about the same over the run.
    StepAgainstRepaint(state, bench,
                       [&child](int Step) { child.PlotMouseWheel(Qt::NoModifier, Step % 2 == 0 ? 120 : -120); });
}
BENCHMARK(BM_WheelStepAgainstRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarksAtHome(argc, argv); }
