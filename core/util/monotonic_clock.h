#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A request to stop, noticed at once by a thread that pauses or waits on it. Its mutex and
// condition also carry the other hand-overs of that thread, so one wake-up serves both.
class TStopSignal
{
public:
    void Request();
    bool Requested() const;
    // The same, for a caller that holds Mutex.
    bool RequestedLocked() const { return FRequested; }
    // Waits up to milliSeconds of real time; true when the stop was requested.
    bool WaitFor(int64_t milliSeconds);

    mutable std::mutex Mutex;
    std::condition_variable Changed;

private:
    bool FRequested = false;
};

// A clock that only moves forward, whatever happens to the wall clock or daylight-saving time.
// Timing rules (typing windows, idle periods) measure against it, and threads that poll pause on
// it; tests install a fake one that moves only when told.
class TMonotonicClock
{
public:
    virtual ~TMonotonicClock() = default;
    // Milliseconds since an arbitrary start.
    virtual int64_t MilliSecondsNow() const = 0;
    // Pauses the calling thread for milliSeconds, or until stop is requested.
    virtual void Pause(int64_t milliSeconds, TStopSignal &stop) = 0;
    // A thread that will pause on this clock is about to start (called before it starts), or
    // has done its last work; a clock driven by a test waits for such threads to settle.
    virtual void ThreadBegins() {}
    virtual void ThreadEnds() {}
};

// The process's steady clock.
TMonotonicClock &SystemMonotonicClock();
