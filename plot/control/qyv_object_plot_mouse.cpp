// The mouse: presses select and start the drag tools, moves track and drag, releases apply.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/histogram_serie.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas.h"
#include "plot/annotations/annotation_object.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/axis_snapping.h"
#include "plot/control/marching_ants_rect.h"
#include "plot/control/plot_hint_window.h"
#include "plot/control/serie_caption.h"

#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A drag marks or draws only after it moved more than this far from the press.
constexpr int32_t DragThreshold = 4;
// The hint of an event point keeps off the mouse pointer.
constexpr int32_t EventHintOffset = 20;

TPoint PosOf(const QMouseEvent &Event) { return {Event.position().toPoint().x(), Event.position().toPoint().y()}; }

// Opposite zones share a cursor, since pulling either one stretches along the same line. The
// inside of an object gets the cursor for moving it.
Qt::CursorShape HitZoneCursor(THitPosition Position)
{
    switch (Position) {
    case hpClient:
    case hpAll:
        return Qt::SizeAllCursor;
    case hpN:
    case hpS:
        return Qt::SizeVerCursor;
    case hpW:
    case hpE:
        return Qt::SizeHorCursor;
    case hpNW:
    case hpSE:
        return Qt::SizeFDiagCursor;
    case hpSW:
    case hpNE:
        return Qt::SizeBDiagCursor;
    case hpNoHit:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

// Runs the step at once and returns after it, so callers may let the lambda refer to their locals
// and to the Qt event.
void TQyvObjectPlot::GuardedInput(const std::function<void()> &Run)
{
    // No exception crosses a Qt handler: the user sees it as the message loop showed it.
    try {
        Run();
    } catch (const Exception &e) {
        UIServices().ShowMessage(e.Message(), mtError);
    } catch (const std::exception &e) {
        UIServices().ShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TQyvObjectPlot::mousePressEvent(QMouseEvent *Event)
{
    // A press that could not give the plot the focus goes no further.
    if ((Event->button() == Qt::LeftButton || Event->button() == Qt::RightButton) && !TakeFocus())
        return;
    QWidget::mousePressEvent(Event);
    PressGuarded(*Event, false);
}

void TQyvObjectPlot::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton && !TakeFocus())
        return;
    QWidget::mouseDoubleClickEvent(Event);
    PressGuarded(*Event, true);
}

// The inner catch puts the selection back and throws on, so that it is already restored when
// GuardedInput shows its message. The snapshot is taken before the step for the same reason.
void TQyvObjectPlot::PressGuarded(const QMouseEvent &Event, bool DoubleClick)
{
    // A press whose step or owner's event raises leaves the selection as it was before it.
    const TSelectionSnapshot before = TakeSelectionSnapshot();
    GuardedInput([&] {
        try {
            MouseDown(Event.button(), Event.modifiers(), PosOf(Event), DoubleClick);
        } catch (...) {
            RestoreSelection(before);
            throw;
        }
    });
}

void TQyvObjectPlot::mouseMoveEvent(QMouseEvent *Event)
{
    QWidget::mouseMoveEvent(Event);
    GuardedInput([&] { MouseMove(Event->modifiers(), PosOf(*Event)); });
}

void TQyvObjectPlot::mouseReleaseEvent(QMouseEvent *Event)
{
    QWidget::mouseReleaseEvent(Event);
    GuardedInput([&] { MouseUp(Event->button(), PosOf(*Event)); });
}

void TQyvObjectPlot::enterEvent(QEnterEvent *Event)
{
    GuardedInput([this] {
        if (OnMouseEnter)
            OnMouseEnter(this);
    });
    QWidget::enterEvent(Event);
}

void TQyvObjectPlot::leaveEvent(QEvent *Event)
{
    GuardedInput([this] {
        // With EraseOnly set the coordinates are not used, so 0, 0 stands for no position. Without
        // this call the lines would stay on the plot after the mouse has left.
        DrawHairCross(0, 0, true);
        ClearAxisHintWindows();
        if (OnMouseLeave)
            OnMouseLeave(this);
    });
    QWidget::leaveEvent(Event);
}

// Handles both buttons: the selection first, then for the left button the start values of the drag
// tools, which MouseMove and MouseUp go on with. The right button ends in OnRightClick.
void TQyvObjectPlot::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, TPoint P, bool DoubleClick)
{
    if (Button != Qt::LeftButton && Button != Qt::RightButton)
        return;
    if (DoubleClick)
        FireDoubleClickEvents(P);
    // An empty plot has nothing to select, mark or drag, but the double click events above have
    // been tried.
    if (FSeries.SerieCount() == 0)
        return;
    HidePlotHintWindow();
    // A marked area survives a right press, which here neither selects nor reaches OnRightClick.
    if (Button == Qt::RightButton && FPlotAreaHasBeenMarked)
        return;
    const bool inPlotArea = PlotRectangle().Contains(P);
    // A press that adds a point selects nothing. The second press of a double click adds no
    // second point where the first press added one.
    if (GetAddingPointsGraphically() && inPlotArea) {
        if (Button == Qt::LeftButton && !DoubleClick)
            StartAddingPoint(P);
    } else {
        // Must come before WantsSystemDrag and OnRightClick below, which both work with the
        // selection this press leaves.
        SelectByPress(PlotHitTest(P), Shift, DoubleClick);
    }
    // Lets MouseMove scroll once the mouse leaves the plot area; MouseUp ends it.
    if (inPlotArea && EnableMarkPlotArea)
        FScrollSequenceActive = true;
    if (Button == Qt::LeftButton) {
        // A double click does not count as a held button, so the moves after it track instead of
        // dragging.
        FMouseIsDown = !DoubleClick;
        FMouseDownXPos = P.X;
        FMouseDownYPos = P.Y;
        FLastMovePosX = P.X;
        FLastMovePosY = P.Y;
        FDragPending = WantsSystemDrag(P, DoubleClick);
        // While the button is held TrackingStep does not redraw the hair cross, so it is taken off
        // at the press.
        DrawHairCross(0, 0, true);
        if (FAddingPointsGraphicallyInitiated)
            MoveRubberBand(P.X, P.Y);
        if (GetEnableMarkRect())
            DrawXAxisHintWindow(TRect{}, QString());
        // A new left press drops the area marked before, and the owner is told.
        if (FPlotAreaHasBeenMarked) {
            DeSelect();
            if (OnMarkPartOfPlot)
                OnMarkPartOfPlot(this);
        }
        const TAxis *xAxis = FXAxis.Get(0);
        // Both ends start at the press, which makes an empty span. FollowWithMarkedArea then moves
        // the last one and leaves the first in place.
        FPlotAreaMarkTimeFirst = xAxis ? xAxis->GetValueFromPixel(P.X, P.Y) : 0;
        FPlotAreaMarkTimeLast = FPlotAreaMarkTimeFirst;
        if (inPlotArea && GetEnableMarkRect() && FMarchingAntsRect) {
            // The old rectangle is erased while its corners are still known. The new one starts
            // without size at the press, and the flag lets FollowWithMarkRect pull it until
            // MouseUp.
            EraseMarchingAnts();
            OldPattern = 0;
            FMarchingAntsRect->AntRect = TRect{P.X, P.Y, P.X, P.Y};
            FMarchingAntsRect->SetIsBeeingDefined(true);
        }
    } else if (OnRightClick) {
        OnRightClick(FActivePlotObjectsList);
    }
}

// Gives a waiting system drag the first chance, then tracks inside the plot area or scrolls
// outside it. The last position and the Ctrl state are stored before any early return, so they are
// current in either case.
void TQyvObjectPlot::MouseMove(Qt::KeyboardModifiers Shift, TPoint P)
{
    FLastMovePosX = P.X;
    FLastMovePosY = P.Y;
    FCtrlHeld = Shift.testFlag(Qt::ControlModifier);
    if (FMouseIsDown && StartSystemDragPastThreshold(P))
        return;
    // Ctrl holds the track line where it is.
    if (!FXAxis.Get(0) ||
        (Shift.testFlag(Qt::ControlModifier) && (FHairCrossVerticalIsVisible || FHairCrossHorizontalIsVisible)))
        return;
    if (PlotRectangle().Contains(P)) {
        setCursor(FCursorInside);
        TrackingStep(P.X, P.Y, FMouseIsDown);
        // Back inside the plot area the scrolling stops.
        SetScrollDirection({});
    } else {
        HidePlotHintWindow();
        setCursor(FCursorOutside);
        // Outside, the cross and the value boxes go, since there is no position in the plot to
        // show.
        DrawHairCross(0, 0, true);
        ClearAxisHintWindows();
        if (FMouseIsDown && FMarchingAntsRect && FMarchingAntsRect->GetIsBeeingDefined()) {
            const TRect plotRect = PlotRectangle();
            // The rectangle stays in the plot when the mouse leaves it. With edges at 50 and 450,
            // a mouse at 600 pulls the corner to 449, the last pixel inside.
            FollowWithMarkRect(std::clamp(P.X, plotRect.Left, plotRect.Right - 1),
                               std::clamp(P.Y, plotRect.Top, plotRect.Bottom - 1));
        }
        if (FScrollSequenceActive)
            ScrollTowards(P);
    }
    // Comes after the cursors above are set, so that the cursor of an annotation's zone replaces
    // them.
    AnnotationsFollowMouse(P);
}

// Ends what the press began. Moves of series are applied for either button, the rest only for the
// left one.
void TQyvObjectPlot::MouseUp(Qt::MouseButton Button, TPoint P)
{
    if (!FXAxis.Get(0))
        return;
    ApplySerieMoves(P.X, P.Y);
    SetScrollDirection({});
    FScrollSequenceActive = false;
    if (Button != Qt::LeftButton)
        return;
    FDragPending = false;
    // The flag is cleared before the finishing steps, so its value is kept for the decision
    // further down.
    const bool wasDown = FMouseIsDown;
    FMouseIsDown = false;
    if (FAddingPointsGraphicallyInitiated)
        FinishAddingPoint(P);
    if (FPlotAreaHasBeenMarked && OnMarkPartOfPlot)
        OnMarkPartOfPlot(this);
    if (FMarchingAntsRect && FMarchingAntsRect->GetIsBeeingDefined()) {
        EraseMarchingAnts();
        // A drag to the upper left leaves the corners swapped: from (300, 200) to (100, 50) the
        // left edge is 300 and the right 100. The erase before this needs them as drawn;
        // afterwards they are put in order.
        FMarchingAntsRect->AntRect = NormalizedRect(FMarchingAntsRect->AntRect);
        FMarchingAntsRect->SetIsBeeingDefined(false);
        OldPattern = 0;
        DrawMarchingAnts();
    }
    // After a double click or a system drag the flag was already off, and there is no drag of
    // annotations to apply.
    if (!wasDown)
        return;
    const TPoint press{FMouseDownXPos, FMouseDownYPos};
    bool applied = false;
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList) {
        if (TAnnotationObject *annotation = AnnotationOf(item->ActiveObject)) {
            annotation->EndAnimation(GetCanvas());
            // The height is passed without the caption strip: a plot 400 high with a strip of 40
            // gives 360.
            annotation->ApplyDrag(press, P, width(), height() - FSerieCaption->GetHeight());
            applied = true;
        }
    }
    if (applied)
        Invalidate();
}

