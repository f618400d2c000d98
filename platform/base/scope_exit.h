#pragma once

#include <utility>

// Runs its action when the scope ends, however it ends: for reading state that must be cleared
// on an exception as well as on success.
template <typename Action>
class TScopeExit
{
public:
    explicit TScopeExit(Action AAction) : FAction(std::move(AAction)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit &) = delete;
    TScopeExit &operator=(const TScopeExit &) = delete;

private:
    Action FAction;
};
