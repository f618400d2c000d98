// Repainting a full-HD plot of four series of 250,000 points each, next to a reference pass that
// reads every point of the four series once, also paired with that pass in processor time
// (counter x_read), for a plot of four series of 2,500,000 points, and zoomed to 1 % of the span
// (the series painting alone, the repaint less the repaint without lines, against reading the
// points shown: x_read_shown); and drawing the same plot through copies of its
// axes and series onto an image of the same size, and a repaint with every overlay shown (the
// marked band, the ants, the hair cross and both value boxes), each timed against the plain
// repaint in the same iterations (counter x_repaint); and the series' lines drawn in batches
// against each line on its own (counter x_line_by_line); and the third paint after a change of
// scale, which keeps the picture of the still parts, against a warm paint (counter x_warm).
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/control/qyv_object_plot.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 4;
constexpr int kPointsPerSeries = 250000;

std::unique_ptr<TSerie> MakeSerie(int index, int points)
{
    auto serie = std::make_unique<TSerie>(nullptr);
    TQyvDataSet &dataSet = *serie->GetDataSet();
    for (int i = 0; i < points; ++i) {
        const double x = 46000 + i / 8640.0; // ten seconds apart
        dataSet.AppendPoint(std::make_unique<TXYPoint>(x, 50 + 40 * std::sin(i / 500.0 + index)));
    }
    dataSet.SetSilentCaption(QStringLiteral("Series %1").arg(index + 1));
    dataSet.UpdateDataInformation(nullptr, nullptr);
    return serie;
}

struct TBenchPlot
{
    explicit TBenchPlot(int PointsPerSeries)
    {
        plot.resize(1920, 1080);
        for (int i = 0; i < kSeries; ++i)
            plot.AttachNewSerieToNewYAxis(MakeSerie(i, PointsPerSeries));
        plot.ArrangeAllAxis();
    }
    TQyvObjectPlot plot;
};

TBenchPlot &BenchPlot()
{
    static TBenchPlot plot(kPointsPerSeries);
    return plot;
}

// Ten times as many points.
TBenchPlot &BigBenchPlot()
{
    static TBenchPlot plot(10 * kPointsPerSeries);
    return plot;
}

// Reads the points of every series whose X lies from From to To (all of them by default), found
// by bisection, as the painting finds what it shows.
double ReadPoints(const TQyvObjectPlot &plot, double From = -INFINITY, double To = INFINITY)
{
    double sum = 0;
    for (int s = 0; s < plot.GetSeries().SerieCount(); ++s) {
        const TQyvDataSet &dataSet = *plot.GetSeries().Get(s)->GetDataSet();
        const TPointList &points = dataSet.GetPoints();
        const auto byX = [](const std::unique_ptr<TXYPoint> &p, double x) { return p->XValue < x; };
        const auto first =
            static_cast<int32_t>(std::lower_bound(points.begin(), points.end(), From, byX) - points.begin());
        const auto end = static_cast<int32_t>(std::lower_bound(points.begin(), points.end(), To, byX) - points.begin());
        for (int32_t i = first; i < end; ++i) {
            const TXYPoint *p = dataSet.Get(i);
            sum += p->XValue + p->YValue;
        }
    }
    return sum;
}

void RepaintAgainstRead(benchmark::State &state, TQyvObjectPlot &plot, double Points)
{
    const TRect all{0, 0, plot.width(), plot.height()};
    // The first paint after a load builds the data sets' Y summaries; the figure is the repaint
    // after it. Without this, a first run long enough for the library to report it alone (the
    // making of 10^7 points) timed the summaries' building as a repaint.
    plot.Paint(all);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                plot.Paint(all);
                benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
            },
            [&] { benchmark::DoNotOptimize(ReadPoints(plot)); });
    state.counters["x_read"] = seconds.Ratio();
    ReportNsPerPoint(state, Points);
}

void BM_RepaintFullHdAgainstRead(benchmark::State &state)
{
    RepaintAgainstRead(state, BenchPlot().plot, static_cast<double>(kSeries) * kPointsPerSeries);
}
BENCHMARK(BM_RepaintFullHdAgainstRead)->Unit(benchmark::kMillisecond);

void BM_RepaintZoomedOutTenfoldAgainstRead(benchmark::State &state)
{
    RepaintAgainstRead(state, BigBenchPlot().plot, 10.0 * kSeries * kPointsPerSeries);
}
BENCHMARK(BM_RepaintZoomedOutTenfoldAgainstRead)->Unit(benchmark::kMillisecond);

