#pragma once

#include "core/series/serie_axis_capabilities.h"

#include <cstdint>
#include <vector>

// The step choices of an axis. Steps are in axis values; time steps in days.

// A "nice" step for values and ordinals: 1, 2 or 5 times a power of ten (2 for mantissas 2 to 4,
// 5 for 5 to 9), at least 0.001.
double AxisNiceNumber(double x);
// A "nice" time step: up to 14 days the largest entry of the step table below x (one second when
// none is); above that the nice number for elapsed time, calendar-like steps for date-time.
double AxisNiceTimeStep(double x, TSerieAxisCapabilities Format);
// The minor step that divides major evenly, searched downwards from a step near c.
double AxisMinorStep(double major, double c, TSerieAxisCapabilities Format);
// The count of intermediate (semi-minor) ticks: a step between the minor and the major step that
// both divide evenly; 0 when there is none.
uint8_t AxisSemiMinorTics(double majorTics, uint8_t minorTics, TSerieAxisCapabilities Format);

struct TAxisTicChoice
{
    double MajorTics = 0;
    uint8_t MinorTics = 0;
    uint8_t SemiMinorTics = 0;
};
// The tick steps for an interval when about labelCount labels fit on the axis.
TAxisTicChoice ChooseAxisTics(double interval, int32_t labelCount, TSerieAxisCapabilities Format);

// The year step of a calendar axis over interval days: 1, 2 or 5 times a power of ten, so
// that about as many years are labelled as major ticks would be.
int32_t AxisCalendarYearStep(double interval, int32_t labelCount);

// The step dates of a calendar axis over (start, start + interval]: every Months months from
// January (1, 2, 3 or 6), or, for 12 and more, every Months / 12 years from a multiple of that
// step within the century. The step follows the interval (months below 62 days, then two
// months, quarters, half years, and years as AxisCalendarYearStep says) and is lowered while
// fewer than two dates fall in the view, so that any zoom shows at least two labels at one step.
struct TAxisCalendarSteps
{
    int32_t Months = 1;
    std::vector<double> Dates;
};
TAxisCalendarSteps AxisCalendarSteps(double start, double interval, int32_t labelCount);

// Positions of ticks with the given step, counted from the multiples of majorStep (date-time axes
// count from the midnight of the start day), from one major step before start up to stop, at
// most 1000.
std::vector<double> AxisTicValues(double start, double stop, double majorStep, double step, bool fromMidnight);
