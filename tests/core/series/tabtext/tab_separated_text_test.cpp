/*
 * Runs pasted text through ConvertTabSeparatedTextToSeries and compares the series that come out.
 * In a table of several columns the first supplies X and settles its axis formats, the later ones
 * fill the series, and header lines above the data supply captions. Most inputs are rows of one
 * table behind a single parameterised test. The other tests hand over series made beforehand,
 * change the regional settings or listen to the data sets, and several share ExpectSeries, which
 * takes expected results written out by hand.
 */
#include "core/series/tab_separated_text.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/qyv600_serie.h"
#include "core/series/serie.h"
#include "support/core/recording_subscriber.h"

#include <gtest/gtest.h>

namespace {

using TSeriesList = std::vector<std::unique_ptr<TSerieObject>>;

// OrdinalsOneAndThree and Cases copy this caption and the axis formats while the statics are being
// initialised. That runs in order of definition within one source file, so these constants must
// stay above them.
const QString Pasted = QStringLiteral("Pasted Series");
const TTheSerieAxisCapabilities DateTimeX{sac1900DateTime, sacOrdinal};
const TTheSerieAxisCapabilities ElapsedX{sacOrdinal, sacElapsedTime};
const TTheSerieAxisCapabilities ValueX{sacValue, sacOrdinal};
// A single column has no X of its own, so the ordinal serves: under the header "Glucose" the cells
// 12 and 13 get X 1 and 2.
const TTheSerieAxisCapabilities OrdinalX{sacOrdinal};

struct ExpectedPoint
{
    // Days for dates and elapsed times, so 1:30:00 is 1.5 / 24 = 0.0625; the plain number for a
    // value column.
    double X;
    // Events are expected at 1 whatever their text says: the cell "7" in an event column still
    // gives 1 here and "7" in Text.
    double Y;
    // The line's number counted from the first data line. Empty and skipped lines count too, so a
    // point can have ordinal 3 while being the second in its set.
    int32_t Ordinal;
    QString Text; // events only
};

struct ExpectedSerie
{
    bool Event;
    QString Caption;
    TTheSerieAxisCapabilities FormatsX;
    std::vector<ExpectedPoint> Points;
};

struct TextCase
{
    const char *Name;
    QString Text;
    std::vector<ExpectedSerie> Series;
};

// Day numbers written out: 5 January 2024 is day 45296 (1 January 2024 is 45292).
constexpr double Jan5th2024 = 45296;

// A day has 1440 minutes, so 22:30 on day 45296 is 45296 + 1350 / 1440 = 45296.9375.
double At(double Day, int hour, int minute) { return Day + (hour * 60 + minute) / 1440.0; }

// A failing ASSERT leaves only this function, not the test that called it, so statements after a
// call still run and must not rely on the comparison having succeeded.
void ExpectSeries(const TSeriesList &List, const std::vector<ExpectedSerie> &Expected)
{
    ASSERT_EQ(List.size(), Expected.size());
    for (size_t s = 0; s < List.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "series " << s);
        const TSerieObject *serie = List[s].get();
        ASSERT_NE(serie, nullptr);
        const ExpectedSerie &want = Expected[s];
        // The cast also accepts derived classes. That lets the prefilled test hand in TQyv600Serie
        // objects under Event = false and check their exact class itself.
        if (want.Event)
            EXPECT_NE(dynamic_cast<const TEventSerie *>(serie), nullptr);
        else
            EXPECT_NE(dynamic_cast<const TSerie *>(serie), nullptr);
        EXPECT_EQ(serie->GetCaption(), want.Caption);
        const TQyvDataSet &dataSet = *serie->GetDataSet();
        EXPECT_EQ(dataSet.GetSupportedAxisFormats_X(), want.FormatsX);
        EXPECT_TRUE(dataSet.GetOrdinalValuesHasBeenSet());
        // Has to stop here on a mismatch, because the loop below uses the same index for the data
        // set and for want.Points.
        ASSERT_EQ(dataSet.Count(), static_cast<int32_t>(want.Points.size()));
        for (int32_t p = 0; p < dataSet.Count(); ++p) {
            SCOPED_TRACE(testing::Message() << "point " << p);
            const TXYPoint *point = dataSet.Get(p);
            const ExpectedPoint &wantPoint = want.Points[static_cast<size_t>(p)];
            // Day fractions are sums of rounded quotients, so exact equality could fail on the
            // last bits. The tolerance of 1e-9 day is under a tenth of a millisecond, far finer
            // than the seconds used in the texts.
            EXPECT_NEAR(point->XValue, wantPoint.X, 1e-9);
            EXPECT_DOUBLE_EQ(point->YValue, wantPoint.Y);
            EXPECT_EQ(point->OrdinalNo, wantPoint.Ordinal);
            if (want.Event) {
                const auto *event = dynamic_cast<const TEventPoint *>(point);
                // Guards the dereference below: a plain point in an event series ends the
                // comparison instead of crashing the test.
                ASSERT_NE(event, nullptr);
                EXPECT_EQ(event->GetText(), wantPoint.Text);
            }
        }
    }
}

