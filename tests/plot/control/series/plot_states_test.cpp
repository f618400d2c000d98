/*
 * Checks the states a plot can be switched between: normal and synchronised time, indexed and
 * plain Y values, and the X format. The tests attach series, switch through the plot's setters and
 * compare the axes, sync points, offsets and selection with what they were. Callbacks that pass a
 * bool by reference let a test act as the owner and refuse a step. Leaving a state is tested as
 * well as entering it, since axes, arrows and formats have to come back.
 */
#include "core/series/sync_displayed_arrow.h"
#include "plot_series_fixture.h"
#include "support/qstring_print.h"

#include <vector>

namespace {

using PlotStatesTest = PlotSeriesTest;

constexpr double Day = 46000;
constexpr double TenMinutes = 10.0 / 1440;

// The request is dropped, not postponed: state and format stay as they were and no arrow appears.
// As synchronizing never began, the owner is not asked about edited sync points.
TEST_F(PlotStatesTest, AValueXAxisIsNeverSynchronized)
{
    TSerieObject *serie = Attach(MakeSerie(QStringLiteral("A"), {1, 2, 3}, TTheSerieAxisCapabilities{sacValue}));
    ASSERT_EQ(Plot.GetXAxisFormat(), sacValue);
    int asked = 0;
    Plot.OnEditedSyncPoints = [&](bool &) { ++asked; };
    for (TSeriesSynchronizeState state : {ssSynchronized, ssSynchronizing}) {
        Plot.SetPlotSynchronizeState(state);
        EXPECT_EQ(Plot.GetPlotSynchronizeState(), ssNormal);
        EXPECT_EQ(serie->GetSynchronizeState(), ssNormal);
        EXPECT_EQ(serie->GetSyncDisplayedArrow(), nullptr);
        EXPECT_EQ(Plot.GetXAxisFormat(), sacValue);
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(PlotStatesTest, LeavingSynchronizingTakesTheArrowsOnlyWhenTheOwnerAgrees)
{
    for (bool modify : {true, false}) {
        // Each answer needs a fresh plot, because the first round leaves its sync point defined.
        TQyvObjectPlot plot;
        plot.resize(400, 300);
        TSerieObject *serie = plot.AttachNewSerieToNewYAxis(MakeSerie(QStringLiteral("A"), {Day, Day + 0.5, Day + 1}));
        plot.SetPlotSynchronizeState(ssSynchronizing);
        ASSERT_EQ(plot.GetXAxisFormat(), sacElapsedTime);
        ASSERT_NE(serie->GetSyncDisplayedArrow(), nullptr);
        const double before = serie->GetDataSet()->GetTheSyncPoint();
        // Moves the arrow only. The data set's sync point is to follow on leaving the state, and
        // only if the owner agrees.
        serie->GetSyncDisplayedArrow()->DisplayedSyncronizationTime = Day + 0.5;
        int asked = 0;
        plot.OnEditedSyncPoints = [&](bool &Modify) {
            ++asked;
            EXPECT_TRUE(Modify) << "preset true";
            Modify = modify;
        };

        plot.SetPlotSynchronizeState(ssSynchronized);

        EXPECT_EQ(asked, 1);
        EXPECT_EQ(plot.GetPlotSynchronizeState(), ssSynchronized);
        EXPECT_EQ(serie->GetSynchronizeState(), ssSynchronized);
        EXPECT_DOUBLE_EQ(serie->GetDataSet()->GetTheSyncPoint(), modify ? Day + 0.5 : before);
        // The sync point counts as defined after either answer, even when its value is unchanged.
        EXPECT_TRUE(serie->GetDataSet()->GetIsSyncPointDefined());
    }
}

TEST_F(PlotStatesTest, BackToNormalDropsTheArrowsAndShowsDatesAgain)
{
    TSerieObject *serie = Attach(MakeSerie(QStringLiteral("A"), {Day, Day + 1}));
    Plot.SetPlotSynchronizeState(ssSynchronizing);
    // The series has no arrow after the switch, so the selection must let go of it too.
    Plot.AddActivePlotObjects(serie->GetSyncDisplayedArrow(), serie);
    Plot.SetPlotSynchronizeState(ssNormal);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    EXPECT_EQ(serie->GetSyncDisplayedArrow(), nullptr);
    EXPECT_EQ(Plot.GetXAxisFormat(), sac1900DateTime);
}

TEST_F(PlotStatesTest, Index100SharesOneYAxisAndLeavingItGivesEachSeriesItsOwnAgain)
{
    std::vector<TSerieObject *> series;
    for (const char *caption : {"A", "B", "C"})
        series.push_back(Attach(MakeSerie(QString::fromLatin1(caption), {Day, Day + 1})));
    ASSERT_EQ(Plot.GetYAxis().Count(), 3);
    TAxis *first = Plot.GetYAxis().Get(0);
    first->SetDrawGrid(true);
    first->SetPercent(150);
    // This axis is freed by indexing, and the selection has to drop it.
    Plot.AddActivePlotObjects(Plot.GetYAxis().Get(2), nullptr);

    Plot.SetPlotIndex100State(pisIndexed);
    EXPECT_EQ(Plot.GetPlotIndex100State(), pisIndexed);
    ASSERT_EQ(Plot.GetYAxis().Count(), 1);
    EXPECT_EQ(Plot.GetYAxis().Get(0), first);
    EXPECT_TRUE(Plot.GetActivePlotObjectsList().empty());
    for (TSerieObject *serie : series) {
        EXPECT_EQ(serie->GetUseYAxis(), first);
        EXPECT_TRUE(static_cast<TSerie *>(serie)->GetUseIndex100());
    }

    // The first series keeps the surviving axis, and the two new axes take over its grid and
    // percent settings.
    Plot.SetPlotIndex100State(pisNormal);
    ASSERT_EQ(Plot.GetYAxis().Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const TAxis *axis = Plot.GetYAxis().Get(i);
        EXPECT_EQ(series[static_cast<size_t>(i)]->GetUseYAxis(), axis) << "series " << i;
        EXPECT_TRUE(axis->GetDrawGrid()) << "axis " << i;
        EXPECT_DOUBLE_EQ(axis->GetPercent(), 150) << "axis " << i;
        EXPECT_FALSE(static_cast<TSerie *>(series[static_cast<size_t>(i)])->GetUseIndex100());
    }
    EXPECT_EQ(series[0]->GetUseYAxis(), first);
}

// A series with no chosen sync point gets its first sample, Day + 0.25, which is not marked as
// chosen. One that was set by hand, Day + 1, is kept, though it is not the first sample.
TEST_F(PlotStatesTest, ElapsedTimeOnDateSeriesCountsFromTheirFirstSampleInHours)
{
    TSerieObject *plain = Attach(MakeSerie(QStringLiteral("A"), {Day + 0.25, Day + 1}));
    TSerieObject *chosen = Attach(MakeSerie(QStringLiteral("B"), {Day + 0.5, Day + 2}));
    chosen->GetDataSet()->SetTheSyncPoint(Day + 1);
    chosen->GetDataSet()->SetIsSyncPointDefined(true);
    std::vector<std::pair<TSerieAxisCapabilities, TSerieAxisCapabilities>> reported;
    Plot.OnXAxisFormatChanged = [&](TObject *, TSerieAxisCapabilities Old, TSerieAxisCapabilities New, bool &) {
        reported.emplace_back(Old, New);
    };

    Plot.SetXAxisFormat(sacElapsedTime);

    EXPECT_EQ(Plot.GetXAxisFormat(), sacElapsedTime);
    EXPECT_DOUBLE_EQ(plain->GetDataSet()->GetTheSyncPoint(), Day + 0.25);
    EXPECT_FALSE(plain->GetDataSet()->GetIsSyncPointDefined());
    EXPECT_DOUBLE_EQ(chosen->GetDataSet()->GetTheSyncPoint(), Day + 1);
    EXPECT_EQ(Plot.GetXAxis().Get(0)->GetIncreasingTimeScaleUnit(), itsuHours);
    using Change = std::pair<TSerieAxisCapabilities, TSerieAxisCapabilities>;
    EXPECT_EQ(reported, (std::vector<Change>{{sac1900DateTime, sacElapsedTime}})) << "reported once";
}

// The delay of 10 / 1440 of a day has to be put back on returning to dates; keeping the 0 of
// elapsed time would show the series ten minutes later.
TEST_F(PlotStatesTest, BackToDateTimeADelayedSeriesStaysEarlierByItsDelay)
{
    TSerieObject *serie = Attach(MakeSerie(QStringLiteral("A"), {Day, Day + 1}, DateTimeX, TenMinutes));
    ASSERT_DOUBLE_EQ(OffsetOf(serie), -TenMinutes);
    Plot.SetXAxisFormat(sacElapsedTime);
    EXPECT_DOUBLE_EQ(OffsetOf(serie), 0) << "elapsed time shows no offset";
    Plot.SetXAxisFormat(sac1900DateTime);
    EXPECT_EQ(Plot.GetXAxisFormat(), sac1900DateTime);
    EXPECT_DOUBLE_EQ(OffsetOf(serie), -TenMinutes);
}

// Two separate refusals. Value is not among the formats of the series, while ordinal is, so the
// second switch is stopped only by the handler setting Allow to false.
TEST_F(PlotStatesTest, AFormatTheSeriesCannotShowOrTheOwnerRefusesChangesNothing)
{
    Attach(MakeSerie(QStringLiteral("A"), {Day, Day + 1}));
    Plot.SetXAxisFormat(sacValue);
    EXPECT_EQ(Plot.GetXAxisFormat(), sac1900DateTime);
    Plot.OnXAxisFormatChanged = [](TObject *, TSerieAxisCapabilities, TSerieAxisCapabilities, bool &Allow) {
        Allow = false;
    };
    Plot.SetXAxisFormat(sacOrdinal);
    EXPECT_EQ(Plot.GetXAxisFormat(), sac1900DateTime);
}

TEST_F(PlotStatesTest, SettersClearTheSelectionWhereTheyChangeWhatAPressDoes)
{
    TSerieObject *serie = Attach(MakeSerie(QStringLiteral("A"), {Day, Day + 1}));
    // Clears tells whether the setter empties the selection. In each pair only one direction does:
    // switching point adding or events on, and switching multi-select off.
    struct Case
    {
        const char *Name;
        std::function<void()> Set;
        bool Clears;
    };
    // The rows share Plot and run in order, so the second row of a pair reverses the first.
    const std::vector<Case> cases = {
        {"adding points on", [&] { Plot.SetAddingPointsGraphically(true); }, true},
        {"adding points off", [&] { Plot.SetAddingPointsGraphically(false); }, false},
        {"events on", [&] { Plot.SetUsingEvents(true); }, true},
        {"events off", [&] { Plot.SetUsingEvents(false); }, false},
        {"multi-select off", [&] { Plot.SetMultiSelect(false); }, true},
        {"multi-select on", [&] { Plot.SetMultiSelect(true); }, false},
    };
    for (const Case &c : cases) {
        Plot.ClearActivePlotObjects();
        Plot.AddActivePlotObjects(serie, serie);
        // Set for each row, so that the first one has something to reset.
        Plot.AddingPointsGraphicallySeries = static_cast<TSerie *>(serie);
        c.Set();
        EXPECT_EQ(Plot.GetActivePlotObjectsList().empty(), c.Clears) << c.Name;
        EXPECT_EQ(Plot.GetActiveSeriesList().empty(), c.Clears) << c.Name;
        if (std::string(c.Name) == "adding points on") {
            EXPECT_EQ(Plot.AddingPointsGraphicallySeries, nullptr) << c.Name;
        }
    }
}

TEST_F(PlotStatesTest, ShowAxisLabelLabelsEveryYAxisButOnlyAValueXAxis)
{
    Attach(MakeSerie(QStringLiteral("A"), {Day, Day + 1}));
    Plot.SetShowAxisLabel(true);
    EXPECT_TRUE(Plot.GetYAxis().Get(0)->GetShowAxisLabel());
    // The X axis shows date-time, so it stays without a label; the Y axis follows the setter both
    // ways.
    EXPECT_FALSE(Plot.GetXAxis().Get(0)->GetShowAxisLabel());
    Plot.SetShowAxisLabel(false);
    EXPECT_FALSE(Plot.GetYAxis().Get(0)->GetShowAxisLabel());
}

} // namespace
