#pragma once

#include "platform/base/tdatetime.h"

// A second, a minute and an hour in days, the unit of a time axis.
constexpr double kSecond = 1 / SecsPerDay;
constexpr double kMinute = 1 / MinsPerDay;
constexpr double kHour = 1 / HoursPerDay;
