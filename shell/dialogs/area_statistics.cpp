#include "shell/dialogs/area_statistics.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/points/xy_point.h"
#include "core/series/serie.h"
#include "plot/control/axis_list.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_list.h"

#include <utility>

namespace {

struct TLimits
{
    double Low;
    double High;

    bool Contain(double Value) const { return Low <= Value && Value <= High; }
};

// The copy of Serie with the points inside, or nullptr when none is.
std::unique_ptr<TSerieObject> CopyInside(const TSerie &Serie, TLimits X, TLimits Y)
{
    const TQyvDataSet &source = *Serie.GetDataSet();
    const double offSetX = source.GetOffSetX();
    const double offSetY = source.GetOffSetY();
    std::vector<std::unique_ptr<TXYPoint>> inside;
    const int32_t count = source.Count();
    for (int32_t i = 0; i < count; ++i) {
        const TXYPoint &point = *source.Get(i);
        if (!X.Contain(Serie.GetUsedBaseXValue(point) + offSetX) || !Y.Contain(point.YValue + offSetY))
            continue;
        std::unique_ptr<TXYPoint> copy = point.Create(0, 0);
        copy->Assign(point);
        inside.push_back(std::move(copy));
    }
    if (inside.empty())
        return nullptr;
    TQyvDataSetPtr dataSet = source.Create();
    // The copied points keep the numbers they have in the plot series.
    dataSet->SetOrdinalValuesHasBeenSet(true);
    dataSet->SetCaption(Serie.GetCaption());
    dataSet->SetOffSetX(offSetX);
    dataSet->SetOffSetY(offSetY);
    dataSet->SetAnalysisDelay(source.GetAnalysisDelay());
    dataSet->AddPoints(std::move(inside));
    std::unique_ptr<TSerieObject> copy = Serie.Clone(dataSet.get(), true);
    TQyvDataSet *held = dataSet.release(); // the copy holds it now
    held->UpdateDataInformation(nullptr, nullptr);
    // The copy is no part of the plot: its axes must neither scale to it nor outlive it.
    copy->SetUseXAxis(nullptr);
    copy->SetUseYAxis(nullptr);
    return copy;
}

} // namespace

TSeriesInArea CollectSeriesInArea(const TQyvObjectPlot &Plot, const TRect &Area)
{
    TSeriesInArea result;
    const TAxis *xAxis = Plot.GetXAxis().Get(0);
    if (!xAxis)
        return result;
    const TLimits x{xAxis->GetValueFromPixel(Area.Left, Area.Top), xAxis->GetValueFromPixel(Area.Right, Area.Top)};
    for (TSerieObject *serie : Plot.GetSeries().Items()) {
        const auto *plain = dynamic_cast<const TSerie *>(serie);
        const TAxis *yAxis = plain ? plain->GetUseYAxis() : nullptr;
        if (!yAxis)
            continue;
        TLimits y{yAxis->GetValueFromPixel(Area.Left, Area.Bottom), yAxis->GetValueFromPixel(Area.Left, Area.Top)};
        if (plain->GetUseIndex100()) {
            const double scale = plain->GetDataSet()->GetIndex100() / 100;
            y = {y.Low * scale, y.High * scale};
            // A negative index value turns the shown scale upside down.
            if (y.Low > y.High)
                std::swap(y.Low, y.High);
        }
        if (std::unique_ptr<TSerieObject> copy = CopyInside(*plain, x, y)) {
            result.Copies.push_back(std::move(copy));
            result.Originals.push_back(serie);
        }
    }
    return result;
}
