#pragma once

#include <memory>

class TSerieObject;

// A reference to a series that turns empty when the series is freed, for records and caches
// that may outlive it. Making the first guard of a series registers it; the series' destructor
// ends the registration (ForgetGuardedSerie), so that a new series at the same address is never
// taken for the old one.
class TSerieGuard
{
public:
    TSerieGuard() = default;
    explicit TSerieGuard(const TSerieObject *Serie);

    // nullptr once the series is gone, or when none was given.
    TSerieObject *Get() const
    {
        const std::shared_ptr<TSerieObject *const> alive = FLiveness.lock();
        return alive ? *alive : nullptr;
    }

private:
    std::weak_ptr<TSerieObject *const> FLiveness;
};

// Called by every series as it is freed.
void ForgetGuardedSerie(const TSerieObject *Serie);
