#pragma once

#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>

// What a caller lets a date-time text leave out or write in words.
struct TLocaleDateTimeOptions
{
    // A time without a date stands for that time on day 0.
    bool TimeAlone = true;
    // The month may be a name of the settings, and blanks may part the date's fields as its
    // separator does (as in "15 Mar 2020").
    bool WrittenDates = false;
};

// A date and time as the user's locale writes them: the date's day, month and year in the order
// of the short date format, parted by the date separator (two fields mean the current year; a
// year of one or two digits falls in the century window); then, optionally, hours and minutes,
// optionally seconds with a fraction, parted by the time separator, optionally followed by an AM
// or PM marker (which also stands after a bare hour). Blanks may surround every part. False for
// anything else or a date or time outside the calendar.
bool TryLocaleStrToDateTime(const QString &Text, TDateTime &Value, const FormatSettings &Settings,
                            TLocaleDateTimeOptions Options = {});

// The same, raising EConvertError "'…' is not a valid date and time" where that gives false.
TDateTime LocaleStrToDateTime(const QString &Text, const FormatSettings &Settings, TLocaleDateTimeOptions Options = {});
