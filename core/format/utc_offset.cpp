/*
 * Measures, reads, prints and applies offsets from UTC, held as signed minutes. UtcOffsetLength
 * only finds where a candidate ends, by its characters; ReadUtcOffset decides whether the text is
 * valid, so "+1:2" measures 4 but is refused.
 */
#include "core/format/utc_offset.h"

#include "platform/base/tdatetime.h"

#include <cstdlib>

namespace {

// Only ASCII digits pass, since the value is found by subtracting '0'.
bool IsOffsetDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Two digits at From, at most Limit.
bool ReadOffsetPair(QStringView Text, qsizetype From, int32_t Limit, int32_t &Value)
{
    // The length test must stay first, as it guards both index accesses.
    if (From + 2 > Text.size() || !IsOffsetDigit(Text[From]) || !IsOffsetDigit(Text[From + 1]))
        return false;
    Value = (Text[From].unicode() - u'0') * 10 + (Text[From + 1].unicode() - u'0');
    return Value <= Limit;
}

} // namespace

bool ReadUtcOffset(QStringView Text, int32_t &Minutes)
{
    Minutes = 0;
    if (Text == u"Z" || Text == u"z")
        return true;
    if (Text.size() < 3 || (Text[0] != u'+' && Text[0] != u'-'))
        return false;
    int32_t hours = 0;
    int32_t minutes = 0;
    if (!ReadOffsetPair(Text, 1, 23, hours))
        return false;
    // The sign and two hour digits are gone; an empty rest is the "+hh" form.
    const QStringView rest = Text.sliced(3);
    if (!rest.isEmpty()) {
        const qsizetype from = rest[0] == u':' ? 1 : 0;
        // The exact size refuses both "+01:" and "+01:000".
        if (rest.size() != from + 2 || !ReadOffsetPair(rest, from, 59, minutes))
            return false;
    }
    // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
    Minutes = (Text[0] == u'-' ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

qsizetype UtcOffsetLength(QStringView Text)
{
    if (Text.isEmpty())
        return 0;
    if (Text[0] == u'Z' || Text[0] == u'z')
        return 1;
    if (Text[0] != u'+' && Text[0] != u'-')
        return 0;
    qsizetype length = 1;
    while (length < Text.size() && (IsOffsetDigit(Text[length]) || Text[length] == u':'))
        ++length;
    return length;
}

QString UtcOffsetText(int32_t Minutes)
{
    // Splitting the magnitude keeps a minus sign out of the minutes.
    const int32_t magnitude = std::abs(Minutes);
    return QStringLiteral("UTC%1%2:%3")
        .arg(QChar(Minutes < 0 ? u'-' : u'+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

double ClockAtUtcOffset(double Clock, int32_t From, int32_t To)
{
    // Noon (0.5) at +60 seen at +120 is 0.5 + 60/1440, which is 13:00.
    return Clock + static_cast<double>(To - From) / MinsPerDay;
}
