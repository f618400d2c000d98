/*
 * Tests how one import column turns the text of a cell into a number, and how a list of columns
 * decides which of them give the X value. MakeColumn builds each column from a ColumnSetup; the
 * first two tests put one cell in with SetClip and read it with GetValue, which answers true with
 * a number, answers false with 0, or raises. The list test asks CheckXValueDefinition first and
 * calls Initialize only for a valid definition. The last test puts the same question to
 * ValidateSettings of a single parser, whose settings build up from step to step, so its lines
 * depend on their order.
 */
#include "day_number.h"
#include "platform/base/exception.h"
#include "sources/exchange/text_import/parse_column_list.h"
#include "sources/exchange/text_import/qyv_file_parser.h"
#include "support/qstring_print.h"

#include <QDate>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The settings of one column in a case table. The constructor's defaults let a row name only what
// matters to it: {cdfTime} is a time column with a decimal point, an empty mask and no decimal
// time, which GetValue cannot read.
struct ColumnSetup
{
    ColumnSetup(TCellDataFormat format = cdfYValue, QChar separator = u'.', QString mask = QString(),
                bool decimal = false, TDecimalTimeTypes decimalType = dtDays)
        : Format(format), Separator(separator), Mask(std::move(mask)), Decimal(decimal), DecimalType(decimalType)
    {
    }
    TCellDataFormat Format;
    QChar Separator;
    QString Mask;
    bool Decimal;
    TDecimalTimeTypes DecimalType;
};

// Hands the settings over through the setters; the caller owns the column. The number counts from
// 1 and matters in the list test, where the problem texts name columns by it.
std::unique_ptr<TParseColumn> MakeColumn(const ColumnSetup &setup, int32_t number = 1)
{
    auto column = std::make_unique<TParseColumn>(FormatSettings());
    column->SetNumber(number);
    column->SetDataFormat(setup.Format);
    column->SetUsedDecimalSeparator(setup.Separator);
    column->SetFormatString(setup.Mask);
    column->SetIsSpecialDecimalTimeFormat(setup.Decimal);
    column->SetDecimalTimeType(setup.DecimalType);
    return column;
}

} // namespace

TEST(ParseColumn, GetValueReadsEachFormat)
{
    const std::optional<double> notRead;
    // Times come out in days: 36 decimal hours are 36 / 24 = 1.5, 720 minutes are 720 / 1440 = 0.5
    // and 06:00 is 0.25. With the mask hhh:mm the hours may pass 24, so 36:00 is 1.5 as well.
    struct Case
    {
        const char *Name;
        ColumnSetup Setup;
        QString Clip;
        std::optional<double> Value; // nullopt: answers false
    } cases[] = {
        {"comma separator", {cdfYValue, u','}, "5,5", 5.5},
        {"point separator", {cdfYValue, u'.'}, "-5.25", -5.25},
        {"x value with blanks", {cdfXValue, u'.'}, " 7 ", 7},
        {"exponent", {cdfYValue, u','}, "1,5E3", 1500},
        {"decimal days", {cdfTime, u'.', "", true, dtDays}, "1.5", 1.5},
        {"decimal hours", {cdfTime, u',', "", true, dtHours}, "36", 1.5},
        {"decimal minutes", {cdfTime, u'.', "", true, dtMinutes}, "720", 0.5},
        {"date mask", {cdfTime, u'.', "yyyy-MM-dd"}, "2024-01-02", DayNumber(2024, 1, 2)},
        {"time mask", {cdfTime, u'.', "hh:mm"}, "06:00", 0.25},
        {"date-time mask", {cdfTime, u'.', "yyyy-MM-dd hh:mm"}, "2024-01-02 18:00", DayNumber(2024, 1, 2) + 0.75},
        {"elapsed mask", {cdfTime, u'.', "hhh:mm"}, "36:00", 1.5},
        {"text against a mask", {cdfTime, u'.', "yyyy-MM-dd"}, "tomorrow", notRead},
        {"time without a mask", {cdfTime}, "10:00", notRead},
        {"skip", {cdfSkip}, "1", notRead},
        {"caption", {cdfCaption}, "1", notRead},
        {"event text", {cdfTextValue}, "1", notRead},
    };
    for (const Case &c : cases) {
        auto column = MakeColumn(c.Setup);
        column->SetClip(c.Clip);
        // Starts at -1, so the 0 expected of a cell that was not read can only come from GetValue
        // itself.
        double value = -1;
        const bool read = column->GetValue(value);
        EXPECT_EQ(read, c.Value.has_value()) << c.Name;
        if (c.Value)
            EXPECT_NEAR(value, *c.Value, 1e-9) << c.Name;
        else
            EXPECT_EQ(value, 0) << c.Name;
    }
}

// A number written with the wrong separator raises, in Y, X and decimal time columns alike,
// whereas text that does not fit a time mask only makes GetValue answer false. Callers have to
// handle both outcomes.
TEST(ParseColumn, ANumberThatDoesNotConvertRaises)
{
    for (const ColumnSetup &setup :
         {ColumnSetup{cdfYValue, u','}, ColumnSetup{cdfXValue, u'.'}, ColumnSetup{cdfTime, u'.', "", true, dtHours}})
    {
        auto column = MakeColumn(setup);
        // The cell uses the separator its column does not: "5.5" for the comma column, "5,5" for
        // the two with a point.
        column->SetClip(setup.Separator == u',' ? "5.5" : "5,5");
        double value = 0;
        EXPECT_THROW(column->GetValue(value), EConvertError);
    }
}

