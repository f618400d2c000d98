/*
 * Draws and erases the vertical and horizontal tracking lines in XOR, so that a line can be taken
 * off without painting the plot under it again. A call first erases the visible lines that moved
 * or have to go, at the position remembered from drawing them, and then draws the new ones. The
 * visible flags and remembered positions must match what is on the canvas, or an erase would draw
 * a line instead.
 */
#include "plot/control/qyv_object_plot.h"

#include "platform/canvas/canvas.h"

namespace {

// The pen of the hair-cross lines: drawing a line twice erases it.
const TPen HairCrossPen{clWhite, 1, psSolid, pmXor};

} // namespace

void TQyvObjectPlot::DrawHairCross(int32_t X, int32_t Y, bool EraseOnly)
{
    const TRect plotRect = PlotRectangle();
    TCanvas &canvas = GetCanvas();
    const TPen pen = canvas.Pen();
    canvas.Pen() = HairCrossPen;
    const auto vertical = [&](int32_t AtX) {
        canvas.MoveTo(AtX, plotRect.Top);
        canvas.LineTo(AtX, plotRect.Bottom);
        ShowOverlay(TRect{AtX, plotRect.Top, AtX + 1, plotRect.Bottom});
    };
    const auto horizontal = [&](int32_t AtY) {
        canvas.MoveTo(plotRect.Left, AtY);
        canvas.LineTo(plotRect.Right, AtY);
        ShowOverlay(TRect{plotRect.Left, AtY, plotRect.Right, AtY + 1});
    };
    // The two lines are handled apart: going from (50, 80) to (50, 90) redraws the horizontal line
    // and leaves the vertical one standing.
    if (FHairCrossVerticalIsVisible && (EraseOnly || X != FCurrentHairCrossPositionX)) {
        vertical(FCurrentHairCrossPositionX);
        FHairCrossVerticalIsVisible = false;
    }
    if (FHairCrossHorizontalIsVisible && (EraseOnly || Y != FCurrentHairCrossPositionY)) {
        horizontal(FCurrentHairCrossPositionY);
        FHairCrossHorizontalIsVisible = false;
    }
    // A line erased earlier comes back at the same place too, not only after a move.
    if (!EraseOnly && VerticalLineShouldShow && !FHairCrossVerticalIsVisible) {
        vertical(X);
        FCurrentHairCrossPositionX = X;
        FHairCrossVerticalIsVisible = true;
    }
    if (!EraseOnly && HorizontalLineShouldShow && !FHairCrossHorizontalIsVisible) {
        horizontal(Y);
        FCurrentHairCrossPositionY = Y;
        FHairCrossHorizontalIsVisible = true;
    }
    canvas.Pen() = pen;
}
