#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/format/float_format.h"
#include "core/points/xy_point.h"
#include "core/series/no_y_axis_series.h"
#include "core/series/serie.h"
#include "platform/canvas/clip_scope.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/rect_geometry.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/plot_area.h"
#include "plot/control/serie_caption.h"
#include "plot/control/shadow_band.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <utility>

namespace {

bool Intersects(const TRect &A, const TRect &B)
{
    TRect common;
    return IntersectRect(common, A, B);
}

// The text cut with "..." so that it fits MaxWidth.
QString Elided(TCanvas &Canvas, const QString &Text, int32_t MaxWidth)
{
    if (Canvas.TextWidth(Text) <= MaxWidth)
        return Text;
    const QString ellipsis = QStringLiteral("...");
    qsizetype low = 0;
    qsizetype high = Text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (Canvas.TextWidth(Text.left(mid) + ellipsis) <= MaxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return Text.left(low) + ellipsis;
}

// The dotted frame of a selected object, drawn in XOR as a focus rectangle is.
void DrawFocusFrame(TCanvas &Canvas, const TRect &Rect)
{
    const TPen pen = Canvas.Pen();
    const TBrush brush = Canvas.Brush();
    Canvas.Pen() = TPen{clWhite, 1, psDot, pmXor};
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(Rect);
    Canvas.Pen() = pen;
    Canvas.Brush() = brush;
}

// A sunken frame of Width pixels round Rect: dark above and left, light below and right.
void DrawSunkenFrame(TCanvas &Canvas, const TRect &Rect, int32_t Width)
{
    const TPen pen = Canvas.Pen();
    for (int32_t i = 1; i <= Width; ++i) {
        const TRect r{Rect.Left - i, Rect.Top - i, Rect.Right + i, Rect.Bottom + i};
        Canvas.Pen() = TPen{clGray, 1, psSolid, pmCopy};
        Canvas.MoveTo(r.Left, r.Bottom - 1);
        Canvas.LineTo(r.Left, r.Top);
        Canvas.LineTo(r.Right, r.Top);
        Canvas.Pen().Color = clWhite;
        Canvas.MoveTo(r.Right - 1, r.Top + 1);
        Canvas.LineTo(r.Right - 1, r.Bottom - 1);
        Canvas.LineTo(r.Left, r.Bottom - 1);
    }
    Canvas.Pen() = pen;
}

void FillIn(TCanvas &Canvas, const TRect &Rect, TColor Color)
{
    if (Rect.IsEmpty())
        return;
    Canvas.Brush().Color = Color;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(Rect);
}

} // namespace

void TQyvObjectPlot::Paint(const TRect &ClipRect)
{
    // While printing, the picture goes straight onto the printer's canvas.
    if (FIsCurrentlyPrinting) {
        TCanvas &canvas = GetCanvas();
        UseCanvases(canvas);
        ComposePicture(canvas, ClipRect);
        UseCanvases(*FScreenCanvas);
        return;
    }
    ResizeScreen();
    FDirty -= QRect(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height());
    TQtCanvas &screen = *FScreenCanvas;
    screen.ClearClipRect();

    if (FXAxis.Count() == 0 && FYAxis.Count() == 0) {
        {
            TClipScope clip(screen, ClipRect);
            ComposePicture(screen, ClipRect);
        }
        RedrawShownOverlays(ClipRect);
        return;
    }

    FPlotArea->SetShadowWidth(width());
    FPlotArea->SetShadowHeight(height());
    // A whole paint fills every pixel of the picture first (the plot rectangle and the margins
    // round it), so a picture made for it needs no filling of its own.
    if (IsWholeClient(ClipRect))
        FPlotArea->UseAsShadowPaintedWhole();
    else
        FPlotArea->SetUseAsShadow(true);
    TCanvas &buffer = FPlotArea->GetCanvas();
    buffer.SetClipRect(ClipRect);
    FPaintCanvas = &buffer;
    UseCanvases(buffer);

    ComposePicture(buffer, ClipRect);

    buffer.ClearClipRect();
    FPaintCanvas = nullptr;
    const QImage &picture = FPlotArea->GetPlotArea();
    const bool whole = IsWholeClient(ClipRect);
    if (whole && !FPlotArea->GetUseAsPermanentShadow() && picture.size() == FScreen.size() &&
        picture.format() == FScreen.format())
    {
        // The picture would be copied whole and then freed: it becomes the screen image instead.
        TakeAsScreen(FPlotArea->EndUseAsShadowTakingPicture());
    } else {
        if (whole)
            screen.Draw(0, 0, picture);
        else
            screen.Draw(ClipRect.Left, ClipRect.Top,
                        picture.copy(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height()));
        FPlotArea->SetUseAsShadow(false);
    }
    UseCanvases(*FScreenCanvas);
    RedrawShownOverlays(ClipRect);
}

void TQyvObjectPlot::TakeAsScreen(QImage Picture)
{
    // The new screen canvas goes on with what the old one was set to.
    const TCanvas &old = *FScreenCanvas;
    const TPen pen = old.Pen();
    const TBrush brush = old.Brush();
    const TFont font = old.Font();
    const TPoint penPos = old.GetPenPos();
    const std::optional<TRect> clip = old.HasClipRect() ? std::optional<TRect>(old.GetClipRect()) : std::nullopt;
    FScreenCanvas.reset(); // the painter on the old image ends before the image goes
    FScreen = std::move(Picture);
    FScreenCanvas = std::make_unique<TQtCanvas>(FScreen);
    TCanvas &canvas = *FScreenCanvas;
    canvas.Pen() = pen;
    canvas.Brush() = brush;
    canvas.Font() = font;
    canvas.SetPenPos(penPos);
    if (clip)
        canvas.SetClipRect(*clip);
}

void TQyvObjectPlot::ComposePicture(TCanvas &Canvas, const TRect &ClipRect)
{
    // Paper is white already: a printout fills only what is not.
    const auto fill = [this, &Canvas](const TRect &Rect, TColor Color) {
        if (!FIsCurrentlyPrinting || Color != clWhite)
            FillIn(Canvas, Rect, Color);
    };
    const int32_t w = width();
    const int32_t h = height();
    if (FXAxis.Count() == 0 && FYAxis.Count() == 0) {
        fill(TRect{0, 0, w, h}, FColor);
        PaintAnnotations(Canvas, false);
        PaintAnnotations(Canvas, true);
        return;
    }

    const TRect plotRect = PlotRectangle();
    fill(TRect{0, 0, w, plotRect.Top}, FColor);
    fill(TRect{0, plotRect.Bottom, w, h}, FColor);
    fill(TRect{0, plotRect.Top, plotRect.Left, plotRect.Bottom}, FColor);
    fill(TRect{plotRect.Right, plotRect.Top, w, plotRect.Bottom}, FColor);
    const bool plotVisible = Intersects(plotRect, ClipRect);
    if (plotVisible)
        fill(plotRect, FPlotArea->GetColor());

    PaintAnnotations(Canvas, false);
    PaintBandSeriesCaptions(Canvas, plotRect);
    if (plotVisible)
        PaintSeries(Canvas, plotRect);
    PaintForeground(Canvas, plotRect, ClipRect);
}

void TQyvObjectPlot::PaintAnnotations(TCanvas &Canvas, bool InFront)
{
    FAnnotationObjectsList->PaintAnnotations(Canvas, InFront, width(), height(), FSerieCaption->GetBoundsRect().Bottom);
}

void TQyvObjectPlot::PaintBandSeriesCaptions(TCanvas &Canvas, const TRect &PlotRect)
{
    Canvas.SetFont(FSerieCaption->GetFont());
    Canvas.Brush().Style = bsClear;
    constexpr int32_t x = 5;
    for (TSerieObject *serie : FSeries.Items()) {
        const auto *band = dynamic_cast<const TNoYAxisSeries *>(serie);
        if (!band)
            continue;
        Canvas.Font().Color = serie->GetColor();
        Canvas.TextOut(x, band->BandRect.Top, Elided(Canvas, serie->GetCaption(), PlotRect.Right - x));
    }
    Canvas.Brush().Style = bsSolid;
}

TSerie *TQyvObjectPlot::OnlyPlainTimeSerie() const
{
    if (FSeries.SerieCount() != 1)
        return nullptr;
    TSerieObject *serie = FSeries.Get(0);
    return typeid(*serie) == typeid(TSerie) ? static_cast<TSerie *>(serie) : nullptr;
}

void TQyvObjectPlot::PaintSeries(TCanvas &Canvas, const TRect &PlotRect)
{
    FShadowBand->PaintBand(Canvas, PlotRect, FYAxis.Get(0));
    for (TSerieObject *serie : FSeries.Items()) {
        serie->Paint();
        serie->MoveSerieOriginalIsVisible = true;
        serie->IsMovedSerieVisible = false;
    }
    TSerie *single = OnlyPlainTimeSerie();
    if (!single)
        return;
    if (FShadowBand->GetVisible())
        PaintSingleSerieOutsideShadowBand(*single, Canvas, PlotRect);
    if (FDisplayLastValue)
        PaintLastValue(*single, Canvas, PlotRect);
}

void TQyvObjectPlot::PaintSingleSerieOutsideShadowBand(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect)
{
    TRect band;
    if (!FShadowBand->BandRect(PlotRect, FYAxis.Get(0), band))
        return;
    const TColor own = Serie.GetColor();
    Serie.SetColor(clRed);
    for (const TRect &outside : {TRect{PlotRect.Left, PlotRect.Top, PlotRect.Right, band.Top},
                                 TRect{PlotRect.Left, band.Bottom, PlotRect.Right, PlotRect.Bottom}})
    {
        if (outside.IsEmpty())
            continue;
        TClipScope clip(Canvas, outside);
        Serie.Paint();
    }
    Serie.SetColor(own);
}

void TQyvObjectPlot::PaintLastValue(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect)
{
    const TXYPoint *last = Serie.GetDataSet()->Last();
    if (!last)
        return;
    const int32_t inset = FCtrl3D ? 2 * FBevelWidth : 0;
    const QString value =
        FloatToStrF(Serie.FilterYValueToPresentView(*last), ffGeneral, 3, 0, Serie.GetFormatSettings());
    Canvas.Brush().Style = bsClear;
    Canvas.Font().Name = FFont.Name;
    Canvas.Font().Style = {};
    Canvas.Font().Color = Serie.GetColor();
    Canvas.Font().SetSize(24);
    const int32_t y = PlotRect.Top + inset;
    Canvas.TextOut(PlotRect.Right - inset - Canvas.TextWidth(value), y, value);
    Canvas.Font().SetSize(14);
    Canvas.TextOut(PlotRect.Left + 5, y, Serie.GetCaption());
    Canvas.Brush().Style = bsSolid;
}

void TQyvObjectPlot::PaintForeground(TCanvas &Canvas, const TRect &PlotRect, const TRect &ClipRect)
{
    for (const TAxisList *axes : {&FXAxis, &FYAxis}) {
        for (TAxis *axis : axes->Items()) {
            axis->Paint();
            if (IsActivePlotObject(axis))
                axis->DrawActiveRect();
        }
    }
    if (Intersects(FSerieCaption->GetBoundsRect(), ClipRect))
        FSerieCaption->Paint();
    if (IsWholeClient(ClipRect))
        ForgetAxisHintWindows();
    const bool selected = IsActivePlotObject(this);
    if (selected)
        DrawFocusFrame(Canvas, PlotRect);
    if (FShowEntirePlotSymbol) {
        const TRect symbol{0, height() - 20, 20, height()};
        if (Intersects(symbol, ClipRect)) {
            Canvas.Draw(symbol.Left, symbol.Top, ShowEntirePlotSymbolBitmap);
            if (selected)
                DrawFocusFrame(Canvas, symbol);
        }
    }
    if (FCtrl3D && FBevelWidth != 0)
        DrawSunkenFrame(Canvas, PlotRect, FBevelWidth);
    PaintAnnotations(Canvas, true);
}
