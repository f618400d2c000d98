// Auto-scroll: a drag that leaves the plot area moves the view towards the pointer.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/series/serie.h"

#include <QTimer>
#include <cmath>

namespace {

// Each tick moves the view by this part of the interval.
constexpr double ScrollPart = 0.025;
constexpr int ScrollPeriodMs = 300;

// Both limits of Axis move by the part of the interval (on a logarithmic axis by the equal
// factor), towards larger values for a positive Direction.
void ScrollAxis(TAxis &Axis, int Direction)
{
    if (!Axis.GetLogarithmic()) {
        Axis.SetStartValue(Axis.GetStartValue() + Direction * ScrollPart * Axis.GetInterval());
        return;
    }
    const double start = Axis.GetStartValue();
    const double end = start + Axis.GetInterval();
    if (!(start > 0) || !(end > start))
        return;
    const double factor = std::pow(end / start, Direction * ScrollPart);
    Axis.SetStartValue(start * factor);
    Axis.SetInterval(end * factor - start * factor);
}

} // namespace

void TQyvObjectPlot::SetScrollDirection(TScrollDirection Value)
{
    CurrentScrollDirection = Value;
    if (Value.IsEmpty()) {
        FScrollTimer.reset();
        return;
    }
    // Another direction keeps the one timer.
    if (FScrollTimer)
        return;
    FScrollTimer = std::make_unique<QTimer>();
    FScrollTimer->setInterval(ScrollPeriodMs);
    QObject::connect(FScrollTimer.get(), &QTimer::timeout, this,
                     [this] { GuardedInput([this] { AutoScrollTick(); }); });
    FScrollTimer->start();
}

void TQyvObjectPlot::ScrollTowards(TPoint P)
{
    const TRect plotRect = PlotRectangle();
    TScrollDirection direction;
    if (P.X < plotRect.Left)
        direction.Include(sdScrollLeft);
    else if (P.X >= plotRect.Right)
        direction.Include(sdScrollRight);
    if (P.Y < plotRect.Top)
        direction.Include(sdScrollUp);
    else if (P.Y >= plotRect.Bottom)
        direction.Include(sdScrollDown);
    SetScrollDirection(direction);
}

void TQyvObjectPlot::AutoScrollTick()
{
    TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return;
    // The XOR previews would not survive the repaint: they go now and come back at the next move.
    EraseRubberBand();
    EraseSerieGhosts();
    if (CurrentScrollDirection.Contains(sdScrollLeft))
        ScrollAxis(*xAxis, -1);
    if (CurrentScrollDirection.Contains(sdScrollRight))
        ScrollAxis(*xAxis, 1);
    TAxis *yAxis = FAddingPointsGraphicallyInitiated && AddingPointsGraphicallySeries
                       ? AddingPointsGraphicallySeries->GetUseYAxis()
                       : nullptr;
    if (yAxis && CurrentScrollDirection.Contains(sdScrollUp))
        ScrollAxis(*yAxis, 1);
    if (yAxis && CurrentScrollDirection.Contains(sdScrollDown))
        ScrollAxis(*yAxis, -1);
    Invalidate();
}
