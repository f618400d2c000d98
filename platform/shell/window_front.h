#pragma once

#include <cstdint>

// Brings the window with the native id WindowId to the front: one of the program's own top-level
// windows is shown, raised and activated; another program's window is asked to the front through
// the window manager (on X11). Elsewhere, or for an id that names no window, one log line.
// Answers whether the request was made.
bool BringWindowToFront(uint64_t WindowId);
