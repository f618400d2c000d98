#pragma once

#include "core/drawing/drawing_routines.h"
#include "platform/base/tcolor.h"
#include "platform/base/trect.h"
#include "platform/canvas/canvas.h"

#include <QString>
#include <vector>

// One row entry of a legend: what the legend needs of a series.
struct TAnnotationLegendEntry
{
    QString Caption;
    TColor Color = clBlack;
    bool DrawsLine = false;   // the line style, not for event series
    bool DrawsPoints = false; // points or automatic points
    bool IsEventSeries = false;
    TPointMarker Marker = pmNone;
};

// What annotations bound to a plot ask of the plot control.
class IAnnotationPlotHost
{
public:
    virtual ~IAnnotationPlotHost() = default;
    // The plot annotation's pixel box changed: the plot keeps it in percent, lays itself out
    // again and repaints.
    virtual void PlotAnnotationBoundsChanged(const TRect &PixelBox) = 0;
    // The series of the plot in their order, as the legend shows them.
    virtual std::vector<TAnnotationLegendEntry> LegendEntries() const = 0;
    // The label font of the X axis; false without an X axis.
    virtual bool LegendFont(TFont &Font) const = 0;
};
