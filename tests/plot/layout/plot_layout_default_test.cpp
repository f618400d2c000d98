/*
 * Runs the default plot layout on real axes and series and compares each position with numbers
 * worked out by hand. Each case builds its axes and series in the shared fixture, gives the layout
 * its bounds, arranges once and reads the results back from the same objects. The fixed text size
 * of 60 x 12 makes the expected pixels independent of the fonts installed. A last test covers the
 * call without an X axis.
 */
#include "plot/layout/plot_layout_default.h"

#include "layout_test_support.h"

namespace {

// Start is the bottom end of the axis and Stop the top end, as in {66, 413} to {66, 30}.
struct AxisPlace
{
    TPoint Start, Stop;
    TAxisLabelPosition Labels;
};

struct DefCase
{
    const char *Name;
    TRect Bounds;
    int YAxes;
    std::vector<int> BandRows; // text rows of the band series, in order before the plain series
    // Switches the X axis to date and time with its label shown. That widens YW from 66 to 78 and
    // raises the X axis height from 17 to 53, so in bounds 400 high the X axis lies at 400 - 53 =
    // 347.
    bool DateTimeWithLabel;
    // Expected.
    int32_t YW;
    // With one Y axis the X axis stops at 600 - 66 div 10 = 594. With more, it stops where the
    // first right-hand axis stands: three axes in 300 px have YW = 150 div 3 = 50, so it runs from
    // 50 to 300 - 2 * 50 = 200.
    TPoint XStart, XStop;
    // The first Y axis stands at the X axis start with its labels on the left; the others follow
    // from the X axis stop to the right, one YW apart, as at 200 and 250.
    std::vector<AxisPlace> Y;
    // A band is 12 px high per text row and 6 px separate it from what follows. Two bands of one
    // row take 0 to 12 and 18 to 30, and the Y axis begins at 36.
    std::vector<TRect> Bands;
    TRect PlotRect; // of the plain series
    // With an X length of 528 and a Y length of 383, 2911 div 1000 + 3 div 2 = 2 + 1 = 3.
    int32_t PointSize;
    // Holds for the X axis and all Y axes alike. It is false where the height does not suffice: in
    // bounds 60 high, two bands reach down to 36 and the X axis would lie at 60 - 17 = 43.
    bool Visible;
};

// WithParamInterface only adds the parameter; the fixture already brings testing::Test, which
// TestWithParam would bring a second time.
class DefPlotLayout : public LayoutFixture, public testing::WithParamInterface<DefCase>
{};

} // namespace

TEST_P(DefPlotLayout, PlacesAxesBandsAndSeries)
{
    const DefCase &c = GetParam();
    if (c.DateTimeWithLabel) {
        X->SetAxisFormatOnly(sac1900DateTime);
        X->SetShowAxisLabel(true);
    }
    for (int i = 0; i < c.YAxes; ++i)
        AddYAxis();
    // The bands go in before the plain series, so that Series[b] is band b in the checks below.
    for (int rows : c.BandRows) {
        if (rows == 1)
            AddEventSerie();
        else
            AddSerie(std::make_unique<TwoRowBandSerie>());
    }
    TSerie &plain = AddPlainSerie();

    TDefPlotLayout layout;
    // The bounds are a field of the layout and not an argument, so they have to be set before the
    // call.
    layout.BoundsRect = c.Bounds;
    layout.ArrangeAxesAndSeries(XAxes(), YAxisList(), Canvas, SerieList());

    EXPECT_EQ(X->StartPoint, c.XStart);
    EXPECT_EQ(X->StopPoint, c.XStop);
    EXPECT_EQ(X->GetVisible(), c.Visible);
    // An ASSERT, since the loop below indexes YAxes by the expected list and would run past the
    // end if that were longer.
    ASSERT_EQ(YAxes.size(), c.Y.size());
    for (size_t k = 0; k < c.Y.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "Y axis " << k);
        EXPECT_EQ(YAxes[k]->StartPoint, c.Y[k].Start);
        EXPECT_EQ(YAxes[k]->StopPoint, c.Y[k].Stop);
        EXPECT_EQ(YAxes[k]->GetLabelPosition(), c.Y[k].Labels);
        // The width is expected on hidden axes too: the flat case still wants 66.
        EXPECT_EQ(YAxes[k]->GetWidthConstraint(), c.YW);
        EXPECT_EQ(YAxes[k]->GetVisible(), c.Visible);
    }
    for (size_t b = 0; b < c.Bands.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "band " << b);
        // The cast to a reference throws std::bad_cast if a series that is no band stands at this
        // place, which fails the test.
        auto &band = dynamic_cast<TNoYAxisSeries &>(*Series[b]);
        EXPECT_EQ(band.BandRect, c.Bands[b]);
        EXPECT_EQ(band.GetPlotAreaInSuperCoordinates(), c.Bands[b]);
        EXPECT_EQ(band.GetPointSize(), c.PointSize);
    }
    EXPECT_EQ(plain.GetPlotAreaInSuperCoordinates(), c.PlotRect);
    EXPECT_EQ(plain.GetPointSize(), c.PointSize);
}

