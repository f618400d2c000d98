/*
 * Supplies format settings with set values, so that expected texts can be written as literals.
 */
#pragma once

#include "core/util/format_settings.h"
#include "support/qstring_print.h"

// The two locales the tables are written for: the original's English defaults, and a German
// one with a decimal comma.
inline FormatSettings PointSettings() { return FormatSettings(); }

// Starts from the default settings and overwrites fields one by one, so a field not named here
// keeps its default.
inline FormatSettings CommaSettings()
{
    FormatSettings s;
    s.DecimalSeparator = QLatin1Char(',');
    s.ThousandSeparator = QLatin1Char('.');
    s.DateSeparator = QLatin1Char('.');
    s.TimeSeparator = QLatin1Char(':');
    s.ListSeparator = QLatin1Char(';');
    // The slash stands for DateSeparator, so 5 March 2024 comes out as 05.03.2024.
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    // With no AM or PM text and no such marker in the time formats, hours run to 23.
    s.TimeAMString = QString();
    s.TimePMString = QString();
    s.ShortMonthNames = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    s.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    s.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    s.LongDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    return s;
}