TEST(ParseColumnList, TheXDefinitionIsValidForAtMostOneKindOfX)
{
    using Caps = TTheSerieAxisCapabilities;
    struct Case
    {
        const char *Name;
        std::vector<ColumnSetup> Columns;
        bool Valid;
        Caps Capabilities; // when valid
        // Numbers of the columns that give the whole days and the fraction of X, or -1 where X is
        // only the ordinal. One X-Value or elapsed time column is both; a date in column 1 with a
        // time in column 3 gives 1 and 3.
        int32_t IntegerPart;
        int32_t FractionPart;
        // A clash is reported by one shared part: two full dates have year, month and day in
        // common, but the text names the year alone.
        const char *Problem = ""; // when not valid: what step 3 says
    } cases[] = {
        {"values only", {{cdfYValue}}, true, {sacOrdinal}, -1, -1},
        {"x value", {{cdfXValue}, {cdfYValue}}, true, {sacOrdinal, sacValue}, 1, 1},
        {"two x values",
         {{cdfXValue}, {cdfXValue}, {cdfYValue}},
         false,
         {},
         0,
         0,
         "Columns 1 and 2 are both set to X-Value; only one column can give the X value."},
        {"date-time and x value",
         {{cdfTime, u'.', "yyyy-MM-dd hh:mm"}, {cdfXValue}, {cdfYValue}},
         false,
         {},
         0,
         0,
         "Column 1 gives a date or time and column 2 an X-Value; the X value can be of one kind only."},
        {"date and time",
         {{cdfTime, u'.', "yyyy-MM-dd"}, {cdfYValue}, {cdfTime, u'.', "hh:mm"}},
         true,
         {sacOrdinal, sac1900DateTime},
         1,
         3},
        {"two dates",
         {{cdfTime, u'.', "yyyy-MM-dd"}, {cdfTime, u'.', "dd.MM.yyyy"}},
         false,
         {},
         0,
         0,
         "The time formats of columns 1 and 2 both hold the year; each part of the time can come from one column "
         "only."},
        {"date-time and a time",
         {{cdfTime, u'.', "yyyy-MM-dd hh:mm"}, {cdfTime, u'.', "hh:mm"}},
         false,
         {},
         0,
         0,
         "The time formats of columns 1 and 2 both hold the hour; each part of the time can come from one column "
         "only."},
        {"decimal time", {{cdfTime, u'.', "", true, dtHours}, {cdfYValue}}, true, {sacOrdinal, sacElapsedTime}, 1, 1},
        {"elapsed mask", {{cdfYValue}, {cdfTime, u'.', "hhh:mm"}}, true, {sacOrdinal, sacElapsedTime}, 2, 2},
        {"decimal time and a date",
         {{cdfTime, u'.', "", true}, {cdfTime, u'.', "yyyy-MM-dd"}},
         false,
         {},
         0,
         0,
         "Column 1 gives an elapsed time and column 2 a date or time; the X value can be of one kind only."},
        {"unmasked time", {{cdfTime}, {cdfYValue}}, true, {sacOrdinal}, -1, -1},
    };
    for (const Case &c : cases) {
        TParseColumnList columns;
        int32_t number = 1;
        for (const ColumnSetup &setup : c.Columns)
            columns.Add(MakeColumn(setup, number++));
        Caps capabilities;
        QString problem;
        EXPECT_EQ(columns.CheckXValueDefinition(capabilities, &problem), c.Valid) << c.Name;
        EXPECT_EQ(problem, QString::fromLatin1(c.Problem)) << c.Name;
        // For an invalid definition only the verdict and the problem text are compared; the {} and
        // the zeros in its row are not read.
        if (!c.Valid)
            continue;
        EXPECT_EQ(capabilities, c.Capabilities) << c.Name;
        columns.Initialize(flTable);
        EXPECT_EQ(columns.GetXValueColumnIntegerPart(), c.IntegerPart) << c.Name;
        EXPECT_EQ(columns.GetXValueColumnFractionPart(), c.FractionPart) << c.Name;
    }
}

// Values or events in one column are enough, since X can fall back on the ordinal: column 2 with
// event texts makes the settings valid although column 1 is skipped.
TEST(ParseColumnList, ValidateSettingsNeedsAValidXAndAColumnOfValuesOrEvents)
{
    TQyvFileParser parser(nullptr, FormatSettings());
    EXPECT_FALSE(parser.ValidateSettings());
    parser.SetCurrentFormatForColumn(1, cdfSkip);
    EXPECT_FALSE(parser.ValidateSettings());
    parser.SetCurrentFormatForColumn(2, cdfTextValue);
    EXPECT_TRUE(parser.ValidateSettings());
    parser.SetCurrentFormatForColumn(1, cdfXValue);
    parser.SetCurrentFormatForColumn(3, cdfXValue);
    EXPECT_FALSE(parser.ValidateSettings());
    // Column 3 no longer repeats the X-Value of column 1, but as a date-time column it gives a
    // second kind of X, so the settings stay invalid.
    parser.SetCurrentFormatForColumn(3, cdfTime);
    parser.GetParseColumn(3)->SetFormatString("yyyy-MM-dd hh:mm");
    EXPECT_FALSE(parser.ValidateSettings());
    // Column 1 now gives Y values, which leaves column 3 as the only source of X and ends the
    // clash.
    parser.SetCurrentFormatForColumn(1, cdfYValue);
    EXPECT_TRUE(parser.ValidateSettings());
}
