#pragma once

#include "core/util/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>

// A date and time as the user's locale writes it: the date's fields in the order of the short
// date format, joined by the date separator (the year may be left out or given with two
// digits); the time as hours and minutes, optionally seconds and milliseconds, joined by the
// time separator, optionally with an AM or PM marker; either of the two may stand alone. Raises
// EConvertError "'…' is not a valid date and time" for anything else or a date or time outside
// the calendar.
TDateTime StrToDateTime(const QString &Text, const FormatSettings &Settings);
