/*
 * A mutex-guarded flag and a condition variable carry the stop request, and the steady clock's
 * pause sleeps on that same signal, so a request cuts a pause short.
 */
#include "core/util/monotonic_clock.h"

#include <chrono>

void TStopSignal::Request()
{
    {
        std::lock_guard lock(Mutex);
        FRequested = true;
    }
    Changed.notify_all();
}

bool TStopSignal::Requested() const
{
    std::lock_guard lock(Mutex);
    return FRequested;
}

bool TStopSignal::WaitFor(int64_t milliSeconds)
{
    std::unique_lock lock(Mutex);
    // The condition is tested before sleeping and after each wake-up: an earlier request returns
    // at once, and a notification meant for another hand-over does not end the wait.
    return Changed.wait_for(lock, std::chrono::milliseconds(milliSeconds), [this] { return FRequested; });
}

namespace {

class TSteadyClock : public TMonotonicClock
{
public:
    int64_t MilliSecondsNow() const override
    {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    }
    void Pause(int64_t milliSeconds, TStopSignal &stop) override { stop.WaitFor(milliSeconds); }
};

} // namespace

TMonotonicClock &SystemMonotonicClock()
{
    static TSteadyClock clock;
    return clock;
}
