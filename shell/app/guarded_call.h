#pragma once

#include <exception>

// Shows the message of a caught exception to the UI services as an error box.
void ShowGuardedFailure(const std::exception_ptr &Failure);

// Runs Call and keeps any exception from going further: its message goes to the UI services as
// an error box, as the message loop of the original platform did, and the program goes on.
// Answers whether Call ended normally. A template, so that a call on a hot path wraps nothing
// on the heap.
template <typename F>
bool RunGuarded(F &&Call)
{
    try {
        Call();
        return true;
    } catch (...) {
        ShowGuardedFailure(std::current_exception());
    }
    return false;
}
