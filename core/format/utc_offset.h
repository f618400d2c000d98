#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The offset from UTC that a time text names ("2024-03-31 01:59:00+01:00"): the clock time as
// written minus the offset is the instant in UTC.
struct TUtcOffset
{
    bool Given = false;
    int32_t Minutes = 0;
};

// "Z" (or "z") for UTC, "+hh:mm", "+hhmm" or "+hh", and the same with "-". False for any other
// text and for hours above 23 or minutes above 59.
bool ReadUtcOffset(QStringView Text, int32_t &Minutes);
// How many characters at the start of Text an offset takes: 1 for "Z", the sign with its run
// of digits and colons for "+" and "-", 0 when Text does not start like an offset.
qsizetype UtcOffsetLength(QStringView Text);
// "UTC+01:00", "UTC-05:30", "UTC+00:00".
QString UtcOffsetText(int32_t Minutes);
// The clock time at offset To of the instant whose clock time at offset From is Clock (day
// numbers).
double ClockAtUtcOffset(double Clock, int32_t From, int32_t To);
