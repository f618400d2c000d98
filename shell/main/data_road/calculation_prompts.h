#pragma once

#include "core/format/format_settings.h"

#include <optional>

class TVorelStateControl;

// The questions of the calculations that need a number, through the dialog services. Each asks
// until it gets an acceptable answer, keeping the last answer in the box; Cancel gives nothing.

// A constant to add to every point: any number but 0.
std::optional<double> AskConstantToAdd(const FormatSettings &Settings);
// A constant to multiply every point with: any number but 0 and 1.
std::optional<double> AskConstantToMultiplyWith(const FormatSettings &Settings);
// The cluster size in minutes, greater than 0, proposed from the stored "Cluster Size" (30 when
// it is missing or unusable) and stored back when accepted. Answers the size in days.
std::optional<double> AskClusterLength(TVorelStateControl &State, const FormatSettings &Settings);
