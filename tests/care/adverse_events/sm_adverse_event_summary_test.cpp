/*
 * Checks the operation that turns graded adverse-event points into one percentage bar per period
 * of the day. Each calculation gets its input series and a settings text through Summarize, and
 * its bars are read back through Bars or from the results of Math. An empty settings text leads to
 * the dialog instead, which the tests replace by a callback set as the modal runner; its presets
 * come from the registry, and OK writes them back. The tables of cases share one engine, so
 * results are emptied at the end of each case.
 */
#include "care/adverse_events/adverse_event_series.h"
#include "care/adverse_events/sm_adverse_event_summary.h"
#include "care/dialogs/adv_evnt_summary_dlg.h"
#include "care/dialogs/modal_runner.h"
#include "core/controls/qyv_spin_edit.h"
#include "core/environment/settings_paths.h"
#include "core/points/multivalue_point.h"
#include "core/series/multibar_series.h"
#include "platform/registry/registry.h"
#include "support/settings_sandbox.h"

#include "adverse_event_fixture.h"

#include <QTimeEdit>
#include <cmath>

namespace {

// An adverse-event series of these (time, grade) points.
std::unique_ptr<TAdverseEventSeries> GradeSeries(const QString &Caption,
                                                 const std::vector<std::pair<double, int>> &Points)
{
    auto series = std::make_unique<TAdverseEventSeries>(nullptr);
    TQyvDataSet *dataSet = series->GetDataSet();
    dataSet->SetSilentCaption(Caption);
    for (const auto &[x, grade] : Points)
        dataSet->AddPoint(std::make_unique<TAdverseEventPoint>(x, grade));
    return series;
}

// Converts hours to the unit of X values, a fraction of a day: Hours(6) is 0.25.
double Hours(double h) { return h / HoursPerDay; }

// One bar: X, Y and the three parts.
struct TBar
{
    // End of the period, not its start, in days.
    double X;
    // Percentage of the period's points that have grade 1, 2 or 3.
    double Y;
    // Percentages for grades 1, 2 and 3 in that order; in the expected bars they add up to Y.
    std::vector<double> Parts;
};

// Builds the settings text that makes the dialog unnecessary. Seconds is the start hour counted
// from midnight, so 21600 is 06:00.
QString SummaryXml(int Seconds, int Periods)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><AdverseEventSummary><SyncTimeOfDay>%1"
                          "</SyncTimeOfDay><PeriodsPerDay>%2</PeriodsPerDay></AdverseEventSummary>")
        .arg(Seconds)
        .arg(Periods);
}

class AdverseEventSummaryTest : public AdverseEventTest
{
protected:
    void SetUp() override
    {
        AdverseEventTest::SetUp();
        InitializeSettingsPaths(QStringLiteral("JUXvorel"));
        // Selects the summary as the calculation that DoCalc runs in Summarize.
        Math.SetCalcType(ctAdverseEventSummary);
    }
    void TearDown() override
    {
        // The runner outlives a test, and the lambdas set below capture locals by reference. One
        // left installed would let a later dialog call into a stack frame that is gone.
        SetModalRunner(nullptr);
        AdverseEventTest::TearDown();
    }

    // Adds the inputs, hands over the settings and calculates. An input that the engine refuses
    // fails the test without stopping the calculation. The return value is true after a cancelled
    // dialog as well, so success alone does not mean that there are results.
    bool Summarize(const std::vector<TSerieObject *> &Inputs, const QString &Settings)
    {
        for (TSerieObject *input : Inputs)
            EXPECT_TRUE(Math.AddSeries(*input));
        Math.CustomCalcData = Settings;
        return Math.DoCalc();
    }
    // Copies the points of one result. The at call throws when there is no such result, and the
    // reference cast throws for a point that is not multivalue, so both end the test as a failure.
    std::vector<TBar> Bars(size_t Result = 0) const
    {
        std::vector<TBar> bars;
        for (const auto &point : Math.GetResulTQyvDataSets().at(Result)->GetPoints()) {
            const auto &bar = dynamic_cast<const TMultivaluePoint &>(*point);
            bars.push_back({bar.XValue, bar.YValue, bar.Value});
        }
        return bars;
    }

