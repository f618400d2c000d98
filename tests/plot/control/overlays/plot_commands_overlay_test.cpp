/*
 * Tests the plot commands that work on the ants' rectangle or on the marked time range: deleting,
 * hiding and unhiding points, selecting an interval or the series, switching the mark rectangle
 * and finding sync points. The fixture paints a plot with fixed scales, so MarkRect can turn axis
 * values into a pixel rectangle, which the commands turn back into values. OnPointEdited calls are
 * collected in Edits, where a batch ends with a call that has no series and no point.
 */
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/sync_displayed_arrow.h"
#include "platform/canvas/recording_canvas.h"
#include "plot/control/axis_hint_window.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/serie_caption.h"
#include "support/plot/overlay_fixture.h"
#include "support/qstring_print.h"

#include <QTimer>

namespace {

// The day all X values are based on; the fraction is the time of day, so Day + 0.25 is 6 o'clock.
constexpr double Day = 46000;

// One OnPointEdited call as it arrived. Point is kept for comparison with null only, since the
// point may be gone when the test looks at it.
struct TEdit
{
    const TSerieObject *Serie;
    const TXYPoint *Point;
    TPointEditAction Action;
    bool MoreToCome;
};

// A plot with one plain series of three points at 6, 12 and 18 o'clock (Y 2, 5, 8), laid out
// and painted, and the mark rectangle switched on.
class PlotCommandsTest : public OverlayTest
{
protected:
    PlotCommandsTest()
    {
        // The plot takes over the series; the fixture keeps only a plain pointer to it.
        Serie = static_cast<TSerie *>(Plot.AttachNewSerieToNewYAxis(
            MakeSerie(QStringLiteral("A"), {{Day + 0.25, 2}, {Day + 0.5, 5}, {Day + 0.75, 8}})));
        // Fixed scales: the rectangle means the same values before and after points go.
        for (TAxis *axis : {Plot.GetXAxis().Get(0), Plot.GetYAxis().Get(0)})
            axis->SetAutomaticScale({});
        Plot.GetXAxis().Get(0)->SetAxisMin(Day);
        Plot.GetXAxis().Get(0)->SetAxisMax(Day + 1);
        Plot.GetYAxis().Get(0)->SetAxisMin(0);
        Plot.GetYAxis().Get(0)->SetAxisMax(10);
        PaintAll();
        // Creates the ants' rectangle that MarkRect writes to, so it has to come before any test
        // body.
        Plot.SetEnableMarkRect(true);
        Plot.OnPointEdited = [this](TObject *, const TSerieObject *S, const TXYPoint *Before, const TXYPoint *,
                                    TPointEditAction Action, bool MoreToCome) {
            Edits.push_back({S, Before, Action, MoreToCome});
        };
    }

    // The rectangle from X values and Y values of the axes.
    void MarkRect(double X1, double X2, double Y1, double Y2)
    {
        const TAxis &x = *Plot.GetXAxis().Get(0);
        const TAxis &y = *Plot.GetYAxis().Get(0);
        // Pixel rows grow downwards, so the larger value Y2 gives the top edge and Y1 the bottom
        // edge.
        Plot.GetMarchingAntsRect()->AntRect =
            TRect{x.GetXValue(X1, 0), y.GetYValue(0, Y2), x.GetXValue(X2, 0), y.GetYValue(0, Y1)};
    }

    int32_t Count() const { return Serie->GetDataSet()->Count(); }
    // Hidden points leave the main list for a list of their own, so Count and Hidden add up to 3
    // as long as nothing is deleted.
    int32_t Hidden() const { return static_cast<int32_t>(Serie->GetDataSet()->GetHiddenPoints().size()); }

    TSerie *Serie = nullptr;
    std::vector<TEdit> Edits;
};

TEST_F(PlotCommandsTest, DeletingThreePointsReportsEachAndClosesTheBatch)
{
    MarkRect(Day + 0.1, Day + 0.9, 1, 9);
    Plot.AddActivePlotObjects(Serie, Serie);
    Plot.RemovePoints(raDelete);
    EXPECT_EQ(Count(), 0);
    // Three removals with MoreToCome set, and a fourth call that closes the batch.
    ASSERT_EQ(Edits.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Edits[i].Serie, Serie);
        EXPECT_EQ(Edits[i].Action, peaRemoving);
        EXPECT_TRUE(Edits[i].MoreToCome);
    }
    EXPECT_EQ(Edits[3].Serie, nullptr);
    EXPECT_EQ(Edits[3].Point, nullptr);
    EXPECT_EQ(Edits[3].Action, peaRemoving);
    EXPECT_FALSE(Edits[3].MoreToCome);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
}

