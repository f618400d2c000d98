/*
 * Runs the plot actions of the main window on small plots with known series and checks the plot,
 * the undo list and the state of the actions. A test builds a plot window, selects objects or
 * marks an interval, and then runs an action by name. The actions work on the focused plot, so the
 * fixture shows the main window and gives the focus to each new plot. Whether an action is
 * visible, enabled or ticked is refreshed by an update pass, which must come between a change and
 * a look at the result.
 */
#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/help_line.h"
#include "core/series/serie.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/plot/overlay_fixture.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QMdiArea>
#include <QSplitter>
#include <QTextEdit>

namespace {

class PlotMenuCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A widget takes the keyboard focus only in a shown window, and the pending events have to
        // be handled before that takes effect.
        Main->show();
        QApplication::processEvents();
    }
    TPlotMDIChild *PlotWindowWith(int Series)
    {
        TPlotMDIChild *child = Main->CreateMDIChild();
        // Series i is given the values i and 10 + i, so S0 rises from 0 to 10 over the day and S1
        // from 1 to 11. All have the same slope, and each sits on its own Y axis at the same index
        // as the series.
        for (int i = 0; i < Series; ++i)
            child->Plot->AttachNewSerieToNewYAxis(DaySerie(QStringLiteral("S%1").arg(i), i, 10 + i));
        child->Plot->ArrangeAllAxis();
        Main->Frame().ActivateChild(child);
        child->Plot->setFocus();
        QApplication::processEvents();
        return child;
    }
    QAction &Act(const char *Name) { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    void Run(const char *Name)
    {
        // Triggering a disabled QAction does nothing, so the states are refreshed first to match
        // the current selection. The second pass lets the caller read the states that follow from
        // the action.
        Main->Frame().RunActionUpdates();
        Act(Name).trigger();
        Main->Frame().RunActionUpdates();
    }
    static TSerieObject *SerieAt(const TPlotMDIChild &Child, int Index) { return Child.Plot->GetSeries().Get(Index); }
};

} // namespace

// Checks the premise of the other tests: if the new plot lacked the focus, they would fail for
// reasons unrelated to the actions.
TEST_F(PlotMenuCommandsTest, TheFocusedPlotIsTheTargetOfThePlotActions)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    ASSERT_TRUE(child->Plot->hasFocus());
}

// The delay is 5 / 1440 of a day, that is five minutes, and the series is moved back by just that
// amount. Once there, the action is disabled but still visible; it disappears only when nothing is
// selected.
TEST_F(PlotMenuCommandsTest, NoOffsetMovesBackByTheAnalysisDelayAndThenIsDisabled)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    TSerieObject *series = SerieAt(*child, 0);
    series->GetDataSet()->SetAnalysisDelay(5.0 / 1440);
    child->Plot->AddActivePlotObjects(series, series);
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(Act("actionPlotNoOffset").isVisible());
    ASSERT_TRUE(Act("actionPlotNoOffset").isEnabled());
    Run("actionPlotNoOffset");
    EXPECT_DOUBLE_EQ(series->GetDataSet()->GetOffSetX(), -5.0 / 1440);
    EXPECT_FALSE(Act("actionPlotNoOffset").isEnabled());
    child->Plot->ClearActivePlotObjects();
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(Act("actionPlotNoOffset").isVisible());
}

// With no interval marked there are no points to take a mean from, so the series that has data
// keeps its value and the empty one goes to 100.
TEST_F(PlotMenuCommandsTest, NormalizationOfAnUnmarkedPlotSetsOnlyEmptySeries)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    child->Plot->AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("Empty"), {}));
    TQyvDataSet &full = *SerieAt(*child, 0)->GetDataSet();
    TQyvDataSet &empty = *SerieAt(*child, 1)->GetDataSet();
    const double before = full.GetIndex100();
    // Any value other than 100 will do, so that the reset can be told from a value that was there
    // already.
    empty.SetIndex100(55);
    Run("actionPlotIndex100");
    EXPECT_DOUBLE_EQ(empty.GetIndex100(), 100);
    EXPECT_DOUBLE_EQ(full.GetIndex100(), before);
    EXPECT_EQ(child->Plot->GetPlotIndex100State(), pisIndexed);
    EXPECT_TRUE(Act("actionPlotNoIndex100").isEnabled());
    Run("actionPlotNoIndex100");
    EXPECT_EQ(child->Plot->GetPlotIndex100State(), pisNormal);
}

