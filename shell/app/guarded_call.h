#pragma once

#include <functional>

// Runs Call and keeps any exception from going further: its message goes to the UI services as
// an error box, as the message loop of the original platform did, and the program goes on.
// Answers whether Call ended normally.
bool RunGuarded(const std::function<void()> &Call);
