/*
 * Checks what happens to the axes and X offsets of a plot when series are attached. The tests
 * build series with MakeSerie, hand them to the plot, and then read the axis format, the axis
 * pointers and OffsetOf. The table-driven test gives each pair of X formats a plot of its own,
 * while the others use the fixture's Plot for one rule at a time. Attach order matters, because
 * the series already there decide the format and the day that a new one is aligned to.
 */
#include "plot_series_fixture.h"

#include "core/series/event_serie.h"
#include "platform/base/rounding.h"
#include "support/raised_message.h"

#include <optional>

namespace {

constexpr double Delay = 1.0 / 24;

// One row: an optional series already on the plot, the series to add, and the result for both.
// ExpectedFirstOffset is checked only when First holds a value, so the 0 in the rows for an empty
// plot is a filler.
struct AttachCase
{
    const char *Name;
    std::optional<TTheSerieAxisCapabilities> First; // nullopt: the plot is empty
    TTheSerieAxisCapabilities New;
    // Set before the attach. It matters when a series supports several formats: one that can show
    // date-time and value, and already shows values, stays in values.
    TSerieAxisCapabilities NewUsedFormat;
    bool NewCalculatedSynchronized;
    TSerieAxisCapabilities ExpectedFormat;
    // An incompatible pair still ends with both series attached; the plot keeps its old format and
    // records one message.
    bool Incompatible;
    double ExpectedFirstOffset;
    // On an empty plot this is minus the delay. On a plot that stays in date-time the first series
    // sits at -1/24, which rounds to 0, and taking off the new delay gives -1/24 again.
    double ExpectedNewOffset;
};

const TTheSerieAxisCapabilities Value{sacValue};
const TTheSerieAxisCapabilities Ordinal{sacOrdinal};
const TTheSerieAxisCapabilities Elapsed{sacElapsedTime};

// Every series has the delay of one hour and points at the same X values, so series overlap.
const AttachCase AttachCases[] = {
    {"date-time on an empty plot", {}, DateTimeX, sac1900DateTime, false, sac1900DateTime, false, 0, -Delay},
    {"value on an empty plot", {}, Value, sac1900DateTime, false, sacValue, false, 0, -Delay},
    {"ordinal on an empty plot", {}, Ordinal, sac1900DateTime, false, sacOrdinal, false, 0, -Delay},
    {"elapsed on an empty plot", {}, Elapsed, sac1900DateTime, false, sacElapsedTime, false, 0, -Delay},
    {"value or ordinal on an empty plot",
     {},
     {sacValue, sacOrdinal},
     sac1900DateTime,
     false,
     sacValue,
     false,
     0,
     -Delay},
    {"a series shown in values keeps them",
     {},
     {sac1900DateTime, sacValue},
     sacValue,
     false,
     sacValue,
     false,
     0,
     -Delay},
    {"a synchronised calculation on an empty plot",
     {},
     DateTimeX,
     sac1900DateTime,
     true,
     sacElapsedTime,
     false,
     0,
     -Delay},
    {"date-time on date-time", DateTimeX, DateTimeX, sac1900DateTime, false, sac1900DateTime, false, -Delay, -Delay},
    {"value on date-time", DateTimeX, Value, sac1900DateTime, false, sac1900DateTime, true, -Delay, -Delay},
    {"ordinal on date-time", DateTimeX, Ordinal, sac1900DateTime, false, sacOrdinal, false, 0, 0},
    {"elapsed on date-time", DateTimeX, Elapsed, sac1900DateTime, false, sac1900DateTime, false, -Delay, -Delay},
    {"date-time on value", Value, DateTimeX, sac1900DateTime, false, sacValue, true, -Delay, 0},
    {"value or ordinal on value", Value, {sacValue, sacOrdinal}, sac1900DateTime, false, sacValue, false, -Delay, 0},
    {"date-time on ordinal", Ordinal, DateTimeX, sac1900DateTime, false, sacOrdinal, false, -Delay, 0},
    {"value on ordinal", Ordinal, Value, sac1900DateTime, false, sacOrdinal, true, -Delay, 0},
    {"date-time on elapsed", Elapsed, DateTimeX, sac1900DateTime, false, sacElapsedTime, false, 0, 0},
};

} // namespace

