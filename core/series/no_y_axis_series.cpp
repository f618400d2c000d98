/*
 * Places the points of a series on the middle line of its band and answers hits, track text and
 * caption room from there. BandRect is the shared state, so it must be set before points are
 * mapped or hits are tested.
 */
#include "core/series/no_y_axis_series.h"

#include "core/datasets/qyv_data_set.h"
#include "core/format/sysutils_format.h"
#include "core/points/plottable_point.h"

#include <algorithm>

void TNoYAxisSeries::ValuesToXY(double OrdinalValue, double XValue, double YValue, int32_t &x, int32_t &y) const
{
    TSerieObject::ValuesToXY(OrdinalValue, XValue, YValue, x, y);
    y = (BandRect.Top + BandRect.Bottom) / 2;
}

TObject *TNoYAxisSeries::HitTest(TPoint APoint, THitPosition &HitPosition)
{
    TObject *hit = TSerieObject::HitTest(APoint, HitPosition);
    if (hit == nullptr && BandRect.Contains(APoint)) {
        HitPosition = hpClient;
        hit = this;
    }
    return hit;
}

QString TNoYAxisSeries::TrackText(double trackPosition) const
{
    int32_t index = 0;
    SnapToPoint(trackPosition, index);
    return IntToStr(index + 1);
}

int32_t TNoYAxisSeries::FirstMarkerLeft(int32_t Left, int32_t Right) const
{
    int32_t first = 0;
    int32_t last = -1;
    // With no point in view the caption may run up to Right.
    if (!VisibleRange(first, last))
        return Right;
    // The markers of a band go with the time: the first one inside is the leftmost.
    for (int32_t i = first; i <= last; ++i) {
        const TXYPoint *point = GetDataSet()->Get(i);
        if (!IsPlottable(*point))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ValuesToXY(point->OrdinalNo, point->XValue, point->YValue, x, y);
        // The marker reaches one point size left of its centre: centre 52, size 4 and Left 50 give
        // 48, raised to 50.
        if (x >= Left && x <= Right)
            return std::max(Left, x - GetPointSize());
    }
    return Right;
}

void TNoYAxisSeries::AssignTo(TPersistent &Dest) const
{
    // A destination of another kind takes just the base part.
    TSerieObject::AssignTo(Dest);
    if (auto *series = dynamic_cast<TNoYAxisSeries *>(&Dest))
        series->BandRect = BandRect;
}
