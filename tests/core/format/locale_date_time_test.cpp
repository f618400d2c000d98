/*
 * Checks the parser that reads dates and times as a locale writes them. Cases builds rows of text,
 * settings and options with the expected moment, or none where the text must be refused. One loop
 * sends each row through the Try form and, where a value is expected, through the raising form
 * too, so both must agree. Separate tests cover the error message and dates before day 0.
 */
#include "core/format/locale_date_time.h"
#include "date_time_at.h"

#include "core/format/qyv_str_to_date_time.h"
#include "platform/base/exception.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One millisecond as a fraction of a day, the unit of TDateTime.
constexpr double OneMs = 1.0 / 86400000.0;

// Gives a time with no date part, which is that time on day 0.
TDateTime Time(int Hour, int Minute, int Second = 0, int MilliSecond = 0)
{
    return EncodeTime(Hour, Minute, Second, MilliSecond);
}

// Settings apart from the defaults (M/d/yyyy, h:mm:ss AM/PM) by what Change sets.
template <typename F>
FormatSettings With(F Change)
{
    FormatSettings settings;
    Change(settings);
    return settings;
}

// The default options let a time stand alone but refuse month names such as "15 Mar 2020".
constexpr TLocaleDateTimeOptions Plain{};
// The reverse choice: month names are read, and a time without a date is refused.
constexpr TLocaleDateTimeOptions Written{.TimeAlone = false, .WrittenDates = true};

struct Case
{
    const char *Text;
    FormatSettings Settings;
    TLocaleDateTimeOptions Options;
    // An empty optional marks text that must be refused, which leaves the whole range of TDateTime
    // free for real results.
    std::optional<TDateTime> Expected; // none: not a date-time
};

// A function and not a constant table, because some expected dates depend on the current year.
std::vector<Case> Cases()
{
    const FormatSettings us;
    const FormatSettings german = With([](FormatSettings &s) {
        s.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
        s.DateSeparator = QLatin1Char('.');
        s.DecimalSeparator = QLatin1Char(',');
    });
    const FormatSettings iso = With([](FormatSettings &s) {
        s.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
        s.DateSeparator = QLatin1Char('-');
    });
    const FormatSettings named = With([](FormatSettings &s) { s.ShortDateFormat = QStringLiteral("d mmm yyyy"); });
    // With a window of 0 a two-digit year falls in the current century: in 2026, 2026 / 100 * 100
    // + 24 is 2024.
    const FormatSettings withoutWindow = With([](FormatSettings &s) { s.TwoDigitYearCenturyWindow = 0; });
    const FormatSettings ownMarkers = With([](FormatSettings &s) {
        s.TimeAMString = QStringLiteral("vorm.");
        s.TimePMString = QStringLiteral("nachm.");
    });
    const int year = CurrentYear();
    // With a marker the hour must be 1 to 12, so 13:00 PM and 0:30 AM are refused, and 12:30 AM is
    // half past midnight. An hour without minutes needs a marker: "3 PM" is read, "10" is not. The
    // digits after the seconds are a decimal fraction, so .5 is 500 ms. A year written with four
    // digits is taken as it stands, so 0024 is the year 24 and the century window does not apply.
    return {
        // Date and time in the locale's order and separators.
        {"1/2/2026 3:04:05 PM", us, Plain, At(2026, 1, 2, 15, 4, 5)},
        {"1/2/2026 12:30:00 AM", us, Plain, At(2026, 1, 2, 0, 30)},
        {"1/2/2026 12:30 pm", us, Plain, At(2026, 1, 2, 12, 30)},
        {"1/2/2026 3:04PM", us, Plain, At(2026, 1, 2, 15, 4)},
        {"1/5/2024 10:30 PM", us, Plain, At(2024, 1, 5, 22, 30)},
        {"  1/5/2024   10:00:00  ", us, Plain, At(2024, 1, 5, 10)},
        {"1 / 5 / 2024 10 : 00", us, Plain, At(2024, 1, 5, 10)},
        {"1/5/2024", us, Plain, At(2024, 1, 5)},
        {"05.01.2024 10:15", german, Plain, At(2024, 1, 5, 10, 15)},
        {"15.03.2020 23:59:59", german, Plain, At(2020, 3, 15, 23, 59, 59)},
        {"2020-03-15 07:00:00", iso, Plain, At(2020, 3, 15, 7)},
        {"1/2/2026 1:02:03 nachm.", ownMarkers, Plain, At(2026, 1, 2, 13, 2, 3)},
        {"1/2/2026 1:02:03 vorm.", ownMarkers, Plain, At(2026, 1, 2, 1, 2, 3)},
        {"1/2/2026 3 PM", us, Plain, At(2026, 1, 2, 15)},
        // Seconds with a fraction.
        {"1/2/2026 10:00:00.250", us, Plain, At(2026, 1, 2, 10, 0, 0, 250)},
        {"1/2/2026 10:00:00.5", us, Plain, At(2026, 1, 2, 10, 0, 0, 500)},
        {"05.01.2024 10:00:00,75", german, Plain, At(2024, 1, 5, 10, 0, 0, 750)},
        // Two fields are the current year; short years fall in the century window.
        {"3/15", us, Plain, At(year, 3, 15)},
        {"15.03 10:00", german, Written, At(year, 3, 15, 10)},
        {"06.01.24", german, Plain, At(2024, 1, 6)},
        {"1/6/99", us, Plain, At(1999, 1, 6)},
        {"1/6/24", withoutWindow, Plain, At(year / 100 * 100 + 24, 1, 6)},
        {"1/6/0024", us, Plain, At(24, 1, 6)},
        // A time alone is that time on day 0, where the caller lets it stand alone.
        {"10:30", us, Plain, Time(10, 30)},
        {"3:04:05 PM", us, Plain, Time(15, 4, 5)},
        {"10:30", us, Written, std::nullopt},
        // Written dates: month names and blanks between the fields.
        {"15 Mar 2020 07:00:00", named, Written, At(2020, 3, 15, 7)},
        {"15 March 2020", named, Written, At(2020, 3, 15)},
        {"3/15/2020 1:02:03 PM", us, Written, At(2020, 3, 15, 13, 2, 3)},
        {"3/15/2020", us, Written, At(2020, 3, 15)},
        {"15 Mar 2020", named, Plain, std::nullopt},
        {"15 Foo 2020", named, Written, std::nullopt},
        // Not a date-time.
        {"2/30/2020", us, Plain, std::nullopt},
        {"13/40/2024", us, Plain, std::nullopt},
        {"3/15/2020 25:00:00", us, Plain, std::nullopt},
        {"1/2/2026 13:00 PM", us, Plain, std::nullopt},
        {"1/2/2026 0:30 AM", us, Plain, std::nullopt},
        {"3/15/2020 x", us, Written, std::nullopt},
        {"1/2/", us, Plain, std::nullopt},
        {"1/2/2026 10:", us, Plain, std::nullopt},
        {"1/2/2026 10", us, Plain, std::nullopt},
        {"PM", us, Plain, std::nullopt},
        {"seven", us, Plain, std::nullopt},
        {"xyz", us, Plain, std::nullopt},
        {"Time", us, Written, std::nullopt},
        {"7", us, Plain, std::nullopt},
        {"", us, Plain, std::nullopt},
        {"", us, Written, std::nullopt},
    };
}