TEST_F(PlotSeriesTest, AttachingSeriesOfEachXFormatToEmptyAndFilledPlots)
{
    for (const AttachCase &c : AttachCases) {
        SCOPED_TRACE(c.Name);
        TQyvObjectPlot plot;
        // The recorder belongs to the fixture and outlives the row. Without clearing it, the
        // message from "value on date-time" would be counted again in later rows.
        UI->Entries.clear();
        TSerieObject *first = nullptr;
        if (c.First)
            first = plot.AttachNewSerieToNewYAxis(MakeSerie("first", {45000.5, 45000.75}, *c.First, Delay));
        auto fresh = MakeSerie("new", {45000.5, 45000.75}, c.New, Delay);
        fresh->SetUsedPlotFormat(c.NewUsedFormat);
        if (c.NewCalculatedSynchronized)
            fresh->GetDataSet()->SetDataSetCalculationBase(TQyvDataSetCalculationBase{dsciSynchronized});
        TSerieObject *added = plot.AttachNewSerieToNewYAxis(std::move(fresh));

        ASSERT_EQ(plot.GetXAxis().Count(), 1);
        EXPECT_EQ(plot.GetXAxis().Get(0)->GetAxisFormat(), c.ExpectedFormat);
        EXPECT_EQ(plot.GetXAxisFormat(), c.ExpectedFormat);
        EXPECT_EQ(added->GetUsedPlotFormat(), c.ExpectedFormat);
        EXPECT_EQ(UI->Texts().count(QStringLiteral("Incompatible")), c.Incompatible ? 1 : 0);
        EXPECT_EQ(plot.GetSeries().SerieCount(), c.First ? 2 : 1) << "the series is attached in every case";
        EXPECT_DOUBLE_EQ(OffsetOf(added), c.ExpectedNewOffset);
        if (first) {
            EXPECT_DOUBLE_EQ(OffsetOf(first), c.ExpectedFirstOffset);
        }
    }
}

// The Y format is narrowed to ordinal before the attach, so that the format of the new Y axis can
// be traced back to the data set.
TEST_F(PlotSeriesTest, TheFirstSeriesCreatesTheXAxisAndOneYAxis)
{
    int added = 0;
    Plot.OnAddSerie = [&](TSerieObject *) { ++added; };
    auto serie = MakeSerie("a", {45000.5, 45001});
    serie->GetDataSet()->SetSupportedAxisFormats_Y(TTheSerieAxisCapabilities{sacOrdinal});
    TSerieObject *a = Attach(std::move(serie));

    ASSERT_EQ(Plot.GetXAxis().Count(), 1);
    ASSERT_EQ(Plot.GetYAxis().Count(), 1);
    TAxis *x = Plot.GetXAxis().Get(0);
    EXPECT_TRUE(x->GetHorizontal());
    EXPECT_FALSE(x->GetShowAxisLabel());
    EXPECT_EQ(a->GetUseXAxis(), x);
    EXPECT_EQ(a->GetUseYAxis(), Plot.GetYAxis().Get(0));
    EXPECT_EQ(Plot.GetYAxis().Get(0)->GetAxisFormat(), sacOrdinal) << "the Y axis takes the data set's Y format";
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Plot.GetSeries().Get(0), a);
}

// Works without any series on the plot. The new axis starts as a short vertical line from (0, 0)
// to (0, 10) and takes its label visibility from the plot, so SetShowAxisLabel has to come first.
TEST_F(PlotSeriesTest, CreateNewYAxisAppendsAVerticalAxis)
{
    Plot.SetShowAxisLabel(true);
    TAxis *axis = Plot.CreateNewYAxis();
    ASSERT_EQ(Plot.GetYAxis().Count(), 1);
    EXPECT_EQ(Plot.GetYAxis().Get(0), axis);
    EXPECT_FALSE(axis->GetHorizontal());
    EXPECT_EQ(axis->StartPoint.X, 0);
    EXPECT_EQ(axis->StartPoint.Y, 0);
    EXPECT_EQ(axis->StopPoint.X, 0);
    EXPECT_EQ(axis->StopPoint.Y, 10);
    EXPECT_TRUE(axis->GetShowAxisLabel());
    EXPECT_EQ(axis->GetLabelPosition(), lpRight);
}