class TabSeparatedTextTable : public testing::TestWithParam<TextCase>
{};

TEST_P(TabSeparatedTextTable, GivesTheseSeries)
{
    // Starts empty, so every series in the result was made by the converter. The prefilled tests
    // further down cover a list that already holds some.
    TSeriesList list;
    ConvertTabSeparatedTextToSeries(GetParam().Text, list, Pasted, FormatSettings());
    ExpectSeries(list, GetParam().Series);
}

// Shared by the three cases that differ only in their line breaks. The empty line between the data
// lines gives no point but takes ordinal 2, so the second point gets 3.
const ExpectedSerie OrdinalsOneAndThree{false, Pasted, ValueX, {{1, 5, 1, {}}, {2, 6, 3, {}}}};

// Captions too few for the columns are dropped: "X, A" over four columns leaves three series with
// the fallback. A column whose first filled cell is text becomes an event series: E starts with
// "start" and keeps 7 as text, while V starts with 5 and drops "note". An X cell that cannot be
// read ends the parse, so "1,5" also loses the valid line after it, whereas an empty X cell skips
// just its own line. Nine header lines before the data work, ten give nothing.
const TextCase Cases[] = {
    {"EmptyText", "", {}},
    {"OnlyLineBreaks", "\r\n\r\n\n\r", {}},
    {"SingleColumnWithoutHeader", "12\r\n13\r\n14", {}},
    {"SingleColumnWithHeader", "Glucose\r\n12\r\n13", {{false, "Glucose", OrdinalX, {{1, 12, 1, {}}, {2, 13, 2, {}}}}}},
    {"HeaderLinesJoinTheirWords", "Glucose\nmM\n12", {{false, "Glucose mM", OrdinalX, {{1, 12, 1, {}}}}}},
    {"SingleColumnUnderTwoCaptions", "A\tB\r\n12\r\n13", {}},
    {"DateTimeColumn",
     "Time\tGlucose\tLactate\r\n1/5/2024 10:00:00\t5.5\t1.2\r\n1/5/2024 10:30 PM\t6\t1.4\r\n",
     {{false, "Glucose", DateTimeX, {{At(Jan5th2024, 10, 0), 5.5, 1, {}}, {At(Jan5th2024, 22, 30), 6, 2, {}}}},
      {false, "Lactate", DateTimeX, {{At(Jan5th2024, 10, 0), 1.2, 1, {}}, {At(Jan5th2024, 22, 30), 1.4, 2, {}}}}}},
    {"ElapsedTimeColumn",
     "Time\tA\r\n1:30:00\t4\r\n25:00:15\t5",
     {{false, "A", ElapsedX, {{1.5 / 24, 4, 1, {}}, {25.0 / 24 + 15.0 / 86400, 5, 2, {}}}}}},
    {"NumberColumn", "X\tA\r\n0.5\t-2e1\r\n1.5\t3", {{false, "A", ValueX, {{0.5, -20, 1, {}}, {1.5, 3, 2, {}}}}}},
    {"TwoCaptionsOverThreeColumnsTakeTheFallback",
     "X\tA\r\n1\t2\t3\t4",
     {{false, Pasted, ValueX, {{1, 2, 1, {}}}},
      {false, Pasted, ValueX, {{1, 3, 1, {}}}},
      {false, Pasted, ValueX, {{1, 4, 1, {}}}}}},
    {"EventColumnTakesNumbersAsTextAndValueColumnDropsText",
     "T\tE\tV\r\n1\tstart \t5\r\n2\t7\tnote\r\n3\t\t8",
     {{true, "E", ValueX, {{1, 1, 1, "start"}, {2, 1, 2, "7"}}}, {false, "V", ValueX, {{1, 5, 1, {}}, {3, 8, 3, {}}}}}},
    {"EmptyLineRaisesTheOrdinalCrLf", "1\t5\r\n\r\n2\t6", {OrdinalsOneAndThree}},
    {"EmptyLineRaisesTheOrdinalLf", "1\t5\n\n2\t6", {OrdinalsOneAndThree}},
    {"EmptyLineRaisesTheOrdinalCr", "1\t5\r\r2\t6", {OrdinalsOneAndThree}},
    {"ElevenHeaderLines", QString("h\r\n").repeated(11) + "1\t2", {}},
    {"TenHeaderLinesEndTheParse", QString("h\r\n").repeated(10) + "1\t2", {}},
    {"NineHeaderLinesAndData",
     QString("h\r\n").repeated(7) + "X\r\nA\tB\r\n1\t2",
     {{false, "B", ValueX, {{1, 2, 1, {}}}}}},
    {"SingleColumnLinesBeforeTheFirstTabAreLost",
     "1\r\n2\t5\r\n3\t6",
     {{false, Pasted, ValueX, {{2, 5, 2, {}}, {3, 6, 3, {}}}}}},
    {"UnreadableDateTimeEndsTheParse",
     "1/5/2024 10:00\t1\r\nxyz\t2\r\n1/6/2024\t3",
     {{false, Pasted, DateTimeX, {{At(Jan5th2024, 10, 0), 1, 1, {}}}}}},
    {"MalformedNumberInTheXColumnEndsTheParse",
     "X\tA\r\n1\t2\r\n1,5\t3\r\n2\t4",
     {{false, "A", ValueX, {{1, 2, 1, {}}}}}},
    {"RaggedRowsAndEmptyCells",
     "X\tA\tB\r\n1\t\t3\r\n2\t4",
     {{false, "A", ValueX, {{2, 4, 2, {}}}}, {false, "B", ValueX, {{1, 3, 1, {}}}}}},
    {"ColumnsWithoutCellsArePacked", "X\tA\tB\tC\r\n1\t\t\t5", {{false, "C", ValueX, {{1, 5, 1, {}}}}}},
    {"EmptyFirstFieldOfTheHeader",
     "\tA\tB\r\n1\t2\t3",
     {{false, "A", ValueX, {{1, 2, 1, {}}}}, {false, "B", ValueX, {{1, 3, 1, {}}}}}},
    {"TrailingTabOfTheHeaderAddsNoCaption", "X\tA\t\r\n1\t2\t", {{false, "A", ValueX, {{1, 2, 1, {}}}}}},
    {"DataLineWithEmptyFirstFieldIsSkipped",
     "X\tA\r\n1\t2\r\n\t9\r\n3\t4",
     {{false, "A", ValueX, {{1, 2, 1, {}}, {3, 4, 3, {}}}}}},
    {"TextEndsAtNul",
     QString("X\tA\r\n1\t2\r\n") + QChar(u'\0') + QString("3\t4"),
     {{false, "A", ValueX, {{1, 2, 1, {}}}}}},
    {"OtherControlCharactersBreakLines",
     "X\tA\x01"
     "1\t2",
     {{false, "A", ValueX, {{1, 2, 1, {}}}}}},
};

