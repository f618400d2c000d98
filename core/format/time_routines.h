#pragma once

#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <span>

// The largest value; the first of equal ones. 0 for no values.
double MaxOfArray(std::span<const double> values);

// A UTC day number in local time by the system's time-zone rules; x itself when the
// conversion fails.
TDateTime UTCToLocalTime(TDateTime x);

// x to whole milliseconds (anything finer dropped), keeping its sign.
TDateTime RoundDateTimeToMs(TDateTime x);

// A duration as "1 days 02 h 03 min 04 s" ("-" in front when negative), to the nearest second
// with halves to even.
QString DurationToText(TDateTime x);

// x as "hh:nn:ss" with the settings' time separator.
QString TimeToHHNNSS(TDateTime x, const FormatSettings &settings);
