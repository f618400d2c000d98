// The keys of the plot: Escape, the arrows, Delete and F2.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/serie_caption.h"

#include <QKeyEvent>

// The base class runs first because it ignores keys it does not use, which would undo an earlier
// accept. The accept below is reached even when KeyDown failed and GuardedInput showed the error.
void TQyvObjectPlot::keyPressEvent(QKeyEvent *Event)
{
    QWidget::keyPressEvent(Event);
    GuardedInput([&] { KeyDown(Event->key()); });
    // The keys of the plot end here instead of travelling on to the parent.
    switch (Event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_F2:
        Event->accept();
        break;
    default:
        break;
    }
}

void TQyvObjectPlot::KeyDown(int Key)
{
    switch (Key) {
    case Qt::Key_Escape:
        // Escape undoes one thing per press: first the marked rectangle, then the marked time
        // area, and only then the selection.
        if (FMarchingAntsRect && !GetAntRect().IsEmpty()) {
            // The erase needs the corners as they were drawn, so the rectangle is emptied after
            // it.
            EraseMarchingAnts();
            FMarchingAntsRect->AntRect = TRect{};
        } else if (FPlotAreaHasBeenMarked) {
            DeSelect();
            if (OnMarkPartOfPlot)
                OnMarkPartOfPlot(this);
        } else {
            ClearActivePlotObjects();
        }
        Invalidate();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        ArrowKey(Key);
        break;
    case Qt::Key_Delete:
        Delete();
        break;
    case Qt::Key_F2:
        EditCaptionOfSelectedSerie();
        break;
    default:
        break;
    }
}

// The arrows have two uses. While a hair-cross line is visible they move it by one pixel;
// otherwise they walk through the series.
void TQyvObjectPlot::ArrowKey(int Key)
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (xAxis && (FHairCrossVerticalIsVisible || FHairCrossHorizontalIsVisible)) {
        // The step starts from the value of the track line and not from the mouse, because the
        // line may have snapped to a point.
        int32_t x = xAxis->GetXValue(FTimeTrackLinePos, 0);
        int32_t y = FCurrentHairCrossPositionY;
        const TRect plotRect = PlotRectangle();
        bool inside = false;
        if (Key == Qt::Key_Left || Key == Qt::Key_Right) {
            x += Key == Qt::Key_Left ? -1 : 1;
            // The new pixel must lie strictly between the edges. At the border the key does
            // nothing, and it does not fall through to the series either.
            inside = FHairCrossVerticalIsVisible && x > plotRect.Left && x < plotRect.Right;
        } else {
            y += Key == Qt::Key_Up ? -1 : 1;
            inside = FHairCrossHorizontalIsVisible && y > plotRect.Top && y < plotRect.Bottom;
        }
        if (inside)
            TrackingStep(x, y, false);
        return;
    }
    const std::vector<TSerieObject *> series = FSeries.Items();
    if (series.empty())
        return;
    if (FActiveSeriesList.empty()) {
        SelectSerieThroughCaption(series.front());
        return;
    }
    const auto count = static_cast<int32_t>(series.size());
    int32_t index = FSeries.IndexOf(FActiveSeriesList.front());
    // Wraps round at both ends: with three series, Left from 0 gives (0 - 1 + 3) % 3 = 2 and Right
    // from 2 gives 0. Up and Down keep the index, which narrows a larger selection to its first
    // series.
    if (Key == Qt::Key_Left)
        index = (index - 1 + count) % count;
    else if (Key == Qt::Key_Right)
        index = (index + 1) % count;
    SelectSerieThroughCaption(series[static_cast<size_t>(std::max(index, 0))]);
}

// Clearing first makes the given series the only selected one, whatever was selected before.
void TQyvObjectPlot::SelectSerieThroughCaption(TSerieObject *Serie)
{
    ClearActivePlotObjects();
    AddActivePlotObjects(FSerieCaption.get(), Serie);
    Invalidate();
}

void TQyvObjectPlot::EditCaptionOfSelectedSerie()
{
    if (FActiveSeriesList.empty())
        return;
    // With several series selected, the first one is edited.
    TSerieObject *serie = FActiveSeriesList.front();
    QString caption = serie->GetCaption();
    // The editor runs its own event loop: the series may be gone when it ends.
    if (!FSerieCaption->EditSeriesCaption(FSeries.IndexOf(serie), caption) || !FSeries.Contains(serie))
        return;
    serie->SetCaption(caption);
    serie->GetDataSet()->SetCustomCaption(true);
    // A new caption can need more or less room, so the layout is done again before painting.
    ArrangeAllAxis();
    Invalidate();
}