// The marked interval ends 1e-9 of a day after the point of hour 2, so that rounding cannot push
// that point out. Three points remain.
TEST_F(PlotMenuCommandsTest, NormalizationOfAMarkedPlotTakesTheMeanInside)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    TQyvDataSet &dataSet = *SerieAt(*child, 0)->GetDataSet();
    // Hours 0 to 2 of a line rising from 0 to 10 over 24 hours: 0, 10/24, 20/24.
    child->Plot->SelectInterval(46000, 46000 + 2 / 24.0 + 1e-9);
    ASSERT_TRUE(child->Plot->GetPlotAreaHasBeenMarked());
    Run("actionPlotIndex100");
    // (0 + 10/24 + 20/24) / 3 = 10/24.
    EXPECT_NEAR(dataSet.GetIndex100(), 10.0 / 24, 1e-9);
    EXPECT_EQ(dataSet.GetListWithIndexPoints().size(), 3U);
    EXPECT_EQ(child->Plot->GetPlotIndex100State(), pisIndexed);
}

// Deletes three of four series, selected in the order s2, s0, s3, and expects one undo record each
// with its own group. A shared group would let a single Undo bring back more than one series.
TEST_F(PlotMenuCommandsTest, DeletedSeriesGetAGroupEachAndKeepTheirPlaceInThePlot)
{
    TPlotMDIChild *child = PlotWindowWith(4);
    TSerieObject *s0 = SerieAt(*child, 0);
    TSerieObject *s2 = SerieAt(*child, 2);
    TSerieObject *s3 = SerieAt(*child, 3);
    // Selected in another order than the plot's.
    for (TSerieObject *series : {s2, s0, s3})
        child->Plot->AddActivePlotObjects(series, series);
    const int32_t recordsBefore = Main->DataRoad().UndoList().Count();
    Run("actionPlotDeleteSeries");
    // An ASSERT, because the three groups are read by index below.
    ASSERT_EQ(Main->DataRoad().UndoList().Count(), recordsBefore + 3);
    EXPECT_EQ(child->Plot->GetSeries().SerieCount(), 1);
    std::vector<int32_t> groups;
    for (int32_t i = recordsBefore; i < Main->DataRoad().UndoList().Count(); ++i)
        groups.push_back(Main->DataRoad().UndoList().Get(i)->GroupIndex);
    EXPECT_NE(groups[0], groups[1]);
    EXPECT_NE(groups[1], groups[2]);
    // The newest record, undone first, is the first selected series at its place in the plot.
    auto *last = dynamic_cast<TUndoDeleteSeries *>(Main->DataRoad().UndoList().Last());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetSeries(), s2);
    // The place is the one at the moment of deletion. By then s0 and s3 are gone and the plot
    // holds s1 and s2, so the index is 1 and not the original 2.
    EXPECT_EQ(last->IndexInPlot, 1);
    EXPECT_EQ(last->Caption, QStringLiteral("Delete Series"));

    // One Undo: only that series comes back, between the two it stood between.
    TSerieObject *s1 = SerieAt(*child, 0);
    Run("actionEditUndo");
    EXPECT_EQ(Main->DataRoad().UndoList().Count(), recordsBefore + 2);
    ASSERT_EQ(child->Plot->GetSeries().SerieCount(), 2);
    EXPECT_EQ(SerieAt(*child, 0), s1);
    EXPECT_EQ(SerieAt(*child, 1), s2);
    // Undo puts the series back into the existing window and does not open another.
    EXPECT_EQ(Main->Frame().Children().size(), 1);
}

