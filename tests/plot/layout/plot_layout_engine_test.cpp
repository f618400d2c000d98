/*
 * Checks how a layout engine gets its input: from glyphs added one by one, or from a host that
 * hands over the lists and canvas of a plot. Both ways end in ArrangeAxesAndSeries, which a spy
 * replaces to show the sorted lists, while the default layout shows that the positions really
 * arrive. Two further tests cover the font in which the layout measures and its effect on the axis
 * width.
 */
#include "plot/layout/plot_layout_default.h"
#include "plot/layout/plot_layout_host.h"

#include "layout_test_support.h"

namespace {

// Notes what it was asked to arrange.
class SpyLayout : public TPlotLayoutEngine
{
public:
    // Copies the lists, so they can be compared after the call, and overwrites what an earlier
    // call left.
    void ArrangeAxesAndSeries(const std::vector<TAxis *> &XAxes, const std::vector<TAxis *> &YAxes, TCanvas &Canvas,
                              const std::vector<TSerieObject *> &Series) override
    {
        SeenX = XAxes;
        SeenY = YAxes;
        SeenCanvas = &Canvas;
        SeenSeries = Series;
    }

    std::vector<TAxis *> SeenX, SeenY;
    TCanvas *SeenCanvas = nullptr;
    std::vector<TSerieObject *> SeenSeries;
};

// Hands out copies of its lists, but the axes, series and canvas behind them belong to the fixture
// and must outlive the host.
class FixtureHost : public IPlotLayoutHost
{
public:
    FixtureHost(std::vector<TAxis *> X, std::vector<TAxis *> Y, TCanvas &Canvas, std::vector<TSerieObject *> Series)
        : FX(std::move(X)), FY(std::move(Y)), FCanvas(Canvas), FSeries(std::move(Series))
    {
    }
    std::vector<TAxis *> GetLayoutXAxes() const override { return FX; }
    std::vector<TAxis *> GetLayoutYAxes() const override { return FY; }
    TCanvas &GetLayoutCanvas() override { return FCanvas; }
    std::vector<TSerieObject *> GetLayoutSeries() const override { return FSeries; }

private:
    std::vector<TAxis *> FX, FY;
    TCanvas &FCanvas;
    std::vector<TSerieObject *> FSeries;
};

} // namespace

TEST_F(LayoutFixture, ArrangeSortsGlyphsIntoAxesAndSeriesInTheOrderMet)
{
    TAxis &y1 = AddYAxis();
    TAxis &y2 = AddYAxis();
    TSerie &s1 = AddPlainSerie();
    TEventSerie &s2 = AddEventSerie();
    TGlyph other;
    SpyLayout layout;
    // The glyphs are mixed on purpose: y2 comes before y1, so the expected order is that of adding
    // and not of creation. The bare glyph is neither axis nor series and must turn up in no list.
    for (TGlyph *g : std::vector<TGlyph *>{&s1, &y2, &other, X.get(), &s2, &y1})
        layout.AddGlyph(g);
    layout.Arrange(Canvas);
    EXPECT_EQ(layout.SeenX, (std::vector<TAxis *>{X.get()}));
    EXPECT_EQ(layout.SeenY, (std::vector<TAxis *>{&y2, &y1}));
    EXPECT_EQ(layout.SeenSeries, (std::vector<TSerieObject *>{&s1, &s2}));
    EXPECT_EQ(layout.SeenCanvas, &Canvas);

    // Arranging without glyphs still reaches the engine. The spy held one X axis and two series
    // before, so empty lists prove that a second call came.
    layout.ClearGlyphs();
    layout.Arrange(Canvas);
    EXPECT_TRUE(layout.SeenX.empty());
    EXPECT_TRUE(layout.SeenSeries.empty());
}

TEST_F(LayoutFixture, ArrangePlotTakesThePlotsListsAndCanvas)
{
    TAxis &y = AddYAxis();
    TSerie &s = AddPlainSerie();
    FixtureHost host(XAxes(), YAxisList(), Canvas, SerieList());
    TDefPlotLayout layout;
    layout.BoundsRect = {0, 30, 600, 430};
    layout.ArrangePlot(host);
    // The X axis lies at 430 - (5 + 12) = 413 and starts at YW = 66; the Y axis ends at the top
    // bound, 30.
    EXPECT_EQ(X->StartPoint, (TPoint{66, 413}));
    EXPECT_EQ(y.StopPoint, (TPoint{66, 30}));
    EXPECT_EQ(s.GetPlotAreaInSuperCoordinates(), (TRect{66, 30, 594, 413}));
}

TEST_F(LayoutFixture, MeasuresAreTakenInTheXAxisLabelFont)
{
    TFont font = X->GetFont();
    font.Name = QStringLiteral("Tahoma");
    font.SetSize(13);
    // The font was changed in a local copy, so it takes effect only once it is set on the axis.
    X->SetFont(font);
    AddYAxis();
    TDefPlotLayout layout;
    layout.BoundsRect = {0, 0, 600, 400};
    layout.ArrangeAxesAndSeries(XAxes(), YAxisList(), Canvas, SerieList());
    // The fixed canvas gives the same size for each font, so positions would not show which one
    // was used. The font left on the canvas does.
    EXPECT_EQ(Canvas.Font().Name, QStringLiteral("Tahoma"));
    EXPECT_EQ(Canvas.Font().GetSize(), 13);
}

TEST(LayoutMeasures, RealTextMeasuresMoveTheAxes)
{
    // On a canvas that measures text, a larger label font gives a wider Y axis.
    RecordingCanvas canvas;
    // Each call builds new axes, so no width from the call before can influence the result. Only
    // the order of the two widths is compared, as the real numbers depend on the fonts at hand.
    auto widthFor = [&](int32_t points) {
        TAxis x(&canvas, {0, 0}, {100, 0});
        TAxis y(&canvas, {0, 100}, {0, 0});
        TFont font = x.GetFont();
        font.SetSize(points);
        x.SetFont(font);
        TDefPlotLayout layout;
        layout.BoundsRect = {0, 0, 800, 600};
        layout.ArrangeAxesAndSeries({&x}, {&y}, canvas, {});
        return y.GetWidthConstraint();
    };
    EXPECT_GT(widthFor(20), widthFor(8));
}