TEST_F(PlotCommandsTest, OnlyPointsInsideBothRangesAreActedOn)
{
    struct Case
    {
        const char *Name;
        double X1, X2, Y1, Y2;
        int32_t Left;
    };
    // With the points at (0.25, 2), (0.5, 5) and (0.75, 8), the first rectangle holds only the 5,
    // the second ends at Y 1.5 below the lowest point, and the third holds the 5 and the 8, which
    // leaves one.
    for (const Case &c : {Case{"the middle point", Day + 0.4, Day + 0.6, 1, 9, 2},
                          Case{"inside in X, below in Y", Day + 0.1, Day + 0.9, 0.5, 1.5, 3},
                          Case{"the two upper points", Day + 0.1, Day + 0.9, 4, 9, 1}})
    {
        MarkRect(c.X1, c.X2, c.Y1, c.Y2);
        Plot.RemovePoints(raHide);
        EXPECT_EQ(Count(), c.Left) << c.Name;
        EXPECT_EQ(Hidden(), 3 - c.Left) << c.Name;
        // The rectangle has not moved, so unhiding must find the hidden points by the same ranges
        // and bring the count back to 3 for the next case.
        Plot.RemovePoints(raUnHide);
        EXPECT_EQ(Count(), 3) << c.Name << ": unhiding over the same rectangle restores them";
        EXPECT_EQ(Hidden(), 0) << c.Name;
    }
}

TEST_F(PlotCommandsTest, AnEmptyRectangleRemovesNothingButStillClears)
{
    // MarkRect is not called, so the rectangle is still empty.
    Plot.AddActivePlotObjects(Serie, Serie);
    Plot.RemovePoints(raDelete);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    // The closing call comes even when no point was removed, so a listener must accept a batch of
    // nothing.
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Serie, nullptr);
    EXPECT_FALSE(Edits[0].MoreToCome);
}

TEST_F(PlotCommandsTest, UnhidingWithoutARectangleUnhidesEveryHiddenPoint)
{
    MarkRect(Day + 0.1, Day + 0.9, 1, 9);
    Plot.RemovePoints(raHide);
    ASSERT_EQ(Hidden(), 3);
    // An empty rectangle means no limit when unhiding, whereas deleting with an empty one removes
    // nothing.
    Plot.GetMarchingAntsRect()->AntRect = TRect{};
    Plot.RemovePoints(raUnHide);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Hidden(), 0);
}

TEST_F(PlotCommandsTest, InIndex100DisplayTheRectangleIsReadBackInDataValues)
{
    // Index 200: the points show as 1, 2.5 and 4 percent of it.
    Serie->GetDataSet()->SetIndex100(200);
    Plot.SetPlotIndex100State(pisIndexed);
    TAxis &y = *Plot.GetYAxis().Get(0);
    y.SetAxisMin(0);
    y.SetAxisMax(10);
    // 2 to 3 percent of 200 is 4 to 6 in data values, which holds only the 5. Without the
    // conversion the range 2 to 3 would miss that point.
    MarkRect(Day + 0.1, Day + 0.9, 2, 3);
    Plot.RemovePoints(raDelete);
    ASSERT_EQ(Count(), 2) << "only the point shown at 2.5 lies inside";
    // The points that remain still carry their own data values, not the percentages shown.
    EXPECT_DOUBLE_EQ(Serie->GetDataSet()->Get(0)->YValue, 2);
    EXPECT_DOUBLE_EQ(Serie->GetDataSet()->Get(1)->YValue, 8);
}

TEST_F(PlotCommandsTest, ABandSeriesActsOnItsPointsWhenItsBandMeetsTheRectangle)
{
    auto events = std::make_unique<TEventSerie>(nullptr);
    for (double x : {Day + 0.3, Day + 0.7}) {
        auto point = std::make_unique<TEventPoint>();
        point->XValue = x;
        point->YValue = 10;
        events->GetDataSet()->AppendPoint(std::move(point));
    }
    events->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    auto *band = static_cast<TEventSerie *>(Plot.AttachNewSerieToNewYAxis(std::move(events)));
    PaintAll();
    const TAxis &x = *Plot.GetXAxis().Get(0);
    // The rectangle spans the whole height of the band but only 0.2 to 0.4 in X, so the event at
    // 0.3 is hidden and the one at 0.7 stays.
    Plot.GetMarchingAntsRect()->AntRect =
        TRect{x.GetXValue(Day + 0.2, 0), band->BandRect.Top, x.GetXValue(Day + 0.4, 0), band->BandRect.Bottom};
    Plot.RemovePoints(raHide);
    EXPECT_EQ(band->GetDataSet()->Count(), 1);
    EXPECT_EQ(Count(), 3) << "the plain series lies below the band";
}