TEST_F(PlotSeriesTest, ASecondPlainSeriesGetsAYAxisOfItsOwn)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    TSerieObject *b = Attach(MakeSerie("b", {45000.5, 45001}));
    ASSERT_EQ(Plot.GetYAxis().Count(), 2);
    EXPECT_EQ(Plot.GetXAxis().Count(), 1);
    EXPECT_EQ(a->GetUseYAxis(), Plot.GetYAxis().Get(0));
    EXPECT_EQ(b->GetUseYAxis(), Plot.GetYAxis().Get(1));
    EXPECT_EQ(b->GetUseXAxis(), Plot.GetXAxis().Get(0));
}

// The event series comes first, so that the X axis exists while the Y list is still empty. The
// plain series then gets Y axis 0, and NoOfTSeries counts one of the two.
TEST_F(PlotSeriesTest, AnEventSeriesGetsNoYAxis)
{
    TSerieObject *events = Attach(MakeSerie<TEventSerie>("events", {45000.5, 45001}));
    EXPECT_EQ(Plot.GetXAxis().Count(), 1) << "the X axis comes with the first series of any kind";
    EXPECT_EQ(Plot.GetYAxis().Count(), 0);
    EXPECT_EQ(events->GetUseYAxis(), nullptr);

    TSerieObject *plain = Attach(MakeSerie("a", {45000.5, 45001}));
    EXPECT_EQ(Plot.GetYAxis().Count(), 1);
    EXPECT_EQ(plain->GetUseYAxis(), Plot.GetYAxis().Get(0));
    EXPECT_EQ(Plot.NoOfTSeries(), 1);
}

// Overlap is judged on X values without offsets: shifted by 2.6, a would run from 45002.8 to
// 45003.4 and miss n entirely. The offset 2.6 rounds to 3, and less the delay of 0.1 that gives
// 2.9.
TEST_F(PlotSeriesTest, AnOverlappingDateTimeSeriesTakesThatSeriesOffsetRoundedLessItsDelay)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.2, 45000.8}));
    a->GetDataSet()->SetOffSetX(2.6);
    TSerieObject *n = Attach(MakeSerie("n", {45000.5, 45001.5}, DateTimeX, 0.1));
    EXPECT_DOUBLE_EQ(OffsetOf(n), 3 - 0.1);
    EXPECT_DOUBLE_EQ(OffsetOf(a), 2.6);

    // m overlaps both a and n, and a is earlier in the list. Its 2.5 rounds to the even 2, so m
    // gets 1.9; rounding halves up would give 2.9.
    a->GetDataSet()->SetOffSetX(2.5);
    TSerieObject *m = Attach(MakeSerie("m", {45000.5, 45000.6}, DateTimeX, 0.1));
    EXPECT_DOUBLE_EQ(OffsetOf(m), 2 - 0.1) << "halves round to even";
}

// a lies ten days before n and is passed over, though it is first in the list. b overlaps n, so
// its 3.6 rounds to 4 and the result is 3.95.
TEST_F(PlotSeriesTest, TheFirstOverlappingSeriesInListOrderGivesTheOffset)
{
    Attach(MakeSerie("a", {45000.2, 45000.8}));
    TSerieObject *b = Attach(MakeSerie("b", {45010.2, 45010.8}));
    b->GetDataSet()->SetOffSetX(3.6);
    TSerieObject *n = Attach(MakeSerie("n", {45010.3, 45010.4}, DateTimeX, 0.05));
    EXPECT_DOUBLE_EQ(OffsetOf(n), 4 - 0.05);
}

// Whole days are subtracted so that the time of day survives. n starts on day 45007 and a on day
// 45000, which gives -7, and the delay takes off another 0.1: 45007.6 - 7.1 = 45000.5.
TEST_F(PlotSeriesTest, ANonOverlappingSeriesIsShiftedByWholeDaysOntoTheFirstSeriesStartDay)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.3, 45000.8}, DateTimeX, 0.25));
    EXPECT_DOUBLE_EQ(OffsetOf(a), -0.25);
    TSerieObject *n = Attach(MakeSerie("n", {45007.6, 45007.9}, DateTimeX, 0.1));
    EXPECT_DOUBLE_EQ(OffsetOf(n), -7 - 0.1);
    EXPECT_EQ(Trunc(n->GetMinX()), 45000);
    EXPECT_NEAR(n->GetMinX(), 45000.5, 1e-6);
}

