#include "plot/annotations/annotation_legend.h"

#include "platform/canvas/qt_canvas.h"
#include "plot/annotations/annotation_plot_host.h"

#include <QImage>
#include <typeinfo>

void TAnnotationLegend::DrawLegend(TCanvas &Canvas) const
{
    const std::vector<TAnnotationLegendEntry> entries =
        GetPlot() ? GetPlot()->LegendEntries() : std::vector<TAnnotationLegendEntry>{};
    TFont font = Canvas.Font();
    if (GetPlot())
        GetPlot()->LegendFont(font);
    font.Height = fHeight / (static_cast<int32_t>(entries.size()) + 1);
    Canvas.SetFont(font);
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
        const int32_t entryStart = x;
        Canvas.Font().Color = entry.Color;
        Canvas.Pen().Color = entry.Color;
        Canvas.Pen().Width = 1;
        Canvas.Pen().Style = psSolid;
        const int32_t middle = y + cy / 2;
        const bool line = entry.DrawsLine && !entry.IsEventSeries;
        if (line) {
            Canvas.MoveTo(x, middle);
            Canvas.LineTo(x + cx, middle);
            x += cx;
        }
        if (entry.DrawsPoints) {
            const int32_t size = cy / 4;
            if (entry.IsEventSeries) {
                DrawEventMarker(Canvas, x + cx, middle, size);
            } else {
                Canvas.Pen().Width = std::max(1, cy / 8);
                DrawPointMarker(entry.Marker, Canvas, x + cx, middle, size);
                Canvas.Pen().Width = 1;
            }
            x += 2 * cx;
        }
        if (line) {
            Canvas.MoveTo(x, middle);
            Canvas.LineTo(x + cx, middle);
            x += 2 * cx;
        }
        Canvas.TextOut(x, y, entry.Caption);
        x = entryStart + caption.cx + 6 * cx;
    }
}

void TAnnotationLegend::PaintAnnotation(TCanvas &Canvas)
{
    TAnnotationObjectWithPlot::PaintAnnotation(Canvas);
    if (fWidth > 0 && fHeight > 0) {
        QImage bitmap(fWidth, fHeight, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        {
            TQtCanvas bitmapCanvas(bitmap);
            DrawLegend(bitmapCanvas);
        }
        Canvas.Draw(fLeft, fTop, bitmap);
    }
    Canvas.Brush().Color = clBlack;
    Canvas.Brush().Style = bsSolid;
    Canvas.FrameRect(GetClientRect());
}

void TAnnotationLegend::SaveToStream(TVeltWriter &VeltWriter)
{
    SaveAnnotationItems(VeltWriter, typeid(*this) == typeid(TAnnotationLegend));
}