TEST_F(PlotCommandsTest, AFullRepaintRestartsTheAntsAndForgetsTheValueBoxes)
{
    MarkRect(Day + 0.1, Day + 0.9, 1, 9);
    Plot.SetShowXAxisHintWindow(true);
    Plot.SetShowYAxisHintWindow(true);
    PaintAll();
    Plot.DrawXAxisHintWindow(TRect{100, 250, 160, 270}, QStringLiteral("12:00"));
    Plot.DrawYAxisHintWindow(0, TRect{10, 100, 50, 115}, QStringLiteral("5"));
    Plot.MarchingAntsTick();
    Plot.MarchingAntsTick();
    // Makes sure that ants are lit and a value box is out; otherwise the checks after the repaint
    // would hold without it doing anything.
    ASSERT_NE(Plot.OldPattern, 0);
    ASSERT_FALSE(Plot.GetInformationCutRect().IsEmpty());

    // The deep copy keeps the repainted picture as it is while the ants are erased from the screen
    // below.
    const QImage repainted = PaintAll().copy();

    EXPECT_EQ(Plot.OldPattern, Plot.NewPattern) << "drawn from nothing lit";
    EXPECT_TRUE(Plot.GetInformationCutRect().IsEmpty());
    for (const auto &box : Plot.GetYAxisHintWindowList())
        EXPECT_TRUE(box->BoundsRect.IsEmpty());
    // The repaint shows the ants of the current pattern and nothing else over the plot.
    Plot.EraseMarchingAnts();
    const QImage withoutAnts = Screen();
    // Each recorded call toggles one pixel and each corner comes once, so the number of calls is
    // the number of pixels that should differ.
    EXPECT_EQ(DifferentPixels(repainted, withoutAnts).size(), [&] {
        RecordingCanvas canvas(400, 300);
        ToggleAntPixels(canvas, Plot.GetAntRect(), Plot.NewPattern);
        return canvas.Calls().size();
    }());
}

TEST_F(PlotCommandsTest, SelectingTheMarkedAreasOwnEndsChangesNoBandPixel)
{
    Plot.SelectInterval(Day + 0.2, Day + 0.6);
    ASSERT_TRUE(Plot.GetPlotAreaHasBeenMarked());
    // Cleared by hand, so that a text found later must come from the second selection.
    Serie->CaptionDisplayString.clear();
    int changes = 0;
    // Connected after the first selection, so only the second one is counted.
    Plot.OnPlotAreaMarkChange = [&](TObject *) { ++changes; };
    const QImage before = Screen();
    Plot.SelectInterval(Day + 0.2, Day + 0.6);
    const TRect plot = PlotRect();
    // Pixels outside the plot area may change, because the caption texts are written again.
    for (const auto &[px, py] : DifferentPixels(before, Screen()))
        EXPECT_FALSE(px >= plot.Left && px < plot.Right && py >= plot.Top && py < plot.Bottom)
            << "band pixel " << px << ", " << py;
    EXPECT_FALSE(Serie->CaptionDisplayString.isEmpty()) << "the caption texts update";
    EXPECT_EQ(changes, 1);
}

TEST_F(PlotCommandsTest, MovingAnEndOfTheMarkedAreaGivesTheBandOfTheNewEnds)
{
    Plot.SelectInterval(Day + 0.2, Day + 0.6);
    // The new band overlaps the old one. If the old one were not taken off correctly, 0.2 to 0.3
    // would stay coloured and 0.3 to 0.6 would cancel out.
    Plot.SelectInterval(Day + 0.3, Day + 0.8);
    const QImage moved = Screen();
    Plot.DeSelect();
    // The same band drawn from an unmarked plot serves as the reference for the moved one.
    Plot.SelectInterval(Day + 0.3, Day + 0.8);
    EXPECT_TRUE(DifferentPixels(moved, Screen()).empty());
}

TEST_F(PlotCommandsTest, SelectAllMarksTheWholeRangeOfTheSeries)
{
    Plot.SelectAll();
    EXPECT_TRUE(Plot.GetPlotAreaHasBeenMarked());
    // The marked range follows the first and last point, 0.25 and 0.75, not the axis, which runs
    // from Day to Day + 1.
    EXPECT_DOUBLE_EQ(Plot.GetFirstMarkedTime(), Day + 0.25);
    EXPECT_DOUBLE_EQ(Plot.GetLastMarkedTime(), Day + 0.75);
}

TEST_F(PlotCommandsTest, SelectAllSeriesSelectsEachThroughTheCaptionOnlyWithMultiSelect)
{
    TSerieObject *second = Plot.AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("B"), 0, 1));
    // Without multi-select the command leaves the selection empty.
    Plot.SelectAllSeries();
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    Plot.SetMultiSelect(true);
    Plot.SelectAllSeries();
    ASSERT_EQ(Plot.GetActivePlotObjectsList().size(), 2u);
    EXPECT_EQ(Plot.GetActivePlotObjectsList()[0]->ActiveObject, &Plot.GetSerieCaption());
    EXPECT_EQ(Plot.GetActiveSeriesList(), (std::vector<TSerieObject *>{Serie, second}));
}