TEST_F(PlotSeriesTest, ASeriesWithoutPointsGetsOnlyItsDelay)
{
    Attach(MakeSerie("a", {45000.3, 45000.8}));
    TSerieObject *empty = Attach(MakeSerie("empty", {}, DateTimeX, 0.2));
    EXPECT_DOUBLE_EQ(OffsetOf(empty), -0.2);
}

// The first series has no start day here. Were its missing start read as day 0, n would be moved
// by -45007 days.
TEST_F(PlotSeriesTest, AnEmptyFirstSeriesGivesNoDayToAlignWith)
{
    Attach(MakeSerie<TEventSerie>("no events yet", {}));
    TSerieObject *n = Attach(MakeSerie("n", {45007.6, 45007.9}, DateTimeX, 0.1));
    EXPECT_DOUBLE_EQ(OffsetOf(n), -0.1) << "the series stays at its own time";
}

TEST_F(PlotSeriesTest, TheFirstSeriesKeepsItsOffsetWhenASecondSeriesChangesTheFormatChoice)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45000.9}, DateTimeX, 0.25));
    TSerieObject *b = Attach(MakeSerie("b", {45003.4, 45003.6}));
    EXPECT_DOUBLE_EQ(OffsetOf(a), -0.25);
    EXPECT_DOUBLE_EQ(OffsetOf(b), -3);

    // Elapsed time only: the date-time format is chosen again and the offsets realigned.
    TSerieObject *e = Attach(MakeSerie("e", {0.1, 0.3}, TTheSerieAxisCapabilities{sacElapsedTime}));
    EXPECT_EQ(Plot.GetXAxisFormat(), sac1900DateTime);
    EXPECT_EQ(IncompatibleMessages(), 0);
    EXPECT_DOUBLE_EQ(OffsetOf(a), -0.25) << "the clinical series is not moved in time";
    EXPECT_DOUBLE_EQ(OffsetOf(b), -3) << "the second series stays on the first one's day";
    // e starts on day 0, so it takes 45000 whole days to bring it onto the start day of a.
    EXPECT_DOUBLE_EQ(OffsetOf(e), 45000);
}

// The 2.25 stands for a move by the user. Adding e has the format chosen again, and the offset
// must come through neither reset nor rounded.
TEST_F(PlotSeriesTest, AMovedFirstSeriesStaysWhereTheUserPutIt)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45000.9}));
    a->GetDataSet()->SetOffSetX(2.25);
    Attach(MakeSerie("e", {0.1, 0.3}, TTheSerieAxisCapabilities{sacElapsedTime}));
    EXPECT_DOUBLE_EQ(OffsetOf(a), 2.25);
}

TEST_F(PlotSeriesTest, ANewXAxisIsScaledToItsFirstSeries)
{
    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001.5}));
    const TAxis *x = a->GetUseXAxis();
    // The new axis applied its automatic scale after the start was set: it shows the series.
    EXPECT_LE(x->GetAxisMin(), 45000.5);
    EXPECT_GE(x->GetAxisMax(), 45001.5);
}

