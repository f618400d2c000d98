#pragma once

#include "core/util/monotonic_clock.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>

// A monotonic clock that moves only when the test says so. Threads that pause on it sleep in
// simulated time: Advance moves the time from one pause's end to the next, lets the threads
// whose pause ended run until they pause again or end, and meanwhile processes the main thread's
// events (their blocking calls onto it). A long simulated time passes in milliseconds.
class FakeMonotonicClock : public TMonotonicClock
{
public:
    int64_t MilliSecondsNow() const override
    {
        std::lock_guard lock(FMutex);
        return FNow;
    }

    void Pause(int64_t milliSeconds, TStopSignal &stop) override
    {
        std::unique_lock lock(FMutex);
        auto waiter = FWaiters.insert(FWaiters.end(), {FNow + milliSeconds, false});
        --FRunning;
        FChanged.notify_all();
        while (!waiter->Released) {
            if (stop.Requested()) {
                ++FRunning;
                break;
            }
            FChanged.wait_for(lock, std::chrono::milliseconds(1));
        }
        FWaiters.erase(waiter);
    }

    void ThreadBegins() override
    {
        std::lock_guard lock(FMutex);
        ++FRunning;
    }

    void ThreadEnds() override
    {
        std::lock_guard lock(FMutex);
        --FRunning;
        FChanged.notify_all();
    }

    void Advance(int64_t milliSeconds)
    {
        int64_t end = 0;
        {
            std::lock_guard lock(FMutex);
            end = FNow + milliSeconds;
        }
        for (;;) {
            Settle();
            std::lock_guard lock(FMutex);
            int64_t next = end + 1;
            for (const Waiter &waiter : FWaiters)
                if (!waiter.Released)
                    next = std::min(next, waiter.WakeAt);
            if (next > end) {
                FNow = end;
                break;
            }
            FNow = next;
            for (Waiter &waiter : FWaiters)
                if (!waiter.Released && waiter.WakeAt <= FNow) {
                    waiter.Released = true;
                    ++FRunning;
                }
            FChanged.notify_all();
        }
        Settle();
    }

    // Until every thread is paused or ended and the main thread's events are handled.
    void Settle()
    {
        for (;;) {
            QCoreApplication::processEvents();
            std::unique_lock lock(FMutex);
            if (FRunning == 0) {
                lock.unlock();
                QCoreApplication::processEvents();
                lock.lock();
                if (FRunning == 0)
                    return;
            }
            FChanged.wait_for(lock, std::chrono::microseconds(100));
        }
    }

private:
    struct Waiter
    {
        int64_t WakeAt;
        bool Released;
    };

    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::list<Waiter> FWaiters;
    int64_t FNow = 1000;
    int FRunning = 0;
};
