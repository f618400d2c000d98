/*
 * Supplies fixed format settings, so that expected texts can be written out literally.
 * PointSettings and CommaSettings give two complete locales, while Pinned starts from the same
 * defaults as PointSettings and changes single fields through chained calls before converting to
 * FormatSettings.
 */
#pragma once

#include "core/format/format_settings.h"
#include "support/qstring_print.h"

// The two locales the tables are written for: the original's English defaults, and a German
// one with a decimal comma.
inline FormatSettings PointSettings() { return FormatSettings(); }

inline FormatSettings CommaSettings()
{
    FormatSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    // The comma is already the decimal separator, so lists need another sign: "1,5;2,5" still
    // splits into two numbers.
    s.ListSeparator = QLatin1Char(';');
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.TimeAMString = QString();
    s.TimePMString = QString();
    s.ShortMonthNames = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    s.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    s.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    // Day names start with Sunday, in the short and the long list alike, so both must keep the
    // same order.
    s.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    return s;
}

// Settings for one test, from the English defaults, naming only what the test depends on:
// Pinned().Decimal(',').ShortDate("yyyy/mm/dd").
class Pinned
{
public:
    // Changes this one field only: after Decimal(',') the thousands separator keeps its default
    // until Thousands is called too.
    Pinned &Decimal(char c) { return Set(FSettings.DecimalSeparator, c); }
    Pinned &Thousands(char c) { return Set(FSettings.ThousandSeparator, c); }
    Pinned &DateSeparator(char c) { return Set(FSettings.DateSeparator, c); }
    Pinned &TimeSeparator(char c) { return Set(FSettings.TimeSeparator, c); }
    Pinned &ShortDate(const char *format) { return Set(FSettings.ShortDateFormat, format); }
    Pinned &LongTime(const char *format) { return Set(FSettings.LongTimeFormat, format); }
    // Returns a copy, so the settings outlive the temporary Pinned that a chain is usually built
    // on.
    operator FormatSettings() const { return FSettings; }

private:
    Pinned &Set(QChar &field, char c)
    {
        field = QLatin1Char(c);
        return *this;
    }
    Pinned &Set(QString &field, const char *text)
    {
        field = QString::fromUtf8(text);
        return *this;
    }
    FormatSettings FSettings;
};