    // Constructed with the fixture object, so it is in place before SetUp runs and until after
    // TearDown.
    SettingsSandbox Sandbox;
};

TEST_F(AdverseEventSummaryTest, PeriodsFromTheTimeOfDay)
{
    const double d = kDay0;
    struct Case
    {
        const char *Name;
        int Periods;
        std::vector<std::pair<double, int>> Points;
        std::vector<TBar> Bars;
    };
    // A part is the number of points with its grade over the number of points in the period: the
    // grades 1, 0 and 2 give 100/3, 100/3 and 0, and Y is 200/3. Bars run without gaps from the
    // first period with data to the last. Four periods a day from 06:00 last 6 hours each, so data
    // at 07:00 on day 0 and on day 2 gives nine bars, ending from 12:00 on day 0 to 12:00 on day
    // 2.
    const Case cases[] = {
        {"one period a day ends at the next 06:00",
         1,
         {{d + Hours(7), 1}, {d + Hours(12), 0}, {d + 1 + Hours(5), 2}},
         {{d + 1 + Hours(6), 200.0 / 3, {100.0 / 3, 100.0 / 3, 0}}}},
        {"before 06:00 is the period that ends at 06:00",
         1,
         {{d + Hours(5), 3}, {d + Hours(7), 0}},
         {{d + Hours(6), 100, {0, 0, 100}}, {d + 1 + Hours(6), 0, {0, 0, 0}}}},
        {"a day without points gives empty bars",
         4,
         {{d + Hours(7), 1}, {d + 2 + Hours(7), 2}},
         {{d + Hours(12), 100, {100, 0, 0}},
          {d + Hours(18), 0, {0, 0, 0}},
          {d + 1, 0, {0, 0, 0}},
          {d + 1 + Hours(6), 0, {0, 0, 0}},
          {d + 1 + Hours(12), 0, {0, 0, 0}},
          {d + 1 + Hours(18), 0, {0, 0, 0}},
          {d + 2, 0, {0, 0, 0}},
          {d + 2 + Hours(6), 0, {0, 0, 0}},
          {d + 2 + Hours(12), 100, {0, 100, 0}}}},
        {"grade 4 counts in the total only",
         1,
         {{d + Hours(8), 1}, {d + Hours(9), 4}},
         {{d + 1 + Hours(6), 50, {50, 0, 0}}}},
        {"grade 0 only", 1, {{d + Hours(8), 0}, {d + Hours(9), 0}}, {{d + 1 + Hours(6), 0, {0, 0, 0}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TAdverseEventSeries> input = GradeSeries(QStringLiteral("a"), c.Points);
        ASSERT_TRUE(Summarize({input.get()}, SummaryXml(21600, c.Periods)));
        const std::vector<TBar> bars = Bars();
        // Asserted before the loop, which uses one index for both lists.
        ASSERT_EQ(bars.size(), c.Bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].X, c.Bars[i].X, 1e-9) << i;
            EXPECT_NEAR(bars[i].Y, c.Bars[i].Y, 1e-9) << i;
            ASSERT_EQ(bars[i].Parts.size(), 3u);
            for (size_t p = 0; p < 3; ++p)
                EXPECT_NEAR(bars[i].Parts[p], c.Bars[i].Parts[p], 1e-9) << i << " part " << p;
        }
        // Bars reads result 0, so the next case must find its own result there.
        Math.EmptyResulTQyvDataSets();
    }
}

// Checks which period a time falls into; as each point has grade 1, a bar is 100 % and its end is
// what matters. A point exactly on a boundary belongs to the period that starts there: from 06:00,
// the times 05:59 and 06:00 give two bars, ending on 18 Dec and 19 Dec at 06:00.
TEST_F(AdverseEventSummaryTest, EachBarEndsThePeriodFromTheStartHourThatHoldsItsData)
{
    // Data times and the start hour, and the ends of the periods shown (each period is the
    // 1 / PeriodsPerDay day before its end).
    const double dec18 = EncodeDate(2026, 12, 18);
    // Hours past 24 reach the following day: at(28) is 19 Dec 04:00.
    const auto at = [dec18](double Hour, double Minute = 0) { return dec18 + Hours(Hour) + Minute / MinsPerDay; };
    struct Case
    {
        const char *Name;
        double StartHour;
        int Periods;
        std::vector<double> Times;
        std::vector<double> Ends;
    };
    // Three periods a day last 8 hours, so from 06:00 they start at 06:00, 14:00 and 22:00. With
    // four a day, 00:00 and 05:08 share the period from midnight to 06:00.
    const Case cases[] = {
        {"04:51-05:08 from 06:00: 17 Dec 06:00 - 18 Dec 06:00", 6, 1, {at(4, 51), at(5, 8)}, {at(6)}},
        {"04:51-05:08 from 04:00: 18 Dec 04:00 - 19 Dec 04:00", 4, 1, {at(4, 51), at(5, 8)}, {at(28)}},
        {"04:51-05:08 from 00:00: 18 Dec 00:00 - 19 Dec 00:00", 0, 1, {at(4, 51), at(5, 8)}, {at(24)}},
        {"05:08 from 05:08: its own start", 5 + 8 / 60.0, 1, {at(5, 8)}, {at(24 + 5, 8)}},
        {"either side of the start hour: two days", 6, 1, {at(5, 59), at(6)}, {at(6), at(30)}},
        {"four a day, before the start hour", 6, 4, {at(0), at(5, 8)}, {at(6)}},
        {"three a day, 14:00 starts the third", 6, 3, {at(13, 59), at(14)}, {at(14), at(22)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::pair<double, int>> points;
        for (const double t : c.Times)
            points.emplace_back(t, 1);
        const std::unique_ptr<TAdverseEventSeries> input = GradeSeries(QStringLiteral("a"), points);
        // Rounded rather than cut off, since a start hour such as 5 + 8/60 is not exact in binary
        // and must still give 18480 s.
        ASSERT_TRUE(Summarize({input.get()}, SummaryXml(static_cast<int>(std::lround(c.StartHour * 3600)), c.Periods)));
        const std::vector<TBar> bars = Bars();
        ASSERT_EQ(bars.size(), c.Ends.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_NEAR(bars[i].X, c.Ends[i], 1e-9) << i;
            EXPECT_NEAR(bars[i].Y, 100, 1e-9) << i;
        }
        Math.EmptyResulTQyvDataSets();
    }
}

// Two inputs of one calculation give two results in input order. Each takes its caption and its
// ancestor from its own input, and both keep the same settings text.
TEST_F(AdverseEventSummaryTest, EachInputGivesItsOwnSummaryWithOneSettingsText)
{
    const auto a = GradeSeries(QStringLiteral("a"), {{kDay0 + Hours(8), 1}});
    const auto b = GradeSeries(QStringLiteral("b"), {{kDay0 + Hours(9), 2}});
    const QString settings = SummaryXml(21600, 2);
    ASSERT_TRUE(Summarize({a.get(), b.get()}, settings));
    const std::vector<TQyvDataSet *> &results = Math.GetResulTQyvDataSets();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]->GetCaption(), QStringLiteral("Summary (a)"));
    EXPECT_EQ(results[1]->GetCaption(), QStringLiteral("Summary (b)"));
    EXPECT_EQ(results[0]->CustomCalcData, settings);
    EXPECT_EQ(results[1]->CustomCalcData, settings);
    EXPECT_EQ(results[0]->GetUnitInDataSourceY(), QStringLiteral("%"));
    EXPECT_EQ(results[1]->GetAncestorDataSets(), std::vector<TQyvDataSet *>{b->GetDataSet()});
    // Two periods a day from 06:00 put the 09:00 point of b alone in the period that ends at
    // 18:00, hence 100 %.
    EXPECT_NEAR(Bars(1).at(0).Y, 100, 1e-9);
}

// The kind of series decides, not its values: a plain series is refused although its value 5 could
// pass for a number grade.
TEST_F(AdverseEventSummaryTest, OnlyAdverseEventSeriesAreInputs)
{
    const std::unique_ptr<TSerie> plain = InputSeries(QStringLiteral("glu"), {{kDay0, 5}});
    const auto graded = GradeSeries(QStringLiteral("a"), {{kDay0, 1}});
    TSMAdverseEventSummary summary(Math);
    EXPECT_FALSE(summary.HandlesSeries(*plain));
    EXPECT_TRUE(summary.HandlesSeries(*graded));
}

TEST_F(AdverseEventSummaryTest, ResultSeriesAreThreeColouredFullWidthBars)
{
    // The series takes a use of the result it shows; a new one of its own here.
    const std::unique_ptr<TSerieObject> series =
        TSMAdverseEventSummary::NewSeriesInstance(ctAdverseEventSummary, nullptr);
    const auto &bars = dynamic_cast<const TMultibarSeries &>(*series);
    EXPECT_EQ(bars.GetPartCount(), 3);
    // Yellow, orange and red belong to the parts for grades 1, 2 and 3.
    EXPECT_EQ(bars.GetColor(0), RGBToColor(255, 255, 0));
    EXPECT_EQ(bars.GetColor(1), RGBToColor(255, 128, 0));
    EXPECT_EQ(bars.GetColor(2), RGBToColor(255, 0, 0));
    EXPECT_TRUE(bars.GetFullBarWidth());
}

// Checks both directions of the settings text. In memory the start hour is a fraction of a day, in
// the text it is a whole number of seconds.
TEST_F(AdverseEventSummaryTest, SettingsTextInWholeSeconds)
{
    TSMAdverseEventSummary summary(Math);
    summary.SyncTimeOfDay = Hours(6);
    summary.PeriodsPerDay = 4;
    const QString text = summary.Encode();
    EXPECT_TRUE(text.contains(QStringLiteral("<SyncTimeOfDay>21600</SyncTimeOfDay>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<PeriodsPerDay>4</PeriodsPerDay>"))) << text.toStdString();
    // Half a second goes to the even neighbour.
    summary.SyncTimeOfDay = 0.5 / SecsPerDay;
    EXPECT_TRUE(summary.Encode().contains(QStringLiteral("<SyncTimeOfDay>0</SyncTimeOfDay>")));
    // The two halves together single out rounding to even: rounding halves up would turn 0.5 into
    // 1, and cutting off would turn 1.5 into 1.
    summary.SyncTimeOfDay = 1.5 / SecsPerDay;
    EXPECT_TRUE(summary.Encode().contains(QStringLiteral("<SyncTimeOfDay>2</SyncTimeOfDay>")));

    TSMAdverseEventSummary read(Math);
    // An empty text is an expected case and gives false, while a text that breaks off inside a tag
    // throws.
    EXPECT_FALSE(read.Decode(QString()));
    ASSERT_TRUE(read.Decode(SummaryXml(43200, 3)));
    EXPECT_DOUBLE_EQ(read.SyncTimeOfDay, 0.5);
    EXPECT_EQ(read.PeriodsPerDay, 3);
    EXPECT_THROW(read.Decode(QStringLiteral("<AdverseEventSummary><Sync")), std::exception);
}

// Rejecting the dialog leaves no results, yet the calculation still reports success. A caller has
// to look at the results to notice the cancel.
TEST_F(AdverseEventSummaryTest, CancelGivesNoResults)
{
    int shown = 0;
    SetModalRunner([&shown](QDialog &) {
        ++shown;
        return int(QDialog::Rejected);
    });
    const auto a = GradeSeries(QStringLiteral("a"), {{kDay0 + Hours(8), 1}});
    EXPECT_TRUE(Summarize({a.get()}, QString()));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Math.GetResulTQyvDataSets().empty());
}

