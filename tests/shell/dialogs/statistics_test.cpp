/*
 * Tests the statistics of the points inside the rectangle marked on a plot. A test adds series,
 * scales the axes, marks an area in axis units and runs the calculation, then checks the report
 * text and the lists of copied and original series. Report lines are addressed by index: 2 holds
 * the series count, 5 the point count of the first series, 6 to 8 its Start, Stop and Mean X, and
 * 10 its Max Y.
 */
#include "core/datasets/qyv_data_set.h"
#include "core/format/date_time_format.h"
#include "core/series/event_serie.h"
#include "support/shell/statistics_fixture.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Ten points, three of them between X 2.5 and 4.
std::unique_ptr<TSerie> TenPoints(const QString &Caption)
{
    // The points inside are (2.5, 5), (3.25, 7) and (4, 3): mean X is 9.75 / 3 = 3.25 and mean Y
    // is 15 / 3 = 5.
    return MakeSerie(Caption, {{1, 1}, {2, 2}, {2.5, 5}, {3.25, 7}, {4, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}});
}

// The colour of the report paragraph that reads Text.
QColor ColorOfLine(const QTextDocument &Document, const QString &Text)
{
    // Takes the first matching paragraph and the colour of its first fragment. Without a match the
    // colour is invalid and equals no real one.
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next())
        if (block.text() == Text)
            return block.begin().fragment().charFormat().foreground().color();
    return {};
}

} // namespace

TEST_F(StatisticsTest, ARectangleWithoutPointsReportsNoSeries)
{
    Add(TenPoints(QStringLiteral("A")));
    Add(TenPoints(QStringLiteral("B")));
    Scale();
    // The last point lies at X 9, so the area from 9.5 holds none. The report still gives the
    // total of two series in brackets.
    Mark(9.5, 9.9, 0, 100);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines(),
              (QStringList{"Statistics of Enclosed Area", "", "No of Series: 0 (2)", "", "End of Statistics."}));
    EXPECT_TRUE(Form.SerieList.empty());
    EXPECT_TRUE(Form.OriginalSerieList.empty());

    Plot.GetMarchingAntsRect()->AntRect = TRect{};
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines()[2], QStringLiteral("No of Series: 0 (2)")) << "an empty rectangle holds nothing";
}

TEST_F(StatisticsTest, ReportsEachSeriesWithPointsInside)
{
    TSerieObject &a = Add(TenPoints(QStringLiteral("A")));
    // B has points on both sides of the area and none in it. Its line crosses the rectangle, but
    // just points count, so it adds to the total of 2 and not to the 1.
    Add(MakeSerie(QStringLiteral("B"), {{1, 50}, {6, 50}}));
    Scale();
    a.SetColor(RGBToColor(0, 128, 255));
    Mark(2.5, 4, 0, 100);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines(),
              (QStringList{"Statistics of Enclosed Area", "", "No of Series: 1 (2)", "", "A",
                           "\tNo of Points from this Curve: 3 (10)", "\tStart: 2.5", "\tStop: 4", "\tMean X: 3.25", "",
                           "\tMax Y: 7", "\tMin Y: 3", "\tMean Y: 5", "", "End of Statistics."}))
        << "a value X axis writes its X as numbers";
    EXPECT_EQ(ColorOfLine(*Form.richeditResult->document(), QStringLiteral("A")), QColor(0, 128, 255));
    ASSERT_EQ(Form.SerieList.size(), 1u);
    ASSERT_EQ(Form.OriginalSerieList.size(), 1u);
    // The two lists run in parallel: entry 0 here is the plot's own series, and entry 0 of
    // SerieList is the copy holding its enclosed points.
    EXPECT_EQ(Form.OriginalSerieList[0], &a);
    const TSerieObject &copy = *Form.SerieList[0];
    EXPECT_NE(&copy, &a);
    EXPECT_NE(copy.GetDataSet(), a.GetDataSet()) << "the copy has points of its own";
    EXPECT_EQ(copy.GetDataSet()->Count(), 3);
    EXPECT_EQ(copy.GetDataSet()->GetCaption(), QStringLiteral("A"));
    EXPECT_EQ(a.GetDataSet()->Count(), 10) << "the plot series keeps its points";
}

TEST_F(StatisticsTest, OffsetsCountAndBothEdgesBelongToTheArea)
{
    // With 0.5 added to X and 10 to Y, 1.99 becomes 2.49 and 3.6 becomes 4.1, both outside. The
    // point at 3 moves to (3.5, 105), above the top edge of 100. That leaves 2 and 3.5, which land
    // exactly on 2.5 and 4.
    TSerieObject &a = Add(MakeSerie(QStringLiteral("A"), {{1.99, 50}, {2, 50}, {3, 95}, {3.5, 50}, {3.6, 50}}));
    Scale();
    a.GetDataSet()->SetOffSetX(0.5);
    a.GetDataSet()->SetOffSetY(10);
    a.GetDataSet()->SetAnalysisDelay(0.25);
    Mark(2.5, 4, 0, 100);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines()[5], QStringLiteral("\tNo of Points from this Curve: 2 (5)"))
        << "2 and 3.5 fall on the edges with the offset; 3 lies above with it";
    // Also shows that the analysis delay does not move points: adding its 0.25 would let 1.99 in,
    // and subtracting it would push 2 out.
    EXPECT_EQ(Lines()[6], QStringLiteral("\tStart: 2")) << "X in source units";
    ASSERT_EQ(Form.SerieList.size(), 1u);
    const TQyvDataSet &copy = *Form.SerieList[0]->GetDataSet();
    EXPECT_EQ(copy.GetOffSetX(), 0.5);
    EXPECT_EQ(copy.GetOffSetY(), 10);
    EXPECT_EQ(copy.GetAnalysisDelay(), 0.25);
}

