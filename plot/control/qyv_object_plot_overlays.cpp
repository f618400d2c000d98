// The XOR overlays and the picture: the picture a paint composes holds none of them, so that
// whatever is taken from it (a repaint, a value box's background) gets every overlay that is
// shown drawn back over it. The flags that say an overlay is shown then stay true, and the next
// XOR of an overlay always takes it off.

#include "plot/control/qyv_object_plot.h"

#include "platform/canvas/clip_scope.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/rect_geometry.h"
#include "plot/annotations/annotation_object.h"

void TQyvObjectPlot::RedrawShownOverlays(const TRect &Area)
{
    TCanvas &canvas = ScreenCanvas();
    const TPen pen = canvas.Pen();
    {
        TClipScope clip(canvas, Area);
        if (FPlotAreaHasBeenMarked)
            DrawMarkedTimeArea(canvas, FPlotAreaMarkTimeFirst, FPlotAreaMarkTimeLast);
        if (FMarchingAntsRect) {
            // A repaint of everything restarts the ants at the phase of now.
            if (IsWholeClient(Area))
                OldPattern = NewPattern;
            XorAnts(canvas, OldPattern);
        }
        const TRect plotRect = PlotRectangle();
        {
            TClipScope plotOnly(canvas, plotRect);
            DrawHairCross(canvas, plotRect);
        }
        if (FSerieGhostVisible) {
            TRect ghosts;
            if (IntersectRect(ghosts, Area, plotRect))
                XorSerieGhosts(ghosts);
        }
        if (AddingPointsGraphicallyLineIsVisble && AddingPointsGraphicallySeries)
            DrawRubberBand(AddingPointsGraphicallyLastX, AddingPointsGraphicallyLastY);
        for (const std::unique_ptr<TActiveItem> &item : FActivePlotObjectsList)
            if (const TAnnotationObject *annotation = AnnotationOf(item->ActiveObject))
                annotation->DrawLastAnimation(canvas);
    }
    canvas.Pen() = pen;
}

bool TQyvObjectPlot::IsWholeClient(const TRect &Rect) const
{
    return Rect.Left <= 0 && Rect.Top <= 0 && Rect.Right >= width() && Rect.Bottom >= height();
}

void TQyvObjectPlot::DrawHairCross(TCanvas &Canvas, const TRect &PlotRect)
{
    if (!FHairCrossHorizontalIsVisible && !FHairCrossVerticalIsVisible)
        return;
    const TPen pen = Canvas.Pen();
    Canvas.Pen() = TPen{clWhite, 1, psSolid, pmXor};
    if (FHairCrossVerticalIsVisible) {
        Canvas.MoveTo(FCurrentHairCrossPositionX, PlotRect.Top);
        Canvas.LineTo(FCurrentHairCrossPositionX, PlotRect.Bottom);
    }
    if (FHairCrossHorizontalIsVisible) {
        Canvas.MoveTo(PlotRect.Left, FCurrentHairCrossPositionY);
        Canvas.LineTo(PlotRect.Right, FCurrentHairCrossPositionY);
    }
    Canvas.Pen() = pen;
}
