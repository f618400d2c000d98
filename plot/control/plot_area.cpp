/*
 * Keeps a glyph's rectangle together with an RGB32 bitmap and the canvas that paints into it. The
 * canvas is made at the first request and dropped when the bitmap is replaced, so callers fetch it
 * again after a size change. The two shadow setters decide when that happens.
 */
#include "plot/control/plot_area.h"

#include "core/axis/axis.h"
#include "platform/canvas/qt_canvas.h"

#include <algorithm>

TPlotArea::TPlotArea(QWidget *AOwner) : FParent(AOwner), FPlotArea(1, 1, QImage::Format_RGB32)
{
    FPlotArea.fill(Qt::white);
    // Set directly rather than through SetColor, so the bitmap stays white until the first Clear.
    FColor = clSilver;
}

TPlotArea::~TPlotArea() = default;

TCanvas &TPlotArea::GetCanvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TQtCanvas>(FPlotArea);
    return *FCanvas;
}

void TPlotArea::ResizeBitmap(int32_t Width, int32_t Height)
{
    // A QImage without width or height is null and cannot be painted on.
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    if (FPlotArea.width() == Width && FPlotArea.height() == Height)
        return;
    // The painter of the old bitmap must end before the bitmap goes.
    FCanvas.reset();
    FPlotArea = QImage(Width, Height, QImage::Format_RGB32);
    FPlotArea.fill(Qt::white);
}

void TPlotArea::SetColor(TColor Value)
{
    TGlyph::SetColor(Value);
    Clear();
}

void TPlotArea::Clear()
{
    TCanvas &canvas = GetCanvas();
    canvas.Brush().Color = FColor;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(canvas.GetClipRect());
}

void TPlotArea::SetWidth(int32_t Value) { TGlyph::SetWidth(std::max(Value, 10)); }

void TPlotArea::SetUseAsShadow(bool Value)
{
    FUseAsShadow = Value;
    // The shadow size is read here, so a size set later takes effect at the next call with true.
    if (Value)
        ResizeBitmap(FShadowWidth, FShadowHeight);
    else if (!FUseAsPermanentShadow)
        ResizeBitmap(1, 1);
}

void TPlotArea::SetUseAsPermanentShadow(bool Value)
{
    if (Value == FUseAsPermanentShadow)
        return;
    FUseAsPermanentShadow = Value;
    if (Value)
        SetUseAsShadow(true);
}

void TPlotArea::TakeLayout(const TRect &LayoutBounds, const TAxis *XAxis)
{
    SetTop(LayoutBounds.Top);
    if (XAxis) {
        // An axis from X 60 to 340 at Y 250 under a top of 20 gives left 60, width 280 and height
        // 230.
        SetLeft(XAxis->StartPoint.X);
        SetWidth(XAxis->StopPoint.X - XAxis->StartPoint.X);
        SetHeight(XAxis->StartPoint.Y - LayoutBounds.Top);
    } else {
        SetLeft(LayoutBounds.Left);
        SetWidth(LayoutBounds.Width());
        SetHeight(LayoutBounds.Height());
    }
}