TEST(LocaleDateTime, ReadsWhatTheLocaleWrites)
{
    for (const Case &c : Cases()) {
        // Adds the row's text to a failure message, as the checks below do not print it
        // themselves.
        SCOPED_TRACE(c.Text);
        const QString text = QString::fromUtf8(c.Text);
        // No row expects -1, so it shows both a success that stored nothing and a refusal that
        // changed the value.
        TDateTime value = -1;
        ASSERT_EQ(TryLocaleStrToDateTime(text, value, c.Settings, c.Options), c.Expected.has_value());
        if (c.Expected) {
            // Half a millisecond absorbs the rounding of day fractions and still tells
            // neighbouring milliseconds apart.
            EXPECT_NEAR(value, *c.Expected, OneMs / 2);
            EXPECT_NEAR(LocaleStrToDateTime(text, c.Settings, c.Options), *c.Expected, OneMs / 2);
        } else {
            EXPECT_EQ(value, -1) << "the value is left alone";
        }
    }
}

TEST(LocaleDateTime, RaisesWithTheText)
{
    try {
        LocaleStrToDateTime(QStringLiteral("seven"), FormatSettings());
        // Reached only if the call returned, which would otherwise let the test pass without
        // checking the message.
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'seven' is not a valid date and time"));
    }
}

// Before the epoch the time of day still counts forward from midnight.
TEST(LocaleDateTime, TimeCountsForwardBeforeTheEpoch)
{
    // 29 December 1899 is day -1. For negative values the fraction is the size of the time of day,
    // so 6:00 gives -1 - 0.25 = -1.25. Plainly adding date and time, as At does, would give -0.75,
    // which is why the expected value is written out.
    const TDateTime value = LocaleStrToDateTime(QStringLiteral("12/29/1899 6:00"), FormatSettings());
    EXPECT_NEAR(value, -1.25, OneMs);
}

} // namespace
