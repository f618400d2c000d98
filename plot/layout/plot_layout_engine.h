#pragma once

#include "platform/base/tobject.h"
#include "platform/base/trect.h"

#include <cstdint>
#include <vector>

class IPlotLayoutHost;
class TAxis;
class TCanvas;
class TGlyph;
class TSerieObject;

// A strategy object that a control swaps to change how it does one job.
class TStrategy : public TPersistent
{
public:
    QString ClassName() const override { return QStringLiteral("TStrategy"); }
};

// Places the axes, the bands of band series and the series of a plot in BoundsRect. The kinds
// decide the arrangement; the engine keeps nothing between runs but BoundsRect.
class TPlotLayoutEngine : public TStrategy
{
public:
    QString ClassName() const override { return QStringLiteral("TPlotLayoutEngine"); }

    // Nothing in the base.
    virtual void ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes,
                                      TCanvas &Canvas, const std::vector<TSerieObject *> &Series);
    // Sorts the glyphs into horizontal axes, vertical axes and series, each in the order met.
    virtual void ArrangeGlyphs(const std::vector<TGlyph *> &GlyphList, TCanvas &Canvas);
    // The plot's axes, canvas and series in their list order.
    virtual void ArrangePlot(IPlotLayoutHost &Plot);

    // The glyphs of Arrange; not owned.
    void AddGlyph(TGlyph *AGlyph) { Glyphs.push_back(AGlyph); }
    void ClearGlyphs() { Glyphs.clear(); }
    void Arrange(TCanvas &Canvas) { ArrangeGlyphs(Glyphs, Canvas); }

    std::vector<TGlyph *> Glyphs;
    TRect BoundsRect;

protected:
    // The measures both arrangements start from, taken in the X axis' label font.
    struct TLayoutMeasures
    {
        int32_t h = 0;  // height of "1000000"
        int32_t YW = 0; // width of a Y axis
        int32_t c = 0;  // height of the X axis
    };
    TLayoutMeasures Measure(const TAxis &X, TCanvas &Canvas) const;

    // Stacks the bands of the band series from the top of BoundsRect, decides whether the plot
    // rectangle is big enough to show (flattening the X axis to the bottom edge, c becoming 0
    // and the bands stretching to the right bound when it is not) and sets the axes' Visible.
    // Answers the top left below the bands and the visible flag.
    struct TBandsResult
    {
        int32_t T = 0;
        bool Visible = false;
    };
    TBandsResult PlaceBandsAndTestVisible(TAxis &X, const std::vector<TAxis *> &YAxes,
                                          const std::vector<TSerieObject *> &Series, TLayoutMeasures &M) const;
    // (base + 2000) div 1000 + half the series line width, for every series.
    static void SetPointSizes(const std::vector<TSerieObject *> &Series, int32_t Base);
    // A vertical axis at x from yBottom up to yTop with its labels on one side.
    static void PlaceYAxis(TAxis &Y, int32_t x, int32_t yBottom, int32_t yTop, bool labelsLeft);
};
