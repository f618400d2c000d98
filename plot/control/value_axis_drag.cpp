/*
 * Turns the pixel of the press and the pixel of the pointer into a dragged axis' new interval or
 * start value.
 */
#include "plot/control/value_axis_drag.h"

#include <algorithm>

double TValueAxisDrag::StretchedInterval(int32_t Press, int32_t Pointer) const
{
    const int32_t pointer = Horizontal ? std::max(Pointer, StartPixel + 1) : std::min(Pointer, StartPixel - 1);
    const int32_t pressWay = Press - StartPixel;
    if (Horizontal ? pressWay <= 0 : pressWay >= 0)
        return Interval;
    // Interval 10, start 100, press 200, pointer 300 gives 10 * 100 / 200 = 5.
    return Interval * pressWay / static_cast<double>(pointer - StartPixel);
}

double TValueAxisDrag::PannedStart(int32_t Press, int32_t Pointer) const
{
    // An axis without length would divide by zero below.
    if (StartPixel == StopPixel)
        return StartValue;
    return StartValue + Interval * (Pointer - Press) / static_cast<double>(StartPixel - StopPixel);
}