// Each run of the action moves on to another format the series supports: from date-time to
// ordinal, and from ordinal to value. With ordinal as the only one supported, the format stays.
TEST_F(PlotMenuCommandsTest, OrdinalsChoosesTheNextFormat)
{
    struct Case
    {
        TSerieAxisCapabilities Current;
        TTheSerieAxisCapabilities Possible;
        TSeriesSynchronizeState Sync;
        TSerieAxisCapabilities Expected;
    } cases[] = {
        {sac1900DateTime, {sac1900DateTime, sacValue, sacOrdinal}, ssSynchronized, sacOrdinal},
        {sacOrdinal, {sac1900DateTime, sacValue, sacOrdinal}, ssSynchronized, sacValue},
        {sacOrdinal, {sacOrdinal}, ssNormal, sacOrdinal},
    };
    for (const Case &c : cases) {
        TPlotMDIChild *child = PlotWindowWith(1);
        SerieAt(*child, 0)->GetDataSet()->SetSupportedAxisFormats_X(c.Possible);
        child->Plot->SetXAxisFormat(c.Current);
        // If the plot had refused the starting format, the result would say nothing about the step
        // being tested.
        ASSERT_EQ(child->Plot->GetXAxisFormat(), c.Current);
        // A synchronised plot may show its date-time axis as elapsed time.
        child->Plot->SetPlotSynchronizeState(c.Sync);
        Run("actionPlotOrdinalTime");
        EXPECT_EQ(child->Plot->GetXAxisFormat(), c.Expected)
            << int(c.Current) << " " << int(c.Sync) << " " << int(child->Plot->GetXAxisFormat());
        // Removes the window so that the next case starts with a fresh plot and selection.
        delete child;
    }
}

// First selects the X axis, where the action is hidden and even a direct trigger must change
// nothing, then a Y axis, whose limits must reach all Y axes.
TEST_F(PlotMenuCommandsTest, CopyScaleActsOnlyFromAValueAxis)
{
    TPlotMDIChild *child = PlotWindowWith(2);
    TQyvObjectPlot &plot = *child->Plot;
    plot.AddActivePlotObjects(plot.GetXAxis().Get(0), nullptr);
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(Act("actionPlotCopyScaleToAllAxis").isVisible());
    const double oldMax = plot.GetYAxis().Get(1)->GetAxisMax();
    Act("actionPlotCopyScaleToAllAxis").trigger();
    EXPECT_DOUBLE_EQ(plot.GetYAxis().Get(1)->GetAxisMax(), oldMax);

    // Selections add up, so the X axis has to be dropped before the value axis is selected.
    plot.ClearActivePlotObjects();
    TAxis &source = *plot.GetYAxis().Get(0);
    // The limits -3 and 33 lie outside both series' values, so automatic scaling is unlikely to
    // arrive at them by chance.
    source.SetAxisMin(-3);
    source.SetAxisMax(33);
    plot.AddActivePlotObjects(&source, nullptr);
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(Act("actionPlotCopyScaleToAllAxis").isVisible());
    Run("actionPlotCopyScaleToAllAxis");
    for (int32_t i = 0; i < plot.GetYAxis().Count(); ++i) {
        const TAxis &axis = *plot.GetYAxis().Get(i);
        EXPECT_DOUBLE_EQ(axis.GetAxisMin(), -3);
        EXPECT_DOUBLE_EQ(axis.GetAxisMax(), 33);
        // Automatic scaling has to be off at both ends, or the next rescale could replace the
        // copied limits.
        EXPECT_FALSE(axis.GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::AutomaticMin));
        EXPECT_FALSE(axis.GetAutomaticScale().Contains(TAxisAutomaticScaleTypes::AutomaticMax));
    }
}

