#pragma once

#include <cstdint>

// A clock that only moves forward, whatever happens to the wall clock or daylight-saving time.
// Timing rules (typing windows, idle periods) measure against it; tests install a fake one.
class TMonotonicClock
{
public:
    virtual ~TMonotonicClock() = default;
    // Milliseconds since an arbitrary start.
    virtual int64_t MilliSecondsNow() const = 0;
};

// The process's steady clock.
TMonotonicClock &SystemMonotonicClock();