// Serves the selected annotations alone: with the button held each shows a preview of its change,
// otherwise the cursor shows what a press would grab.
void TQyvObjectPlot::AnnotationsFollowMouse(TPoint P)
{
    const TPoint press{FMouseDownXPos, FMouseDownYPos};
    bool onZone = false;
    for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList) {
        TAnnotationObject *annotation = AnnotationOf(item->ActiveObject);
        if (!annotation)
            continue;
        if (FMouseIsDown) {
            // The preview is XOR: the annotation takes its last one off before the new one.
            annotation->AnimateChange(GetCanvas(), press, P);
            // The area touched by the preview is not tracked here, so the whole control is shown
            // again.
            ShowOverlay(TRect{0, 0, width(), height()});
            continue;
        }
        THitPosition position = hpNoHit;
        // The first selected annotation under the mouse sets the cursor; later ones do not change
        // it.
        if (annotation->HitTest(P, position) && !onZone) {
            setCursor(HitZoneCursor(position));
            onZone = true;
        }
    }
}

// Tracking -----------------------------------------------------------------------------------------

double TQyvObjectPlot::TrackX(int32_t X, int32_t Y, int32_t &Pixel) const
{
    // There must be an X axis; TrackingStep checks this before it calls.
    const TAxis &xAxis = *FXAxis.Get(0);
    const double underMouse = xAxis.GetValueFromPixel(X, Y);
    Pixel = X;
    // Without a selected series, without a vertical line or while points are added, the value
    // stays the one under the mouse. Otherwise the line snaps to the first selected series.
    if (FActiveSeriesList.empty() || !VerticalLineShouldShow || GetAddingPointsGraphically())
        return underMouse;
    const TSerieObject &serie = *FActiveSeriesList.front();
    // The search needs points in order of X, which an unsorted data set does not give.
    if (serie.GetDataSet()->GetInhibitSort())
        return underMouse;
    // The data set is sorted: the nearest point is found by halving.
    int32_t index = 0;
    const TXYPoint *point = serie.SnapToPoint(underMouse, index);
    if (!point)
        return underMouse;
    const double value = serie.FilterXValueToPresentView(*point);
    // The pixel is worked out again from the point's value, so that the line stands on the point:
    // with the mouse at 203 and the nearest point at 200, it is drawn at 200.
    Pixel = xAxis.GetXValue(value, 0);
    return value;
}

