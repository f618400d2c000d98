#pragma once

#include "core/axis/axis.h"

#include <vector>

// The separators and names an axis' labels are written with, compared field by field.
struct TFormatSettingsLook
{
    FormatSettings Value;

    friend bool operator==(const TFormatSettingsLook &A, const TFormatSettingsLook &B);
};

// Everything the picture of an axis is drawn from: two equal looks paint the same pixels on the
// same canvas. A plot that keeps an axis' picture between paints compares looks rather than
// relying on every road that changes an axis to say so.
struct TAxisLook
{
    bool Visible = false;
    TColor Color = clBlack;
    TColor TicColor = clBlack;
    bool DrawGrayed = false;
    TPoint StartPoint;
    TPoint StopPoint;
    double StartValue = 0;
    double Interval = 0;
    TSerieAxisCapabilities AxisFormat = sacOrdinal;
    TAxisAutomaticScale AutomaticScale;
    TAxisDateScaleType AxisDateScaleType = adstNone;
    TAxisValueScaleType AxisValueScaleType = avstValue;
    TIncreasingTimeScaleUnit IncreasingTimeScaleUnit = itsuSeconds;
    bool Logarithmic = false;
    bool IndicateDaysWithColor = false;
    int32_t AxisWidth = 0;
    int32_t UsedAxisWidth = 0;
    int32_t WidthConstraint = 0;
    int32_t MajorTicLenght = 0;
    int32_t MinorTicLenght = 0;
    double MajorTics = 0;
    uint8_t MinorTics = 0;
    uint8_t SemiMinorTics = 0;
    TAxisLabelPosition LabelPosition = lpLeft;
    bool ShowAxisLabel = false;
    bool ShowUnitOfAxis = false;
    TFont Font;
    TFormatSettingsLook Settings;
    QString TitleText;
    QString UnitText;
    std::vector<TColor> SeriesColors;
    // The grid runs across the partner axis' extent.
    bool DrawGrid = false;
    TPoint GridStartPoint;
    TPoint GridStopPoint;

    // Values read as equal only when they are the same: a NaN scale is never taken as unchanged.
    friend bool operator==(const TAxisLook &, const TAxisLook &) = default;
};

TAxisLook AxisLookOf(const TAxis &Axis);
