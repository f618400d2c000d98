#pragma once

#include "core/axis/axis.h"
#include "core/axis/axis_labels.h"

// Draws one axis on a canvas: the line (day by day for times, month by month for long date
// ranges), the series colour squares, minor and major or decade ticks, grid lines, labels, the
// elapsed-time unit, the title, the unit and the interval box. Text is measured on the canvas;
// labels that would overlap the previous one are left out.
class TAxisPainter
{
public:
    TAxisPainter(const TAxis &Axis, TCanvas &Canvas, TColor AColor, TPoint CanvasOffSet);
    void Paint();

private:
    struct TTextBox
    {
        bool Valid = false;
        TRect Rect;
    };

    TPoint PointOf(double v) const;
    bool WithinAxis(TPoint p) const;
    void Line(TPoint from, TPoint to);
    void Text(int32_t x, int32_t y, const QString &text);
    TSize Extent(const QString &text);
    void UseLabelFont();

    void PaintLineByDays();
    void PaintDayTexts(const std::vector<double> &midnights);
    void PaintCalendar();
    void PaintSeriesSquares();
    void PaintTic(TPoint p, int32_t length);
    void PaintLinearTics();
    void PaintDecadeTics();
    void PaintGridLine(TPoint p);
    // Places the label of a tick; answers the rectangle it takes, drawn or not.
    TRect LabelRect(TPoint p, const TAxisLabelText &label, TSize first, TSize second) const;
    void PaintLabel(TPoint p, const TAxisLabelText &label);
    void PaintElapsedUnit();
    void PaintTitle();
    void PaintUnit();
    void PaintIntervalBox();

    const TAxis &FAxis;
    TCanvas &FCanvas;
    TColor FColor;
    TPoint FOffSet;
    bool FHorizontal;
    // The previous label on each line (first, second) and the previous vertical label.
    int32_t FPreviousRight[2];
    bool FHasPrevious[2] = {false, false};
    TTextBox FPreviousVertical;
};
