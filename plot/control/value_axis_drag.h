#pragma once

#include <cstdint>

// The range a value axis shows while the mouse drags it: the value under the press moved under
// the pointer by stretching the interval about the start, or, with Ctrl, by panning the axis.
// Pixels along the axis: X for a horizontal axis, Y for a vertical one.
struct TValueAxisDrag
{
    double StartValue = 0;
    double Interval = 0;
    int32_t StartPixel = 0;
    int32_t StopPixel = 0;
    bool Horizontal = true;

    // Stretch: the pointer is kept at least one pixel past the start (right of it on a
    // horizontal axis, above it on a vertical one); a press on or before the start changes
    // nothing, since no stretch brings its value under the pointer.
    double StretchedInterval(int32_t Press, int32_t Pointer) const;
    // Pan: the start moves by the interval times the pointer's way over the axis' length.
    double PannedStart(int32_t Press, int32_t Pointer) const;
};