// The plot types of every series, to set none for a repaint without lines and to restore them.
std::vector<TPlotTypesSet> SwapPlotTypes(TQyvObjectPlot &plot, std::vector<TPlotTypesSet> Types)
{
    for (int s = 0; s < plot.GetSeries().SerieCount(); ++s)
        std::swap(plot.GetSeries().Get(s)->PlotTypesSet, Types[static_cast<size_t>(s)]);
    return Types;
}

void BM_ZoomedToOnePercentAgainstReadShown(benchmark::State &state)
{
    TQyvObjectPlot &plot = BenchPlot().plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    TAxis &x = *plot.GetXAxis().Get(0);
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    const double from = start + 0.5 * interval;
    x.SetStartValue(from);
    x.SetInterval(0.01 * interval);
    double withLines = 0;
    double withoutLines = 0;
    double read = 0;
    for (auto _ : state) {
        withLines += ThreadCpuSecondsOf([&] { plot.Paint(all); });
        std::vector<TPlotTypesSet> types =
            SwapPlotTypes(plot, std::vector<TPlotTypesSet>(static_cast<size_t>(plot.GetSeries().SerieCount())));
        withoutLines += ThreadCpuSecondsOf([&] { plot.Paint(all); });
        SwapPlotTypes(plot, std::move(types));
        read += ThreadCpuSecondsOf([&] { benchmark::DoNotOptimize(ReadPoints(plot, from, from + 0.01 * interval)); });
    }
    x.SetStartValue(start);
    x.SetInterval(interval);
    state.counters["x_read_shown"] = (withLines - withoutLines) / read;
}
BENCHMARK(BM_ZoomedToOnePercentAgainstReadShown)->Unit(benchmark::kMillisecond);

void PerPoint(benchmark::State &state) { ReportNsPerPoint(state, static_cast<double>(kSeries) * kPointsPerSeries); }

void BM_RepaintFullHdPlot(benchmark::State &state)
{
    TQyvObjectPlot &plot = BenchPlot().plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    for (auto _ : state) {
        plot.Paint(all);
        benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
    }
    PerPoint(state);
}
BENCHMARK(BM_RepaintFullHdPlot)->Unit(benchmark::kMillisecond);

// After a change of what the axes show (the X axis' span alternating between two, as new data
// moves it), the first two paints draw everything; the third keeps the picture of the still parts
// for the paints after it. The third paint against a warm paint, which takes that picture
// (counter x_warm, processor time of this thread), at 10^6 and 10^7 points.
void BM_ThirdPaintAfterAChangeAgainstWarm(benchmark::State &state)
{
    TQyvObjectPlot &plot = state.range(0) == 1 ? BenchPlot().plot : BigBenchPlot().plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    TAxis &x = *plot.GetXAxis().Get(0);
    const double interval = x.GetInterval();
    plot.Paint(all);
    double third = 0;
    double warm = 0;
    int64_t round = 0;
    for (auto _ : state) {
        x.SetInterval(interval * (round++ % 2 ? 1.0 : 0.999));
        plot.Paint(all);
        plot.Paint(all);
        third += ThreadCpuSecondsOf([&] { plot.Paint(all); });
        warm += ThreadCpuSecondsOf([&] { plot.Paint(all); });
        benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
    }
    x.SetInterval(interval);
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["third_ms"] = third / rounds * 1e3;
    state.counters["warm_ms"] = warm / rounds * 1e3;
    state.counters["x_warm"] = third / warm;
}
BENCHMARK(BM_ThirdPaintAfterAChangeAgainstWarm)
    ->Arg(1)
    ->Arg(10)
    ->ArgName("million_points")
    ->Unit(benchmark::kMillisecond);

void BM_PlotOnCanvasFullHd(benchmark::State &state)
{
    TQyvObjectPlot &plot = BenchPlot().plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    QImage image(plot.width(), plot.height(), QImage::Format_RGB32);
    double onCanvasSeconds = 0;
    double repaintSeconds = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        onCanvasSeconds += SecondsOf([&] {
            TQtCanvas canvas(image);
            plot.PlotOnCanvas(canvas, all, false);
        });
        repaintSeconds += SecondsOf([&] { plot.Paint(all); });
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["x_repaint"] = onCanvasSeconds / repaintSeconds;
}
BENCHMARK(BM_PlotOnCanvasFullHd)->Unit(benchmark::kMillisecond);