// GoogleTest needs each generated name to be unique and free of spaces and punctuation, which is
// why the case names are written as single words.
INSTANTIATE_TEST_SUITE_P(Texts, TabSeparatedTextTable, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.Name); });

// The analyzer reader hands over four series of its own; the values land in them in column
// order and no series is added.
TEST(TabSeparatedTextPrefilled, FourAnalyzerSeriesReceiveTheirColumns)
{
    for (const bool withHeader : {true, false}) {
        SCOPED_TRACE(withHeader ? "with header" : "without header");
        TSeriesList list;
        // Plain pointers remembered before the conversion; the list keeps ownership. They show
        // afterwards that the objects were filled in place and not replaced.
        std::vector<const TSerieObject *> given;
        for (int i = 0; i < 4; ++i) {
            list.push_back(std::make_unique<TQyv600Serie>(nullptr));
            // A caption that neither the header nor the fallback produces, so a series whose
            // caption was left alone shows up in both rounds.
            list.back()->SetCaption(QStringLiteral("-"));
            given.push_back(list.back().get());
        }
        const QString header = withHeader ? QStringLiteral("Time\tGlu\tLac\tPyr\tGly\r\n") : QString();
        ConvertTabSeparatedTextToSeries(header + "1/5/2024 10:00\t1\t2\t3\t4\r\n1/5/2024 10:30\t5\t6\t7\t8\r\n", list,
                                        QStringLiteral("(Pasted Series)"), FormatSettings());
        const QStringList captions =
            withHeader ? QStringList{"Glu", "Lac", "Pyr", "Gly"} : QStringList(4, QStringLiteral("(Pasted Series)"));
        std::vector<ExpectedSerie> expected;
        // Series i takes column i + 1, so for i = 2 the two lines give 3 and 7.
        for (int i = 0; i < 4; ++i)
            expected.push_back({false,
                                captions[i],
                                DateTimeX,
                                {{At(Jan5th2024, 10, 0), 1.0 + i, 1, {}}, {At(Jan5th2024, 10, 30), 5.0 + i, 2, {}}}});
        ExpectSeries(list, expected);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(list[i].get(), given[i]);
            EXPECT_EQ(list[i]->ClassName(), QStringLiteral("TQyv600Serie"));
        }
    }
}

