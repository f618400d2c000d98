#pragma once

#include "core/format/format_settings.h"

#include <QString>
#include <cstdint>

// The largest unit of an elapsed-time text or axis.
enum TIncreasingTimeScaleUnit : uint8_t { itsuSeconds, itsuMinutes, itsuHours, itsuDays };

// An elapsed time as shown, with the magnitudes of its fields; the fields above the unit are 0
// and the unit's own field holds everything above it ("36" hours for 1.5 days in hours).
struct TElapsedTimeText
{
    QString Text;
    int32_t Days = 0;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
};

// value in days, rounded to the second. The hours layout joins its fields with the settings'
// time separator; omitZeroSeconds drops ":00" seconds from the hours and days layouts.
TElapsedTimeText ElapsedTimeToText(double value, TIncreasingTimeScaleUnit unit, bool omitZeroSeconds,
                                   const FormatSettings &settings);
