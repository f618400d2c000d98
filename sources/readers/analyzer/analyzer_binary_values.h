#pragma once

#include "platform/base/tdatetime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The value kinds of the analyzer's binary patient file.

// A 6-byte real: byte 0 the exponent biased by 129 (0 means the value 0), bytes 1 to 5 the 39-bit
// mantissa below an implied leading 1, little-endian, with the sign in the top bit of byte 5.
double Real48ToDouble(const char *Bytes);

// A (day, seconds) pair with day 0 = 1 January 1600 and seconds since midnight, as a day number.
TDateTime AnalyzerDayAndSecondsToDateTime(int32_t Day, int32_t Seconds);

// The 8-bit text of a fixed field of Size bytes, up to its first zero byte.
QString FixedFieldText(const char *Field, int Size);

// Text as a zero-padded field of Size bytes holding at most Size - 1 characters of the 8-bit code
// page (a character it cannot hold becomes "?"); longer texts are cut.
QByteArray StringToFixedField(const QString &Text, int Size);
