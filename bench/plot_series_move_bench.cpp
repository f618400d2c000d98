// One step of dragging a selected series of 10^6 points in X: the XOR ghost erased at the last
// pointer position and drawn at the new one, timed against painting that series once in the
// same iterations (counter x_paint; the target is at most 3).
#include "bench/bench_support.h"
#include "bench/day_curve_serie.h"
#include "bench/widget_bench_main.h"
#include "plot/control/qyv_object_plot.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPoints = 1000000;

void BM_SeriesMoveStepAgainstPaint(benchmark::State &state)
{
    TQyvObjectPlot plot;
    plot.resize(1920, 1080);
    TSerieObject *serie = plot.AttachNewSerieToNewYAxis(MakeDayCurveSerie(kPoints, QStringLiteral("Moved")));
    plot.EnableMoveSerieX = true;
    plot.ArrangeAllAxis();
    plot.Paint(TRect{0, 0, plot.width(), plot.height()});
    plot.AddActivePlotObjects(serie, serie);
    // The drag from a press in the plot area, as the press leaves it.
    plot.FMouseIsDown = true;
    plot.FMouseDownXPos = 600;
    plot.FMouseDownYPos = 500;
    double moveSeconds = 0;
    double paintSeconds = 0;
    int step = 0;
    for (auto _ : state) {
        const QPointF at(610 + (step++ % 500), 500);
        QMouseEvent move(QEvent::MouseMove, at, plot.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        moveSeconds += SecondsOf([&] { QApplication::sendEvent(&plot, &move); });
        paintSeconds += SecondsOf([&] { serie->ForcePaint(plot.GetCanvas(), serie->GetColor()); });
        benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
    }
    state.counters["x_paint"] = moveSeconds / paintSeconds;
}
BENCHMARK(BM_SeriesMoveStepAgainstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
