#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The original platform's Round: halves go to the even neighbour. Values beyond the 64-bit range
// saturate instead of being undefined.
inline int64_t Round(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // the default floating-point mode rounds half to even
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

// Cuts toward zero, saturating like Round.
inline int64_t Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

inline int32_t ClampToInt32(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

template <typename T>
constexpr T EnsureRange(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

// Round into a 32-bit Integer for pixel coordinates: clamped to ±2147483637 first, as the
// original did, which leaves a few pixels of room on either side.
inline int32_t SafeRound(double value)
{
    if (std::isnan(value))
        return 0;
    // Every pixel of a plot goes through here: adding and taking away 1.5 x 2^52 rounds in the
    // default mode (half to even) without the library call of nearbyint.
    constexpr double shifter = 6755399441055744.0;
    const double clamped = EnsureRange(value, -2147483637.0, 2147483637.0);
    return static_cast<int32_t>((clamped + shifter) - shifter);
}
// Trunc into a 32-bit Integer, clamped to its range.
inline int32_t SafeTrunc(double value) { return ClampToInt32(Trunc(value)); }
