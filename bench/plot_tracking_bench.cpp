// One tracking step of the mouse over a plot whose selected series holds 10^6 points: the hair
// cross, both value boxes and the track line following the nearest point, timed against a full
// repaint of the same plot in the same iterations: counter x_repaint (target at most 1/20).
// x_repaint_cpu is the same ratio in processor time of the calling thread, which time spent
// waiting for the processor on a shared machine does not inflate.
#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPoints = 1000000;

void BM_TrackingStepAgainstRepaint(benchmark::State &state)
{
    TQyvObjectPlot plot;
    plot.resize(1920, 1080);
    TSerieObject *serie = plot.AttachNewSerieToNewYAxis(MakeDayCurveSerie(kPoints, QStringLiteral("Tracked")));
    plot.VerticalLineShouldShow = true;
    plot.HorizontalLineShouldShow = true;
    plot.SetShowXAxisHintWindow(true);
    plot.SetShowYAxisHintWindow(true);
    plot.ArrangeAllAxis();
    const TRect all{0, 0, plot.width(), plot.height()};
    plot.Paint(all);
    plot.AddActivePlotObjects(&plot.GetSerieCaption(), serie);
    TPairedSeconds processor;
    double trackSeconds = 0;
    double repaintSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(400 + (step++ % 1000), 500);
        QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        processor.Time([&] { trackSeconds += SecondsOf([&] { QApplication::sendEvent(&plot, &move); }); },
                       [&] { repaintSeconds += SecondsOf([&] { plot.Paint(all); }); });
        benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
    }
    state.counters["x_repaint"] = trackSeconds / repaintSeconds;
    state.counters["x_repaint_cpu"] = processor.Ratio();
}
BENCHMARK(BM_TrackingStepAgainstRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
