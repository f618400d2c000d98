/*
 * Holds the steps that the layout kinds share and the two ways into a layout. A glyph list and a
 * plot host both end in the virtual ArrangeAxesAndSeries, which is empty here and left to derived
 * kinds. Such a kind calls Measure, sets the ends of the X axis and passes both to
 * PlaceBandsAndTestVisible, which may move the X axis and zero its height. Only then are the Y
 * axis positions final enough for PlaceYAxis.
 */
#include "plot/layout/plot_layout_engine.h"

#include "core/axis/axis.h"
#include "core/series/no_y_axis_series.h"
#include "core/series/series_line_width.h"
#include "platform/canvas/canvas.h"
#include "plot/layout/plot_layout_host.h"

#include <cstdlib>

void TPlotLayoutEngine::ArrangeAxesAndSeries(const std::vector<TAxis *> &, const std::vector<TAxis *> &, TCanvas &,
                                             const std::vector<TSerieObject *> &)
{
}

void TPlotLayoutEngine::ArrangeGlyphs(const std::vector<TGlyph *> &GlyphList, TCanvas &Canvas)
{
    std::vector<TAxis *> xAxes, yAxes;
    std::vector<TSerieObject *> series;
    // A glyph that is neither an axis nor a series is dropped, and so is a null pointer.
    for (TGlyph *glyph : GlyphList) {
        if (auto *axis = dynamic_cast<TAxis *>(glyph))
            (axis->GetHorizontal() ? xAxes : yAxes).push_back(axis);
        else if (auto *serie = dynamic_cast<TSerieObject *>(glyph))
            series.push_back(serie);
    }
    ArrangeAxesAndSeries(xAxes, yAxes, Canvas, series);
}

void TPlotLayoutEngine::ArrangePlot(IPlotLayoutHost &Plot)
{
    ArrangeAxesAndSeries(Plot.GetLayoutXAxes(), Plot.GetLayoutYAxes(), Plot.GetLayoutCanvas(), Plot.GetLayoutSeries());
}

TPlotLayoutEngine::TLayoutMeasures TPlotLayoutEngine::Measure(const TAxis &X, TCanvas &Canvas) const
{
    // The font has to be set before the text is measured, or the extents would belong to whatever
    // font the canvas had.
    Canvas.SetFont(X.GetFont());
    const TSize text = Canvas.TextExtent(QStringLiteral("1000000"));
    TLayoutMeasures m;
    m.h = text.cy;
    m.YW = X.GetMajorTicLenght() + text.cx + X.GetAxisWidth() + (X.GetShowAxisLabel() ? m.h : 0);
    const bool twoLabelLines = X.GetAxisFormat() == sac1900DateTime || X.GetAxisFormat() == sacElapsedTime;
    m.c = X.GetMajorTicLenght() + m.h + (twoLabelLines ? m.h : 0) + (X.GetShowAxisLabel() ? 2 * m.h : 0);
    return m;
}

TPlotLayoutEngine::TBandsResult TPlotLayoutEngine::PlaceBandsAndTestVisible(TAxis &X, const std::vector<TAxis *> &YAxes,
                                                                            const std::vector<TSerieObject *> &Series,
                                                                            TLayoutMeasures &M) const
{
    std::vector<TNoYAxisSeries *> bands;
    int32_t top = BoundsRect.Top;
    for (TSerieObject *serie : Series) {
        auto *band = dynamic_cast<TNoYAxisSeries *>(serie);
        if (!band)
            continue;
        const int32_t rows = band->TextRows();
        band->BandRect = {X.StartPoint.X, top, X.StopPoint.X, top + rows * M.h};
        band->SetPlotAreaInSuperCoordinates(band->BandRect);
        // Half a text row is left free under each band: 2 rows of height 12 advance top by 5 * 12
        // / 2 = 30, of which the band takes 24.
        top += (2 * rows + 1) * M.h / 2;
        bands.push_back(band);
    }
    TBandsResult result;
    result.T = top;
    const int64_t below = int64_t{BoundsRect.Bottom} - M.c - top;
    if (YAxes.empty()) {
        result.Visible = below > 0;
    } else {
        const int64_t xLength = std::abs(int64_t{X.StopPoint.X} - X.StartPoint.X);
        // Visible means that the plot rectangle covers more than a quarter of the bounds. For
        // bounds of 400 by 300, 200 below and a length of 100 give 80000 against 120000, so it is
        // hidden; a length of 200 gives 160000 and shows it.
        result.Visible = int64_t{BoundsRect.Height()} * BoundsRect.Width() < 4 * below * xLength;
    }
    if (!result.Visible) {
        if (!YAxes.empty())
            X.StartPoint.X = BoundsRect.Left;
        X.StartPoint.Y = BoundsRect.Bottom;
        X.StopPoint = {BoundsRect.Right, BoundsRect.Bottom};
        // M is the caller's own copy, so its later Bottom - c lands on the bottom edge.
        M.c = 0;
        // The bands took their sides from the X axis before it was widened and must be set again.
        for (TNoYAxisSeries *band : bands) {
            band->BandRect.Left = YAxes.empty() ? X.StartPoint.X : BoundsRect.Left;
            band->BandRect.Right = BoundsRect.Right;
            band->SetPlotAreaInSuperCoordinates(band->BandRect);
        }
    }
    X.SetVisible(result.Visible);
    for (TAxis *y : YAxes)
        y->SetVisible(result.Visible);
    return result;
}

void TPlotLayoutEngine::SetPointSizes(const std::vector<TSerieObject *> &Series, int32_t Base)
{
    // Integer division: a base of 1500 gives 3500 / 1000 = 3, plus half the line width.
    const int32_t size = (Base + 2000) / 1000 + SeriesLineWidthInPixels / 2;
    for (TSerieObject *serie : Series)
        serie->SetPointSize(size);
}

void TPlotLayoutEngine::PlaceYAxis(TAxis &Y, int32_t x, int32_t yBottom, int32_t yTop, bool labelsLeft)
{
    Y.StartPoint = {x, yBottom};
    Y.StopPoint = {x, yTop};
    Y.SetLabelPosition(labelsLeft ? lpLeft : lpRight);
    Y.SelfAdjustScale();
}
