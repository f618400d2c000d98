/*
 * Checks drags that change an axis, a series' time offset, its points, its order or its Y axis,
 * and the scrolling that starts when a drag leaves the plot area. MovesTest selects a series by
 * its line and drags it, OffsetMoveTest adds an X axis of a known scale, and AddingTest records
 * the edits reported to the owner. Expected values are mostly worked out from the axis before the
 * drag, since a drag or a new point may change the range by which pixels are read.
 */
#include "interaction_fixture.h"
#include "plot/control/axis_snapping.h"
#include "plot/control/plot_hint_window.h"

#include <QTimer>

namespace {

using Automatic = TAxisAutomaticScaleTypes;

class MovesTest : public InteractionTest
{
protected:
    void SetUp() override
    {
        InteractionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so the derived one has to look
        // for itself before it touches the plot.
        if (IsSkipped())
            return;
        Plot.EnableFindObjectOnPlotArea = true;
    }
    // A drag with the left button from From to To through one step between.
    void Drag(TPoint From, TPoint To, Qt::KeyboardModifiers Modifiers = {})
    {
        Press(From, Modifiers);
        // The step between makes the plot handle more than one move in a drag, so an effect
        // wrongly added up from move to move would show at the end.
        Move(TPoint{(From.X + To.X) / 2, (From.Y + To.Y) / 2}, true, Modifiers);
        Move(To, true, Modifiers);
        // The release is not given the modifiers, so a Ctrl drag has to be known as one from the
        // press and the moves.
        Release(To);
    }
    // Series A selected through a press on its line.
    TPoint SelectA()
    {
        const TPoint line = LineOf(0);
        Click(line);
        // An ASSERT can't stand here, because it returns without a value and this method returns a
        // point; a failure is noted and the test goes on.
        EXPECT_EQ(Selected(), std::vector<TSerieObject *>{Series[0]});
        return line;
    }
};

TEST_F(MovesTest, AVerticalDragStretchesOrPansTheValueAxis)
{
    Plot.EnableMoveSerieY = true;
    TAxis &y = *Series[0]->GetUseYAxis();
    struct Case
    {
        const char *Name;
        Qt::KeyboardModifiers Modifiers;
        bool KeepsAutomaticMin;
    };
    for (const Case &c : {Case{"stretch", Qt::NoModifier, true}, Case{"Ctrl pans", Qt::ControlModifier, false}}) {
        SCOPED_TRACE(c.Name);
        // The case before has dropped automatic ends and changed the range, so both ends are made
        // automatic again and painted before the line is looked for.
        y.SetAutomaticScale(TAxisAutomaticScale{Automatic::AutomaticMin, Automatic::AutomaticMax});
        PaintAll();
        const TPoint from = SelectA();
        const TPoint to{from.X, from.Y - 20};
        const double start = y.GetStartValue();
        const double interval = y.GetInterval();
        const int32_t startPixel = y.StartPoint.Y;
        const int32_t stopPixel = y.StopPoint.Y;
        Drag(from, to, c.Modifiers);
        if (c.Modifiers == Qt::ControlModifier) {
            // Panning shifts the start by the share of the axis that the mouse covered. On an axis
            // 200 pixels long, 20 pixels up give interval * -20 / 200, so the start falls by a
            // tenth of the interval and the curve goes up with the mouse.
            EXPECT_NEAR(y.GetStartValue(), start + interval * (to.Y - from.Y) / double(startPixel - stopPixel), 1e-9);
            EXPECT_DOUBLE_EQ(y.GetInterval(), interval);
        } else {
            EXPECT_DOUBLE_EQ(y.GetStartValue(), start);
            // Stretching keeps the start and the value under the pointer. Pressed 100 pixels above
            // the start and dragged to 120, the interval becomes 100 / 120 of the old one, so the
            // curve grows with the drag.
            EXPECT_NEAR(y.GetInterval(), interval * (from.Y - startPixel) / double(to.Y - startPixel), 1e-9);
        }
        // Either drag moves the upper end, so that one can't stay automatic. The lower end stays
        // automatic only when stretching, which leaves the start in place.
        EXPECT_FALSE(y.GetAutomaticScale().Contains(Automatic::AutomaticMax));
        EXPECT_EQ(y.GetAutomaticScale().Contains(Automatic::AutomaticMin), c.KeepsAutomaticMin);
        EXPECT_FALSE(Plot.GetSerieGhostVisible());
    }
}

TEST_F(MovesTest, AVerticalDragOnADateTimeYAxisChangesNothing)
{
    Plot.EnableMoveSerieY = true;
    TAxis &y = *Series[0]->GetUseYAxis();
    y.SetAxisFormatOnly(sac1900DateTime);
    const TPoint from = SelectA();
    const double start = y.GetStartValue();
    const double interval = y.GetInterval();
    // The drag goes sideways too, so the check of the offset below shows that no X move is made
    // instead while that tool is not switched on.
    Drag(from, TPoint{from.X + 10, from.Y - 30});
    EXPECT_DOUBLE_EQ(y.GetStartValue(), start);
    EXPECT_DOUBLE_EQ(y.GetInterval(), interval);
    EXPECT_DOUBLE_EQ(Series[0]->GetDataSet()->GetOffSetX(), 0);
}

class OffsetMoveTest : public MovesTest
{
protected:
    void SetUp() override
    {
        MovesTest::SetUp();
        if (IsSkipped())
            return;
        Plot.EnableMoveSerieX = true;
        // One pixel of the X axis is 36 s.
        TAxis &x = XAxis();
        // With automatic ends the next painting could replace the range set below.
        x.SetAutomaticScale(TAxisAutomaticScale{});
        PaintAll();
        // Hour 6, where LineOf presses, in the middle of three hours shown.
        x.SetStartValue(46000 + 4.5 / 24);
        // Pixels times 36 s, divided by the 86400 s of a day, give the interval in days. An axis
        // of 300 pixels shows 10800 s, which is 3 hours: from 4.5 to 7.5, with hour 6 in the
        // middle.
        x.SetInterval((x.StopPoint.X - x.StartPoint.X) * 36.0 / 86400);
        PaintAll();
        // The labels of the new range may have moved the axis ends.
        x.SetInterval((x.StopPoint.X - x.StartPoint.X) * 36.0 / 86400);
    }
};

TEST_F(OffsetMoveTest, TheOffsetSnapsToWholeMinutesAndTheOwnerMayRefuse)
{
    // The numbers below rest on this scale, so the test stops if the layout did not give it.
    ASSERT_NEAR(std::abs(XAxis().GetValueFromPixel(1, 0) - XAxis().GetValueFromPixel(0, 0)) * 86400, 36, 1e-6);
    std::vector<double> offered;
    bool allow = false;
    // DoMove is handed over by reference and carries the owner's answer back. The offset offered
    // is in days.
    Plot.OnSerieMoved = [&](TSerieObject *Moved, double Offset, bool &DoMove) {
        EXPECT_EQ(Moved, Series[0]);
        offered.push_back(Offset);
        DoMove = allow;
    };
    const TPoint from = SelectA();
    const TPoint to{from.X + 7, from.Y};
    Drag(from, to);
    // The owner is asked once for the whole drag, not for each of its moves.
    ASSERT_EQ(offered.size(), 1u);
    // A day has 1440 minutes. The 288 s are 4.8 minutes, and cutting, not rounding, makes 4 of
    // them.
    const double minutes = offered[0] * 1440;
    EXPECT_NEAR(minutes, std::round(minutes), 1e-6) << "whole minutes";
    EXPECT_NEAR(minutes, 4, 1e-6) << "7 px = 252 s, with the pixel added 288 s";
    EXPECT_DOUBLE_EQ(Series[0]->GetDataSet()->GetOffSetX(), 0) << "refused";

    allow = true;
    // The refused drag left the series in place and selected, so the same two pixels can be used
    // again.
    Drag(from, to);
    EXPECT_NEAR(Series[0]->GetDataSet()->GetOffSetX() * 1440, 4, 1e-6);
}

TEST_F(OffsetMoveTest, TheGhostGoesWhenDrawnAgainAndTheHintShowsTheOffset)
{
    // Refusing keeps the series where it is; otherwise the last comparison of the screen would see
    // the moved curve as well.
    Plot.OnSerieMoved = [](TSerieObject *, double, bool &DoMove) { DoMove = false; };
    const TPoint from = SelectA();
    Press(from);
    // Taken after the press, so that what the press itself changes on the screen does not count as
    // ghost.
    const QImage before = Screen();
    Move(TPoint{from.X + 15, from.Y}, true);
    EXPECT_TRUE(Plot.GetSerieGhostVisible());
    EXPECT_FALSE(DifferentPixels(before, Screen()).empty()) << "the ghost shows";
    ASSERT_NE(PlotHintWindow(), nullptr);
    EXPECT_FALSE(PlotHintWindow()->GetText().isEmpty());
    // The second move has to take off the ghost of the first before it draws its own, and the
    // release has to take off the last one.
    Move(TPoint{from.X + 30, from.Y}, true);
    Release(TPoint{from.X + 30, from.Y});
    EXPECT_FALSE(Plot.GetSerieGhostVisible());
    EXPECT_TRUE(DifferentPixels(before, Screen()).empty()) << "each ghost drawn twice is gone";
    EXPECT_EQ(PlotHintWindow(), nullptr);
}

class AddingTest : public InteractionTest
{
protected:
    void SetUp() override
    {
        InteractionTest::SetUp();
        if (IsSkipped())
            return;
        Plot.SetAddingPointsGraphically(true);
        Plot.OnPointEdited = [this](TObject *, const TSerieObject *Serie, const TXYPoint *Before, const TXYPoint *After,
                                    TPointEditAction Action, bool) {
            // An added point has no old one, so Before may be null and zeros are stored. The old
            // values are copied out here, while After is kept as a pointer and compared later with
            // the point in the data set.
            Edits.push_back({Serie, Before ? Before->XValue : 0, Before ? Before->YValue : 0, After, Action});
        };
    }
    struct Edit
    {
        const TSerieObject *Serie;
        double BeforeX;
        double BeforeY;
        const TXYPoint *After;
        TPointEditAction Action;
    };
    // The X and Y a release at P gives a point of series A.
    double ExpectedX(TPoint P) const
    {
        // The value at a pixel contains the X offset of the series, so it is taken off before
        // snapping. Y has no such offset.
        const TQyvDataSet &dataSet = *Series[0]->GetDataSet();
        return SnapOnAxis(*Series[0]->GetUseXAxis(),
                          Series[0]->GetUseXAxis()->GetValueFromPixel(P.X, P.Y) - dataSet.GetOffSetX(), false);
    }
    double ExpectedY(TPoint P) const
    {
        return SnapOnAxis(*Series[0]->GetUseYAxis(), Series[0]->GetUseYAxis()->GetValueFromPixel(P.X, P.Y), false);
    }
    std::vector<Edit> Edits;
};

TEST_F(AddingTest, APressOnEmptyPlotAreaAddsASnappedPoint)
{
    TQyvDataSet &dataSet = *Series[0]->GetDataSet();
    const int32_t count = dataSet.Count();
    const TPoint at = Nothing();
    // The axes scale again after the point came.
    const double x = ExpectedX(at);
    const double y = ExpectedY(at);
    Click(at);
    ASSERT_EQ(dataSet.Count(), count + 1);
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Action, peaAdding);
    EXPECT_EQ(Edits[0].Serie, Series[0]) << "the first plain series, with nothing selected";
    EXPECT_DOUBLE_EQ(Edits[0].After->XValue, x);
    EXPECT_DOUBLE_EQ(Edits[0].After->YValue, y);
    EXPECT_TRUE(Selected().empty()) << "an adding press selects nothing";
}

