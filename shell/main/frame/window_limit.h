#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <new>

// The main window makes no child window beyond this many: each one costs memory and window
// system resources, and a file of thousands of admissions would otherwise open a window for
// every one of them until the program ran out.
int32_t ChildWindowLimit();
// Replaces the limit (at least 1), as a test does to meet it with a small file.
void SetChildWindowLimit(int32_t Limit);

// A child window that could not be made: the limit is reached or memory ran out.
class ENoMoreWindows : public Exception
{
public:
    explicit ENoMoreWindows(int32_t OpenWindows);
};

// Raises ENoMoreWindows when OpenWindows have reached the limit.
void RequireRoomForAWindow(int32_t OpenWindows);

// The window that Make makes; ENoMoreWindows when memory ran out while it was made.
template <typename F>
auto MakeChildWindow(int32_t OpenWindows, F &&Make)
{
    RequireRoomForAWindow(OpenWindows);
    try {
        return Make();
    } catch (const std::bad_alloc &) {
        throw ENoMoreWindows(OpenWindows);
    }
}