TEST_F(PlotCommandsTest, EnableMarkRectSwitchesTheOtherDragToolsOffAndTheAntsOnAndOff)
{
    // The fixture has switched the rectangle on, so it goes off first to make the later call a
    // real change.
    Plot.SetEnableMarkRect(false);
    EXPECT_EQ(Plot.GetMarchingAntsRect(), nullptr);
    Plot.EnableMarkPlotArea = true;
    Plot.EnableMoveSerieX = true;
    Plot.EnableMoveSerieY = true;
    Plot.SetEnableMarkRect(true);
    ASSERT_NE(Plot.GetMarchingAntsRect(), nullptr);
    EXPECT_TRUE(Plot.GetAntTimer()->isActive());
    EXPECT_FALSE(Plot.EnableMarkPlotArea || Plot.EnableMoveSerieX || Plot.EnableMoveSerieY);
    MarkRect(Day + 0.1, Day + 0.9, 1, 9);
    // Taken before any ants are lit, since MarkRect only sets the coordinates; DrawMarchingAnts
    // then lights the pixels that switching off must remove.
    const QImage before = Screen();
    Plot.DrawMarchingAnts();
    Plot.SetEnableMarkRect(false);
    EXPECT_EQ(Plot.GetMarchingAntsRect(), nullptr);
    EXPECT_TRUE(DifferentPixels(before, Screen()).empty()) << "the ants are erased";
}

// The sync points found in the ants' rectangle, with and without a Y axis.
TEST_F(PlotCommandsTest, SyncPointsAreFoundInsideTheRectangle)
{
    auto events = std::make_unique<TEventSerie>(nullptr);
    for (double x : {Day + 0.3, Day + 0.7}) {
        auto point = std::make_unique<TEventPoint>();
        point->XValue = x;
        point->YValue = 10;
        events->GetDataSet()->AppendPoint(std::move(point));
    }
    events->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
    TSerieObject *band = Plot.AttachNewSerieToNewYAxis(std::move(events));
    Plot.SetPlotSynchronizeState(ssSynchronizing);
    PaintAll();
    const TAxis &x = *Plot.GetXAxis().Get(0);
    const TAxis &y = *Plot.GetYAxis().Get(0);
    const TRect plot = PlotRect();
    // The X axis shows the days since each series' first point now.
    const auto rect = [&](double X1, double X2, int32_t Top, int32_t Bottom) {
        return TRect{x.GetXValue(X1, 0), Top, x.GetXValue(X2, 0), Bottom};
    };
    struct Case
    {
        const char *Name;
        TRect Rect;
        double Plain; // the arrow time expected, or the start when nothing is found
        double Band;
    };
    const double none = -1;
    // Counted from their first points, the plain series lies at 0, 0.25 and 0.5 and the band at 0
    // and 0.4. In the second case the middle is 0.275 and the nearest point, 0.25, has Y 5 outside
    // 1 to 4, so the point at 0 with Y 2 is taken. In the last two cases the band's point at 0.4
    // lies inside in X, and one pixel at the top decides whether it counts.
    const std::vector<Case> cases = {
        {"middle point of the plain series; the band's nearest lies outside in X",
         rect(0.2, 0.3, y.GetYValue(0, 9), y.GetYValue(0, 1)), Day + 0.5, none},
        {"the point at the middle lies outside in Y: the first inside is taken",
         rect(-0.05, 0.6, y.GetYValue(0, 4), y.GetYValue(0, 1)), Day + 0.25, none},
        {"a rectangle reaching the plot's top takes the band's point", rect(0.35, 0.45, plot.Top, y.GetYValue(0, 1)),
         none, Day + 0.7},
        {"a rectangle below the plot's top leaves the band alone", rect(0.35, 0.45, plot.Top + 1, y.GetYValue(0, 1)),
         none, none},
    };
    for (const Case &c : cases) {
        // Both arrows go back to the start value before each case, because a search that finds
        // nothing leaves the arrow as it was.
        for (TSerieObject *s : {static_cast<TSerieObject *>(Serie), band})
            s->GetSyncDisplayedArrow()->DisplayedSyncronizationTime = none;
        Plot.GetMarchingAntsRect()->AntRect = c.Rect;
        Plot.FindSyncPointsInAntsRect();
        EXPECT_DOUBLE_EQ(Serie->GetSyncDisplayedArrow()->DisplayedSyncronizationTime, c.Plain) << c.Name;
        EXPECT_DOUBLE_EQ(band->GetSyncDisplayedArrow()->DisplayedSyncronizationTime, c.Band) << c.Name;
    }
}

} // namespace
