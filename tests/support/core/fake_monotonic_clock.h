#pragma once

#include "core/util/monotonic_clock.h"

// A monotonic clock that moves only when the test says so.
class FakeMonotonicClock : public TMonotonicClock
{
public:
    int64_t MilliSecondsNow() const override { return FNow; }
    void Advance(int64_t milliSeconds) { FNow += milliSeconds; }

private:
    int64_t FNow = 1000;
};
