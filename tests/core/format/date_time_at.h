#pragma once

#include "platform/base/tdatetime.h"

// A moment given by its calendar date and clock time.
inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}
