/*
 * Checks the plot area's own state (colour, smallest width, shadow bitmap, bounds) and the band
 * that is filled between two limits of a Y axis. The plot area tests run without a parent and read
 * the results back through getters and the bitmap's size and pixels. The band tests share a
 * fixture whose axis turns values into round pixel numbers, and a recording canvas shows what was
 * painted, so no window is needed.
 */
#include "plot/control/plot_area.h"
#include "plot/control/shadow_band.h"

#include "core/axis/axis.h"
#include "platform/canvas/recording_canvas.h"

#include <QColor>
#include <gtest/gtest.h>

TEST(PlotArea, StartsAsAOnePixelBitmapInSilver)
{
    TPlotArea area(nullptr);
    EXPECT_EQ(area.GetColor(), clSilver);
    EXPECT_EQ(area.GetPlotArea().size(), QSize(1, 1));
    EXPECT_EQ(area.GetShadowWidth(), 1);
    EXPECT_EQ(area.GetShadowHeight(), 1);
    EXPECT_FALSE(area.GetUseAsShadow());
}

TEST(PlotArea, IsNeverNarrowerThanTenPixels)
{
    TPlotArea area(nullptr);
    area.SetWidth(9);
    EXPECT_EQ(area.GetWidth(), 10);
    area.SetWidth(-50);
    EXPECT_EQ(area.GetWidth(), 10);
    area.SetWidth(11);
    EXPECT_EQ(area.GetWidth(), 11);
}

TEST(PlotArea, TheColourClearsTheBitmap)
{
    // The shadow sizes are set before the shadow is switched on, so the bitmap is 30 x 20 and its
    // last pixel is (29, 19). Checking both corners shows that the colour fills the whole bitmap.
    TPlotArea area(nullptr);
    area.SetShadowWidth(30);
    area.SetShadowHeight(20);
    area.SetUseAsShadow(true);
    area.SetColor(clRed);
    EXPECT_EQ(area.GetColor(), clRed);
    EXPECT_EQ(area.GetPlotArea().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(area.GetPlotArea().pixelColor(29, 19), QColor(255, 0, 0));
}

TEST(PlotArea, ShadowSizesTheBitmapUnlessPermanent)
{
    TPlotArea area(nullptr);
    area.SetShadowWidth(40);
    area.SetShadowHeight(25);
    area.SetUseAsShadow(true);
    EXPECT_EQ(area.GetPlotArea().size(), QSize(40, 25));
    area.SetUseAsShadow(false);
    EXPECT_EQ(area.GetPlotArea().size(), QSize(1, 1));

    // The permanent shadow also switches the ordinary one on. While it holds, switching the
    // ordinary one off leaves the bitmap at 40 x 25; the size of 1 x 1 is checked only after both
    // are off.
    area.SetUseAsPermanentShadow(true);
    EXPECT_TRUE(area.GetUseAsShadow());
    EXPECT_EQ(area.GetPlotArea().size(), QSize(40, 25));
    area.SetUseAsShadow(false);
    EXPECT_EQ(area.GetPlotArea().size(), QSize(40, 25)) << "the permanent shadow keeps its size";
    area.SetUseAsPermanentShadow(false);
    area.SetUseAsShadow(false);
    EXPECT_EQ(area.GetPlotArea().size(), QSize(1, 1));
}

TEST(PlotArea, TakesThePlotRectangleFromTheLayout)
{
    RecordingCanvas canvas;
    TAxis x(&canvas, {66, 413}, {594, 413});
    TPlotArea area(nullptr);
    // Left, right and bottom come from the X axis (66, 594, 413) and the top from the bounds (30).
    // Without an X axis the bounds are taken whole.
    area.TakeLayout({0, 30, 600, 430}, &x);
    EXPECT_EQ(area.GetBoundsRect(), (TRect{66, 30, 594, 413}));
    area.TakeLayout({0, 30, 600, 430}, nullptr);
    EXPECT_EQ(area.GetBoundsRect(), (TRect{0, 30, 600, 430}));
}

namespace {

// A Y axis from pixel 400 (value 0) up to pixel 0 (value 100): value v lies at 400 - 4v.
struct BandFixture : testing::Test
{
    BandFixture() : Y(&Canvas, {50, 400}, {50, 0})
    {
        Y.SetStartValue(0);
        Y.SetInterval(100);
    }
    // Declared before Y, whose constructor takes its address: members are built in this order and
    // destroyed in reverse.
    RecordingCanvas Canvas;
    TAxis Y;
    TShadowBand Band;
    const TRect Plot{50, 0, 550, 400};
};

} // namespace

TEST_F(BandFixture, LimitsAreUndefinedUntilWritten)
{
    EXPECT_EQ(Band.GetColor(), 0xC8C8C8u);
    EXPECT_FALSE(Band.GetVisible());
    EXPECT_FALSE(Band.MaxLimitHasBeenDefined);
    EXPECT_FALSE(Band.MinLimitHasBeenDefined);
    // Zero counts as a limit like other values: writing it sets the flag, and the flag of the
    // other limit stays as it was.
    Band.SetMinLimit(0);
    EXPECT_TRUE(Band.MinLimitHasBeenDefined);
    EXPECT_FALSE(Band.MaxLimitHasBeenDefined);
}

TEST_F(BandFixture, BandRunsBetweenTheLimitPixelsOrToThePlotEdges)
{
    TRect band;
    ASSERT_TRUE(Band.BandRect(Plot, &Y, band));
    EXPECT_EQ(band, Plot);
    // 75 lies at pixel 400 - 4 * 75 = 100, and 25 below at 400 - 4 * 25 = 300. The larger value is
    // the upper edge, because pixels count downwards.
    Band.SetMaxLimit(75);
    ASSERT_TRUE(Band.BandRect(Plot, &Y, band));
    EXPECT_EQ(band, (TRect{50, 100, 550, 400})) << "only the maximum: down to the bottom";
    Band.SetMinLimit(25);
    ASSERT_TRUE(Band.BandRect(Plot, &Y, band));
    EXPECT_EQ(band, (TRect{50, 100, 550, 300}));
    EXPECT_FALSE(Band.BandRect(Plot, nullptr, band));
}

TEST_F(BandFixture, PaintsOnlyWhileVisibleAndWithAYAxis)
{
    Band.SetMaxLimit(75);
    Band.PaintBand(Canvas, Plot, &Y);
    EXPECT_TRUE(Canvas.Calls().empty());
    Band.SetVisible(true);
    Band.PaintBand(Canvas, Plot, nullptr);
    EXPECT_TRUE(Canvas.Calls().empty());
    Band.PaintBand(Canvas, Plot, &Y);
    // The recording runs over all three calls, so a count of one also proves that the hidden band
    // and the call without an axis drew nothing.
    ASSERT_EQ(Canvas.Calls().size(), 1u);
    EXPECT_EQ(Canvas.Calls()[0].Kind, cckFillRect);
    EXPECT_EQ(Canvas.Calls()[0].Rect, (TRect{50, 100, 550, 400}));
    EXPECT_EQ(Canvas.Calls()[0].Brush.Color, 0xC8C8C8u);
}