// The kind of a series handed over wins over the look of its cells: 42 is a number but becomes the
// text of an event. The third column has no series waiting, so one is added, and 7 makes it a
// value series.
TEST(TabSeparatedTextPrefilled, EventSeriesGivenTakesNumbersAsEvents)
{
    TSeriesList list;
    list.push_back(std::make_unique<TEventSerie>(nullptr));
    ConvertTabSeparatedTextToSeries("1\t42\t7", list, Pasted, FormatSettings());
    ExpectSeries(list, {{true, Pasted, ValueX, {{1, 1, 1, "42"}}}, {false, Pasted, ValueX, {{1, 7, 1, {}}}}});
}

// Both lines are read as header. The series handed over stays in the list without points, and its
// caption is the fallback, not the words of the text.
TEST(TabSeparatedTextPrefilled, NoDataLineLeavesTheXFormatsButSetsCaptions)
{
    TSeriesList list;
    list.push_back(std::make_unique<TSerie>(nullptr));
    const TTheSerieAxisCapabilities before = list[0]->GetDataSet()->GetSupportedAxisFormats_X();
    ConvertTabSeparatedTextToSeries("Hello\r\nWorld\r\n", list, Pasted, FormatSettings());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetCaption(), Pasted);
    EXPECT_EQ(list[0]->GetDataSet()->GetSupportedAxisFormats_X(), before);
    EXPECT_TRUE(list[0]->GetDataSet()->GetOrdinalValuesHasBeenSet());
    EXPECT_EQ(list[0]->GetDataSet()->Count(), 0);
}

// Numbers and times follow the settings given, not the process's locale.
TEST(TabSeparatedTextSettings, RegionalSeparatorsAndDateOrder)
{
    FormatSettings settings;
    settings.DecimalSeparator = QLatin1Char(',');
    settings.DateSeparator = QLatin1Char('.');
    // Day first, so "05.01.2024" is the same 5 January that the default settings read from
    // "1/5/2024" elsewhere in these tests.
    settings.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    TSeriesList list;
    ConvertTabSeparatedTextToSeries("Zeit\tWert\r\n05.01.2024 10:15\t5,5\r\n06.01.24\t2,5\r\n07.01.2024\t1.5", list,
                                    Pasted, settings);
    // A two-digit year falls in the century window; "1.5" is text with a comma as decimal
    // separator, which a value column drops.
    ExpectSeries(list,
                 {{false, "Wert", DateTimeX, {{At(Jan5th2024, 10, 15), 5.5, 1, {}}, {Jan5th2024 + 1, 2.5, 2, {}}}}});

    // A time without a date counts as elapsed time: 2:05:30 is 7530 seconds, or 7530 / 86400 =
    // 0.08715 day.
    TSeriesList elapsed;
    ConvertTabSeparatedTextToSeries("2:05:30\t1,25", elapsed, Pasted, settings);
    ExpectSeries(elapsed, {{false, Pasted, ElapsedX, {{2.0 / 24 + 5.0 / 1440 + 30.0 / 86400, 1.25, 1, {}}}}});
}

