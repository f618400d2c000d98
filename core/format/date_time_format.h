#pragma once

#include "core/format/format_settings.h"
#include "platform/base/tdatetime.h"

#include <QString>

// The original platform's FormatDateTime. Pattern letters, in either case:
//   c        short date, then a blank and the long time unless the time is exactly midnight
//   d dd     day without / with leading zero; ddd dddd short / long day name
//   ddddd    short date format; dddddd long date format
//   m mm     month without / with leading zero, or minutes right after an h or hh
//   mmm mmmm short / long month name
//   yy yyyy  two- / four-digit year
//   h hh     hour (12-hour clock when an am/pm specifier follows before the next h)
//   n nn     minutes; s ss seconds; z zzz milliseconds
//   t tt     short / long time format
//   am/pm a/p  the letters as written in the pattern; ampm the settings' AM and PM texts
//   /  the date separator; :  the time separator; '…' and "…" verbatim
// Anything else is copied. An empty pattern is "c". The time is taken to the nearest
// millisecond first. No time-zone text is ever added.
QString FormatDateTime(const QString &format, TDateTime value, const FormatSettings &settings);

// The settings' formats may name each other ("ddddd" inside a long date format); nesting deeper
// than this is cut off.
constexpr int kMaxNesting = 2;

// Whether Text holds Word at Pos, in any case.
bool StartsWithIgnoringCase(const QString &Text, qsizetype Pos, QLatin1StringView Word);

// FormatDateTime with "ddddd", "tt" and "c".
QString DateToStr(TDateTime value, const FormatSettings &settings);
QString TimeToStr(TDateTime value, const FormatSettings &settings);
QString DateTimeToStr(TDateTime value, const FormatSettings &settings);
