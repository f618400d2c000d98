#include "plot/layout/plot_layout_separate_curves.h"

#include "core/axis/axis.h"
#include "core/series/serie_object.h"

#include <algorithm>

void TSeparateCurves::ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes,
                                           TCanvas &Canvas, const std::vector<TSerieObject *> &Series)
{
    if (XAxes.empty())
        return;
    TAxis &X = *XAxes.front();
    TLayoutMeasures m = Measure(X, Canvas);
    const int32_t n = static_cast<int32_t>(YAxes.size());
    const TRect &b = BoundsRect;

    for (TAxis *y : YAxes)
        y->SetWidthConstraint(m.YW);
    X.StartPoint = {b.Left + m.YW, b.Bottom - m.c};
    X.StopPoint = {b.Right - m.YW / 10, b.Bottom - m.c};
    X.SelfAdjustScale();
    SetPointSizes(Series, b.Width() + b.Height());

    const TBandsResult bands = PlaceBandsAndTestVisible(X, YAxes, Series, m);
    if (n > 0) {
        const int32_t f = (b.Bottom - m.c - bands.T) / n;
        const int32_t x = bands.Visible ? b.Left + m.YW : b.Left;
        for (int32_t k = 0; k < n; ++k)
            PlaceYAxis(*YAxes[static_cast<size_t>(k)], x, bands.T + (k + 1) * f, bands.T + k * f + 3, true);
    }
    for (TSerieObject *serie : Series) {
        const TAxis *y = serie->GetUseYAxis();
        if (serie->GetUseXAxis() && y)
            serie->SetPlotAreaInSuperCoordinates({X.StartPoint.X, std::min(y->StartPoint.Y, y->StopPoint.Y),
                                                  X.StopPoint.X, std::max(y->StartPoint.Y, y->StopPoint.Y)});
    }
}
