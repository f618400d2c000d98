#pragma once

#include "platform/base/tdatetime.h"

#include <QChar>
#include <cstddef>

// "yyyy-MM-ddTHH:mm:ss" exactly as instruments write it, read without a format mask: files hold
// tens of thousands of such stamps. False for any other text, an impossible date or time, and a
// date before 1899-12-30, which the caller then reads with its mask and that mask's errors; what
// is read here equals what the mask "yyyy-MM-ddTHH:mm:ss" reads.
namespace PlainTimeStamp {

inline char16_t Unit(QChar c) { return c.unicode(); }
inline char16_t Unit(char c) { return static_cast<unsigned char>(c); }

template <typename View>
bool TryRead(const View &Text, TDateTime &DateTime)
{
    static constexpr char pattern[] = "dddd-dd-ddTdd:dd:dd";
    constexpr std::size_t length = sizeof(pattern) - 1;
    if (static_cast<std::size_t>(Text.size()) != length)
        return false;
    int digits[length] = {};
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t c = Unit(Text[static_cast<decltype(Text.size())>(i)]);
        if (pattern[i] != 'd') {
            if (c != static_cast<char16_t>(pattern[i]))
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        } else {
            digits[i] = c - u'0';
        }
    }
    const auto number = [&digits](std::size_t From, std::size_t Count) {
        int value = 0;
        for (std::size_t i = From; i < From + Count; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(number(0, 4), number(5, 2), number(8, 2), date) ||
        !TryEncodeTime(number(11, 2), number(14, 2), number(17, 2), 0, time) || date < 0)
        return false;
    DateTime = date + time;
    return true;
}

} // namespace PlainTimeStamp