// One step of tracking, shared by the mouse, the arrow keys and DisplayTimeLine. The latter two
// pass no held button, so they move the line and its values without marking or dragging anything.
void TQyvObjectPlot::TrackingStep(int32_t X, int32_t Y, bool ButtonDown)
{
    if (!FXAxis.Get(0))
        return;
    const bool wantsTrack = VerticalLineShouldShow || GetShowXAxisHintWindow();
    int32_t pixel = X;
    // The snapping search is spared when neither the line nor the X value box needs it.
    const double trackValue = wantsTrack ? TrackX(X, Y, pixel) : FXAxis.Get(0)->GetValueFromPixel(X, Y);
    if (!ButtonDown)
        DrawHairCross(pixel, Y, false);
    // The marked band reaches the mouse first: the X value box tells its length from there, not
    // from where the mouse was one move before.
    if (ButtonDown)
        FollowWithMarkedArea(X, Y);
    if (wantsTrack && GetShowXAxisHintWindow())
        DrawXValueBox(FAddingPointsGraphicallyInitiated ? SnappedTrackValue(trackValue) : trackValue, pixel);
    if (GetShowYAxisHintWindow())
        DrawYValueBoxes(Y);
    if (ButtonDown) {
        // Adding a point goes before moving series: the rubber band follows, and the ghosts are
        // left alone.
        if (FAddingPointsGraphicallyInitiated) {
            MoveRubberBand(X, Y);
            SetScrollDirection({});
        } else if (!FActiveSeriesList.empty() && (EnableMoveSerieX || EnableMoveSerieY)) {
            MoveSerieGhosts(X, Y, FCtrlHeld);
        }
        FollowWithMarkRect(X, Y);
        // While the button is held, event hints and the track line with its caption values stand
        // still.
        return;
    }
    if (ShowEventText)
        ShowEventHint(TPoint{X, Y});
    if (VerticalLineShouldShow)
        MoveTrackLine(trackValue);
}