TEST_F(AddingTest, APressOnAPointEditsItWithACopyOfTheOldOne)
{
    TQyvDataSet &dataSet = *Series[0]->GetDataSet();
    const int32_t count = dataSet.Count();
    TXYPoint *point = dataSet.Get(6);
    // The edit changes this same object, so its old values must be saved before the press.
    const double oldX = point->XValue;
    const double oldY = point->YValue;
    const TPoint from = LineOf(0);
    const TPoint to{from.X, from.Y - 25};
    const double y = ExpectedY(to);
    Press(from);
    EXPECT_TRUE(Plot.AddingPointsGraphicallyLineIsVisble) << "the rubber band shows";
    Move(to, true);
    Release(to);
    EXPECT_FALSE(Plot.AddingPointsGraphicallyLineIsVisble);
    EXPECT_EQ(dataSet.Count(), count);
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_EQ(Edits[0].Action, peaEditing);
    EXPECT_EQ(Edits[0].After, point);
    // The owner has to see the values from before the edit, although the point itself already
    // holds the new ones.
    EXPECT_DOUBLE_EQ(Edits[0].BeforeX, oldX);
    EXPECT_DOUBLE_EQ(Edits[0].BeforeY, oldY);
    EXPECT_DOUBLE_EQ(point->YValue, y);
    // Dragging up must raise the value; this would also catch a snapping that brings the point
    // back to its old place.
    EXPECT_GT(point->YValue, oldY);
}

