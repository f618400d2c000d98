/*
 * Exercises a series away from any canvas: who owns its data set and axes, how X and Y values
 * become used values, pixels and table cells, how points are found, and how series are made from
 * record types. Several series can share one data set, which counts its users, and offsets, the
 * index 100 base and the sync point are kept there, while the plot format and drawing style are
 * set on the series. The conversions read both, so the tests set the format, offsets and sync
 * point before they ask for a value. The registry tests at the end work on state shared by the
 * process and empty it again.
 */
#include "core/datasets/animation_state.h"
#include "core/persist/velt_stream_parser.h"
#include "core/points/infinite_points.h"
#include "core/series/serie.h"
#include "core/series/serie_registry.h"
#include "core/series/series_line_width.h"
#include "core/series/sync_displayed_arrow.h"
#include "support/core/series_fixture.h"

#include <gtest/gtest.h>

namespace {

// One millisecond as a fraction of a day, the unit of date-time X values: 24 x 60 x 60 x 1000 =
// 86400000.
constexpr double kMs = 1.0 / 86400000.0;

} // namespace

TEST(SerieObject, SeriesCreatedWithoutDataSetOwnsANewOneAndAssignmentSharesIt)
{
    // The axes are declared first so that they outlive both series: a series that goes takes
    // itself off its axes, as the attached count shows at the end.
    SeriesAxes axes;
    auto first = std::make_unique<TSerie>(nullptr);
    TQyvDataSet *dataSet = first->GetDataSet();
    EXPECT_EQ(dataSet->GetNoOfUsers(), 1);
    axes.Attach(*first);

    TSerie second(nullptr);
    // Assign shares the data set and the axes and makes no copies, so the data set and the axis
    // each count one more user.
    second.Assign(*first);
    EXPECT_EQ(second.GetDataSet(), dataSet);
    EXPECT_EQ(dataSet->GetNoOfUsers(), 2);
    EXPECT_EQ(second.GetUseXAxis(), &axes.X);
    EXPECT_EQ(second.GetUseYAxis(), &axes.Y);
    EXPECT_EQ(axes.X.AttachedSeriesCount(), 2);

    // The data set lives on, because second still uses it.
    first.reset();
    EXPECT_EQ(dataSet->GetNoOfUsers(), 1);
    EXPECT_EQ(axes.X.AttachedSeriesCount(), 1);
}

TEST(SerieObject, SeriesOutlivesAnAxisThatLetItGo)
{
    TSerie series(nullptr);
    {
        SeriesAxes axes;
        axes.Attach(series);
        // The axes die at the end of this block while the series lives on. ForgetAxis clears the
        // matching pointer, so the series is not left with the address of an axis that is gone.
        series.ForgetAxis(&axes.X);
        series.ForgetAxis(&axes.Y);
    }
    EXPECT_EQ(series.GetUseXAxis(), nullptr);
    EXPECT_EQ(series.GetUseYAxis(), nullptr);
}

TEST(SerieObject, CloneOnAGivenDataSetKeepsThatDataSet)
{
    TSerie original(nullptr);
    original.SetMovingAverage(3);
    TQyvDataSet *given = new TQyvDataSet();
    // The clone becomes the only user of the given data set, and the original's keeps its count of
    // 1. Settings of the series itself, such as the moving average, are still copied.
    const std::unique_ptr<TSerieObject> clone = original.Clone(given, true);
    EXPECT_EQ(clone->ClassName(), "TSerie");
    EXPECT_EQ(clone->GetDataSet(), given);
    EXPECT_EQ(given->GetNoOfUsers(), 1);
    EXPECT_EQ(original.GetDataSet()->GetNoOfUsers(), 1);
    EXPECT_EQ(dynamic_cast<TSerie &>(*clone).GetMovingAverage(), 3);

    // A null data set means that the clone shares the original's.
    const std::unique_ptr<TSerieObject> shared = original.Clone(nullptr, true);
    EXPECT_EQ(shared->GetDataSet(), original.GetDataSet());
}