// Hands each line of a batch to the surface on its own, as the series drew before they batched
// their lines: the same picture, the road of before.
class TLineByLineCanvas : public TQtCanvas
{
public:
    using TQtCanvas::TQtCanvas;
    void Lines(std::span<const TLineSegment> Segments) override { TCanvas::Lines(Segments); }
};

// The plot drawn onto an image with the series' lines in batches, against the same drawing with
// each line on its own (counter x_line_by_line), at full view (Part 1) and zoomed to 1 % (Part 100).
void BM_BatchedLinesAgainstLineByLine(benchmark::State &state)
{
    TQyvObjectPlot &plot = BenchPlot().plot;
    TAxis &x = *plot.GetXAxis().Get(0);
    const double start = x.GetStartValue();
    const double interval = x.GetInterval();
    const double part = 1.0 / static_cast<double>(state.range(0));
    x.SetStartValue(start + (1 - part) / 2 * interval);
    x.SetInterval(part * interval);
    const TRect all{0, 0, plot.width(), plot.height()};
    QImage image(plot.width(), plot.height(), QImage::Format_RGB32);
    TPairedSeconds seconds;
    for (auto _ : state)
        seconds.Time(
            [&] {
                TQtCanvas canvas(image);
                plot.PlotOnCanvas(canvas, all, false);
            },
            [&] {
                TLineByLineCanvas canvas(image);
                plot.PlotOnCanvas(canvas, all, false);
            });
    x.SetStartValue(start);
    x.SetInterval(interval);
    state.counters["x_line_by_line"] = seconds.Ratio();
}
BENCHMARK(BM_BatchedLinesAgainstLineByLine)->Arg(1)->Arg(100)->ArgName("zoom")->Unit(benchmark::kMillisecond);

// The overlays on or off. Called outside the timed sections, so the marked area's texts (a
// pass over every point) stay out of the figures.
void ShowOverlays(TQyvObjectPlot &plot, bool On)
{
    plot.FPlotAreaMarkTimeFirst = 46000 + 5;
    plot.FPlotAreaMarkTimeLast = 46000 + 12;
    plot.SetPlotAreaHasBeenMarked(On);
    plot.SetEnableMarkRect(On);
    if (On) {
        plot.GetMarchingAntsRect()->AntRect = TRect{600, 300, 1300, 800};
        plot.DrawHairCross(900, 500, false);
    } else {
        plot.DrawHairCross(0, 0, true);
    }
}

void BM_RepaintWithOverlaysFullHd(benchmark::State &state)
{
    TQyvObjectPlot &plot = BenchPlot().plot;
    const TRect all{0, 0, plot.width(), plot.height()};
    plot.VerticalLineShouldShow = true;
    plot.HorizontalLineShouldShow = true;
    plot.SetShowXAxisHintWindow(true);
    plot.SetShowYAxisHintWindow(true);
    double overlaySeconds = 0;
    double repaintSeconds = 0;
    for (auto _ : state) {
        ShowOverlays(plot, false);
        repaintSeconds += SecondsOf([&] { plot.Paint(all); });
        ShowOverlays(plot, true);
        overlaySeconds += SecondsOf([&] {
            plot.Paint(all);
            plot.DrawXAxisHintWindow(TRect{880, 1000, 980, 1030}, QStringLiteral("12:00\r14 Dec"));
            plot.DrawYAxisHintWindow(0, TRect{10, 490, 60, 510}, QStringLiteral("55.0"));
        });
        benchmark::DoNotOptimize(plot.GetScreenImage().constBits());
    }
    ShowOverlays(plot, false);
    plot.SetShowXAxisHintWindow(false);
    plot.SetShowYAxisHintWindow(false);
    state.counters["x_repaint"] = overlaySeconds / repaintSeconds;
}
BENCHMARK(BM_RepaintWithOverlaysFullHd)->Unit(benchmark::kMillisecond);

void BM_ReferenceReadEveryPoint(benchmark::State &state)
{
    const TQyvObjectPlot &plot = BenchPlot().plot;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPoints(plot));
    PerPoint(state);
}
BENCHMARK(BM_ReferenceReadEveryPoint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