TEST_F(AddingTest, TheOwnerMayRefuseOrChangeThePoint)
{
    TQyvDataSet &dataSet = *Series[0]->GetDataSet();
    const int32_t count = dataSet.Count();
    bool add = false;
    Plot.OnAddingPointsGraphically = [&add](const TSerie *, TXYPoint *&, double &, double &YValue, bool &Add, bool,
                                            int32_t, int32_t) {
        Add = add;
        // The value is changed even when the point is refused, so an edit that took the 42 in
        // spite of the refusal would show below.
        YValue = 42;
    };
    Click(Nothing());
    EXPECT_EQ(dataSet.Count(), count) << "refused";
    TXYPoint *point = dataSet.Get(6);
    const double oldY = point->YValue;
    Click(LineOf(0));
    EXPECT_DOUBLE_EQ(point->YValue, oldY) << "an edit refused";
    // A refused point, new or edited, must not be reported as edited either.
    EXPECT_TRUE(Edits.empty());
    add = true;
    Click(Nothing());
    ASSERT_EQ(Edits.size(), 1u);
    EXPECT_DOUBLE_EQ(Edits[0].After->YValue, 42);
}

TEST_F(AddingTest, ASynchronisedSeriesAddsItsSyncPoint)
{
    // The sync point is 6 hours into day 46000. A synchronised axis shows times relative to it, so
    // the click has to add it back before snapping.
    Series[0]->GetDataSet()->SetTheSyncPoint(46000.25);
    Plot.SetPlotSynchronizeState(ssSynchronized);
    PaintAll();
    ASSERT_EQ(Series[0]->GetSynchronizeState(), ssSynchronized);
    double given = 0;
    Plot.OnAddingPointsGraphically = [&given](const TSerie *, TXYPoint *&, double &XValue, double &, bool &, bool,
                                              int32_t, int32_t) { given = XValue; };
    const TPoint at = Nothing();
    Click(at);
    const TAxis &x = *Series[0]->GetUseXAxis();
    EXPECT_DOUBLE_EQ(given, SnapOnAxis(x,
                                       x.GetValueFromPixel(at.X, at.Y) - Series[0]->GetDataSet()->GetOffSetX() +
                                           Series[0]->GetSyncPoint(),
                                       false));
    // Without the sync point the value would be a small time near zero, far below 46000.
    EXPECT_GT(given, 46000);
}

