/*
 * Checks the time scroll bar of a plot window in both directions. The first test sets the axis and
 * reads whether the bar is shown and where it stands; the second moves the bar, runs its scroll
 * handler and reads the axis. The bar's steps cover the series' span plus a small margin, and one
 * axis interval is a page of 20 steps.
 */
#include "plot_window_fixture.h"

#include "core/format/date_time_format.h"

#include <QScrollBar>

namespace {

using PlotWindowScrollBarTest = PlotWindowFixture;

TEST_F(PlotWindowScrollBarTest, TheBarShowsOnlyWhileTimeSeriesStickOutOfTheAxis)
{
    // Max and Position are compared only for a case with Shown set.
    struct Case
    {
        const char *Name;
        int SeriesFrom, SeriesTo;
        double Start, Interval;
        bool ValueAxis;
        bool Shown;
        int32_t Max, Position;
    };
    // With an interval of 2, a step is 2 / 20 = 0.1. The span -0.1 to 12.1 gives 122 steps, and a
    // start of 10 lies 10.1 / 0.1 = 101 steps in. The value axis repeats these numbers, so only
    // its format hides the bar.
    const Case cases[] = {
        {"sticking out on the left", 0, 12, 10, 2, false, true, 122, 101},
        {"all inside", 0, 12, -1, 14, false, false, 0, 0},
        {"a value axis", 0, 12, 10, 2, true, false, 0, 0},
        {"a single point inside", 11, 11, 10, 2, false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TPlotMDIChild *child = Window({});
        child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), c.SeriesFrom, c.SeriesTo));
        TAxis &x = XAxisOf(*child);
        if (c.ValueAxis)
            x.SetAxisFormat(sacValue);
        x.SetStartValue(c.Start);
        x.SetInterval(c.Interval);
        EXPECT_EQ(child->ScrollBarTime->isEnabled(), c.Shown);
        // isHidden tells the panel's own state, while isVisible would depend on its parents being
        // shown too.
        EXPECT_EQ(!child->panelXInterval->isHidden(), c.Shown);
        if (c.Shown) {
            EXPECT_EQ(child->GetScrollBarTimeMax(), c.Max);
            EXPECT_EQ(child->ScrollBarTime->value(), c.Position);
            EXPECT_EQ(child->ScrollBarTime->pageStep(), 20);
            // Qt's maximum is the last start of the page.
            EXPECT_EQ(child->ScrollBarTime->maximum(), c.Max + 1 - 20);
        }
        child->close();
    }
}

TEST_F(PlotWindowScrollBarTest, ScrollingMovesTheAxisAndTheRightEndFollowsNewData)
{
    TPlotMDIChild *child = Window({});
    child->Plot->AttachNewSerieToNewYAxis(Line(QStringLiteral("A"), 0, 12));
    TAxis &x = XAxisOf(*child);
    x.SetStartValue(10);
    x.SetInterval(2);
    x.SetAutomaticScale({TAxisAutomaticScaleTypes::TimeAutomaticMinFirst});

    // Position 50 of 122 over [-0.1, 12.1].
    child->ScrollBarTime->setValue(50);
    // Fifty steps of 0.1 from -0.1 give the start 4.9.
    child->ScrollBarTimeScroll();
    EXPECT_NEAR(x.GetStartValue(), 4.9, 1e-9);
    EXPECT_NEAR(x.GetInterval(), 2, 1e-9);
    EXPECT_FALSE(x.GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::TimeAutomaticMinFirst));
    EXPECT_FALSE(x.GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::TimeAutomaticMinLast));
    const FormatSettings &settings = x.GetFormatSettings();
    EXPECT_EQ(child->ScrollBarTime->toolTip(), FormatDateTime(QStringLiteral("ddddd tt"), 4.9, settings) +
                                                   QStringLiteral(" - ") +
                                                   FormatDateTime(QStringLiteral("ddddd tt"), 6.9, settings));

    // The right end: the start stops at the series' end plus the margin, and the axis follows.
    const int32_t rightEnd = child->GetScrollBarTimeMax() + 1 - 20;
    // Step 122 + 1 - 20 = 103 would put the start at 10.2, past the limit of 12.1 - 2 = 10.1.
    child->ScrollBarTime->setValue(rightEnd);
    child->ScrollBarTimeScroll();
    EXPECT_TRUE(x.GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::TimeAutomaticMinLast));
    EXPECT_LE(x.GetStartValue(), 12 + 0.1 - 2 + 1e-9);
}

} // namespace
