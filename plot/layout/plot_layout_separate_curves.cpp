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
        // Below the first, each axis leaves a label's height free above it: the label at the foot
        // of the axis above and the one at its own top would otherwise be drawn over each other.
        const int32_t gap = std::max<int32_t>(3, m.h);
        for (int32_t k = 0; k < n; ++k)
            PlaceYAxis(*YAxes[static_cast<size_t>(k)], x, bands.T + (k + 1) * f, bands.T + k * f + (k == 0 ? 3 : gap),
                       true);
    }
    for (TSerieObject *serie : Series) {
        const TAxis *y = serie->GetUseYAxis();
        if (serie->GetUseXAxis() && y)
            serie->SetPlotAreaInSuperCoordinates({X.StartPoint.X, std::min(y->StartPoint.Y, y->StopPoint.Y),
                                                  X.StopPoint.X, std::max(y->StartPoint.Y, y->StopPoint.Y)});
    }
}