using AutoScrollTest = InteractionTest;

TEST_F(AutoScrollTest, ADragLeftOfThePlotAreaScrollsLeftUntilThePointerComesBack)
{
    Plot.EnableMarkPlotArea = true;
    const TPoint from = Centre();
    Press(from);
    EXPECT_TRUE(Plot.FScrollSequenceActive);
    // The press opens the scroll sequence, but the timer starts only once the pointer has left the
    // plot area.
    EXPECT_EQ(Plot.GetScrollTimer(), nullptr);
    const TPoint left{PlotRect().Left - 10, from.Y};
    Move(left, true);
    ASSERT_NE(Plot.GetScrollTimer(), nullptr);
    EXPECT_EQ(Plot.GetScrollTimer()->interval(), 300);
    EXPECT_TRUE(Plot.CurrentScrollDirection.Contains(sdScrollLeft));
    TAxis &x = XAxis();
    for (int tick = 0; tick < 2; ++tick) {
        const double start = x.GetStartValue();
        // The tick is called directly, so the test does not have to wait for the timer.
        Plot.AutoScrollTick();
        // A tick moves the start by 2.5 % of the interval. If the axis shows one day, that is
        // 0.025 day, or 36 minutes, to the left.
        EXPECT_NEAR(x.GetStartValue(), start - 0.025 * x.GetInterval(), 1e-9);
    }
    Move(from, true);
    EXPECT_EQ(Plot.GetScrollTimer(), nullptr);
    EXPECT_TRUE(Plot.CurrentScrollDirection.IsEmpty());
    // Scrolling is started once more, to check the other way it ends: the release outside the
    // area.
    Move(left, true);
    Release(left);
    EXPECT_EQ(Plot.GetScrollTimer(), nullptr) << "the release stops it";
    EXPECT_FALSE(Plot.FScrollSequenceActive);
}