// The plot drawn onto another canvas draws copies of its series on the data sets they share: the
// copy leaves the data set's Y summary built, or each picture would pay a pass over every point.
TEST(SerieObject, ACopySharingTheDataSetLeavesItsYSummaryBuilt)
{
    TSerie original(nullptr);
    original.SetUseIndex100(true);
    TQyvDataSet &dataSet = *original.GetDataSet();
    for (int i = 0; i < 100; ++i)
        dataSet.AppendPoint(std::make_unique<TXYPoint>(i, i % 7));
    // The summary is asked for before the copy is made, so that there is a built one to keep.
    // Index 100 was switched on so that copying this setting is covered as well.
    ASSERT_TRUE(dataSet.GetYSummary().Serves());

    const std::unique_ptr<TSerieObject> copy = original.Clone(original.GetDataSet(), true);
    ASSERT_EQ(copy->GetDataSet(), &dataSet);
    EXPECT_TRUE(dynamic_cast<TSerie &>(*copy).GetUseIndex100());
    EXPECT_TRUE(dataSet.GetYSummaryServesAsBuilt());
}

TEST(SerieObject, PointSizeIsAtLeastOne)
{
    TSerie series(nullptr);
    // The first pair is written out because it gives the list its element type.
    for (const auto &[value, expected] : {std::pair{0, 1}, {-4, 1}, {1, 1}, {6, 6}}) {
        series.SetPointSize(value);
        EXPECT_EQ(series.GetPointSize(), expected) << value;
    }
}

TEST(SerieObject, BaseAndUsedXFollowFormatOffsetAndSynchronisation)
{
    // Used X is base X plus the offset, less the sync point for elapsed time and for a
    // synchronised series: with offset 1 and sync point 4, 10 becomes 10 + 1 - 4 = 7. The
    // fractions 0.4 and 0.6 of a millisecond lie on either side of the rounding limit.
    struct Case
    {
        const char *Name;
        TSerieAxisCapabilities Format;
        TSeriesSynchronizeState State;
        double OffSetX;
        double Base;
        double Used;
    };
    const Case cases[] = {
        // Plain numbers are shifted, never rounded.
        {"value", sacValue, ssNormal, 2, 10.00000001, 12.00000001},
        // Day numbers are brought to whole milliseconds.
        {"date-time", sac1900DateTime, ssNormal, 0.5, 1 + 0.4 * kMs, 1.5},
        {"date-time up", sac1900DateTime, ssNormal, 0, 1 + 0.6 * kMs, 1 + kMs},
        // Elapsed time of day numbers counts from the sync point (4).
        {"elapsed", sacElapsedTime, ssNormal, 0, 4.25, 0.25},
        // Synchronised: relative to the sync point, and rounded to milliseconds even for values.
        {"synchronised value", sacValue, ssSynchronized, 1, 10, 7},
        {"synchronised value rounded", sacValue, ssSynchronized, 0, 4 + 0.3 * kMs, 0},
    };
    for (const Case &c : cases) {
        TSerie series(nullptr);
        series.SetUsedPlotFormat(c.Format);
        series.GetDataSet()->SetOffsetXNoEvent(c.OffSetX);
        // The sync point is set before the state, since a series that starts synchronising without
        // one takes its first X, and this series has no points.
        series.SetSyncPoint(4);
        series.SetSynchronizeState(c.State);
        // The tolerance is far below a millisecond, which is about 1.16e-8 days, so a rounding
        // left out or done where it should not be would show.
        EXPECT_NEAR(series.ConvertBaseXValueToUsedXValue(c.Base), c.Used, 1e-12) << c.Name;
        // Back within the millisecond the rounding may take.
        EXPECT_NEAR(series.ConvertUsedXValueToBaseXValue(c.Used), c.Base, kMs) << c.Name;
    }
}

