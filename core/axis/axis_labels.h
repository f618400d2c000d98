#pragma once

#include "core/axis/axis.h"

#include <QString>
#include <optional>

// The texts an axis writes at its major ticks. Every text goes through the number and date
// routines with the given settings.

// Up to two lines: the value or time, and for date axes the date under it.
struct TAxisLabelText
{
    QString First;
    QString Second;
};

// An elapsed time in days shown in the given unit: "90" seconds, "01:30" minutes,
// "02:30" hours, "2 days 06 hours" and so on.
QString ElapsedTimeAxisLabel(double v, TIncreasingTimeScaleUnit Unit, const FormatSettings &Settings);

// The label of a major tick at v on an axis of the given kind.
TAxisLabelText MajorTicLabel(double v, TSerieAxisCapabilities Format, TAxisValueScaleType ValueScaleType,
                             TAxisDateScaleType DateScaleType, TIncreasingTimeScaleUnit Unit, double MajorTics,
                             double StartValue, const FormatSettings &Settings);

// Numbers in the general form with 7 digits and up to 4 exponent digits.
QString AxisNumberText(double v, const FormatSettings &Settings);

// The unit word written at the end of an elapsed-time axis.
QString ElapsedTimeUnitWord(TIncreasingTimeScaleUnit Unit);

// "2 days", "6 hours", "30 minutes", "10 seconds" (">" added when the axis does not follow the
// newest value) when the interval is a whole number of one unit; nothing otherwise.
std::optional<QString> AxisIntervalBoxText(double Interval, bool FollowsNewest, const FormatSettings &Settings);
