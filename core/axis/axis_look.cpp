/*
 * Takes a snapshot of the axis properties its picture depends on, and compares the format settings
 * inside such snapshots. The values are stored in the look itself, so an earlier look can be
 * compared with a fresh one after the axis has changed.
 */
#include "core/axis/axis_look.h"

// The fields are listed by hand. A field added to FormatSettings that affects labels must be added
// here too, or two looks differing only in it compare equal and the old picture stays.
bool operator==(const TFormatSettingsLook &A, const TFormatSettingsLook &B)
{
    const FormatSettings &a = A.Value;
    const FormatSettings &b = B.Value;
    return a.DecimalSeparator == b.DecimalSeparator && a.ThousandSeparator == b.ThousandSeparator &&
           a.DateSeparator == b.DateSeparator && a.TimeSeparator == b.TimeSeparator &&
           a.ListSeparator == b.ListSeparator && a.ShortDateFormat == b.ShortDateFormat &&
           a.LongDateFormat == b.LongDateFormat && a.ShortTimeFormat == b.ShortTimeFormat &&
           a.LongTimeFormat == b.LongTimeFormat && a.TimeAMString == b.TimeAMString &&
           a.TimePMString == b.TimePMString && a.ShortMonthNames == b.ShortMonthNames &&
           a.LongMonthNames == b.LongMonthNames && a.ShortDayNames == b.ShortDayNames &&
           a.LongDayNames == b.LongDayNames && a.TwoDigitYearCenturyWindow == b.TwoDigitYearCenturyWindow;
}

TAxisLook AxisLookOf(const TAxis &Axis)
{
    TAxisLook look;
    look.Visible = Axis.GetVisible();
    look.Color = Axis.GetColor();
    look.TicColor = Axis.GetTicColor();
    look.DrawGrayed = Axis.GetDrawGrayed();
    look.StartPoint = Axis.StartPoint;
    look.StopPoint = Axis.StopPoint;
    look.StartValue = Axis.GetStartValue();
    look.Interval = Axis.GetInterval();
    look.AxisFormat = Axis.GetAxisFormat();
    look.AutomaticScale = Axis.GetAutomaticScale();
    look.AxisDateScaleType = Axis.GetAxisDateScaleType();
    look.AxisValueScaleType = Axis.GetAxisValueScaleType();
    look.IncreasingTimeScaleUnit = Axis.GetIncreasingTimeScaleUnit();
    look.Logarithmic = Axis.GetLogarithmic();
    look.IndicateDaysWithColor = Axis.GetIndicateDaysWithColor();
    look.AxisWidth = Axis.GetAxisWidth();
    look.UsedAxisWidth = Axis.GetUsedAxisWidth();
    look.WidthConstraint = Axis.GetWidthConstraint();
    look.MajorTicLenght = Axis.GetMajorTicLenght();
    look.MinorTicLenght = Axis.GetMinorTicLenght();
    look.MajorTics = Axis.GetMajorTics();
    look.MinorTics = Axis.GetMinorTics();
    look.SemiMinorTics = Axis.GetSemiMinorTics();
    look.LabelPosition = Axis.GetLabelPosition();
    look.ShowAxisLabel = Axis.GetShowAxisLabel();
    look.ShowUnitOfAxis = Axis.GetShowUnitOfAxis();
    look.Font = Axis.GetFont();
    look.Settings.Value = Axis.GetFormatSettings();
    // Texts that are not shown stay empty in the look, so changing a hidden title or unit does not
    // make the looks differ.
    if (look.ShowAxisLabel)
        look.TitleText = Axis.GetAxisTitleText();
    if (look.ShowUnitOfAxis)
        look.UnitText = Axis.GetAxisUnitText();
    look.SeriesColors = Axis.GetAttachedSeriesColors();
    look.DrawGrid = Axis.GetDrawGrid();
    // The partner's end points count only while the grid is drawn. Without a grid or a partner
    // they keep their default values, and moving the other axis then leaves this look unchanged.
    if (const TAxis *partner = look.DrawGrid ? Axis.GetGridPartnerAxis() : nullptr) {
        look.GridStartPoint = partner->StartPoint;
        look.GridStopPoint = partner->StopPoint;
    }
    return look;
}
