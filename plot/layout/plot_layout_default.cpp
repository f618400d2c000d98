/*
 * Measures the axes, sets the ends of the X axis, lets the base engine stack the bands and decide
 * visibility, and stands the Y axes on the outcome. The order matters: the band step reads the X
 * axis' ends and may change both them and m.c, which the Y axes and the plot rectangle use
 * afterwards.
 */
#include "plot/layout/plot_layout_default.h"

#include "core/axis/axis.h"
#include "core/series/no_y_axis_series.h"

#include <algorithm>
#include <cstdlib>

void TDefPlotLayout::ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes,
                                          TCanvas &Canvas, const std::vector<TSerieObject *> &Series)
{
    if (XAxes.empty())
        return;
    TAxis &X = *XAxes.front();
    TLayoutMeasures m = Measure(X, Canvas);
    const int32_t n = static_cast<int32_t>(YAxes.size());
    const TRect &b = BoundsRect;

    // Narrow plots share half their width among the Y axes.
    if (n > 0 && int64_t{b.Width()} < int64_t{2} * n * m.YW)
        m.YW = (b.Width() / 2) / n;
    // Width 300 with two axes of 100 each: 300 < 400, so both get 150 / 2 = 75.
    for (TAxis *y : YAxes)
        y->SetWidthConstraint(m.YW);

    X.StartPoint = {b.Left + m.YW, b.Bottom - m.c};
    X.StopPoint = {n > 1 ? b.Right - m.YW * (n - 1) : b.Right - m.YW / 10, b.Bottom - m.c};
    X.SelfAdjustScale();

    const TBandsResult bands = PlaceBandsAndTestVisible(X, YAxes, Series, m);
    for (int32_t k = 0; k < n; ++k) {
        // With right bound 600, n = 3 and YW = 50, axis 1 stands at 500, where the X axis ends,
        // and axis 2 at 550.
        const int32_t x =
            k == 0 ? (bands.Visible ? b.Left + m.YW : b.Left) : (bands.Visible ? b.Right + m.YW * (k - n) : b.Right);
        PlaceYAxis(*YAxes[static_cast<size_t>(k)], x, b.Bottom - m.c, bands.T, k == 0);
    }

    // The plot rectangle is that of the last Y axis; without one, the height below the bands.
    int32_t top = bands.T;
    int32_t bottom = b.Bottom - m.c;
    int32_t yLength = b.Height();
    if (n > 0) {
        const TAxis &last = *YAxes.back();
        top = std::min(last.StartPoint.Y, last.StopPoint.Y);
        bottom = std::max(last.StartPoint.Y, last.StopPoint.Y);
        yLength = std::abs(last.StopPoint.Y - last.StartPoint.Y);
    }
    // Band series are passed over, as PlaceBandsAndTestVisible has already given them their own
    // rectangles.
    for (TSerieObject *serie : Series)
        if (!dynamic_cast<TNoYAxisSeries *>(serie))
            serie->SetPlotAreaInSuperCoordinates({X.StartPoint.X, top, X.StopPoint.X, bottom});
    SetPointSizes(Series, std::abs(X.StopPoint.X - X.StartPoint.X) + yLength);
}
