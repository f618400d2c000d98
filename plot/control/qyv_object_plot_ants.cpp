/*
 * Animates a selection rectangle over the plot and uses what it encloses to choose the
 * synchronization time of each series' arrow. OldPattern holds the dash pattern now on screen and
 * NewPattern the wanted one; DrawMarchingAnts toggles only the bits that differ, so drawing
 * pattern 0 brings the picture underneath back. A timer that lives as long as the rectangle
 * advances the pattern. The rectangle must still exist, unmoved, when its ants are erased.
 */
#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/sync_displayed_arrow.h"
#include "platform/canvas/canvas.h"
#include "plot/control/marching_ants_rect.h"

#include <QTimer>

namespace {

constexpr int32_t AntTimerInterval = 100;
constexpr TColor AntColor = 0xC0C0C0;

// The pixels the ants of Rect may touch.
TRect AntArea(const TRect &Rect) { return {Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1}; }

// Whether Value lies strictly between two limits given in any order.
bool StrictlyBetween(double Value, double A, double B) { return (Value > A && Value < B) || (Value > B && Value < A); }

} // namespace

void TQyvObjectPlot::CreateMarchingAnts()
{
    if (FMarchingAntsRect)
        return;
    FMarchingAntsRect = std::make_unique<TMarchingAntsRect>();
    OldPattern = 0;
    NewPattern = AntStartPattern;
    FAntTimer = std::make_unique<QTimer>();
    FAntTimer->setInterval(AntTimerInterval);
    QObject::connect(FAntTimer.get(), &QTimer::timeout, this, [this] { MarchingAntsTick(); });
    FAntTimer->start();
}

void TQyvObjectPlot::FreeMarchingAnts()
{
    if (!FMarchingAntsRect)
        return;
    // Pattern 0 is drawn while the rectangle still exists, since DrawMarchingAnts does nothing
    // without it and the ants would stay on screen.
    NewPattern = 0;
    DrawMarchingAnts();
    RemoveObjectNotification(FMarchingAntsRect.get());
    FAntTimer.reset();
    FMarchingAntsRect.reset();
}

TRect TQyvObjectPlot::GetAntRect() const
{
    // The corners are put in order, so callers can rely on Left and Top being the smaller ones.
    // Without ants the result is empty, which RemovePoints takes as no selection.
    return FMarchingAntsRect ? NormalizedRect(FMarchingAntsRect->AntRect) : TRect{};
}

void TQyvObjectPlot::MarchingAntsTick()
{
    NewPattern = NextAntPattern(NewPattern);
    DrawMarchingAnts();
}

void TQyvObjectPlot::DrawMarchingAnts()
{
    if (!FMarchingAntsRect)
        return;
    // For an old pattern 1100 and a new one 0110 the mask is 1010: one dash bit goes off, one
    // comes on, and the bit set in both is not touched.
    const uint16_t mask = NewPattern ^ OldPattern;
    OldPattern = NewPattern;
    XorAnts(GetCanvas(), mask);
    ShowOverlay(AntArea(GetAntRect()));
}

void TQyvObjectPlot::XorAnts(TCanvas &Canvas, uint16_t Mask) const
{
    const TPen pen = Canvas.Pen();
    Canvas.Pen() = TPen{AntColor, 1, psSolid, pmXor};
    ToggleAntPixels(Canvas, GetAntRect(), Mask);
    Canvas.Pen() = pen;
}

void TQyvObjectPlot::EraseMarchingAnts()
{
    const uint16_t pattern = NewPattern;
    NewPattern = 0;
    DrawMarchingAnts();
    // OldPattern stays 0 while the wanted pattern is put back, so the next draw shows the ants in
    // full again.
    NewPattern = pattern;
}

void TQyvObjectPlot::FindSyncPointsInAntsRect()
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!FMarchingAntsRect || !xAxis || FPlotSynchronizeState != ssSynchronizing)
        return;
    const TRect rect = GetAntRect();
    const double x1 = xAxis->GetValueFromPixel(rect.Left, rect.Top);
    const double x2 = xAxis->GetValueFromPixel(rect.Right, rect.Bottom);
    const double m = (x1 + x2) / 2;
    const auto xInside = [x1, x2](double X) { return X >= std::min(x1, x2) && X <= std::max(x1, x2); };
    for (TSerieObject *serie : FSeries.Items()) {
        TSyncDisplayedArrow *arrow = serie->GetSyncDisplayedArrow();
        if (!arrow)
            continue;
        int32_t index = 0;
        TXYPoint *point = serie->SnapToPoint(m, index);
        // With no point to snap to at the middle of the rectangle, the point before the middle is
        // tried, then the one after it.
        if (!point) {
            TXYPoint *after = nullptr;
            int32_t afterIndex = 0;
            serie->GetSurroundingPoints(m, point, after, index, afterIndex);
            if (!point)
                point = after;
        }
        if (point && !xInside(serie->FilterXValueToPresentView(*point)))
            point = nullptr;
        const TAxis *yAxis = serie->GetUseYAxis();
        // Without a Y axis there is no height to compare, so the rectangle counts only if it
        // reaches the top of the plot area.
        if (!yAxis) {
            if (point && rect.Top <= PlotRectangle().Top)
                arrow->DisplayedSyncronizationTime = serie->GetUsedBaseXValue(*point);
            continue;
        }
        const double lower = yAxis->GetValueFromPixel(rect.Left, rect.Bottom);
        const double upper = yAxis->GetValueFromPixel(rect.Left, rect.Top);
        const auto yInside = [&](const TXYPoint &P) {
            return StrictlyBetween(serie->FilterYValueToPresentView(P), lower, upper);
        };
        // When the point near the middle is missing or at the wrong height, the first point in
        // list order that lies inside is taken, not the one nearest the middle. X limits are
        // inclusive, Y limits are not. If none fits, the arrow keeps its time.
        if (!point || !yInside(*point)) {
            point = nullptr;
            const TQyvDataSet &dataSet = *serie->GetDataSet();
            for (int32_t i = 0; i < dataSet.Count() && !point; ++i) {
                TXYPoint *candidate = dataSet.Get(i);
                if (xInside(serie->FilterXValueToPresentView(*candidate)) && yInside(*candidate))
                    point = candidate;
            }
        }
        if (point)
            arrow->DisplayedSyncronizationTime = serie->GetUsedBaseXValue(*point);
    }
    Invalidate();
}
