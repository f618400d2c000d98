/*
 * Converts the analyzer's reals, times and fixed text fields between their byte layout and the
 * program's types.
 */
#include "sources/readers/analyzer/analyzer_binary_values.h"

#include "platform/base/windows1252.h"

#include <cmath>
#include <cstring>

namespace {

// Day 0 of the analyzer's calendar in the program's day numbers.
constexpr int32_t AnalyzerDayZero = 109571;

} // namespace

double Real48ToDouble(const char *Bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(Bytes);
    if (b[0] == 0)
        return 0;
    uint64_t mantissa = 0;
    // Byte 5 is taken first and so ends on top, leaving the sign in bit 39.
    for (int i = 5; i >= 1; --i)
        mantissa = (mantissa << 8) | b[i];
    const bool negative = (mantissa >> 39) != 0;
    mantissa &= (uint64_t(1) << 39) - 1;
    // Bytes 130, 0, 0, 0, 0, 64 give a fraction of 0.5 and an exponent of 1: 1.5 * 2 = 3.
    const double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa), -39), int(b[0]) - 129);
    return negative ? -value : value;
}

TDateTime AnalyzerDayAndSecondsToDateTime(int32_t Day, int32_t Seconds)
{
    return (static_cast<double>(Day) - AnalyzerDayZero) + Seconds / SecsPerDay;
}

QString FixedFieldText(const char *Field, int Size)
{
    const void *zero = std::memchr(Field, 0, static_cast<size_t>(Size));
    const auto length = zero ? static_cast<const char *>(zero) - Field : Size;
    return Windows1252ToString(Field, length);
}

QByteArray StringToFixedField(const QString &Text, int Size)
{
    // Size must be at least 1, which leaves room for the closing zero.
    QByteArray field = StringToWindows1252(Text.left(Size - 1));
    field.truncate(Size - 1);
    field.append(Size - field.size(), '\0');
    return field;
}