// A failed snap falls back to the plain value. Otherwise the exception would reach GuardedInput,
// and a mere move of the mouse could bring up an error message.
double TQyvObjectPlot::SnappedTrackValue(double XValue) const
{
    try {
        return SnapOnAxis(*FXAxis.Get(0), XValue, false);
    } catch (const Exception &) {
        return XValue;
    }
}

void TQyvObjectPlot::DrawXValueBox(double XValue, int32_t Pixel)
{
    const TAxis &xAxis = *FXAxis.Get(0);
    const QString text = XAxisHintText(XValue);
    TCanvas &canvas = GetCanvas();
    const TFont font = canvas.Font();
    canvas.SetFont(FFont);
    // Lines are split at the carriage return; trimming them for the width also drops a line feed
    // that may follow it.
    const QStringList lines = text.split(QLatin1Char('\r'));
    int32_t textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, canvas.TextWidth(line.trimmed()));
    const int32_t textHeight = canvas.TextHeight(QStringLiteral("Test")) * static_cast<int32_t>(lines.size());
    const int32_t axisCentre = (xAxis.StartPoint.X + xAxis.StopPoint.X) / 2;
    // The box goes half as far from the axis centre as the line does: on an axis from 50 to 450
    // with the line at 450, it is centred on (250 + 450) / 2 = 350.
    const int32_t centre = (axisCentre + Pixel) / 2;
    const int32_t top = xAxis.StartPoint.Y + 1;
    const int32_t left = centre - textWidth / 2;
    DrawXAxisHintWindow(TRect{left, top, left + textWidth, top + textHeight}, text);
    // The canvas is shared, so the font found on entry is put back.
    canvas.Font() = font;
}

