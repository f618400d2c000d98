#pragma once

#include "core/util/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>

// A date, optionally followed by a time, as the locale writes them: the date's day, month and
// year in the order of the short date format, split by the date separator or a blank, the
// month as a number or a month name (two parts mean the current year; two-digit years by the
// century window); the time as hours, minutes, optional
// seconds and milliseconds split by the time separator, with an optional AM/PM marker. False
// for anything else.
bool TryStrToDateTimeByLocale(const QString &Text, TDateTime &Value, const FormatSettings &Settings);
