/*
 * Pins down what sets the series kinds apart without drawing them: the data set each accepts or
 * creates, the class made for a record type, the table columns, and the texts shown for a
 * position. Most tests build a kind with a null data set, set a few values and compare exact
 * results; cells are often read from a point that was never added to the series. Table columns
 * count from 1, with the point's main value or text in column 1. Format settings are set
 * explicitly before texts are compared, so that the results do not hang on the machine's locale.
 */
#include "core/datasets/video_data_set.h"
#include "core/datasets/yy_data_set.h"
#include "core/persist/velt_stream_parser.h"
#include "core/points/analyzer_points.h"
#include "core/points/event_point.h"
#include "core/points/multivalue_point.h"
#include "core/points/std_dev_point.h"
#include "core/points/yy_point.h"
#include "core/series/event_serie.h"
#include "core/series/histogram_serie.h"
#include "core/series/multibar_series.h"
#include "core/series/plexa_data_series.h"
#include "core/series/qyv600_serie.h"
#include "core/series/serie_registry.h"
#include "core/series/series_kinds_registry.h"
#include "core/series/std_sem_serie.h"
#include "core/series/video_serie.h"
#include "core/series/yy_serie.h"
#include "support/raised_message.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(SeriesKinds, KindsNeedingTheirOwnDataSetRefuseAnotherAndLeaveItUntaken)
{
    struct Case
    {
        const char *message;
        // Each lambda builds a local series on the stack, so a constructor that did not raise
        // would be followed at once by the destructor.
        std::function<void(TQyvDataSet *)> create;
    } cases[] = {
        {"Exception:Not a TYYDataSet!", [](TQyvDataSet *d) { TYYSerie s(d); }},
        {"Exception:Not a HistogramDataSet!", [](TQyvDataSet *d) { THistogramSerie s(d); }},
        {"Exception:Not a VideoDataSet!", [](TQyvDataSet *d) { TVideoSerie s(d); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TQyvDataSetPtr plain(new TQyvDataSet());
        EXPECT_EQ(MessageOf([&] { c.create(plain.get()); }), QString::fromUtf8(c.message)) << "no exception";
        // When a constructor throws, the destructor of that class does not run. A user counted
        // before the type check would thus stay on the data set, and the count of 0 shows that
        // none was left.
        EXPECT_EQ(plain->GetNoOfUsers(), 0);
    }
}

TEST(SeriesKinds, NilDataSetGivesTheKindItsOwnDataSetAndPlotTypes)
{
    TYYSerie yy(nullptr);
    EXPECT_NE(dynamic_cast<TYYDataSet *>(yy.GetDataSet()), nullptr);
    EXPECT_TRUE(yy.PlotTypesSet == (TPlotTypesSet{ptypPoints}));
    THistogramSerie histogram(nullptr);
    // Asserted because the following lines dereference the data set.
    ASSERT_NE(dynamic_cast<THistogramDataSet *>(histogram.GetDataSet()), nullptr);
    EXPECT_TRUE(histogram.GetDataSet()->GetSupportedAxisFormats_X() == (TTheSerieAxisCapabilities{sacValue}));
    EXPECT_EQ(histogram.GetDataSet()->GetYAxisText(), QStringLiteral("Hours"));
    EXPECT_EQ(histogram.GetDataSet()->GetXAxisText(), QString());
    TVideoSerie video(nullptr);
    EXPECT_NE(dynamic_cast<TVideoDataSet *>(video.GetDataSet()), nullptr);
    EXPECT_TRUE(video.PlotTypesSet == (TPlotTypesSet{ptypAutomaticPoints}));
    TEventSerie events(nullptr);
    EXPECT_TRUE(events.PlotTypesSet == (TPlotTypesSet{ptypAutomaticPoints}));
    TMultibarSeries multibar(nullptr);
    EXPECT_TRUE(multibar.PlotTypesSet == (TPlotTypesSet{ptypBar, ptypFilled}));
    // A new multibar series has no parts until SetPartCount is called.
    EXPECT_EQ(multibar.GetPartCount(), 0);
}

TEST(SeriesKinds, RegistryCreatesEachKindByRecordType)
{
    // This test uses no fixture, so it empties the static registries itself before filling them.
    TVeltStreamParser::ClearRegistry();
    ResetSeriesClassRegistry();
    RegisterSeriesClasses();
    RegisterSeriesKinds();
    // Registering a second time is deliberate: it must neither raise nor change which class a
    // record type gives.
    RegisterSeriesKinds();
    const std::pair<int32_t, const char *> expected[] = {
        {4, "TSerie"},           {65, "TQyv600Serie"},     {61, "TYYSerie"},
        {62, "THistogramSerie"}, {10, "TEventSerie"},      {23, "TVideoSerie"},
        {63, "TStdSEMSerie"},    {-30, "TMultibarSeries"}, {166, "TPlexaDataSeries"},
    };
    for (const auto &[recordType, className] : expected) {
        SCOPED_TRACE(className);
        std::unique_ptr<TSerieObject> series = CreateSeries(recordType, nullptr);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->ClassName(), QString::fromUtf8(className));
        // The copy must have the same class as its source; a kind that inherited its parent's
        // Clone would come back as the parent.
        EXPECT_EQ(series->Clone(nullptr, false)->ClassName(), QString::fromUtf8(className));
    }
    // A record type that is not registered gives null instead of an exception, so callers of
    // CreateSeries have to check the result.
    EXPECT_EQ(CreateSeries(26, nullptr), nullptr);
    TVeltStreamParser::ClearRegistry();
    ResetSeriesClassRegistry();
}

TEST(SeriesKinds, MeanSeriesShowsNoSpreadAndOneColumnAndAssignmentCopiesFlags)
{
    TMeanSerie mean(nullptr);
    EXPECT_FALSE(mean.GetShowSD());
    EXPECT_FALSE(mean.GetShowSEM());
    // Asking for all columns makes no difference to a mean series, whereas the spread series below
    // grows from 1 column to 3: the value, the deviation and n.
    EXPECT_EQ(mean.GetNoOfColumnsForSeries(true), 1);
    TStdSEMSerie spread(nullptr);
    EXPECT_TRUE(spread.GetShowSEM());
    EXPECT_FALSE(spread.GetShowSD());
    EXPECT_EQ(spread.GetNoOfColumnsForSeries(true), 3);
    EXPECT_EQ(spread.GetNoOfColumnsForSeries(false), 1);
    // Assign takes over the flags and also the data set itself. Both series then point to the same
    // object, so a change to the data through one is seen by the other.
    spread.Assign(mean);
    EXPECT_FALSE(spread.GetShowSEM());
    EXPECT_EQ(spread.GetDataSet(), mean.GetDataSet());
}

TEST(SeriesKinds, SpreadColumnsFollowTheShownDeviation)
{
    TStdSEMSerie series(nullptr);
    TStdDevPoint point(1, 10);
    point.StandardDev = 2;
    point.StandardErrorOfTheMean = 0.5;
    point.n = 4;
    QString text;
    double value = 0;
    // Column 2 is shared by the two deviations, and the SEM flag picks which one it shows. A new
    // series has SEM on and SD off.
    EXPECT_EQ(series.GetCellCaption(2), QStringLiteral("SEM"));
    EXPECT_EQ(series.GetCellValue(point, 2, text, value), cvtDouble);
    EXPECT_EQ(value, 0.5);
    // With SEM off the column falls back to SD, although the SD flag is still off too.
    series.SetShowSEM(false);
    EXPECT_EQ(series.GetCellCaption(2), QStringLiteral("SD"));
    EXPECT_EQ(series.GetCellCaption(3), QStringLiteral("n"));
    series.GetCellValue(point, 2, text, value);
    EXPECT_EQ(value, 2.0);
    // A write goes to the deviation that is shown: the standard deviation becomes 3 and the SEM
    // keeps its 0.5. Numeric columns take the number argument, so the text can be empty.
    series.SetCellValue(point, 2, {}, 3.0);
    EXPECT_EQ(point.StandardDev, 3.0);
    EXPECT_EQ(point.StandardErrorOfTheMean, 0.5);
    // n is a whole number: 6.5 is stored as 6, not rounded up to 7, and reads back as the double
    // 6.0.
    series.SetCellValue(point, 3, {}, 6.5);
    EXPECT_EQ(point.n, 6);
    series.GetCellValue(point, 3, text, value);
    EXPECT_EQ(value, 6.0);
    EXPECT_EQ(series.GetCellValueType(3), cvtDouble);
}

TEST(SeriesKinds, MultibarColoursOutsideThePartsAreTheSeriesColour)
{
    TMultibarSeries series(nullptr);
    // The overload with one argument sets the colour of the whole series; the one with an index
    // sets the colour of a part.
    series.SetColor(TColor{0x123456});
    series.SetPartCount(3);
    series.SetColor(1, 0x0000FF);
    // With three parts the valid indexes are 0 to 2. Writes to 5 and -1 are ignored, and reading
    // those indexes gives the series colour 0x123456, while a valid part that was never set gives
    // 0.
    series.SetColor(5, 0x00FF00);
    series.SetColor(-1, 0x00FF00);
    EXPECT_EQ(series.GetColor(0), 0u);
    EXPECT_EQ(series.GetColor(1), 0x0000FFu);
    EXPECT_EQ(series.GetColor(5), 0x123456u);
    EXPECT_EQ(series.GetColor(-1), 0x123456u);
    // Growing from 3 to 4 parts keeps the colours already set and starts the new part at 0.
    series.SetPartCount(4);
    EXPECT_EQ(series.GetColor(1), 0x0000FFu);
    EXPECT_EQ(series.GetColor(3), 0u);

    TMultibarSeries copy(nullptr);
    copy.Assign(series);
    EXPECT_EQ(copy.GetPartCount(), 4);
    EXPECT_EQ(copy.GetColor(1), 0x0000FFu);
}

TEST(SeriesKinds, MultibarColumnsArePartsWithTheBaseRuleBeyondAPointsValues)
{
    TMultibarSeries series(nullptr);
    series.SetFormatSettings(FormatSettings{});
    series.SetCaption(QStringLiteral("Bars"));
    series.SetPartCount(3);
    std::unique_ptr<TXYPoint> created = series.CreateNewPoint(1, 7, 1);
    auto *point = dynamic_cast<TMultivaluePoint *>(created.get());
    ASSERT_NE(point, nullptr);
    // The new point gets one value slot for each part of the series, so SetPartCount has to come
    // before CreateNewPoint.
    EXPECT_EQ(point->Value.size(), 3u);
    // The point now has fewer values than the series has parts, as can happen when the part count
    // and the points are set independently.
    point->Value = {1.5, 2.5};
    // The column count follows the parts of the series, not the values of a point, and is the same
    // without the extra columns.
    EXPECT_EQ(series.GetNoOfColumnsForSeries(false), 3);
    EXPECT_EQ(series.GetCellCaption(2), QStringLiteral("Bars [2]"));
    QString text;
    double value = 0;
    // Column 2 reads Value[1], here 2.5. Column 3 would be Value[2], past the end of the two
    // values, and so reports no data.
    series.GetCellValue(*point, 2, text, value);
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(series.GetCellValue(*point, 3, text, value), cvtNoData);
    // Column 1 is also the point's Y value, so a write there changes both Value[0] and YValue. The
    // write to column 2 further down leaves YValue at 4.
    series.SetCellValue(*point, 1, {}, 4.0);
    EXPECT_EQ(point->Value[0], 4.0);
    EXPECT_EQ(point->YValue, 4.0);
    series.SetCellValue(*point, 2, {}, 9.0);
    EXPECT_EQ(point->Value[1], 9.0);
    EXPECT_EQ(point->YValue, 4.0);
}

TEST(SeriesKinds, MultibarTrackTextListsThePartsOfTheFollowingPoint)
{
    TMultibarSeries series(nullptr);
    series.SetFormatSettings(FormatSettings{});
    series.SetUsedPlotFormat(sacValue);
    series.GetDataSet()->SetUnitInDataSourceY(QStringLiteral("mM"));
    series.SetPartCount(2);
    for (const auto &[x, values] :
         {std::pair{1.0, std::vector<double>{1, 2}}, std::pair{2.0, std::vector<double>{0.5, 3.25}}})
    {
        auto point = std::make_unique<TMultivaluePoint>(x, 0.0);
        point->Value = values;
        series.AppendPoint(std::move(point), false);
    }
    // The position 1.5 lies between the points at 1 and 2, and the later one is used. Its parts
    // are listed with two decimals and the unit, each followed by a space, hence the space at the
    // end. Past the last point, at 2.5, there is nothing to list.
    EXPECT_EQ(series.TrackText(1.5), QStringLiteral("0.50mM 3.25mM "));
    EXPECT_EQ(series.TrackText(2.5), QString());
}

TEST(SeriesKinds, AnalyzerColumns)
{
    TQyv600Serie qyv(nullptr);
    TQyv600DataPoint sample(1, 2);
    // A text column takes the text argument; the number is only a placeholder.
    qyv.SetCellValue(sample, 2, QStringLiteral("V12"), 0);
    QString text;
    double value = 0;
    EXPECT_EQ(qyv.GetCellCaption(2), QStringLiteral("Vial ID"));
    EXPECT_EQ(qyv.GetCellValue(sample, 2, text, value), cvtString);
    EXPECT_EQ(text, QStringLiteral("V12"));
    EXPECT_EQ(qyv.GetCellValueType(2), cvtString);
    EXPECT_EQ(qyv.GetNoOfColumnsForSeries(true), 2);

    TPlexaDataSeries plexa(nullptr);
    // The four columns are the value, the vial ID, the attempt number and the status. The short
    // form keeps the value alone.
    EXPECT_EQ(plexa.GetNoOfColumnsForSeries(true), 4);
    EXPECT_EQ(plexa.GetNoOfColumnsForSeries(false), 1);
    EXPECT_EQ(plexa.GetCellCaption(3), QStringLiteral("AttemptNo"));
    EXPECT_EQ(plexa.GetCellCaption(4), QStringLiteral("Status"));
    EXPECT_EQ(plexa.GetCellValueType(2), cvtString);
    EXPECT_EQ(plexa.GetCellValueType(3), cvtDouble);
    EXPECT_EQ(plexa.GetCellValueType(4), cvtString);
    TPlexaDataPoint point(1, 2);
    point.AttemptNo = 2;
    plexa.SetCellValue(point, 2, QStringLiteral("B3"), 0);
    EXPECT_EQ(point.VialID, QStringLiteral("B3"));
    // The attempt number is an integer in the point but is handed out as a double, like other
    // numeric cells.
    EXPECT_EQ(plexa.GetCellValue(point, 3, text, value), cvtDouble);
    EXPECT_EQ(value, 2.0);
    const std::pair<TAnalyseResult, const char *> states[] = {
        {arNormal, "OK"},
        {arUnderDetectionLimit, "UNDER DETECTION LIMIT"},
        {arOverLinearityInterval, "OVER LINEARITY INTERVAL"},
        {arBelowReportableRange, "BELOW REPORTABLE RANGE"},
        {arAboveReportableRange, "ABOVE REPORTABLE RANGE"},
        {arOutsideReportableRange, "OUTSIDE REPORTABLE RANGE"},
    };
    // One point and one text variable serve all states, so each round must overwrite the text of
    // the round before.
    for (const auto &[state, expected] : states) {
        point.AnalyseResult = state;
        EXPECT_EQ(plexa.GetCellValue(point, 4, text, value), cvtString);
        EXPECT_EQ(text, QString::fromUtf8(expected));
    }
}

TEST(SeriesKinds, HistogramShareOfHoursUpToThePosition)
{
    THistogramSerie series(nullptr);
    series.SetFormatSettings(FormatSettings{});
    // Starting from -1 shows that the call really writes its results: untouched variables would
    // add up to -4, not 0.
    double percentMinor = -1, percentMajor = -1, timeMinor = -1, timeMajor = -1;
    series.CalculateValuesForLine(5, percentMinor, percentMajor, timeMinor, timeMajor);
    EXPECT_EQ(percentMinor + percentMajor + timeMinor + timeMajor, 0.0);
    // With no points the total is 0 hours, and the share must come out as 0 percent without a
    // division by zero. The number is padded to four characters, as in the 50 percent text below.
    EXPECT_EQ(series.TrackText(5), QStringLiteral("   0% (0.00/0.00 hours)"));

    for (const auto &[x, hours] : {std::pair{1.0, 2.0}, std::pair{2.0, 3.0}, std::pair{3.0, 5.0}})
        series.AppendPoint(std::make_unique<TXYPoint>(x, hours), false);
    // The bar at the position itself counts as below it: 2 + 3 = 5 hours up to X = 2 and 5 hours
    // after it, so 5 of 10 hours is 50 percent on each side.
    series.CalculateValuesForLine(2, percentMinor, percentMajor, timeMinor, timeMajor);
    EXPECT_EQ(percentMinor, 50.0);
    EXPECT_EQ(percentMajor, 50.0);
    EXPECT_EQ(timeMinor, 5.0);
    EXPECT_EQ(timeMajor, 5.0);
    EXPECT_EQ(series.TrackText(2), QStringLiteral("  50% (5.00/10.00 hours)"));
    double auc = 0;
    EXPECT_FALSE(series.CalcAUCInHours(0, 10, auc));
}

TEST(SeriesKinds, YVersusYHasNoHandMadePointsAndShowsTheTimeByTheCalculationBase)
{
    TYYSerie series(nullptr);
    series.SetFormatSettings(FormatSettings{});
    // Callers that add points by hand must expect null from this kind.
    EXPECT_EQ(series.CreateNewPoint(1, 2, 1), nullptr);
    double auc = 0;
    EXPECT_FALSE(series.CalcAUCInHours(0, 10, auc));
    EXPECT_EQ(series.GetCellCaption(2), QStringLiteral("XValue"));
    EXPECT_EQ(series.GetCellValueType(2), cvtString);
    TYYPoint point(1, 2);
    point.DateTime = 2.5;
    // The stored time is 2.5 in each case. As an ordinal it shows 2; the value scale wins over the
    // ordinal one when both are set. As a date, day 2 counted from 30 December 1899 is 1 January
    // 1900, and the half day is noon. As relative time, 2.5 days * 86400 = 216000 seconds.
    struct Case
    {
        TQyvDataSetCalculationBase base;
        const char *text;
    } cases[] = {
        {{dsciOrdinalXScale}, "2"},
        {{dsciValueXScale}, "2.5"},
        {{dsciOrdinalXScale, dsciValueXScale}, "2.5"},
        {{dsci1900DateTimeXScale}, "1/1/1900 12:00:00 PM"},
        // Without a Y axis the unit is seconds.
        {{dsciRelativeDateTimeXScale, dsciOrdinalXScale}, "216000s"},
    };
    QString text;
    double value = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        series.GetDataSet()->SetDataSetCalculationBase(c.base);
        EXPECT_EQ(series.GetCellValue(point, 2, text, value), cvtString);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    // The write takes the number as it is: the base left over from the last case is relative time,
    // yet 3.25 is not converted from seconds.
    series.SetCellValue(point, 2, {}, 3.25);
    EXPECT_EQ(point.DateTime, 3.25);
}

TEST(SeriesKinds, YVersusYShowsItsStraightLineInItsInformationAndItsAreaText)
{
    // A negative slope turns the plus of the equation into a minus with the bare number, while the
    // slope line keeps its sign. The third case shows the difference in precision: the information
    // gives 12345.6 in full, the area text rounds to four significant digits, so it becomes
    // 1.235E004 and 0.987654 becomes 0.9877.
    struct Case
    {
        double a0, a1, R2;
        const char *Information; // the lines after the base ones
        const char *AreaText;
    } cases[] = {
        {2.2, 0.6, 0.6, "Regression: Y = 2.2 + 0.6*X\r\nSlope: 0.6\r\nIntercept: 2.2\r\nR\u00B2: 0.6\r\n",
         "Y = 2.2 + 0.6*X (R\u00B2 = 0.6) "},
        {3, -0.125, 1, "Regression: Y = 3 - 0.125*X\r\nSlope: -0.125\r\nIntercept: 3\r\nR\u00B2: 1\r\n",
         "Y = 3 - 0.125*X (R\u00B2 = 1) "},
        {-1.23456, 12345.6, 0.987654,
         "Regression: Y = -1.23456 + 12345.6*X\r\nSlope: 12345.6\r\nIntercept: -1.23456\r\nR\u00B2: 0.987654\r\n",
         "Y = -1.235 + 1.235E004*X (R\u00B2 = 0.9877) "},
    };
    for (const Case &c : cases) {
        TYYSerie series(nullptr);
        series.SetFormatSettings(FormatSettings{});
        // The cast holds because a null data set makes TYYSerie create a TYYDataSet. The line is
        // set directly and no full update follows, since that would fit the line anew.
        auto &line = static_cast<TYYDataSet &>(*series.GetDataSet());
        line.a0 = c.a0;
        line.a1 = c.a1;
        line.R2 = c.R2;
        const QString information = series.SeriesInformation(false);
        EXPECT_TRUE(information.endsWith(QString::fromUtf8(c.Information))) << information.toStdString();
        EXPECT_TRUE(information.startsWith(QStringLiteral("Created\r\nNo of Points: 0\r\n")));
        EXPECT_EQ(series.RegressionText(), QString::fromUtf8(c.AreaText));
    }
}

TEST(SeriesKinds, YVersusYFitsItsLineAtEveryFullUpdate)
{
    // As a saved series is read back, without the inputs that made it: pairs (1, 3), (2, 5),
    // (4, 9) on Y = 1 + 2X.
    TYYSerie series(nullptr);
    auto &pairs = static_cast<TYYDataSet &>(*series.GetDataSet());
    for (const auto &[x, y] : {std::pair{1.0, 3.0}, {2.0, 5.0}, {4.0, 9.0}})
        pairs.AppendPoint(std::make_unique<TYYPoint>(x, y));
    // Naming a point asks for the update of that point only, so the slope is still 0; two null
    // arguments ask for the full update.
    pairs.UpdateDataInformation(pairs.Get(0), nullptr);
    EXPECT_EQ(pairs.a1, 0) << "a point added alone leaves the line to the full update";
    pairs.UpdateDataInformation(nullptr, nullptr);
    // Worked by hand: the slope is (9 - 3) / (4 - 1) = 2 and the intercept 3 - 2 * 1 = 1. The
    // points lie exactly on the line, so R2 is 1. The comparison allows for the last bits of
    // floating-point rounding.
    EXPECT_DOUBLE_EQ(pairs.a0, 1);
    EXPECT_DOUBLE_EQ(pairs.a1, 2);
    EXPECT_DOUBLE_EQ(pairs.R2, 1);
}

TEST(SeriesKinds, BandTrackTextNamesTheNearestPoint)
{
    TEventSerie events(nullptr);
    TVideoSerie video(nullptr);
    // The casts give both list elements one type, without which the braced list could not be
    // deduced.
    for (TSerieObject *series : {static_cast<TSerieObject *>(&events), static_cast<TSerieObject *>(&video)}) {
        series->SetFormatSettings(FormatSettings{});
        series->SetUsedPlotFormat(sacValue);
        for (int i = 1; i <= 5; ++i)
            series->AppendPoint(series->CreateNewPoint(i, 0, i), false);
    }
    EXPECT_EQ(events.TrackText(3.6), QStringLiteral(" Event 4"));
    // Halfway between points 3 and 4 the later one wins.
    EXPECT_EQ(events.TrackText(3.5), QStringLiteral(" Event 4"));
    EXPECT_EQ(events.TrackText(3.2), QStringLiteral(" Event 3"));
    EXPECT_EQ(video.TrackText(1.9), QStringLiteral(" Frame 2"));
}

TEST(SeriesKinds, BandPixelsAndHits)
{
    TEventSerie events(nullptr);
    events.BandRect = TRect{0, 100, 500, 121};
    int32_t x = 0, y = 0;
    // The Y value of 99 has no effect: an event lies on the middle of its band, (100 + 121) / 2 =
    // 110 in whole pixels.
    events.ValuesToXY(1, 1, 99, x, y);
    EXPECT_EQ(y, 110);
    THitPosition position = hpNoHit;
    EXPECT_EQ(events.HitTest(TPoint{250, 110}, position), &events);
    EXPECT_EQ(position, hpClient);
    // The row 130 is below the band's bottom edge at 121, so nothing is hit.
    EXPECT_EQ(events.HitTest(TPoint{250, 130}, position), nullptr);
    EXPECT_EQ(events.TextRows(), 1);

    TVideoSerie video(nullptr);
    video.SetPlotAreaInSuperCoordinates(TRect{10, 20, 510, 320});
    // The two bands differ by 300 pixels, yet y is 30 for both, so a video point does not follow
    // its band.
    for (const TRect &band : {TRect{0, 100, 500, 121}, TRect{0, 400, 500, 421}}) {
        video.BandRect = band;
        video.ValuesToXY(1, 1, 0, x, y);
        EXPECT_EQ(y, 30);
    }
}

TEST(SeriesKinds, EventTableIsItsText)
{
    TEventSerie events(nullptr);
    std::unique_ptr<TXYPoint> created = events.CreateNewPoint(1, 0, 1);
    auto *point = dynamic_cast<TEventPoint *>(created.get());
    ASSERT_NE(point, nullptr);
    events.SetCellValue(*point, 1, QStringLiteral("  Dose "), 0);
    QString text;
    double value = 0;
    EXPECT_EQ(events.GetCellValue(*point, 1, text, value), cvtString);
    // The blanks around the text are gone when it is read back.
    EXPECT_EQ(text, QStringLiteral("Dose"));
    EXPECT_EQ(events.GetCellValueType(1), cvtString);
    EXPECT_EQ(events.GetNoOfColumnsForSeries(true), 1);

    events.SetDrawVerticalLines(true);
    TEventSerie copy(nullptr);
    // A band different from the source's is set first, so that the comparison after Assign proves
    // the rectangle was copied.
    copy.BandRect = TRect{1, 2, 3, 4};
    copy.Assign(events);
    EXPECT_TRUE(copy.GetDrawVerticalLines());
    EXPECT_EQ(copy.BandRect, events.BandRect);
}

} // namespace