// Each row names an action, a situation and the three flags expected in it. A new two-series
// window is built for every row, so no selection, mark or hidden point carries over.
TEST_F(PlotMenuCommandsTest, TheRulesOfShowingEnablingAndTicking)
{
    enum State { NoSelection, OneSeries, TwoSeries, ValueAxis, ElapsedAxis, Marked, Hidden };
    struct Expect
    {
        const char *Action;
        State In;
        bool Visible;
        bool Enabled;
        bool Checked;
    } rows[] = {
        {"actionPlotDeleteSeries", NoSelection, false, false, false},
        {"actionPlotDeleteSeries", OneSeries, true, true, false},
        {"actionPlotToOneAxis", OneSeries, false, false, false},
        {"actionPlotToOneAxis", TwoSeries, true, true, false},
        {"actionPlotShowAxisGrid", ValueAxis, true, true, false},
        {"actionPlotAutoscaleAxis", ValueAxis, true, true, true},
        {"actionPlotAxisTimeScaleHours", ValueAxis, false, false, false},
        {"actionPlotAxisTimeScaleDays", ElapsedAxis, true, true, false},
        {"actionPlotAddHelpLine", NoSelection, false, false, false},
        {"actionPlotAddHelpLine", Marked, true, true, false},
        {"actionViewZoomInMarkedArea", Marked, true, true, false},
        {"actionViewZoomInMarkedArea", NoSelection, true, false, false},
        {"actionPlotUnhidePoints", NoSelection, false, false, false},
        {"actionPlotUnhidePoints", Hidden, true, true, false},
        {"actionPlotShowHiddenPoints", Hidden, true, true, false},
        {"actionPlotSortSeries", NoSelection, true, true, false},
        {"actionPlotNoSeparateCurves", NoSelection, true, true, true},
        {"actionPlotNoIndex100", NoSelection, true, false, false},
        {"actionPlotXScale1900DateTime", NoSelection, true, true, true},
    };
    for (const Expect &row : rows) {
        TPlotMDIChild *child = PlotWindowWith(2);
        TQyvObjectPlot &plot = *child->Plot;
        TSerieObject *first = SerieAt(*child, 0);
        switch (row.In) {
        case NoSelection:
            break;
        case TwoSeries:
            // Adds the second series and then falls through to add the first, so both end up
            // selected.
            plot.AddActivePlotObjects(SerieAt(*child, 1), SerieAt(*child, 1));
            [[fallthrough]];
        case OneSeries:
            plot.AddActivePlotObjects(first, first);
            break;
        case ValueAxis:
            plot.AddActivePlotObjects(plot.GetYAxis().Get(0), nullptr);
            break;
        case ElapsedAxis:
            // The format is changed before the axis is selected, because the time-scale actions
            // are shown for an axis of elapsed time and not for a value axis.
            plot.SetXAxisFormat(sacElapsedTime);
            plot.AddActivePlotObjects(plot.GetXAxis().Get(0), nullptr);
            break;
        case Marked:
            plot.SelectInterval(46000.1, 46000.5);
            break;
        case Hidden:
            plot.SelectInterval(46000.1, 46000.5);
            // The points are an hour apart, so point 3 lies at 46000.125, inside the interval
            // marked from 46000.1 to 46000.5.
            first->GetDataSet()->HidePoint(first->GetDataSet()->Get(3));
            break;
        }
        Main->Frame().RunActionUpdates();
        const QAction &action = Act(row.Action);
        EXPECT_EQ(action.isVisible(), row.Visible) << row.Action << " in " << row.In;
        EXPECT_EQ(action.isEnabled(), row.Enabled) << row.Action << " in " << row.In;
        EXPECT_EQ(action.isChecked(), row.Checked) << row.Action << " in " << row.In;
        delete child;
    }
}

// The middle of the axis must stay put in both directions, while the interval shrinks on zooming
// in. Choosing the unseparated view afterwards brings back the original interval and ticks the
// action again.
TEST_F(PlotMenuCommandsTest, ZoomsActAboutTheMiddleOfTheXAxisAndAutoScaleRestores)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    TAxis &x = *child->Plot->GetXAxis().Get(0);
    const double centre = x.GetStartValue() + x.GetInterval() / 2;
    const double interval = x.GetInterval();
    Run("actionViewZoomIn");
    EXPECT_LT(x.GetInterval(), interval);
    // The tolerance is a millionth of the original interval, so it fits whatever length the axis
    // has.
    EXPECT_NEAR(x.GetStartValue() + x.GetInterval() / 2, centre, interval * 1e-6);
    EXPECT_FALSE(Act("actionPlotNoSeparateCurves").isChecked());
    Run("actionViewZoomOut");
    EXPECT_NEAR(x.GetStartValue() + x.GetInterval() / 2, centre, interval * 1e-6);
    Run("actionPlotNoSeparateCurves");
    EXPECT_TRUE(Act("actionPlotNoSeparateCurves").isChecked());
    EXPECT_DOUBLE_EQ(x.GetInterval(), interval);
}