// Shows on the Y axes the value at the height of the mouse, each in the scale and number format of
// its own axis.
void TQyvObjectPlot::DrawYValueBoxes(int32_t Y)
{
    constexpr int32_t Gap = 2;
    constexpr int32_t Margin = 2;
    TCanvas &canvas = GetCanvas();
    const TFont font = canvas.Font();
    canvas.SetFont(FFont);
    const int32_t textHeight = canvas.TextHeight(QStringLiteral("Test"));
    const std::vector<TAxis *> axes = FYAxis.Items();
    // While a point is being added, only the axis of its series has a value to tell; null means no
    // such limit.
    const TAxis *onlyAxis = FAddingPointsGraphicallyInitiated && AddingPointsGraphicallySeries
                                ? AddingPointsGraphicallySeries->GetUseYAxis()
                                : nullptr;
    for (size_t i = 0; i < axes.size(); ++i) {
        const TAxis &axis = *axes[i];
        if (onlyAxis && &axis != onlyAxis) {
            canvas.Font() = font;
            // An empty rectangle and text take the place of this axis' box, so that no old value
            // stays. The font is put back for this call and set again after it.
            DrawYAxisHintWindow(static_cast<int32_t>(i), TRect{}, QString());
            canvas.SetFont(FFont);
            continue;
        }
        const QString text =
            FloatToStrF(axis.GetValueFromPixel(axis.StartPoint.X, Y), ffGeneral, 4, 0, axis.GetFormatSettings());
        const int32_t w = canvas.TextWidth(text) + 2 * Margin;
        const int32_t h = textHeight + 2 * Margin;
        const int32_t axisX = axis.StartPoint.X;
        // Centred on the axis unless its labels lie to one side. A text 30 wide makes a box of 34;
        // at axis 100 it starts at 83 when centred, at 100 - 2 - 34 = 64 on the left and at 102 on
        // the right.
        int32_t left = axisX - w / 2;
        if (axis.GetLabelPosition() == lpLeft)
            left = axisX - Gap - w;
        else if (axis.GetLabelPosition() == lpRight)
            left = axisX + Gap;
        const int32_t top = Y - h / 2;
        // The boxes draw in the plot font too, so the canvas keeps it until all are drawn.
        DrawYAxisHintWindow(static_cast<int32_t>(i), TRect{left, top, left + w, top + h}, text);
    }
    canvas.Font() = font;
}

// The first event series with a point under the mouse supplies the hint. Without a hit the window
// is hidden, so an old hint does not linger.
void TQyvObjectPlot::ShowEventHint(TPoint P)
{
    for (TSerieObject *serie : FSeries.Items()) {
        if (!dynamic_cast<TEventSerie *>(serie))
            continue;
        THitPosition position = hpNoHit;
        if (auto *point = dynamic_cast<TEventPoint *>(serie->HitTest(P, position))) {
            const QPoint screen = mapToGlobal(QPoint(P.X + EventHintOffset, P.Y + EventHintOffset));
            ShowPlotHintWindow(screen, point->GetHintText(serie, serie->GetFormatSettings()));
            return;
        }
    }
    HidePlotHintWindow();
}