// Point size: (X length + Y length + 2000) div 1000 + 3 div 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefPlotLayout,
    testing::Values(
        DefCase{"one Y axis: the X axis ends YW div 10 before the right bound",
                {0, 30, 600, 430},
                1,
                {},
                false,
                66,
                {66, 413},
                {594, 413},
                {{{66, 413}, {66, 30}, lpLeft}},
                {},
                {66, 30, 594, 413},
                3,
                true},
        DefCase{"three Y axes in 300 px: YW shrinks to 150 div 3",
                {0, 0, 300, 300},
                3,
                {},
                false,
                50,
                {50, 283},
                {200, 283},
                {{{50, 283}, {50, 0}, lpLeft}, {{200, 283}, {200, 0}, lpRight}, {{250, 283}, {250, 0}, lpRight}},
                {},
                {50, 0, 200, 283},
                3,
                true},
        DefCase{"two event series stack two bands; the Y axis begins below them",
                {0, 0, 600, 400},
                1,
                {1, 1},
                false,
                66,
                {66, 383},
                {594, 383},
                {{{66, 383}, {66, 36}, lpLeft}},
                {{66, 0, 594, 12}, {66, 18, 594, 30}},
                {66, 36, 594, 383},
                2 + 1,
                true},
        DefCase{"a band of two rows is 24 high and the next starts 30 lower",
                {0, 0, 600, 400},
                1,
                {2, 1},
                false,
                66,
                {66, 383},
                {594, 383},
                {{{66, 383}, {66, 48}, lpLeft}},
                {{66, 0, 594, 24}, {66, 30, 594, 42}},
                {66, 48, 594, 383},
                3,
                true},
        DefCase{"too flat for the bands: axes hidden, X flattened to the bottom, bands across",
                {0, 0, 600, 60},
                1,
                {1, 1},
                false,
                66,
                {0, 60},
                {600, 60},
                {{{0, 60}, {0, 36}, lpLeft}},
                {{0, 0, 600, 12}, {0, 18, 600, 30}},
                {0, 36, 600, 60},
                3,
                false},
        DefCase{"without Y axes the bounds height stands for the Y length",
                {0, 0, 600, 400},
                0,
                {1},
                false,
                66,
                {66, 383},
                {594, 383},
                {},
                {{66, 0, 594, 12}},
                {66, 18, 594, 383},
                3,
                true},
        DefCase{"without Y axes and no room below the band the X start stays",
                {0, 0, 600, 30},
                0,
                {1},
                false,
                66,
                {66, 30},
                {600, 30},
                {},
                {{66, 0, 600, 12}},
                {66, 18, 600, 30},
                2 + 1,
                false},
        DefCase{"two label lines and the axis label: YW 78, c 53",
                {0, 0, 600, 400},
                2,
                {},
                true,
                78,
                {78, 347},
                {522, 347},
                {{{78, 347}, {78, 0}, lpLeft}, {{522, 347}, {522, 0}, lpRight}},
                {},
                {78, 0, 522, 347},
                2 + 1,
                true}),
    [](const testing::TestParamInfo<DefCase> &info) { return "Case" + std::to_string(info.index); });

TEST_F(LayoutFixture, NothingIsArrangedWithoutAnXAxis)
{
    TAxis &y = AddYAxis();
    TDefPlotLayout layout;
    layout.BoundsRect = {0, 0, 600, 400};
    // The X axis of the fixture exists but is not passed on. The Y axis must then keep the start
    // point it was built with and a width constraint of 0.
    layout.ArrangeAxesAndSeries({}, YAxisList(), Canvas, SerieList());
    EXPECT_EQ(y.StartPoint, (TPoint{0, 100}));
    EXPECT_EQ(y.GetWidthConstraint(), 0);
}