TEST_F(StatisticsTest, AnIndex100SeriesComparesAgainstTheIndexScale)
{
    auto serie = MakeSerie(QStringLiteral("A"), {{3, 5}, {3.1, 15}, {3.2, 30}});
    // Taken before the move, because the index settings follow once the plot owns the series.
    TSerie &indexed = *serie;
    Add(std::move(serie));
    Scale();
    // Against a base of 50 the values 5, 15 and 30 stand at 10, 30 and 60 %, so just 15 lies
    // between 20 and 40. The report gives the maximum as the stored 15, not as 30 %.
    indexed.GetDataSet()->SetIndex100(50);
    indexed.SetUseIndex100(true);
    Mark(2.5, 4, 20, 40);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines()[5], QStringLiteral("\tNo of Points from this Curve: 1 (3)")) << "20 to 40 % of 50 is 10 to 20";
    EXPECT_EQ(Lines()[10], QStringLiteral("\tMax Y: 15"));
}

TEST_F(StatisticsTest, EventSeriesCountInNeitherNumber)
{
    Add(TenPoints(QStringLiteral("A")));
    Add(TenPoints(QStringLiteral("B")));
    // Both events lie in the area, their Y of 0 being on its lower edge, so they are left out for
    // being events and not for their position.
    Plot.AttachNewSerie(MakeSerie<TEventSerie>(QStringLiteral("events"), {{3, 0}, {3.5, 0}}), 0, 0);
    Scale();
    Mark(2.5, 4, 0, 100);
    Form.CalculateStatisticsFromAreaAndSeries(Plot);
    EXPECT_EQ(Lines()[2], QStringLiteral("No of Series: 2 (2)"));
    EXPECT_FALSE(Lines().contains(QStringLiteral("events")));
}

TEST_F(StatisticsTest, XOfEveryAxisFormatIsWrittenAsTheAxisShowsIt)
{
    struct Case
    {
        TSerieAxisCapabilities Format;
        double Shift; // of the points' X
        double Left;
        double Right;
        QStringList Lines; // Start, Stop, Mean X
        // Last and with a default, so that rows for formats without a time unit can leave it out.
        TIncreasingTimeScaleUnit Unit = itsuHours;
    };
    const double day = 45000;
    // The expected texts use the same formatter with the tests' fixed settings; the literal at the
    // end of the test keeps this from comparing the formatter just with itself.
    const auto dateTime = [](double X) { return FormatDateTime(QStringLiteral("ddddd tt"), X, PointSettings()); };
    // Elapsed times are stored in days: 2.5 days are 60 hours or 3600 minutes, 3.25 are 78 hours
    // or 4680 minutes, and 4 are 96 hours or 5760 minutes.
    const Case cases[] = {
        {sacValue, 0, 2.5, 4, {"\tStart: 2.5", "\tStop: 4", "\tMean X: 3.25"}},
        {sac1900DateTime,
         day,
         day + 2.5,
         day + 4,
         {"\tStart: " + dateTime(day + 2.5), "\tStop: " + dateTime(day + 4), "\tMean X: " + dateTime(day + 3.25)}},
        // The points are numbered 1, 2, 3; the copies keep their numbers.
        {sacOrdinal, 0, 2, 3, {"\tStart: 2", "\tStop: 3", "\tMean X: 2"}},
        // Elapsed times in the axis' own unit.
        {sacElapsedTime, 0, 2.5, 4, {"\tStart: 60:00:00", "\tStop: 96:00:00", "\tMean X: 78:00:00"}},
        {sacElapsedTime, 0, 2.5, 4, {"\tStart: 3600m00s", "\tStop: 5760m00s", "\tMean X: 4680m00s"}, itsuMinutes},
    };
    for (const Case &c : cases) {
        // Each row starts from an empty plot; a series left from the row before would shift the
        // report lines.
        Plot.DestroyAllSeries();
        Plot.AttachNewSerieToNewYAxis(
            MakeSerie(QStringLiteral("A"), {{c.Shift + 2.5, 5}, {c.Shift + 3.25, 7}, {c.Shift + 4, 3}}));
        Scale(c.Format);
        Plot.GetXAxis().Get(0)->SetIncreasingTimeScaleUnit(c.Unit);
        Mark(c.Left, c.Right, 0, 100);
        Form.CalculateStatisticsFromAreaAndSeries(Plot);
        EXPECT_EQ(Lines().mid(6, 3), c.Lines) << int(c.Format);
    }
    EXPECT_EQ(dateTime(day + 2.5), QStringLiteral("3/17/2023 12:00:00 PM")) << "the pinned short date and long time";
}