TEST_F(AutoScrollTest, UpAndDownMoveOnlyWhileAddingPoints)
{
    const TAxis &y = *Series[0]->GetUseYAxis();
    const double start = y.GetStartValue();
    // The direction is set directly here, with no drag and no adding, so the tick finds a
    // direction it must not follow on the Y axis.
    Plot.SetScrollDirection(TScrollDirection{sdScrollUp});
    Plot.AutoScrollTick();
    EXPECT_DOUBLE_EQ(y.GetStartValue(), start);
    Plot.SetScrollDirection(TScrollDirection{});

    Plot.SetAddingPointsGraphically(true);
    Press(Nothing());
    Move(TPoint{Nothing().X, PlotRect().Top - 10}, true);
    ASSERT_TRUE(Plot.CurrentScrollDirection.Contains(sdScrollUp));
    Plot.AutoScrollTick();
    EXPECT_NEAR(y.GetStartValue(), start + 0.025 * y.GetInterval(), 1e-9);
    Release(Nothing());
}

using DropTest = InteractionTest;

TEST_F(DropTest, DroppedSeriesMoveInOrderOrOntoAxes)
{
    // On another series' caption: to that position.
    Plot.AddActivePlotObjects(&Plot.GetSerieCaption(), Series[0]);
    Plot.DropSeriesAt(CaptionOf(*Series[2]));
    EXPECT_EQ(Plot.GetSeries().IndexOf(Series[0]), 2);

    // On a Y axis: onto it.
    PaintAll();
    TAxis *axisOfB = Series[1]->GetUseYAxis();
    const TPoint onAxis{axisOfB->StartPoint.X, (axisOfB->StartPoint.Y + axisOfB->StopPoint.Y) / 2};
    Plot.DropSeriesAt(onAxis);
    EXPECT_EQ(Series[0]->GetUseYAxis(), axisOfB);

    // Off all axes: a Y axis of its own.
    PaintAll();
    Plot.DropSeriesAt(Nothing());
    EXPECT_NE(Series[0]->GetUseYAxis(), nullptr);
    EXPECT_NE(Series[0]->GetUseYAxis(), Series[1]->GetUseYAxis());
}

TEST_F(DropTest, WithoutTheDropToolsTheDragEnds)
{
    Plot.EnableGraphicalChangeSeriesOrder = false;
    Plot.EnableDropSeriesOnAxis = false;
    int ended = 0;
    Plot.OnEndDrag = [&ended](TObject *, TObject *, int32_t, int32_t) { ++ended; };
    Plot.AddActivePlotObjects(&Plot.GetSerieCaption(), Series[0]);
    Plot.DropSeriesAt(CaptionOf(*Series[2]));
    // With both tools off the drop changes no order, but the owner still has to hear, once, that
    // the drag is over.
    EXPECT_EQ(Plot.GetSeries().IndexOf(Series[0]), 0);
    EXPECT_EQ(ended, 1);
}

} // namespace