// Starts from a closed pane. The first run opens it to a quarter of the window's inner height,
// give or take 4 pixels, and the second closes it to at most 1 pixel; the tick follows.
TEST_F(PlotMenuCommandsTest, ThePaneToggleOpensToAQuarterAndClosesToOnePixel)
{
    TPlotMDIChild *child = PlotWindowWith(1);
    child->resize(600, 480);
    // The layout is done while events are processed, so without this the splitter sizes read below
    // could be those from before the resize.
    QApplication::processEvents();
    QSplitter &splitter = *child->splitterEditor;
    QList<int> sizes = splitter.sizes();
    sizes[0] = 0;
    splitter.setSizes(sizes);
    QApplication::processEvents();
    Run("actionPlotEditComment");
    QApplication::processEvents();
    EXPECT_NEAR(child->Editor->height(), child->widget()->height() / 4, 4);
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(Act("actionPlotEditComment").isChecked());
    Run("actionPlotEditComment");
    QApplication::processEvents();
    EXPECT_LE(child->Editor->height(), 1);
    EXPECT_FALSE(Act("actionPlotEditComment").isChecked());
}

// The button's image goes with the X axis format: 31 with no plot window, 25 for a new plot and 24
// for elapsed time. Without a window the button is disabled as well.
TEST_F(PlotMenuCommandsTest, TheScaleButtonShowsTheCurrentFormat)
{
    Main->Frame().RunActionUpdates();
    EXPECT_EQ(Act("actionXScale").property("ImageIndex").toInt(), 31);
    EXPECT_FALSE(Act("actionXScale").isEnabled());
    TPlotMDIChild *child = PlotWindowWith(1);
    Main->Frame().RunActionUpdates();
    EXPECT_EQ(Act("actionXScale").property("ImageIndex").toInt(), 25);
    Run("actionPlotXScaleRelativeTime");
    EXPECT_EQ(child->Plot->GetXAxisFormat(), sacElapsedTime);
    EXPECT_EQ(Act("actionXScale").property("ImageIndex").toInt(), 24);
}

// Both series rise by 10 a day, one from 0 and the other from 1, so the fitted slope is 10 for
// each whatever part of the day is marked.
TEST_F(PlotMenuCommandsTest, AddRegressionGivesEveryOrdinarySeriesALine)
{
    TPlotMDIChild *child = PlotWindowWith(2);
    child->Plot->SelectInterval(46000.1, 46000.6);
    Run("actionPlotAddHelpLine");
    for (int i = 0; i < 2; ++i) {
        auto *series = dynamic_cast<TSerie *>(SerieAt(*child, i));
        ASSERT_EQ(series->GetHelpLines().size(), 1U);
        const THelpLine &line = *series->GetHelpLines().front();
        EXPECT_TRUE(line.IsFitted());
        EXPECT_NEAR(line.k, 10.0, 1e-6);
    }
}

// The actions must be disabled when there is no plot window, and triggering two of them anyway
// must pass without a crash; there is no result to compare.
TEST_F(PlotMenuCommandsTest, PlotWindowActionsDoNothingWithoutAWindow)
{
    Main->Frame().RunActionUpdates();
    for (const char *name : {"actionPlotSelectAll", "actionViewZoomIn", "actionPlotIndex100", "actionPlotCalculate"})
        EXPECT_FALSE(Act(name).isEnabled()) << name;
    Act("actionViewZoomIn").trigger();
    Act("actionPlotIndex100").trigger();
}
