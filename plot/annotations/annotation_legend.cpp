#include "plot/annotations/annotation_legend.h"

#include "platform/canvas/clip_scope.h"
#include "plot/annotations/annotation_plot_host.h"

#include <typeinfo>

void TAnnotationLegend::DrawLegend(TCanvas &Canvas, TPoint Origin) const
{
    const std::vector<TAnnotationLegendEntry> entries =
        GetPlot() ? GetPlot()->LegendEntries() : std::vector<TAnnotationLegendEntry>{};
    TFont font = Canvas.Font();
    if (GetPlot())
        GetPlot()->LegendFont(font);
    // The height is the box's share in the pixels of the canvas drawn on: taken as the screen's,
    // a printer's canvas would scale it once more (to some 38 times the page's text).
    font.PixelsPerInch = Canvas.GetPixelsPerInch();
    font.Height = fHeight / (static_cast<int32_t>(entries.size()) + 1);
    Canvas.SetFont(font);
    const TRect box{Origin.X, Origin.Y, Origin.X + fWidth, Origin.Y + fHeight};
    Canvas.Brush().Style = bsClear;
    const TSize s = Canvas.TextExtent(QStringLiteral("S"));
    const int32_t cx = s.cx;
    const int32_t cy = s.cy;
    int32_t x = 0;
    int32_t y = cy / 2;
    for (const TAnnotationLegendEntry &entry : entries) {
        const TSize caption = Canvas.TextExtent(entry.Caption);
        if (x != 0 && fWidth < caption.cx + 6 * cx + x) {
            y += caption.cy + 2;
            x = 0;
        }
        // Rows below the box are cut away whole; an SVG, which keeps no clipping, would show them.
        if (y >= fHeight)
            break;
        const int32_t entryStart = x;
        Canvas.Font().Color = entry.Color;
        Canvas.Pen().Color = entry.Color;
        Canvas.Pen().Width = 1;
        Canvas.Pen().Style = psSolid;
        const int32_t middle = y + cy / 2;
        const bool line = entry.DrawsLine && !entry.IsEventSeries;
        if (line) {
            Canvas.MoveTo(Origin.X + x, Origin.Y + middle);
            Canvas.LineTo(Origin.X + x + cx, Origin.Y + middle);
            x += cx;
        }
        if (entry.DrawsPoints) {
            const int32_t size = cy / 4;
            if (entry.IsEventSeries) {
                DrawEventMarker(Canvas, Origin.X + x + cx, Origin.Y + middle, size);
            } else {
                Canvas.Pen().Width = std::max(1, cy / 8);
                DrawPointMarker(entry.Marker, Canvas, Origin.X + x + cx, Origin.Y + middle, size);
                Canvas.Pen().Width = 1;
            }
            x += 2 * cx;
        }
        if (line) {
            Canvas.MoveTo(Origin.X + x, Origin.Y + middle);
            Canvas.LineTo(Origin.X + x + cx, Origin.Y + middle);
            x += 2 * cx;
        }
        // Cut at the box as a text annotation is, in every kind of picture.
        Canvas.TextRect(box, Origin.X + x, Origin.Y + y, entry.Caption);
        x = entryStart + caption.cx + 6 * cx;
    }
}

void TAnnotationLegend::PaintAnnotation(TCanvas &Canvas)
{
    TAnnotationObjectWithPlot::PaintAnnotation(Canvas);
    if (fWidth > 0 && fHeight > 0) {
        // Drawn on the canvas itself, not through a bitmap of its own: a picture keeps the
        // captions as text and the lines as lines, and a canvas that draws without blending (a
        // GIF's few colours) draws the legend so too.
        const TFont font = Canvas.Font();
        const TPen pen = Canvas.Pen();
        const TBrush brush = Canvas.Brush();
        const TClipScope clip(Canvas, GetClientRect());
        Canvas.Brush() = TBrush{clWhite, bsSolid};
        Canvas.FillRect(GetClientRect());
        DrawLegend(Canvas, TPoint{fLeft, fTop});
        Canvas.Font() = font;
        Canvas.Pen() = pen;
        Canvas.Brush() = brush;
    }
    Canvas.Brush().Color = clBlack;
    Canvas.Brush().Style = bsSolid;
    Canvas.FrameRect(GetClientRect());
}

void TAnnotationLegend::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationLegend));
}
