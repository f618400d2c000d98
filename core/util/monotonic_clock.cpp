#include "core/util/monotonic_clock.h"

#include <chrono>

namespace {

class TSteadyClock : public TMonotonicClock
{
public:
    int64_t MilliSecondsNow() const override
    {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    }
};

} // namespace

TMonotonicClock &SystemMonotonicClock()
{
    static TSteadyClock clock;
    return clock;
}