TEST(SerieObject, OrdinalFormatShowsPointNumbersAndSortsByThem)
{
    SeriesAxes axes(sacOrdinal, 0, 10);
    TSerie series(nullptr);
    AddPoints(series, {{5.0, 1}, {6.0, 2}, {7.0, 3}});
    series.GetDataSet()->SetOrdinalValuesHasBeenSet(true);
    // Attaching hands the axis's format to the series, and the data set then sorts by ordinals.
    axes.Attach(series);
    EXPECT_EQ(series.GetUsedPlotFormat(), sacOrdinal);
    EXPECT_TRUE(series.GetDataSet()->GetSortOrderOrdinal());
    // The second point has X 6, but its number is 2.
    EXPECT_EQ(series.FilterXValueToPresentView(*series.GetDataSet()->Get(1)), 2.0);

    // The pixel of an ordinal: rounded X offset + ordinal − the sync ordinal while synchronised.
    series.GetDataSet()->SetOffsetXNoEvent(1.4);
    int32_t x = 0;
    int32_t y = 0;
    // The offset 1.4 is rounded to 1, so ordinal 3 stands at 4 and at pixel 400; the X value 99
    // plays no part. Synchronised on 2 it stands at 4 - 2 = 2, pixel 200.
    series.ValuesToXY(3, 99, 0, x, y);
    EXPECT_EQ(x, 400);
    series.SetSyncPoint(2);
    series.SetSynchronizeState(ssSynchronized);
    series.ValuesToXY(3, 99, 0, x, y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(series.GetDataSet()->GetTheSyncPointOrdinal(), 2);
}

TEST(SerieObject, PixelsOfValuePairsTakeOffsets)
{
    SeriesAxes axes;
    TSerie series(nullptr);
    axes.Attach(series);
    series.GetDataSet()->SetOffsetXNoEvent(1);
    series.GetDataSet()->SetOffSetY(10);
    int32_t x = 0;
    int32_t y = 0;
    // X is (2 + 1) x 100 pixels.
    series.ValuesToXY(0, 2, 30, x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300); // 40 on a 0..100 axis from pixel 500 up to 0

    // Without axes there is no scale, and both results are set to 0 instead of keeping the 300
    // from the call above.
    TSerie noAxes(nullptr);
    noAxes.ValuesToXY(0, 2, 30, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(SerieObject, SynchronisingWithoutSyncPointTakesTheFirstXAndMakesTheArrow)
{
    TSerie series(nullptr);
    AddPoints(series, {{3, 1}, {5, 2}});
    series.SetUsedPlotFormat(sacValue);
    // The points have to be there before the state changes, because the first X, 3, becomes the
    // sync point.
    series.SetSynchronizeState(ssSynchronizing);
    EXPECT_TRUE(series.GetDataSet()->GetIsSyncPointDefined());
    EXPECT_EQ(series.GetDataSet()->GetTheSyncPoint(), 3.0);
    ASSERT_TRUE(series.GetSyncDisplayedArrow());
    EXPECT_EQ(series.GetSyncDisplayedArrow()->DisplayedSyncronizationTime, 3.0);
    EXPECT_EQ(series.GetSyncDisplayedArrow()->SyncBitmap.size(), QSize(11, 19));
    // The arrow follows the series' colour and, below, its sync point. Back in the normal state it
    // is gone, so no pointer to it may be kept across a change of state.
    series.SetColor(clRed);
    EXPECT_EQ(series.GetSyncDisplayedArrow()->GetColor(), clRed);

    series.SetSyncPoint(4);
    EXPECT_EQ(series.GetSyncDisplayedArrow()->DisplayedSyncronizationTime, 4.0);
    series.SetSynchronizeState(ssNormal);
    EXPECT_EQ(series.GetSyncDisplayedArrow(), nullptr);
}

// Four points on a straight line: index i holds X = i + 1 and Y = 10 x X, so each expected index
// and value can be worked out at sight.
class SerieLookup : public ::testing::Test
{
protected:
    SerieLookup()
    {
        Series.SetUsedPlotFormat(sacValue);
        AddPoints(Series, {{1, 10}, {2, 20}, {3, 30}, {4, 40}});
    }
    TXYPoint *Point(int32_t i) const { return Series.GetDataSet()->Get(i); }

    TSerie Series{nullptr};
};

TEST_F(SerieLookup, SurroundingPointsBeforeOnBetweenAndAfter)
{
    struct Case
    {
        double X;
        int Start, End; // -1 for none
    };
    // On the first point's X there is only an end and on the last point's X only a start. On a
    // point in between, start and end are both that point.
    for (const Case &c : {Case{0.5, -1, 0}, Case{1, -1, 0}, Case{2, 1, 1}, Case{2.5, 1, 2}, Case{3.9, 2, 3},
                          Case{4, 3, -1}, Case{7, 3, -1}})
    {
        TXYPoint *start = nullptr;
        TXYPoint *end = nullptr;
        // The value -5 is no possible answer, so it shows that the index of a side not found is
        // written too, as 0. Since 0 is also the first point's index, only the null pointer tells
        // that a side is absent.
        int32_t startIndex = -5;
        int32_t endIndex = -5;
        Series.GetSurroundingPoints(c.X, start, end, startIndex, endIndex);
        EXPECT_EQ(start, c.Start < 0 ? nullptr : Point(c.Start)) << c.X;
        EXPECT_EQ(end, c.End < 0 ? nullptr : Point(c.End)) << c.X;
        EXPECT_EQ(startIndex, c.Start < 0 ? 0 : c.Start) << c.X;
        EXPECT_EQ(endIndex, c.End < 0 ? 0 : c.End) << c.X;
    }
}

TEST_F(SerieLookup, SnapTakesTheNearerPointAndTheEndPointOnATie)
{
    int32_t index = -1;
    // 2.4 is nearer to X 2 than to X 3; at 2.5 the distances are equal and the later point wins.
    // Beyond the points the result is null, yet the index still names the nearest end, 3 or 0.
    EXPECT_EQ(Series.SnapToPoint(2.4, index), Point(1));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Series.SnapToPoint(2.5, index), Point(2));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Series.SnapToPoint(9, index), nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Series.SnapToPoint(-9, index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(SerieLookup, IntervalIndexRangeIncludesPointsOnItsEdges)
{
    struct Case
    {
        double Start, Stop;
        int32_t First, Last;
    };
    // An empty range comes back with last one below first, so a loop from first to last does
    // nothing. For the gap 2.2..2.8, first is the point after it (2) and last the one before it
    // (1). An interval wholly before or after the points gives 0 and -1.
    for (const Case &c : {Case{1.5, 3.5, 1, 2}, Case{1, 4, 0, 3}, Case{0, 1, 0, 0}, Case{4, 9, 3, 3}, Case{5, 6, 0, -1},
                          Case{-2, 0.5, 0, -1}, Case{2.2, 2.8, 2, 1}})
    {
        int32_t first = 99;
        int32_t last = 99;
        Series.FindSeriesInterval(first, last, c.Start, c.Stop);
        EXPECT_EQ(first, c.First) << c.Start << ".." << c.Stop;
        EXPECT_EQ(last, c.Last) << c.Start << ".." << c.Stop;
    }
}

TEST_F(SerieLookup, ValueFollowsTheDrawingStyle)
{
    bool interpolated = true;
    bool outside = true;
    // A line interpolates, 20 + 0.25 x 10 = 22.5, and ahead of the first point it holds that
    // point's value.
    Series.PlotTypesSet = {ptypLine};
    EXPECT_DOUBLE_EQ(Series.GetValue(2.25, true, interpolated, outside), 22.5);
    EXPECT_DOUBLE_EQ(Series.GetValue(3, true, interpolated, outside), 30);
    EXPECT_DOUBLE_EQ(Series.GetValue(0, true, interpolated, outside), 10);
    // A step keeps the value of the point before it, so 2.9 still gives 20, and ahead of the first
    // point it is 0.
    Series.PlotTypesSet = {ptypStep};
    EXPECT_DOUBLE_EQ(Series.GetValue(2.9, true, interpolated, outside), 20);
    EXPECT_DOUBLE_EQ(Series.GetValue(0.5, true, interpolated, outside), 0);
    // Points alone give the value of the nearest one. The last flag runs against the local's name:
    // it is true at 2.9, among the points, and false at 9, beyond them.
    Series.PlotTypesSet = {ptypPoints};
    EXPECT_DOUBLE_EQ(Series.GetValue(2.9, true, interpolated, outside), 30);
    EXPECT_FALSE(interpolated);
    EXPECT_TRUE(outside);
    EXPECT_DOUBLE_EQ(Series.GetValue(9, true, interpolated, outside), 0);
    EXPECT_FALSE(outside);
}

TEST_F(SerieLookup, TrackTextShowsTheValueOrDashesNextToSpecialPoints)
{
    Series.PlotTypesSet = {ptypLine};
    // "%4.4g" pads to four characters.
    EXPECT_EQ(Series.TrackText(2.5), "  25");
    // 25 x 100 / 50 gives 50 percent, with the plain value in brackets.
    Series.GetDataSet()->SetIndex100(50);
    Series.SetUseIndex100(true);
    EXPECT_EQ(Series.TrackText(2.5), "  50 % (  25)");
    // 4.5 now lies between a plain point and the infinite one, which gives no value to interpolate
    // towards.
    Series.GetDataSet()->AppendPoint(std::make_unique<TInfinitePoint>(5.0, 0.0));
    EXPECT_EQ(Series.TrackText(4.5), "- - -");
}

TEST_F(SerieLookup, AreaUnderCurveInValueHoursCutsPairsAtTheInterval)
{
    TSerie series(nullptr);
    series.SetUsedPlotFormat(sacValue);
    AddPoints(series, {{0, 1}, {1, 3}});
    double auc = 0;
    // Trapezoids in days times 24: (1 + 3) / 2 x 24 = 48. From 0.5 the line starts at 2, and the
    // stop at 5 is cut back to the last point.
    EXPECT_TRUE(series.CalcAUCInHours(0, 1, auc));
    EXPECT_DOUBLE_EQ(auc, 48);
    EXPECT_TRUE(series.CalcAUCInHours(0.5, 5, auc));
    EXPECT_DOUBLE_EQ(auc, 0.5 * 24 * (2 + 3) / 2);
    // A step holds 1 for the whole day.
    series.PlotTypesSet = {ptypStep};
    EXPECT_TRUE(series.CalcAUCInHours(0, 1, auc));
    EXPECT_DOUBLE_EQ(auc, 24);
    // An interval without points is an area of 0 and still a success. The return value false is
    // for a series that cannot give an area, such as the base class.
    EXPECT_TRUE(series.CalcAUCInHours(3, 4, auc));
    EXPECT_DOUBLE_EQ(auc, 0);
    TSerieObject base(nullptr);
    EXPECT_FALSE(base.CalcAUCInHours(0, 1, auc));
}

TEST(SerieObject, IndexHundredCaptionsTheTableInPercent)
{
    TSerie series(nullptr);
    AddPoints(series, {{1, 50}});
    series.GetDataSet()->SetUnitInUseY("mmol/l");
    series.SetCaption("Glucose");
    EXPECT_EQ(series.GetCellCaption(1), "Glucose(mmol/l)");
    series.SetUseIndex100(true);
    EXPECT_EQ(series.GetCellCaption(1), "Glucose(mmol/l)(%)");
    QString text;
    double value = 0;
    // Column 1 holds the value; the return value, not the text or the number, tells that column 2
    // has no data.
    EXPECT_EQ(series.GetCellValue(*series.GetDataSet()->Get(0), 2, text, value), cvtNoData);
}

// The curve, the table value, the value written back from the table and the extremes of the
// information text all follow one formula: (Y + OffSetY) x 100 / Index100 under index 100.
TEST(SerieObject, IndexHundredTableInverseAndExtremesFollowTheDrawnValue)
{
    struct Case
    {
        bool useIndex100;
        double offSetY;
        double index100;
        double tableValue; // of the point (1, 50)
        double yFor40;     // Y after 40 is written into the table
        const char *maximum;
        const char *minimum;
    };
    // First row: (50 + 10) x 100 / 200 = 30, and back again 40 x 200 / 100 - 10 = 70. A negative
    // index turns the order round: the stored maximum 80 becomes (80 + 10) x 100 / -200 = -45 and
    // is shown as the minimum.
    const Case cases[] = {
        {true, 10, 200, 30, 70, "Maximum Value: 45\r\n", "Minimum Value: 30\r\n"},
        {true, 0, 200, 25, 80, "Maximum Value: 40\r\n", "Minimum Value: 25\r\n"},
        {true, 10, -200, -30, -90, "Maximum Value: -30\r\n", "Minimum Value: -45\r\n"},
        // Without index 100 the information text shows the stored extremes.
        {false, 10, 200, 60, 30, "Maximum Value: 80\r\n", "Minimum Value: 50\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "index 100 " << c.useIndex100 << ", offset " << c.offSetY << ", index "
                                        << c.index100);
        SeriesAxes axes;
        TSerie series(nullptr);
        axes.Attach(series);
        series.SetUsedPlotFormat(sacValue);
        series.SetFormatSettings(FormatSettings());
        AddPoints(series, {{1, 50}, {2, 80}});
        series.GetDataSet()->SetOffSetY(c.offSetY);
        series.GetDataSet()->SetIndex100(c.index100);
        series.SetUseIndex100(c.useIndex100);

        TXYPoint &point = *series.GetDataSet()->Get(0);
        QString text;
        double value = 0;
        EXPECT_EQ(series.GetCellValue(point, 1, text, value), cvtDouble);
        EXPECT_DOUBLE_EQ(value, c.tableValue);
        int32_t x = 0;
        int32_t y = 0;
        series.ValuesToXY(1, 1, 50, x, y);
        // The Y axis has 5 pixels per unit with 0 at pixel 500, so the value 30 is drawn at 350.
        EXPECT_EQ(y, static_cast<int32_t>(500 - 5 * c.tableValue)) << "drawn where the table says";
        const QString information = series.SeriesInformation(false);
        EXPECT_TRUE(information.contains(c.maximum)) << information.toStdString();
        EXPECT_TRUE(information.contains(c.minimum)) << information.toStdString();

        // This changes the point, so it comes after the extremes have been read from the stored
        // values.
        series.SetCellValue(point, 1, QString(), 40);
        EXPECT_DOUBLE_EQ(point.YValue, c.yFor40);
        EXPECT_EQ(series.GetCellValue(point, 1, text, value), cvtDouble);
        EXPECT_DOUBLE_EQ(value, 40) << "the inverse gives back the value written";
    }
}

TEST(SerieObject, InformationOfACalculatedSeries)
{
    TSerie input(nullptr);
    TSerie series(nullptr);
    series.SetUsedPlotFormat(sacValue);
    // An ancestor data set makes the text begin with "Calculated"; once the list is cleared it
    // begins with "Created".
    series.GetDataSet()->GetAncestorDataSets().push_back(input.GetDataSet());
    AddPoints(series, {{0, 1}, {1, 3}});
    FormatSettings settings;
    series.SetFormatSettings(settings);
    EXPECT_EQ(series.SeriesInformation(false), "Calculated\r\n"
                                               "No of Points: 2\r\n"
                                               "Maximum Value: 3\r\n"
                                               "Minimum Value: 1\r\n"
                                               "Average: 2\r\n"
                                               "Area Under Curve (AUC): 2 []\r\n"
                                               "The series has no offset\r\n");
    series.GetDataSet()->GetAncestorDataSets().clear();
    // 1.5 days is 1 day and 12 hours, and the negative sign gives the word "earlier".
    series.GetDataSet()->SetOffsetXNoEvent(-1.5);
    const QString text = series.SeriesInformation(false);
    EXPECT_TRUE(text.startsWith("Created\r\n"));
    EXPECT_TRUE(text.endsWith("The series is moved 1 days 12:00:00 earlier\r\n")) << text.toStdString();
}

// The points lie 1 apart with a mean of 2, so the area is 2 in X units. Over times that distance
// is one day, hence 2 x 24 = 48.
TEST(SerieObject, TheAreaIsInValueHoursOverTimesAndInXUnitsOverValuesAndOrdinals)
{
    struct Case
    {
        TSerieAxisCapabilities Format;
        const char *Line;
    } cases[] = {
        {sac1900DateTime, "Area Under Curve (AUC): 48 []*hours\r\n"},
        {sacElapsedTime, "Area Under Curve (AUC): 48 []*hours\r\n"},
        // X 0 and 1, or the ordinal numbers 1 and 2.
        {sacValue, "Area Under Curve (AUC): 2 []\r\n"},
        {sacOrdinal, "Area Under Curve (AUC): 2 []\r\n"},
    };
    for (const Case &c : cases) {
        TSerie series(nullptr);
        series.SetUsedPlotFormat(c.Format);
        AddPoints(series, {{0, 1}, {1, 3}});
        FormatSettings settings;
        series.SetFormatSettings(settings);
        const QString text = series.SeriesInformation(false);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.Line))) << int(c.Format) << text.toStdString();
    }
}

TEST(SerieObject, AnimatedCountFollowsTheAnimationTime)
{
    TSerie series(nullptr);
    series.SetUsedPlotFormat(sacValue);
    AddPoints(series, {{1, 1}, {2, 2}, {3, 3}});
    // AnimationTime is a global and not part of the series. At 2.5 the points at 1 and 2 count,
    // and the return value tells only whether the count changed, so a repeated call gives false.
    AnimationTime = 2.5;
    EXPECT_TRUE(series.UpdateAnimatedCount());
    EXPECT_EQ(series.GetDataSet()->GetAnimatedCount(), 2);
    EXPECT_FALSE(series.UpdateAnimatedCount());
    AnimationTime = 0;
    EXPECT_TRUE(series.UpdateAnimatedCount());
    EXPECT_EQ(series.GetDataSet()->GetAnimatedCount(), 0);
}

TEST(SerieRegistry, CreatesSeriesByRecordTypeAndRegistersOnce)
{
    // Both registries outlive a test, so they are emptied here and again at the end. After that no
    // plain series can be created by type until RegisterSeriesClasses has run again.
    ResetSeriesClassRegistry();
    TVeltStreamParser::ClearRegistry();
    EXPECT_EQ(CreateSeries(4, nullptr), nullptr);

    RegisterSeriesClasses();
    RegisterSeriesClasses();
    EXPECT_EQ(SeriesLineWidthInDeciMM, 3);
    TQyvDataSet *dataSet = new TQyvDataSet();
    const std::unique_ptr<TSerieObject> series = CreateSeries(4, dataSet);
    ASSERT_TRUE(series);
    EXPECT_EQ(series->ClassName(), "TSerie");
    EXPECT_EQ(series->GetDataSet(), dataSet);
    EXPECT_EQ(CreateSeries(999, nullptr), nullptr);
    EXPECT_TRUE(CreateSeries(63, nullptr)); // the kinds come with the plain series
    // The same registration also fills the stream parser, so type 4 gives the same class by either
    // way.
    const std::unique_ptr<TObject> parsed = TVeltStreamParser::CreateObjectFromID(4);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ClassName(), "TSerie");

    // A class registered again by name is not added twice; the first with a record type wins.
    RegisterSerieObjectClass({"TSerie", 4, [](TQyvDataSet *) { return std::unique_ptr<TSerieObject>(); }});
    // The factory just offered returns null, so getting a series proves that the first one is
    // still in use.
    EXPECT_TRUE(CreateSeries(4, nullptr));

    ResetSeriesClassRegistry();
    TVeltStreamParser::ClearRegistry();
    EXPECT_EQ(CreateSeries(4, nullptr), nullptr);
}
