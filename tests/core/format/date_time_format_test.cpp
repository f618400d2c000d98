/*
 * Checks how a TDateTime is turned into text by pattern, with point and comma settings side by
 * side. A table covers the pattern letters, and further tests cover rounding at midnight, the
 * 12-hour clock and settings that refer to themselves. The last test compares the settings taken
 * from the system with what QLocale itself prints.
 */
#include "core/format/date_time_format.h"
#include "date_time_at.h"

#include "core/format/float_format.h"
#include "support/core/pinned_settings.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// One pattern with the text expected under PointSettings and under CommaSettings.
struct DateCase
{
    const char *Format;
    const char *Point;
    const char *Comma;
};

// Tuesday 5 March 2024, 14:07:09.045.
TEST(FormatDateTime, PatternTable)
{
    const TDateTime value = At(2024, 3, 5, 14, 7, 9, 45);
    // A marker later in the pattern switches the hour before it to the 12-hour clock, so 14
    // becomes 2. The form ampm prints the settings' own marker, which is empty under
    // CommaSettings, hence "2 "; am/pm and a/p print their own letters under both. Letters without
    // a meaning, as in "eg", are copied.
    const DateCase cases[] = {
        {"c", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
        {"", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
        {"ddddd tt", "3/5/2024 2:07:09 PM", "05.03.2024 14:07:09"},
        {"ddddd t", "3/5/2024 2:07 PM", "05.03.2024 14:07"},
        {"dddddd", "Tuesday, March 5, 2024", "Dienstag, 5. März 2024"},
        {"d dd ddd dddd", "5 05 Tue Tuesday", "5 05 Di Dienstag"},
        {"m mm mmm mmmm", "3 03 Mar March", "3 03 Mrz März"},
        {"M MM MMM MMMM", "3 03 Mar March", "3 03 Mrz März"},
        {"y yy yyy yyyy", "24 24 2024 2024", "24 24 2024 2024"},
        {"h:n:s", "14:7:9", "14:7:9"},
        {"hh:nn:ss.zzz", "14:07:09.045", "14:07:09.045"},
        {"z zz", "45 045", "45 045"},
        {"hh:mm", "14:07", "14:07"},                   // m after h is minutes
        {"hh:mm dd-mm", "14:07 05-03", "14:07 05-03"}, // ... but not after a d
        {"yyyy/mm/dd", "2024/03/05", "2024.03.05"},
        {"hh:mm am/pm", "02:07 pm", "02:07 pm"},
        {"h:mm AM/PM", "2:07 PM", "2:07 PM"},
        {"h:mm Am/Pm", "2:07 Pm", "2:07 Pm"},
        {"h a/p", "2 p", "2 p"},
        {"h ampm", "2 PM", "2 "},
        {"h 'h' ampm", "2 h PM", "2 h "},    // a quoted h does not end the look-ahead
        {"h, h ampm", "14, 2 PM", "14, 2 "}, // the am/pm belongs to the second hour
        {"'Day' d \"of\" mmmm", "Day 5 of March", "Day 5 of März"},
        {"dd/mm/yyyy 'x", "05/03/2024 x", "05.03.2024 x"}, // an open quote runs to the end
        {"eg", "eg", "eg"},
    };
    for (const DateCase &c : cases) {
        // The texts are decoded as UTF-8 because month names such as März are not ASCII.
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Format), value, PointSettings()), QString::fromUtf8(c.Point))
            << c.Format;
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.Format), value, CommaSettings()), QString::fromUtf8(c.Comma))
            << c.Format;
    }
}

TEST(FormatDateTime, ClockEdges)
{
    const FormatSettings s = PointSettings();
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), s), QStringLiteral("3/5/2024")); // midnight: no time
    // One millisecond is enough for "c" to add the time, although the seconds shown are still
    // zero.
    EXPECT_EQ(FormatDateTime("c", At(2024, 3, 5, 0, 0, 0, 1), s), QStringLiteral("3/5/2024 12:00:00 AM"));
    // On the 12-hour clock hour 0 is written as 12 am and hour 12 as 12 pm.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", At(2024, 3, 5, 0, 30, 0, 0), s), QStringLiteral("12:30 am"));
    EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 5, 12, 0, 0, 0), s), QStringLiteral("12 pm"));
    EXPECT_EQ(FormatDateTime("h am/pm", At(2024, 3, 5, 11, 59, 0, 0), s), QStringLiteral("11 am"));
    // Under half a millisecond before midnight is midnight of the next day.
    const TDateTime almost = EncodeDate(2024, 2, 29) + (MSecsPerDay - 0.4) / MSecsPerDay;
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", almost, s), QStringLiteral("2024-03-01 00:00:00.000"));
    EXPECT_EQ(DateToStr(At(2024, 3, 5, 14, 7, 9, 45), s), QStringLiteral("3/5/2024"));
    EXPECT_EQ(TimeToStr(At(2024, 3, 5, 14, 7, 9, 45), s), QStringLiteral("2:07:09 PM"));
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 5, 14, 7, 9, 45), s), QStringLiteral("3/5/2024 2:07:09 PM"));
}

TEST(FormatDateTime, SettingsThatNameThemselvesStop)
{
    FormatSettings s = PointSettings();
    s.ShortDateFormat = QStringLiteral("ddddd!");
    // The short date format contains ddddd, which asks for the short date again. Each expansion
    // adds one "!", so two marks mean two expansions, after which the inner ddddd gives nothing.
    EXPECT_EQ(FormatDateTime("ddddd", EncodeDate(2024, 3, 5), s), QStringLiteral("!!"));
}

TEST(SystemFormatSettings, FollowsTheSystemLocale)
{
    // Expected values are read from the same locale at run time, so the test is not tied to one
    // language.
    const QLocale locale = QLocale::system();
    const FormatSettings s = SystemFormatSettings();
    EXPECT_EQ(s.DecimalSeparator, locale.decimalPoint().at(0));
    EXPECT_EQ(s.LongMonthNames.size(), 12);
    // The list counts from 0 and QLocale from 1, so index 2 is month 3, March.
    EXPECT_EQ(s.LongMonthNames[2], locale.monthName(3, QLocale::LongFormat));
    // QLocale numbers Monday 1 to Sunday 7.
    EXPECT_EQ(s.LongDayNames[0], locale.dayName(7, QLocale::LongFormat)); // Sunday first
    EXPECT_EQ(StrToFloat(FloatToStr(-1.5e-5, s), s), -1.5e-5);
    // The converted patterns show the date Qt shows, and never a time zone.
    const TDateTime value = At(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(FormatDateTime("ddddd", value, s), locale.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    EXPECT_EQ(FormatDateTime("t", value, s), locale.toString(QTime(14, 7, 9), QLocale::ShortFormat));
    // Qt uses t for the time zone, but FormatDateTime reads t as the short time, so a leftover t
    // would print a second time of day.
    EXPECT_FALSE(s.LongTimeFormat.contains(QLatin1Char('t'), Qt::CaseInsensitive)) << qPrintable(s.LongTimeFormat);
}

} // namespace