// The two numbers are positions in the X and the Y axis list. A number with no axis behind it
// gives the series a null axis but still attaches it, even on an empty plot.
TEST_F(PlotSeriesTest, AxisNumbersOutsideTheListGiveNoAxis)
{
    TSerieObject *lost = Plot.AttachNewSerie(MakeSerie("lost", {1, 2}), 0, 0);
    EXPECT_EQ(lost->GetUseXAxis(), nullptr);
    EXPECT_EQ(lost->GetUseYAxis(), nullptr);

    TSerieObject *a = Attach(MakeSerie("a", {45000.5, 45001}));
    TSerieObject *far = Plot.AttachNewSerie(MakeSerie("far", {45000.5, 45001}), 3, -1);
    EXPECT_EQ(far->GetUseXAxis(), nullptr);
    EXPECT_EQ(far->GetUseYAxis(), nullptr);
    TSerieObject *shared = Plot.AttachNewSerie(MakeSerie("shared", {45000.5, 45001}), 0, 0);
    EXPECT_EQ(shared->GetUseXAxis(), a->GetUseXAxis());
    EXPECT_EQ(shared->GetUseYAxis(), a->GetUseYAxis());
    EXPECT_EQ(Plot.GetSeries().SerieCount(), 4);

    // Here the series is already on the plot and only its axes are assigned again, each number on
    // its own: 0 finds the X axis, 7 finds no Y axis.
    Plot.AttachNewSerie(far, 0, 7);
    EXPECT_EQ(far->GetUseXAxis(), a->GetUseXAxis());
    EXPECT_EQ(far->GetUseYAxis(), nullptr);
    // A series without axes can still be removed. The returned owner is a temporary, so lost is
    // destroyed in this statement and must not be used below it.
    EXPECT_NE(Plot.RemoveSerieAndMaybeRemoveAxis(lost), nullptr);
}

TEST_F(PlotSeriesTest, CreateNewSerieBuildsAPlainSeriesFromTwoArrays)
{
    EXPECT_TRUE(Plot.CreateNewSerie({45000.1, 45000.2, 45000.3}, {5, 6, 7}));
    ASSERT_EQ(Plot.GetSeries().SerieCount(), 1);
    const TQyvDataSet &dataSet = *Plot.GetSeries().Get(0)->GetDataSet();
    ASSERT_EQ(dataSet.Count(), 3);
    EXPECT_DOUBLE_EQ(dataSet.Get(2)->XValue, 45000.3);
    EXPECT_DOUBLE_EQ(dataSet.Get(2)->YValue, 7);
    EXPECT_DOUBLE_EQ(dataSet.GetMaxY_InDataSource(), 7) << "the data set updated its information";
    EXPECT_NE(dynamic_cast<TSerie *>(Plot.GetSeries().Get(0)), nullptr);
}

// The exception's name and text are compared in full. The count afterwards shows that a refused
// call leaves no half-built series on the plot.
TEST_F(PlotSeriesTest, CreateNewSerieWithArraysOfDifferentLengthsRaises)
{
    EXPECT_EQ(MessageOf([&] {
                  Plot.CreateNewSerie({1, 2, 3}, {1, 2});
              }),
              QStringLiteral("Exception: Olika längd"))
        << "no exception";
    EXPECT_EQ(Plot.GetSeries().SerieCount(), 0);
}

// The listed series must share a format among themselves and, once the plot has series, with the
// plot too. An empty list counts as not compatible. The unique_ptrs keep ownership, since the
// series are only asked about.
TEST_F(PlotSeriesTest, SeriesAreCompatibleWhenTheyShareAnXFormatWithThePlot)
{
    auto dateTime = MakeSerie("d", {1});
    auto value = MakeSerie("v", {1}, TTheSerieAxisCapabilities{sacValue});
    EXPECT_FALSE(Plot.AreTheseSeriesCompatibleWithTheSeriesInThePlot({}));
    EXPECT_TRUE(Plot.AreTheseSeriesCompatibleWithTheSeriesInThePlot({value.get()}));
    EXPECT_FALSE(Plot.AreTheseSeriesCompatibleWithTheSeriesInThePlot({value.get(), dateTime.get()}));

    Attach(MakeSerie("a", {45000.5}));
    EXPECT_TRUE(Plot.AreTheseSeriesCompatibleWithTheSeriesInThePlot({dateTime.get()}));
    EXPECT_FALSE(Plot.AreTheseSeriesCompatibleWithTheSeriesInThePlot({value.get()}));
}

// DateTimeX holds date-time and ordinal only; elapsed time comes on top, as dates can also be
// counted from a starting point.
TEST_F(PlotSeriesTest, ThePossibleXFormatsAreThoseOfTheXAxis)
{
    EXPECT_TRUE(Plot.GetPossibleXAxisFormat().IsEmpty()) << "no X axis";
    Attach(MakeSerie("a", {45000.5}));
    EXPECT_EQ(Plot.GetPossibleXAxisFormat(), (TTheSerieAxisCapabilities{sac1900DateTime, sacOrdinal, sacElapsedTime}));
}
