// The points inside a marked rectangle copied for the statistics window, next to copying the same
// points into new data sets with one AddPoints per series: paired passes in processor time, the
// ratio to the reference of the same run.
#include "bench/bench_support.h"
#include "bench/widget_bench_main.h"
#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/control/axis_list.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"
#include "shell/dialogs/area_statistics.h"

#include <memory>
#include <vector>

namespace {

constexpr int kSeries = 4;

// A plot of kSeries series of Count points each, every point inside the marked rectangle.
void FillPlot(TQyvObjectPlot &Plot, int64_t Count)
{
    for (int s = 0; s < kSeries; ++s) {
        auto serie = std::make_unique<TSerie>(nullptr);
        std::vector<std::unique_ptr<TXYPoint>> points;
        points.reserve(static_cast<size_t>(Count));
        for (int64_t i = 0; i < Count; ++i)
            points.push_back(
                std::make_unique<TXYPoint>(static_cast<double>(i) + s * 0.25, static_cast<double>(i % 97)));
        serie->GetDataSet()->AddPoints(std::move(points));
        Plot.AttachNewSerieToNewYAxis(std::move(serie));
    }
    TAxis &x = *Plot.GetXAxis().Get(0);
    x.SetAxisFormat(sacValue);
    x.StartPoint = {0, 500};
    x.StopPoint = {1000, 500};
    x.SetAutomaticScale({});
    x.SetStartValue(-1);
    x.SetInterval(static_cast<double>(Count) + 2);
    for (TAxis *y : Plot.GetYAxis().Items()) {
        y->StartPoint = {0, 500};
        y->StopPoint = {0, 0};
        y->SetAutomaticScale({});
        y->SetStartValue(-1);
        y->SetInterval(100);
    }
    Plot.CreateMarchingAnts();
    Plot.GetMarchingAntsRect()->AntRect = TRect{0, 0, 1000, 500};
}

// The same points copied into new data sets, one AddPoints per series.
std::vector<TQyvDataSetPtr> CopyAllPoints(const TQyvObjectPlot &Plot)
{
    std::vector<TQyvDataSetPtr> copies;
    for (const TSerieObject *serie : Plot.GetSeries().Items()) {
        const TQyvDataSet &source = *serie->GetDataSet();
        std::vector<std::unique_ptr<TXYPoint>> points;
        for (int32_t i = 0; i < source.Count(); ++i) {
            std::unique_ptr<TXYPoint> copy = source.Get(i)->Create(0, 0);
            copy->Assign(*source.Get(i));
            points.push_back(std::move(copy));
        }
        TQyvDataSetPtr dataSet = source.Create();
        dataSet->AddPoints(std::move(points));
        copies.push_back(std::move(dataSet));
    }
    return copies;
}

void BM_AreaStatisticsCopy(benchmark::State &state)
{
    TQyvObjectPlot plot;
    FillPlot(plot, state.range(0));
    TPairedSeconds seconds;
    size_t copied = 0;
    for (auto _ : state) {
        seconds.Time(
            [&] {
                const TSeriesInArea area = CollectSeriesInArea(plot, plot.GetAntRect());
                copied = area.Copies.size();
            },
            [&] { benchmark::DoNotOptimize(CopyAllPoints(plot).size()); });
    }
    if (copied != kSeries)
        state.SkipWithError("not every series lay inside the rectangle");
    state.counters["ratio_to_copy"] = seconds.Ratio();
    state.counters["points_per_second"] =
        static_cast<double>(state.iterations()) * kSeries * static_cast<double>(state.range(0)) / seconds.Measured;
}

} // namespace

BENCHMARK(BM_AreaStatisticsCopy)->Arg(250000)->Unit(benchmark::kMillisecond)->Iterations(6);

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv); }
