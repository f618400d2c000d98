// Moving the selected series with the mouse: value axes stretch or pan, other X axes move the
// series' X offset. The moves show as XOR ghosts while dragging and are applied on release.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/format/float_format.h"
#include "core/format/time_routines.h"
#include "platform/base/exception.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/qt_canvas.h"
#include "plot/control/axis_snapping.h"
#include "plot/control/plot_hint_window.h"
#include "plot/control/value_axis_drag.h"

#include <algorithm>
#include <cmath>

namespace {

TValueAxisDrag DragOf(const TAxis &Axis, bool Horizontal)
{
    return {Axis.GetStartValue(), Axis.GetInterval(), Horizontal ? Axis.StartPoint.X : Axis.StartPoint.Y,
            Horizontal ? Axis.StopPoint.X : Axis.StopPoint.Y, Horizontal};
}

// The axis range the drag from Press to Pointer gives.
void DraggedRange(const TAxis &Axis, bool Horizontal, int32_t Press, int32_t Pointer, bool Ctrl, double &Start,
                  double &Interval)
{
    const TValueAxisDrag drag = DragOf(Axis, Horizontal);
    Start = Ctrl ? drag.PannedStart(Press, Pointer) : drag.StartValue;
    Interval = Ctrl ? drag.Interval : drag.StretchedInterval(Press, Pointer);
}

// Gives an axis a trial range without telling anyone, and back when it ends.
class TQuietAxisRange
{
public:
    TQuietAxisRange(TAxis &Axis, double Start, double Interval)
        : FAxis(Axis), FEvent(Axis.GetOnAxisIntervalChanged()), FStart(Axis.GetStartValue()),
          FInterval(Axis.GetInterval())
    {
        FAxis.SetOnAxisIntervalChanged({});
        FAxis.SetStartValue(Start);
        FAxis.SetInterval(Interval);
    }
    ~TQuietAxisRange()
    {
        FAxis.SetStartValue(FStart);
        FAxis.SetInterval(FInterval);
        FAxis.SetOnAxisIntervalChanged(FEvent);
    }
    TQuietAxisRange(const TQuietAxisRange &) = delete;
    TQuietAxisRange &operator=(const TQuietAxisRange &) = delete;

private:
    TAxis &FAxis;
    TAxisNotifyEvent FEvent;
    double FStart;
    double FInterval;
};

// Layer XOR-ed onto Screen within Area: the pixels the layer covers change, and the same
// layer a second time gives them back.
void XorOnto(QImage &Screen, const QImage &Layer, const TRect &Area)
{
    const int32_t left = std::max(Area.Left, 0);
    const int32_t right = std::min({Area.Right, Screen.width(), Layer.width()});
    const int32_t top = std::max(Area.Top, 0);
    const int32_t bottom = std::min({Area.Bottom, Screen.height(), Layer.height()});
    for (int32_t y = top; y < bottom; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(Layer.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(Screen.scanLine(y));
        for (int32_t x = left; x < right; ++x)
            if (qAlpha(from[x]) != 0)
                to[x] ^= from[x] & 0x00FFFFFFu;
    }
}

} // namespace

double TQyvObjectPlot::MovedOffset(const TSerieObject &Serie, int32_t X, int32_t Y, bool Applying) const
{
    const TAxis &xAxis = *Serie.GetUseXAxis();
    const double offset = xAxis.GetValueFromPixel(X, Y) - xAxis.GetValueFromPixel(FMouseDownXPos, FMouseDownYPos) +
                          Serie.GetDataSet()->GetOffSetX();
    if (xAxis.GetAxisFormat() == sacOrdinal)
        return std::round(offset);
    try {
        // The offset applied on release snaps by time also on an elapsed-time axis.
        return SnapOnAxis(xAxis, offset, Applying);
    } catch (const Exception &) {
        // A degenerate axis: the offset as the mouse gives it.
        return offset;
    }
}

void TQyvObjectPlot::DrawSerieGhosts(int32_t X, int32_t Y, bool Ctrl)
{
    // The ghosts are drawn as the series are, on a layer of their own that is then XOR-ed onto
    // the screen: far cheaper than XOR drawing stroke by stroke, and the kept layer erases them.
    const bool horizontal = FGhostHorizontal;
    if (FGhostLayer.size() != Screen().size())
        FGhostLayer = QImage(Screen().size(), QImage::Format_ARGB32_Premultiplied);
    FGhostLayer.fill(Qt::transparent);
    {
        TQtCanvas canvas(FGhostLayer);
        for (TSerieObject *serie : FActiveSeriesList) {
            TAxis *axis = horizontal ? serie->GetUseXAxis() : serie->GetUseYAxis();
            if (!axis)
                continue;
            if (axis->GetAxisFormat() == sacValue) {
                double start = 0;
                double interval = 0;
                DraggedRange(*axis, horizontal, horizontal ? FMouseDownXPos : FMouseDownYPos, horizontal ? X : Y, Ctrl,
                             start, interval);
                const TQuietAxisRange trial(*axis, start, interval);
                serie->ForcePaint(canvas, (serie->GetColor() ^ clWhite) & clWhite);
            } else if (horizontal) {
                TQyvDataSet &dataSet = *serie->GetDataSet();
                const double offset = dataSet.GetOffsetXNoEvent();
                dataSet.SetOffsetXNoEvent(MovedOffset(*serie, X, Y, false));
                serie->ForcePaint(canvas, (serie->GetColor() ^ clWhite) & clWhite);
                dataSet.SetOffsetXNoEvent(offset);
            }
        }
    }
    XorSerieGhosts(PlotRectangle());
    ShowOverlay(PlotRectangle());
}

void TQyvObjectPlot::XorSerieGhosts(const TRect &Area) { XorOnto(Screen(), FGhostLayer, Area); }

void TQyvObjectPlot::EraseSerieGhosts()
{
    if (!FSerieGhostVisible)
        return;
    XorSerieGhosts(PlotRectangle());
    ShowOverlay(PlotRectangle());
    FSerieGhostVisible = false;
}

void TQyvObjectPlot::MoveSerieGhosts(int32_t X, int32_t Y, bool Ctrl)
{
    EraseSerieGhosts();
    FGhostHorizontal = EnableMoveSerieX;
    FMovedSeriePositionX = X;
    FMovedSeriePositionY = Y;
    FCtrlWasDown = Ctrl;
    DrawSerieGhosts(X, Y, Ctrl);
    FSerieGhostVisible = true;
    ShowMovedOffset(X, Y);
}

void TQyvObjectPlot::ShowMovedOffset(int32_t X, int32_t Y)
{
    // The offset of the first series moved in X, in the corner below the plot.
    const auto moved = std::find_if(FActiveSeriesList.begin(), FActiveSeriesList.end(), [this](TSerieObject *Serie) {
        return FGhostHorizontal && Serie->GetUseXAxis() && Serie->GetUseXAxis()->GetAxisFormat() != sacValue;
    });
    if (moved == FActiveSeriesList.end())
        return;
    const TAxis &xAxis = *(*moved)->GetUseXAxis();
    const double offset = MovedOffset(**moved, X, Y, false);
    const QString text =
        xAxis.GetAxisFormat() == sacOrdinal ? FloatToStr(offset, xAxis.GetFormatSettings()) : DurationToText(offset);
    TCanvas &canvas = GetCanvas();
    const TFont font = canvas.Font();
    canvas.SetFont(FFont);
    const int32_t textHeight = canvas.TextHeight(text);
    canvas.Font() = font;
    ShowPlotHintWindow(mapToGlobal(QPoint(5, height() - 4 * textHeight / 3)), text);
}

void TQyvObjectPlot::ApplySerieMoves(int32_t X, int32_t Y)
{
    if (!FSerieGhostVisible)
        return;
    EraseSerieGhosts();
    HidePlotHintWindow();
    const bool horizontal = FGhostHorizontal;
    const bool ctrl = FCtrlWasDown;
    std::vector<TAxis *> involved;
    // A copy: the owner's answers may change the selection.
    const std::vector<TSerieObject *> series = FActiveSeriesList;
    for (TSerieObject *serie : series) {
        if (!FSeries.Contains(serie))
            continue;
        TAxis *axis = horizontal ? serie->GetUseXAxis() : serie->GetUseYAxis();
        const bool seen = std::find(involved.begin(), involved.end(), axis) != involved.end();
        if (!axis)
            continue;
        if (axis->GetAxisFormat() == sacValue) {
            // Several selected series on one axis stretch it once.
            if (seen)
                continue;
            double start = 0;
            double interval = 0;
            DraggedRange(*axis, horizontal, horizontal ? FMouseDownXPos : FMouseDownYPos, horizontal ? X : Y, ctrl,
                         start, interval);
            TAxisAutomaticScale automatic = axis->GetAutomaticScale();
            automatic.Exclude(TAxisAutomaticScaleTypes::AutomaticMax);
            if (ctrl)
                automatic.Exclude(TAxisAutomaticScaleTypes::AutomaticMin);
            axis->SetAutomaticScale(automatic);
            axis->SetStartValue(start);
            axis->SetInterval(interval);
            involved.push_back(axis);
        } else if (horizontal) {
            const double offset = MovedOffset(*serie, X, Y, true);
            bool doMove = true;
            if (OnSerieMoved)
                OnSerieMoved(serie, offset, doMove);
            if (doMove && FSeries.Contains(serie))
                serie->GetDataSet()->SetOffSetX(offset);
            // Each series has an offset of its own; the axis scales once at the end.
            if (!seen)
                involved.push_back(axis);
        }
    }
    for (TAxis *axis : involved)
        axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    Invalidate();
}
