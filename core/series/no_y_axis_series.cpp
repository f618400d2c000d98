#include "core/series/no_y_axis_series.h"

#include "core/format/sysutils_format.h"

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

void TNoYAxisSeries::AssignTo(TPersistent &Dest) const
{
    TSerieObject::AssignTo(Dest);
    if (auto *series = dynamic_cast<TNoYAxisSeries *>(&Dest))
        series->BandRect = BandRect;
}
