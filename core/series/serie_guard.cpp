#include "core/series/serie_guard.h"

#include <unordered_map>

namespace {

using TGuardedSeries = std::unordered_map<const TSerieObject *, std::shared_ptr<TSerieObject *const>>;

// The series that have guards, each with the token its guards watch. Series live on the main
// thread. Never destroyed, so that a series freed at program end still finds it.
TGuardedSeries &Guarded()
{
    static auto *guarded = new TGuardedSeries;
    return *guarded;
}

} // namespace

TSerieGuard::TSerieGuard(const TSerieObject *Serie)
{
    if (Serie == nullptr)
        return;
    std::shared_ptr<TSerieObject *const> &token = Guarded()[Serie];
    if (!token)
        token = std::make_shared<TSerieObject *const>(const_cast<TSerieObject *>(Serie));
    FLiveness = token;
}

void ForgetGuardedSerie(const TSerieObject *Serie)
{
    auto &guarded = Guarded();
    if (!guarded.empty())
        guarded.erase(Serie);
}