// The first X cell makes this a date column. Month 13 cannot be read as a date, so the parse ends
// there and the valid third line is lost as well.
TEST(TabSeparatedTextSettings, InvalidCalendarDateIsNoDateTime)
{
    TSeriesList list;
    ConvertTabSeparatedTextToSeries("X\tA\r\n1/5/2024\t1\r\n13/40/2024\t2\r\n1/6/2024\t3", list, Pasted,
                                    FormatSettings());
    ExpectSeries(list, {{false, "A", DateTimeX, {{Jan5th2024, 1, 1, {}}}}});
}

} // namespace

// A pasted table of 10^4 lines whose X runs backwards reaches each series in one hand-over, told
// once, with the points in the table's order, as appending them line by line left them.
TEST(TabSeparatedTextPrefilled, TenThousandLinesArriveWithOneAnnouncementASeriesInTheTablesOrder)
{
    constexpr int kLines = 10000;
    TRecordingSubscriber values; // outlive the series, which tell them of their end
    TRecordingSubscriber events;
    TSeriesList list;
    list.push_back(std::make_unique<TSerie>(nullptr));
    list.push_back(std::make_unique<TEventSerie>(nullptr));
    // Subscribed before the conversion, so that announcements made while the points arrive are
    // recorded too.
    values.Subscribe(*list[0]->GetDataSet());
    events.Subscribe(*list[1]->GetDataSet());
    QString text = QStringLiteral("X\tValue\tNote\r\n");
    // X falls from 10000 to 1, so sorting by X would reverse the lines and fail the comparison
    // below.
    for (int i = 0; i < kLines; ++i)
        text += QStringLiteral("%1\t%2\tn%3\r\n").arg(kLines - i).arg(i * 0.5).arg(i % 7);
    ConvertTabSeparatedTextToSeries(text, list, Pasted, FormatSettings());
    ASSERT_EQ(list.size(), 2u);
    for (const TRecordingSubscriber *subscriber : {&values, &events}) {
        // One update for the whole table; an announcement per point or a sort would appear as
        // further entries, which the inner loop rejects.
        EXPECT_EQ(subscriber->Events.count(QStringLiteral("HasBeenUpdated")), 1)
            << subscriber->Events.join(' ').toStdString();
        for (const QString &event : subscriber->Events)
            EXPECT_FALSE(event.startsWith(QStringLiteral("Point")) || event == QStringLiteral("Sorted"))
                << event.toStdString();
    }
    const TQyvDataSet &valueSet = *list[0]->GetDataSet();
    const TQyvDataSet &eventSet = *list[1]->GetDataSet();
    ASSERT_EQ(valueSet.Count(), kLines);
    ASSERT_EQ(eventSet.Count(), kLines);
    // A single ASSERT per line stops at the first wrong one instead of printing up to ten thousand
    // failures. The values are whole numbers and halves, which a double holds exactly, so == is
    // enough.
    for (int i = 0; i < kLines; ++i) {
        const TXYPoint &value = *valueSet.Get(i);
        ASSERT_TRUE(value.XValue == kLines - i && value.YValue == i * 0.5 && value.OrdinalNo == i + 1) << "line " << i;
        const auto *event = dynamic_cast<const TEventPoint *>(eventSet.Get(i));
        ASSERT_TRUE(event && event->XValue == kLines - i && event->GetText() == QStringLiteral("n%1").arg(i % 7))
            << "line " << i;
    }
    EXPECT_EQ(list[0]->GetCaption(), QStringLiteral("Value"));
}
