/*
 * Checks the layout that stacks the Y axes above each other, each with a strip of the plot for its
 * own series. A case adds event bands first and then one plain series per Y axis, arranges once,
 * and compares axes, series rectangles and point sizes with hand-worked pixels. The axes share the
 * height between the last band and the X axis in equal whole-number parts. A separate test covers
 * a series that has no Y axis.
 */
#include "plot/layout/plot_layout_separate_curves.h"

#include "layout_test_support.h"

namespace {

struct SepCase
{
    const char *Name;
    TRect Bounds;
    int YAxes;
    int Bands;
    // Expected.
    TPoint XStart, XStop;
    // With the X axis at 383, two axes get 383 div 2 = 191 px each: the bottoms lie at 191 and
    // 382, and the rest of 1 px stays above the X axis. The tops are 0 + 3 = 3 and 191 + 12 = 203.
    std::vector<std::pair<TPoint, TPoint>> Y; // start (bottom) and stop (top)
    // A band of 12 px and its gap of 6 move the first strip down to 18. Two axes then share 383 -
    // 18 = 365 px, 182 each, with bottoms at 200 and 382.
    std::vector<TRect> BandRects;
    // Taken from the bounds and not from the axis lengths: 600 x 400 gives 3000 div 1000 + 1 = 4,
    // and 300 x 300 gives 2600 div 1000 + 1 = 3.
    int32_t PointSize;
    bool Visible;
};

class SeparateCurves : public LayoutFixture, public testing::WithParamInterface<SepCase>
{};

} // namespace

TEST_P(SeparateCurves, StacksOneBandPerYAxis)
{
    const SepCase &c = GetParam();
    for (int i = 0; i < c.YAxes; ++i)
        AddYAxis();
    for (int i = 0; i < c.Bands; ++i)
        AddEventSerie();
    // One series on each Y axis.
    std::vector<TSerie *> onAxis;
    // Keeps onAxis[k] paired with YAxes[k]. The new series go into another vector, so the loop
    // over the axes stays valid.
    for (const auto &y : YAxes) {
        TSerie &s = AddPlainSerie();
        s.SetUseXAxis(X.get());
        s.SetUseYAxis(y.get());
        onAxis.push_back(&s);
    }

    TSeparateCurves layout;
    layout.BoundsRect = c.Bounds;
    layout.ArrangeAxesAndSeries(XAxes(), YAxisList(), Canvas, SerieList());

    EXPECT_EQ(X->StartPoint, c.XStart);
    EXPECT_EQ(X->StopPoint, c.XStop);
    EXPECT_EQ(X->GetVisible(), c.Visible);
    ASSERT_EQ(YAxes.size(), c.Y.size());
    for (size_t k = 0; k < c.Y.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "Y axis " << k);
        EXPECT_EQ(YAxes[k]->StartPoint, c.Y[k].first);
        EXPECT_EQ(YAxes[k]->StopPoint, c.Y[k].second);
        EXPECT_EQ(YAxes[k]->GetLabelPosition(), lpLeft);
        // The width stays at 66 for three axes in 300 px as well, where the default layout shrinks
        // it to 50: stacked axes do not stand side by side.
        EXPECT_EQ(YAxes[k]->GetWidthConstraint(), 66);
        // The series fills the strip of its own axis: the X axis gives left and right, the Y axis
        // stop the top and its start the bottom.
        EXPECT_EQ(onAxis[k]->GetPlotAreaInSuperCoordinates(),
                  (TRect{c.XStart.X, c.Y[k].second.Y, c.XStop.X, c.Y[k].first.Y}));
    }
    for (size_t b = 0; b < c.BandRects.size(); ++b)
        EXPECT_EQ(dynamic_cast<TNoYAxisSeries &>(*Series[b]).BandRect, c.BandRects[b]);
    for (const auto &s : Series)
        EXPECT_EQ(s->GetPointSize(), c.PointSize);
}

// Point size: (bounds width + bounds height + 2000) div 1000 + 3 div 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparateCurves,
    testing::Values(
        SepCase{"two Y axes halve the height, the first 3 px shorter at its top, the second a label's height",
                {0, 0, 600, 400},
                2,
                0,
                {66, 383},
                {594, 383},
                {{{66, 191}, {66, 3}}, {{66, 382}, {66, 203}}},
                {},
                4,
                true},
        SepCase{"three Y axes in 300 px keep their full width",
                {0, 0, 300, 300},
                3,
                0,
                {66, 283},
                {294, 283},
                {{{66, 94}, {66, 3}}, {{66, 188}, {66, 106}}, {{66, 282}, {66, 200}}},
                {},
                3,
                true},
        SepCase{"the Y axes share the height below an event band",
                {0, 0, 600, 400},
                2,
                1,
                {66, 383},
                {594, 383},
                {{{66, 200}, {66, 21}}, {{66, 382}, {66, 212}}},
                {{66, 0, 594, 12}},
                4,
                true},
        SepCase{"too flat: the X axis lies on the bottom edge and the Y axis at the left",
                {0, 0, 600, 20},
                1,
                0,
                {0, 20},
                {600, 20},
                {{{0, 20}, {0, 3}}},
                {},
                3,
                false}),
    [](const testing::TestParamInfo<SepCase> &info) { return "Case" + std::to_string(info.index); });

TEST_F(LayoutFixture, SeparateCurvesLeaveSeriesWithoutAYAxisAlone)
{
    AddYAxis();
    TSerie &loose = AddPlainSerie();
    loose.SetUseXAxis(X.get());
    // A rectangle that the arrangement would not produce in these bounds, so finding it unchanged
    // shows that the series was passed over, although it has an X axis and a Y axis was there to
    // arrange.
    loose.SetPlotAreaInSuperCoordinates({1, 2, 3, 4});
    TSeparateCurves layout;
    layout.BoundsRect = {0, 0, 600, 400};
    layout.ArrangeAxesAndSeries(XAxes(), YAxisList(), Canvas, SerieList());
    EXPECT_EQ(loose.GetPlotAreaInSuperCoordinates(), (TRect{1, 2, 3, 4}));
}