// Follows the values along the whole path: from the registry into the controls, from the controls
// into the settings text of the result, and back into the registry.
TEST_F(AdverseEventSummaryTest, TheRegistryPresetsTheDialogAndOkWritesIt)
{
    {
        // The inner scope ends this registry object before the calculation reads the key.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(RegPathApplication, true));
        // Stored as a fraction of a day, unlike the seconds in the settings text.
        registry.WriteFloat(QStringLiteral("AESummary SyncTimeOfDay"), Hours(7));
        registry.WriteInteger(QStringLiteral("AESummary PeriodsPerDay"), 6);
    }
    int presetPeriods = 0;
    QTime presetTime;
    // Stands in for the modal loop: it notes the presets first and then enters other values, as a
    // user would before pressing OK.
    SetModalRunner([&](QDialog &Dialog) {
        auto &summary = dynamic_cast<TfrmAdvEvntSummary &>(Dialog);
        EXPECT_EQ(summary.windowTitle(), QStringLiteral("Adverse Event Summary"));
        EXPECT_EQ(summary.GetseditPeriodsPerDay()->GetMinValue(), 1);
        EXPECT_EQ(summary.GetseditPeriodsPerDay()->GetMaxValue(), 48);
        presetPeriods = summary.GetPeriodsPerDay();
        presetTime = summary.GetdtpickerTimeOfDay()->time();
        summary.GetseditPeriodsPerDay()->SetValue(8);
        summary.GetdtpickerTimeOfDay()->setTime(QTime(5, 30));
        return int(QDialog::Accepted);
    });
    const auto a = GradeSeries(QStringLiteral("a"), {{kDay0 + Hours(8), 1}});
    ASSERT_TRUE(Summarize({a.get()}, QString()));
    EXPECT_EQ(presetPeriods, 6);
    EXPECT_EQ(presetTime, QTime(7, 0));

    ASSERT_EQ(Math.GetResulTQyvDataSets().size(), 1u);
    TSMAdverseEventSummary stored(Math);
    // Decoding the text kept with the result shows that the entered values were used and not the
    // presets: 8 periods instead of 6, and 05:30 instead of 07:00.
    ASSERT_TRUE(stored.Decode(Math.GetResulTQyvDataSets()[0]->CustomCalcData));
    EXPECT_EQ(stored.PeriodsPerDay, 8);
    EXPECT_NEAR(stored.SyncTimeOfDay, Hours(5.5), 1e-9);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathApplication));
    EXPECT_NEAR(registry.ReadFloat(QStringLiteral("AESummary SyncTimeOfDay")), Hours(5.5), 1e-9);
    EXPECT_EQ(registry.ReadInteger(QStringLiteral("AESummary PeriodsPerDay")), 8);
}

// With neither a settings text nor stored values the dialog starts with one period a day from
// 06:00. It is rejected here, as just the shown values matter.
TEST_F(AdverseEventSummaryTest, WithoutPresetsTheDialogShowsTheDefaults)
{
    int periods = 0;
    QTime time;
    SetModalRunner([&](QDialog &Dialog) {
        auto &summary = dynamic_cast<TfrmAdvEvntSummary &>(Dialog);
        periods = summary.GetPeriodsPerDay();
        time = summary.GetdtpickerTimeOfDay()->time();
        return int(QDialog::Rejected);
    });
    const auto a = GradeSeries(QStringLiteral("a"), {{kDay0 + Hours(8), 1}});
    Summarize({a.get()}, QString());
    EXPECT_EQ(periods, 1);
    EXPECT_EQ(time, QTime(6, 0));
}

} // namespace
