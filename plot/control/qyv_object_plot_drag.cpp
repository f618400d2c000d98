// The system drag of the selected series and its drop on the plot itself: onto another series'
// caption it reorders the series, onto a Y axis (or off all axes) it moves them there.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/points/xy_point.h"
#include "core/series/serie_object.h"
#include "plot/control/serie_caption.h"
#include "plot/control/series_drag_data.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// The format of a drag of series: it names the plot the series come from.
const QString SeriesDragFormat = QStringLiteral("application/x-vorel-plot-series");

// The address of the plot as decimal text. Two plots alive in one process have different
// addresses, so a plot knows its own drag by comparing the text and need not turn it back into a
// pointer.
QByteArray PlotToken(const TQyvObjectPlot *Plot) { return QByteArray::number(reinterpret_cast<quintptr>(Plot)); }

} // namespace

// Decides at the press whether a later move may become a system drag. It reads the list of
// selected objects, so MouseDown calls it after SelectByPress.
bool TQyvObjectPlot::WantsSystemDrag(TPoint P, bool DoubleClick) const
{
    if (DoubleClick)
        return false;
    const bool inPlotArea = PlotRectangle().Contains(P);
    const bool moving = EnableMoveSerieX || EnableMoveSerieY;
    // Inside the plot area a held button already serves to move series, add points or enter
    // events, and these go before a system drag.
    if (inPlotArea && (moving || GetAddingPointsGraphically() || GetUsingEvents()))
        return false;
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList) {
        const TObject *object = item->ActiveObject;
        const bool seriesOrPoint = dynamic_cast<const TSerieObject *>(object) || dynamic_cast<const TXYPoint *>(object);
        // One fitting item is enough. A selected series or point counts only while moving series
        // is off; the caption strip and the plot itself count either way.
        if ((seriesOrPoint && !moving) || object == FSerieCaption.get() || object == this)
            return true;
    }
    return false;
}

bool TQyvObjectPlot::StartSystemDragPastThreshold(TPoint P)
{
    if (!FDragPending)
        return false;
    // The distance is the sum of both directions: with a drag distance of 10, a move of 6 across
    // and 3 down still waits, 6 and 4 starts the drag.
    const QPoint way(P.X - FMouseDownXPos, P.Y - FMouseDownYPos);
    if (way.manhattanLength() < QApplication::startDragDistance())
        return false;
    // The drag takes over the mouse, so the state of the press is cleared here instead of being
    // left to MouseUp.
    FDragPending = false;
    FMouseIsDown = false;
    FScrollSequenceActive = false;
    auto *mime = new QMimeData;
    mime->setData(SeriesDragFormat, PlotToken(this));
    AddToSeriesDrag(*this, *mime);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec returns only when the drag has ended, and dropEvent runs inside it. The flag must
    // therefore be reset before the call and read after it.
    FDroppedOnItself = false;
    const QPoint from = mapFromGlobal(QCursor::pos());
    drag->exec(Qt::MoveAction);
    // A drop elsewhere ends the drag as any other.
    if (!FDroppedOnItself && OnEndDrag)
        OnEndDrag(this, nullptr, from.x(), from.y());
    return true;
}

bool TQyvObjectPlot::IsOwnSeriesDrag(const QMimeData *Mime) const
{
    return Mime && Mime->hasFormat(SeriesDragFormat) && Mime->data(SeriesDragFormat) == PlotToken(this) &&
           !FActiveSeriesList.empty();
}

void TQyvObjectPlot::dragEnterEvent(QDragEnterEvent *Event)
{
    if (IsOwnSeriesDrag(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TQyvObjectPlot::dragMoveEvent(QDragMoveEvent *Event)
{
    if (IsOwnSeriesDrag(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TQyvObjectPlot::dropEvent(QDropEvent *Event)
{
    if (!IsOwnSeriesDrag(Event->mimeData())) {
        Event->ignore();
        return;
    }
    Event->acceptProposedAction();
    FDroppedOnItself = true;
    const QPoint at = Event->position().toPoint();
    GuardedInput([this, at] { DropSeriesAt(TPoint{at.x(), at.y()}); });
}

// Tries the uses of a drop in order: reorder by caption, move to a Y axis, and otherwise report to
// OnEndDrag. The first two return without that event.
void TQyvObjectPlot::DropSeriesAt(TPoint P)
{
    if (EnableGraphicalChangeSeriesOrder && FActiveSeriesList.size() == 1) {
        TSerieObject *moved = FActiveSeriesList.front();
        const std::vector<TSerieObject *> series = FSeries.Items();
        for (auto it = series.rbegin(); it != series.rend(); ++it) {
            // A drop on the moved series' own caption is no reorder and goes on to the steps
            // below.
            if (*it != moved && (*it)->CaptionRect.Contains(P)) {
                MoveSeries(FSeries.IndexOf(moved), FSeries.IndexOf(*it));
                return;
            }
        }
    }
    if (EnableDropSeriesOnAxis && !FActiveSeriesList.empty()) {
        // Stays null when no Y axis is hit, which stands for a drop off all axes.
        TAxis *destination = nullptr;
        const std::vector<TAxis *> axes = FYAxis.Items();
        for (auto it = axes.rbegin(); it != axes.rend() && !destination; ++it) {
            THitPosition position = hpNoHit;
            if ((*it)->HitTest(P, position))
                destination = *it;
        }
        MoveActiveSeriesToYAxis(destination);
        return;
    }
    if (OnEndDrag)
        OnEndDrag(this, this, P.X, P.Y);
}
