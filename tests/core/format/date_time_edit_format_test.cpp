/*
 * Checks the translation of a date-time pattern into the display format of a Qt date-time edit.
 * The tests compare the translated text first, then let QDateTime print with it, which shows that
 * Qt reads the quoting as intended.
 */
#include "core/format/date_time_edit_format.h"

#include "support/qstring_print.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

struct TEditFormatCase
{
    const char *Pattern;
    const char *Expected;
};

FormatSettings GermanLikeSettings()
{
    // In the patterns "/" and ":" stand for the configured separators, so dd/mm/yyyy comes out as
    // 14.03.2023 and hh:nn:ss as 18.05.09.
    FormatSettings settings;
    settings.DateSeparator = QLatin1Char('.');
    settings.TimeSeparator = QLatin1Char('.');
    settings.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    return settings;
}

} // namespace

TEST(DateTimeEditFormat, GivesTheEditTheFieldsAndSeparatorsOfThePattern)
{
    // Months become M and minutes m, whichever letter the pattern used: mm after h stays mm, while
    // mmm becomes MMM. Separators and literals are quoted so that Qt does not take them for
    // fields.
    const TEditFormatCase cases[] = {
        {"M/d/yyyy", "M'/'d'/'yyyy"},
        {"h:mm:ss AMPM", "h':'mm':'ss' 'AP"},
        {"h:mm:ss am/pm", "h':'mm':'ss' 'ap"},
        {"hh:nn", "hh':'mm"},
        {"yy-mmm-dd", "yy'-'MMM'-'dd"},
        {"dddd mmmm", "dddd' 'MMMM"},
        {"hh:nn:ss.zzz", "hh':'mm':'ss'.'zzz"},
        {"'at' h", "'at 'h"},
        {"\"o'clock\" h", "'o''clock 'h"},
        {"ddddd", "M'/'d'/'yyyy"},
        {"tt", "h':'mm':'ss' 'AP"},
        // Letters the edit has no field for are left out.
        {"yyyy ww", "yyyy' '"},
    };
    for (const TEditFormatCase &c : cases)
        EXPECT_EQ(DateTimeEditFormat(QString::fromLatin1(c.Pattern), FormatSettings()), QString::fromLatin1(c.Expected))
            << c.Pattern;
}

TEST(DateTimeEditFormat, UsesTheSettingsSeparatorsAndFormats)
{
    const FormatSettings settings = GermanLikeSettings();
    EXPECT_EQ(DateTimeEditFormat(settings.ShortDateFormat, settings), QStringLiteral("dd'.'MM'.'yyyy"));
    EXPECT_EQ(DateTimeEditFormat(QStringLiteral("c"), settings), QStringLiteral("dd'.'MM'.'yyyy' 'hh'.'mm'.'ss"));
    // An empty pattern means the same as "c": short date, a blank, long time.
    EXPECT_EQ(DateTimeEditFormat(QString(), settings), DateTimeEditFormat(QStringLiteral("c"), settings));
}

TEST(DateTimeEditFormat, ShowsInAnEditWhatFormatDateTimeWould)
{
    const FormatSettings settings = GermanLikeSettings();
    const QDateTime moment(QDate(2023, 3, 14), QTime(18, 5, 9));
    EXPECT_EQ(moment.toString(DateTimeEditFormat(QStringLiteral("c"), settings)),
              QStringLiteral("14.03.2023 18.05.09"));
    // The pattern holds two adjacent literals, 'it' and 's'. Passing the doubled quote on would
    // make Qt print an apostrophe.
    EXPECT_EQ(moment.toString(DateTimeEditFormat(QStringLiteral("'it''s' h"), settings)), QStringLiteral("its 18"));
    EXPECT_EQ(moment.toString(DateTimeEditFormat(QStringLiteral("\"o'clock\" h"), settings)),
              QStringLiteral("o'clock 18"));
}