void TQyvObjectPlot::MoveTrackLine(double XValue)
{
    // Stored even when nothing is shown, because ArrowKey steps on from this value.
    FTimeTrackLinePos = XValue;
    // While an area is marked, the captions hold the texts from DoPlotAreaMarkChange, which track
    // values would overwrite.
    if (GetShowSerieCaptionValues() && !FPlotAreaHasBeenMarked) {
        for (TSerieObject *serie : FSeries.Items()) {
            serie->CaptionDisplayString = serie->TrackText(XValue);
            if (auto *histogram = dynamic_cast<THistogramSerie *>(serie); histogram && OnHistogramMarkerMoved)
                OnHistogramMarkerMoved(histogram, XValue);
        }
        // Only the value lines are repainted; the strip is not laid out again for a move.
        FSerieCaption->PaintValues();
        ShowOverlay(FSerieCaption->GetBoundsRect());
    }
    if (OnMoveTrackLine)
        OnMoveTrackLine(this, XValue, 0);
}

// Works in two phases: up to the threshold nothing is marked, the first move past it draws the
// band, and later moves replace it.
void TQyvObjectPlot::FollowWithMarkedArea(int32_t X, int32_t Y)
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return;
    if (FPlotAreaHasBeenMarked) {
        // The band is XOR, so drawing it again with the old end takes it off. This has to happen
        // before the end changes, or parts of the old band would stay.
        DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
        FPlotAreaMarkTimeLast = xAxis->GetValueFromPixel(X, Y);
        DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
        DoPlotAreaMarkChange();
        QToolTip::hideText();
        return;
    }
    // Either direction is enough, and it must be more than the threshold: 4 pixels do nothing, 5
    // start the band.
    const bool moved = std::abs(X - FMouseDownXPos) > DragThreshold || std::abs(Y - FMouseDownYPos) > DragThreshold;
    if (!EnableMarkPlotArea || !moved)
        return;
    FPlotAreaMarkTimeLast = xAxis->GetValueFromPixel(X, Y);
    DrawMarkedTimeBand(FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
    // Sets the flag and, through DoPlotAreaMarkChange, gives the captions their area texts. From
    // now on moves take the branch above.
    SetPlotAreaHasBeenMarked(true);
    if (OnMarkPartOfPlot)
        OnMarkPartOfPlot(this);
}

void TQyvObjectPlot::FollowWithMarkRect(int32_t X, int32_t Y)
{
    if (!GetEnableMarkRect() || !FMarchingAntsRect || !FMarchingAntsRect->GetIsBeeingDefined())
        return;
    TMarchingAntsRect &ants = *FMarchingAntsRect;
    // Once passed, the threshold is not tested again, so the rectangle can still be pulled back to
    // a small size near the press.
    if (!ants.ThresholdPassed)
        ants.ThresholdPassed =
            std::abs(X - FMouseDownXPos) > DragThreshold || std::abs(Y - FMouseDownYPos) > DragThreshold;
    if (!ants.ThresholdPassed)
        return;
    // The erase comes before the corner moves, because it needs the outline as it was drawn. Left
    // and top stay at the press.
    EraseMarchingAnts();
    OldPattern = 0;
    ants.AntRect.Right = X;
    ants.AntRect.Bottom = Y;
    DrawMarchingAnts();
}

// Puts the track line at a value given from outside the mouse handling, at the last height of the
// hair cross.
void TQyvObjectPlot::DisplayTimeLine(double XValue)
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis || !VerticalLineShouldShow)
        return;
    const int32_t pixel = xAxis->GetXValue(XValue, 0);
    const TRect plotRect = PlotRectangle();
    // A value on or beyond the edges of the plot is ignored, and the line stays where it was.
    if (pixel <= plotRect.Left || pixel >= plotRect.Right)
        return;
    FTimeTrackLinePos = XValue;
    // TrackingStep works the value out again from the pixel, so with a sorted series selected the
    // line can end on its nearest point instead of exactly on the value given.
    TrackingStep(pixel, FCurrentHairCrossPositionY, false);
}
