/*
 * Checks that text is read as a date and time by the format settings passed in, not by one fixed
 * order. A table pairs each text with its settings and either the expected moment or a refusal.
 */
#include "sources/readers/monitoring/locale_date_time.h"
#include "ulvar_fixture.h"

TEST(LocaleDateTime, ReadsDatesAndTimesInTheLocalesOrder)
{
    FormatSettings us; // M/d/yyyy, h:mm:ss AM/PM
    FormatSettings german;
    german.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    german.DateSeparator = QLatin1Char('.');
    FormatSettings iso;
    iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    iso.DateSeparator = QLatin1Char('-');
    FormatSettings named;
    // The texts for this format have blanks between the parts, and both "Mar" and "March" are
    // accepted for mmm.
    named.ShortDateFormat = QStringLiteral("d mmm yyyy");
    struct Case
    {
        const char *Text;
        const FormatSettings *Settings;
        bool Ok;
        TDateTime Expected;
    };
    const Case cases[] = {
        {"3/15/2020 1:02:03 PM", &us, true, At(2020, 3, 15, 13, 2, 3)},
        {"3/15/2020 12:30 AM", &us, true, At(2020, 3, 15, 0, 30)},
        {"3/15/2020", &us, true, At(2020, 3, 15, 0)},
        {"15.03.2020 23:59:59", &german, true, At(2020, 3, 15, 23, 59, 59)},
        {"2020-03-15 07:00:00", &iso, true, At(2020, 3, 15, 7)},
        {"15 Mar 2020 07:00:00", &named, true, At(2020, 3, 15, 7)},
        {"15 March 2020", &named, true, At(2020, 3, 15, 0)},
        {"2/30/2020", &us, false, 0},
        {"3/15/2020 25:00:00", &us, false, 0},
        {"3/15/2020 x", &us, false, 0},
        {"Time", &us, false, 0},
        {"", &us, false, 0},
    };
    // The value is compared just for accepted texts, within a tolerance, because a time is a
    // binary fraction of a day and seldom exact.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        TDateTime value = 0;
        EXPECT_EQ(TryStrToDateTimeByLocale(QString::fromLatin1(c.Text), value, *c.Settings), c.Ok);
        if (c.Ok) {
            EXPECT_NEAR(value, c.Expected, kOneMs);
        }
    }
}
