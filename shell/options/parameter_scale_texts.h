#pragma once

#include "core/format/format_settings.h"

#include <QString>
#include <optional>

class TParameterAxisScale;

// The Parameters page's texts of a preset's axis scaling, numbers in the user's form.

// "Auto" when both limits are automatic, else the minimum ("Auto Min" or its value) and the
// maximum ("Auto Max" or its value) joined by " - ".
QString ScaleText(const TParameterAxisScale &Preset, const FormatSettings &Settings);

// An "Axis Max" or "Axis Min" entry: "Auto" when automatic, else the value in the general form
// with precision 4 and 4 digits.
QString AxisLimitText(bool Automatic, double Value, const FormatSettings &Settings);

// What the user typed as an axis limit.
struct TAxisLimitEntry
{
    bool Automatic = false;
    double Value = 0;
};

// "Auto" in any letter case, or a finite number in the user's form; anything else (empty text,
// words, a number beyond the double range) is no entry and changes nothing.
std::optional<TAxisLimitEntry> ParseAxisLimit(const QString &Text, const FormatSettings &Settings);
