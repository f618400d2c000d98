// The zooms of the plot window, each recorded first as one undo step.

#include "core/axis/axis.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <exception>

namespace {

// A mark rectangle this wide and high or more zooms.
constexpr int32_t ZoomRectMinimum = 5;
// Zooming out stops beyond this many days when the interval would also exceed ten times the
// series' span.
constexpr double ZoomOutDayLimit = 356;
// Tested apart from the span, so repeated zooming out ends before the interval can overflow a
// double, even where the series' span is huge.
constexpr double ZoomOutAbsoluteLimit = 1e300;
// Axis values count days, so a minute is 1/1440, about 0.0007. It is the least width a marked area
// is given.
constexpr double OneMinute = 1.0 / 1440;

double SpanOfAttachedSeries(const TAxis &Axis)
{
    return Axis.GetMaxValueOfAttachedSerie() - Axis.GetMinValueOfAttachedSerie();
}

} // namespace

// Saves the first X axis and the Y axes as they stand now, so it has to run before any of them is
// changed. The list takes over the record.
void TPlotMDIChild::CreateZoomUndo()
{
    auto undo = std::make_unique<TZoomUndo>();
    undo->Caption = tr("Zoom");
    undo->PlotUndoHandle = FPlotUndoHandle;
    if (const TAxis *xAxis = Plot->GetXAxis().Get(0))
        undo->SaveXAxis(*xAxis);
    for (const TAxis *yAxis : Plot->GetYAxis().Items())
        undo->SaveYAxis(*yAxis);
    FMain.DataRoad().UndoList().Add(std::move(undo), true);
}

void TPlotMDIChild::DoAutoZoom()
{
    CreateZoomUndo();
    Plot->ArrangeAllAxis();
    Plot->AutoZoom();
}

// Returns null when the plot has no X axis, so callers test the result before use.
TAxis *TPlotMDIChild::ZoomAxis()
{
    CreateZoomUndo();
    return Plot->GetXAxis().Get(0);
}

void TPlotMDIChild::FinishZoom(TAxis &Axis)
{
    Axis.SetAutomaticScale({});
    Axis.SelfAdjustScale();
    Plot->Invalidate();
}

// The point under Center keeps its place on the screen. With start 0, interval 30 and Center 12,
// the new interval is 20 and the start 12 - 12 * 2 / 3 = 4; Center lies 0.4 of the way across both
// times.
void TPlotMDIChild::DoZoomIn(double Center)
{
    TAxis *axis = ZoomAxis();
    if (!axis)
        return;
    const double interval = axis->GetInterval() * 2 / 3;
    const double span = SpanOfAttachedSeries(*axis);
    // Once the interval is wider than the data, Center is ignored and the data are centred: data
    // from 10 to 16 with interval 20 start at 16 - 10 - 3 = 3, and the range 3 to 23 has their
    // middle, 13, at its own.
    const double start = interval > span ? axis->GetMaxValueOfAttachedSerie() - interval / 2 - span / 2
                                         : Center - (Center - axis->GetStartValue()) * 2 / 3;
    axis->SetInterval(interval);
    axis->SetStartValue(start);
    FinishZoom(*axis);
}

void TPlotMDIChild::DoZoomOut(double Center)
{
    TAxis *axis = ZoomAxis();
    if (!axis)
        return;
    const double interval = axis->GetInterval() * 1.5;
    // With a span of 30 days an interval of 400 is refused, being over 356 and over 300; with a
    // span of 100 days it is still allowed.
    if ((interval > ZoomOutDayLimit && interval > 10 * SpanOfAttachedSeries(*axis)) || interval > ZoomOutAbsoluteLimit)
        return;
    const double start = Center - (Center - axis->GetStartValue()) * 1.5;
    axis->SetInterval(interval);
    axis->SetStartValue(start);
    FinishZoom(*axis);
}

void TPlotMDIChild::DoZoomInMarkedArea()
{
    if (!Plot->GetPlotAreaHasBeenMarked())
        return;
    TAxis *axis = ZoomAxis();
    if (!axis)
        return;
    const double first = std::min(Plot->GetFirstMarkedTime(), Plot->GetLastMarkedTime());
    const double last = std::max(Plot->GetFirstMarkedTime(), Plot->GetLastMarkedTime());
    // Two equal marked times would give an interval of zero; the minimum prevents that.
    const double width = std::max(last - first, OneMinute);
    // Leaves a margin of 5% on each side: a mark from 10 to 20 shows 9.5 to 20.5.
    axis->SetInterval(1.1 * width);
    axis->SetStartValue(first - 0.05 * width);
    FinishZoom(*axis);
}

void TPlotMDIChild::PlotMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y)
{
    const TPlotTools tool = FMain.GetCurrentTool();
    if (tool == ptEvents) {
        if (Button == Qt::LeftButton && Plot->GetPlotArea().GetBoundsRect().Contains(TPoint{X, Y}))
            PlotEventToolClick(X, Y);
        return;
    }
    if (tool != ptZoomIn && tool != ptZoomOut)
        return;
    // Ctrl swaps the tools: the zoom-in tool with Ctrl zooms out, and the zoom-out tool with Ctrl
    // gives true != true, so it zooms in.
    const bool zoomOut = Shift.testFlag(Qt::ControlModifier) != (tool == ptZoomOut);
    const TRect rect = Plot->GetAntRect();
    // Both sides must reach the minimum; a thinner rectangle is treated as a click.
    if (rect.Width() >= ZoomRectMinimum && rect.Height() >= ZoomRectMinimum) {
        CreateZoomUndo();
        if (zoomOut)
            Plot->ZoomOutSelectedArea();
        else
            Plot->ZoomInSelectedArea();
        return;
    }
    const TAxis *xAxis = Plot->GetXAxis().Get(0);
    if (Button != Qt::LeftButton || !xAxis || !Plot->GetPlotArea().GetBoundsRect().Contains(TPoint{X, Y}))
        return;
    try {
        const double center = xAxis->GetValueFromPixel(X, Y);
        if (zoomOut)
            DoZoomOut(center);
        else
            DoZoomIn(center);
    } catch (const std::exception &) {
        // A click that cannot zoom leaves the plot as it was.
    }
}
