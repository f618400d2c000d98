/*
 * Composes the plot's picture from back to front: background, rear annotations, band captions,
 * series, axes, caption, frames and front annotations. Paint picks the target (printer canvas,
 * screen image or plot area bitmap), points the drawing objects at it with UseCanvases, and points
 * them back at the screen canvas afterwards. On screen, ComposeScreenPicture may take background,
 * band captions and axes from a kept still picture, so that only the rest is drawn anew; otherwise
 * ComposePicture draws everything. Both routes must give the same layers in the same order, so a
 * change to one usually needs its match in the other.
 */
#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/axis/axis_look.h"
#include "core/format/float_format.h"
#include "core/points/xy_point.h"
#include "core/series/no_y_axis_series.h"
#include "core/series/serie.h"
#include "platform/canvas/clip_scope.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/canvas/rect_geometry.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/plot_area.h"
#include "plot/control/plot_still_picture.h"
#include "plot/control/serie_caption.h"
#include "plot/control/shadow_band.h"
#include "plot/control/unscalable_values_note.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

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
    // Binary search for the longest prefix that fits: low characters are known to fit (or are 0),
    // and more than high are known not to. If 6 of 10 fit, mid goes 5, 8, 6, 7 and the search ends
    // with low = high = 6.
    qsizetype low = 0;
    qsizetype high = Text.size();
    while (low < high) {
        // Rounded up, since with low 6 and high 7 rounding down would give 6 again and the loop
        // would not end.
        const qsizetype mid = (low + high + 1) / 2;
        if (Canvas.TextWidth(Text.left(mid) + ellipsis) <= MaxWidth)
            low = mid;
        else
            high = mid - 1;
    }
    // If not even one character fits, low is still 0 and the result is the bare "...", whatever
    // its width.
    return Text.left(low) + ellipsis;
}

// The dotted frame of a selected object, drawn in XOR as a focus rectangle is.
void DrawFocusFrame(TCanvas &Canvas, const TRect &Rect)
{
    const TPen pen = Canvas.Pen();
    const TBrush brush = Canvas.Brush();
    Canvas.Pen() = TPen{clWhite, 1, psDot, pmXor};
    // A clear brush keeps Rectangle from filling the inside, which would cover what is already
    // drawn there.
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
        // Each round lies one pixel further out, so the frame never covers Rect itself. Right and
        // bottom are exclusive: for a Rect.Right of 50 and i = 1, r.Right is 51 and the light line
        // runs at x = 50, the first column outside.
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

// Leaves the brush solid and in Color, so a caller that needs another brush has to set it again.
// Empty rectangles do occur, for instance a background strip where the plot touches the widget's
// edge.
void FillIn(TCanvas &Canvas, const TRect &Rect, TColor Color)
{
    if (Rect.IsEmpty())
        return;
    Canvas.Brush().Color = Color;
    Canvas.Brush().Style = bsSolid;
    Canvas.FillRect(Rect);
}

// A paint composes on the screen canvas from the state a fresh canvas has; what the canvas was
// set to between paints comes back after it.
class TScreenCanvasStateScope
{
public:
    // The initialisers copy the state before the body resets it; the canvas is held by reference
    // and must outlive the scope.
    explicit TScreenCanvasStateScope(TCanvas &Canvas)
        : FCanvas(Canvas), FPen(Canvas.Pen()), FBrush(Canvas.Brush()), FFont(Canvas.Font()), FPenPos(Canvas.GetPenPos())
    {
        Canvas.Pen() = TPen{};
        Canvas.Brush() = TBrush{};
        Canvas.Font() = TFont{};
        Canvas.SetPenPos(TPoint{});
    }
    ~TScreenCanvasStateScope()
    {
        FCanvas.Pen() = FPen;
        FCanvas.Brush() = FBrush;
        FCanvas.Font() = FFont;
        FCanvas.SetPenPos(FPenPos);
    }
    // A copy would put the saved state back a second time, at a moment of its own.
    TScreenCanvasStateScope(const TScreenCanvasStateScope &) = delete;
    TScreenCanvasStateScope &operator=(const TScreenCanvasStateScope &) = delete;

private:
    TCanvas &FCanvas;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
};

} // namespace

void TQyvObjectPlot::Paint(const TRect &ClipRect)
{
    // While printing, the picture goes straight onto the printer's canvas.
    if (FIsCurrentlyPrinting) {
        TCanvas &canvas = GetCanvas();
        // Series and axes are painted without being handed a canvas, so they have to be pointed at
        // the printer's first. This route leaves the still picture, FDirty and the overlays alone.
        UseCanvases(canvas);
        ComposePicture(canvas, ClipRect);
        UseCanvases(ScreenCanvas());
        return;
    }
    ResizeScreen();
    TQtCanvas &screen = ScreenCanvas();
    // The part painted now leaves FDirty; what lies outside ClipRect stays in it. QRect takes a
    // width and height where TRect holds edges.
    FDirty -= QRect(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height());
    screen.ClearClipRect();

    if (FXAxis.Count() == 0 && FYAxis.Count() == 0) {
        {
            // The clip ends with this block, before RedrawShownOverlays sets its own.
            TClipScope clip(screen, ClipRect);
            ComposePicture(screen, ClipRect);
        }
        RedrawShownOverlays(ClipRect);
        return;
    }

    // The screen image is off the widget until the paint is done, so it is the back buffer
    // itself; the plot area's bitmap serves as one only while it is kept for the value boxes.
    const bool permanent = FPlotArea->GetUseAsPermanentShadow();
    TCanvas *canvas = &screen;
    // Must be the image that canvas draws on: the still picture is copied straight into the image
    // while the series are drawn through the canvas.
    QImage *target = &FScreen;
    if (permanent) {
        // The bitmap gets the widget's size before its canvas and image are fetched below.
        FPlotArea->SetShadowWidth(width());
        FPlotArea->SetShadowHeight(height());
        FPlotArea->SetUseAsShadow(true);
        canvas = &FPlotArea->GetCanvas();
        target = &FPlotArea->GetBitmap();
    }
    {
        // Ends with this block, so the overlays are drawn with the state the screen canvas had
        // before the paint.
        std::optional<TScreenCanvasStateScope> fresh;
        if (!permanent)
            fresh.emplace(screen);
        canvas->SetClipRect(ClipRect);
        FPaintCanvas = canvas;
        UseCanvases(*canvas);
        ComposeScreenPicture(*canvas, *target, ClipRect);
        canvas->ClearClipRect();
        FPaintCanvas = nullptr;
    }
    // Only ClipRect was composed in the bitmap, so only that part goes to the screen. A whole
    // repaint draws the bitmap directly and saves the intermediate copy.
    if (permanent) {
        const QImage &picture = FPlotArea->GetPlotArea();
        if (IsWholeClient(ClipRect))
            screen.Draw(0, 0, picture);
        else
            screen.Draw(ClipRect.Left, ClipRect.Top,
                        picture.copy(ClipRect.Left, ClipRect.Top, ClipRect.Width(), ClipRect.Height()));
    }
    // The overlays go onto the screen only, so the permanent bitmap stays free of them.
    UseCanvases(screen);
    RedrawShownOverlays(ClipRect);
}

// Replaces ComposePicture on screen. The still picture's background goes down first, the series
// over it, and the axes are copied a second time on top, because markers near the edge of the plot
// reach over them.
void TQyvObjectPlot::ComposeScreenPicture(TCanvas &Canvas, QImage &Target, const TRect &ClipRect)
{
    // Something painted behind the plot lies beneath the axes in an order of its own.
    if (!FAnnotationObjectsList->PaintsNothingBehindThePlot()) {
        ComposePicture(Canvas, ClipRect);
        return;
    }
    const TPlotStillKey key = StillKey();
    if (!FStillPicture->Holds(key)) {
        // Building draws the whole widget whatever ClipRect is, so it is done only if the still
        // picture agrees that this key is worth it. After a build the code goes on as if the
        // picture had been held all along.
        if (!FStillPicture->WorthKeeping(key)) {
            ComposePicture(Canvas, ClipRect);
            return;
        }
        BuildStillPicture(key, Canvas);
    }
    const TRect plotRect = PlotRectangle();
    FStillPicture->CopyOnto(Target, ClipRect);
    // Paints nothing (the still picture is kept only then) but places the plot annotation.
    PaintAnnotations(Canvas, false);
    if (Intersects(plotRect, ClipRect))
        PaintSeries(Canvas, plotRect);
    FStillPicture->CopyAxesOnto(Target, ClipRect);
    PaintForegroundOverAxes(Canvas, plotRect, ClipRect);
}

// Whatever changes the look of the background, the band captions or the axes has to be in the key;
// otherwise a still picture with the old look would go on being used.
TPlotStillKey TQyvObjectPlot::StillKey() const
{
    TPlotStillKey key;
    key.Width = width();
    key.Height = height();
    key.Color = FColor;
    key.PlotColor = FPlotArea->GetColor();
    key.PlotRect = PlotRectangle();
    for (const TAxisList *axes : {&FXAxis, &FYAxis}) {
        for (TAxis *axis : axes->Items()) {
            key.Axes.push_back(AxisLookOf(*axis));
            // PaintAxes draws the selection mark into the still picture, so selecting an axis must
            // change the key.
            key.SelectedAxes.push_back(IsActivePlotObject(axis));
        }
    }
    key.CaptionFont = FSerieCaption->GetFont();
    // The right limit belongs in the key because it decides where a caption is cut: a first marker
    // that moves can change the text drawn.
    for (TSerieObject *serie : FSeries.Items())
        if (const auto *band = dynamic_cast<const TNoYAxisSeries *>(serie))
            key.BandCaptions.push_back(
                {serie->GetCaption(), serie->GetColor(), band->BandRect.Top, BandCaptionRight(*band, key.PlotRect)});
    return key;
}

TRect TQyvObjectPlot::SeriesReach(const TRect &PlotRect) const
{
    // Markers are centred on points inside the plot rectangle and reach out by about their
    // size; a wide margin costs only the axis pixels it takes in.
    int32_t pointSize = 0;
    for (const TSerieObject *serie : FSeries.Items())
        pointSize = std::max(pointSize, serie->GetPointSize());
    // A largest point size of 6 gives 2 * 6 + 16 = 28 pixels on each side; without any series the
    // margin is 16.
    const int32_t margin = 2 * pointSize + 16;
    return TRect{PlotRect.Left - margin, PlotRect.Top - margin, PlotRect.Right + margin, PlotRect.Bottom + margin};
}

// The order matters: what is drawn before BeginAxes is the background part, what comes between it
// and End is the axes. The drawing objects point at the still canvas meanwhile.
void TQyvObjectPlot::BuildStillPicture(const TPlotStillKey &Key, TCanvas &PaintCanvas)
{
    TCanvas &still = FStillPicture->Begin(Key);
    FPaintCanvas = &still;
    UseCanvases(still);
    const TRect plotRect = PlotRectangle();
    // The plot is filled even if the present paint misses it, since later paints with other clip
    // rectangles use the same picture.
    FillBackground(still, plotRect, true);
    PaintBandSeriesCaptions(still, plotRect);
    FStillPicture->BeginAxes(SeriesReach(plotRect), plotRect, Key.BandCaptions.empty());
    PaintAxes();
    FStillPicture->End();
    // Without this the series painted next would land in the still picture.
    FPaintCanvas = &PaintCanvas;
    UseCanvases(PaintCanvas);
}

void TQyvObjectPlot::ComposePicture(TCanvas &Canvas, const TRect &ClipRect)
{
    // Without axes there is no plot rectangle to fill and no series or caption to draw, just the
    // background and both layers of annotations.
    if (FXAxis.Count() == 0 && FYAxis.Count() == 0) {
        // Paper is white already: a printout fills only what is not.
        if (!FIsCurrentlyPrinting || FColor != clWhite)
            FillIn(Canvas, TRect{0, 0, width(), height()}, FColor);
        PaintAnnotations(Canvas, false);
        PaintAnnotations(Canvas, true);
        return;
    }

    const TRect plotRect = PlotRectangle();
    // Decides on the plot's fill and the series only; captions, axes and annotations are painted
    // either way.
    const bool plotVisible = Intersects(plotRect, ClipRect);
    FillBackground(Canvas, plotRect, plotVisible);

    PaintAnnotations(Canvas, false);
    PaintBandSeriesCaptions(Canvas, plotRect);
    if (plotVisible)
        PaintSeries(Canvas, plotRect);
    PaintForeground(Canvas, plotRect, ClipRect);
}

void TQyvObjectPlot::FillBackground(TCanvas &Canvas, const TRect &PlotRect, bool PlotVisible)
{
    // Paper is white already: a printout fills only what is not.
    const auto fill = [this, &Canvas](const TRect &Rect, TColor Color) {
        if (!FIsCurrentlyPrinting || Color != clWhite)
            FillIn(Canvas, Rect, Color);
    };
    const int32_t w = width();
    const int32_t h = height();
    // Four strips round the plot that do not overlap. In a 400 by 300 widget with the plot at 40,
    // 20, 380, 260 they are y 0 to 20 and 260 to 300 at full width, then x 0 to 40 and 380 to 400
    // between them.
    fill(TRect{0, 0, w, PlotRect.Top}, FColor);
    fill(TRect{0, PlotRect.Bottom, w, h}, FColor);
    fill(TRect{0, PlotRect.Top, PlotRect.Left, PlotRect.Bottom}, FColor);
    fill(TRect{PlotRect.Right, PlotRect.Top, w, PlotRect.Bottom}, FColor);
    if (PlotVisible)
        fill(PlotRect, FPlotArea->GetColor());
}

// Called twice for each picture: with InFront false before the series, and with true as the last
// step.
void TQyvObjectPlot::PaintAnnotations(TCanvas &Canvas, bool InFront)
{
    FAnnotationObjectsList->PaintAnnotations(Canvas, InFront, width(), height(), FSerieCaption->GetBoundsRect().Bottom);
}

// Used for both the painting and the still key, so the two agree on where a caption has to end.
int32_t TQyvObjectPlot::BandCaptionRight(const TNoYAxisSeries &Band, const TRect &PlotRect)
{
    // A gap before the marker, so that each stays apart from the text and takes its own clicks.
    constexpr int32_t gap = 4;
    return Band.FirstMarkerLeft(PlotRect.Left, PlotRect.Right) - gap;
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
        // A first marker at 105 gives a right limit of 101 and a room of 96. A marker close to the
        // left edge leaves no room, and the caption is left out.
        const int32_t room = BandCaptionRight(*band, PlotRect) - x;
        if (room > 0)
            Canvas.TextOut(x, band->BandRect.Top, Elided(Canvas, serie->GetCaption(), room));
    }
    Canvas.Brush().Style = bsSolid;
}

// Null unless the plot holds exactly one series whose type is TSerie itself; a derived class does
// not count, which is why typeid is compared instead of using dynamic_cast.
TSerie *TQyvObjectPlot::OnlyPlainTimeSerie() const
{
    if (FSeries.SerieCount() != 1)
        return nullptr;
    TSerieObject *serie = FSeries.Get(0);
    return typeid(*serie) == typeid(TSerie) ? static_cast<TSerie *>(serie) : nullptr;
}

void TQyvObjectPlot::PaintSeries(TCanvas &Canvas, const TRect &PlotRect)
{
    // The band comes first so that the series lie over it; it is measured on the first Y axis.
    FShadowBand->PaintBand(Canvas, PlotRect, FYAxis.Get(0));
    for (TSerieObject *serie : FSeries.Items()) {
        serie->Paint();
        serie->MoveSerieOriginalIsVisible = true;
        serie->IsMovedSerieVisible = false;
    }
    PaintUnscalableNotes(Canvas, PlotRect);
    TSerie *single = OnlyPlainTimeSerie();
    if (!single)
        return;
    // Has to follow the normal painting, as it draws parts of the same series again in red.
    if (FShadowBand->GetVisible())
        PaintSingleSerieOutsideShadowBand(*single, Canvas, PlotRect);
    if (FDisplayLastValue)
        PaintLastValue(*single, Canvas, PlotRect);
}

void TQyvObjectPlot::PaintUnscalableNotes(TCanvas &Canvas, const TRect &PlotRect)
{
    Canvas.SetFont(FSerieCaption->GetFont());
    Canvas.Brush().Style = bsClear;
    // From the plot's bottom-left corner upwards, clear of the last value at its top.
    int32_t y = PlotRect.Bottom;
    constexpr int32_t inset = 5;
    for (const TSerieObject *serie : FSeries.Items()) {
        const QString note = UnscalableValuesNote(*serie);
        if (note.isEmpty())
            continue;
        // The notes stack upwards: with the plot's bottom at 260 and a text height of 14 the first
        // stands at 244 and the next at 228. Series without a note take no space.
        y -= Canvas.TextHeight(note) + 2;
        Canvas.Font().Color = serie->GetColor();
        Canvas.TextOut(PlotRect.Left + inset, y, Elided(Canvas, note, PlotRect.Width() - 2 * inset));
    }
    Canvas.Brush().Style = bsSolid;
}

void TQyvObjectPlot::PaintSingleSerieOutsideShadowBand(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect)
{
    TRect band;
    if (!FShadowBand->BandRect(PlotRect, FYAxis.Get(0), band))
        return;
    const TColor own = Serie.GetColor();
    Serie.SetColor(clRed);
    // The strips above and below the band: a plot from 20 to 260 with a band from 100 to 180 gives
    // 20 to 100 and 180 to 260. A band that reaches the plot's edge leaves that strip empty.
    for (const TRect &outside : {TRect{PlotRect.Left, PlotRect.Top, PlotRect.Right, band.Top},
                                 TRect{PlotRect.Left, band.Bottom, PlotRect.Right, PlotRect.Bottom}})
    {
        if (outside.IsEmpty())
            continue;
        // The series is painted whole each time and the clip keeps just the strip; it ends with
        // each round, so the second strip is not cut by the first.
        TClipScope clip(Canvas, outside);
        Serie.Paint();
    }
    // The red is only borrowed: the caption and last value painted next read the series' colour
    // again.
    Serie.SetColor(own);
}

void TQyvObjectPlot::PaintLastValue(TSerie &Serie, TCanvas &Canvas, const TRect &PlotRect)
{
    // Null when the data set has no points, and then the caption is left out too.
    const TXYPoint *last = Serie.GetDataSet()->Last();
    if (!last)
        return;
    const int32_t inset = FCtrl3D ? 2 * FBevelWidth : 0;
    // Three significant digits, so 12.345 shows as 12.3.
    const QString value =
        FloatToStrF(Serie.FilterYValueToPresentView(*last), ffGeneral, 3, 0, Serie.GetFormatSettings());
    Canvas.Brush().Style = bsClear;
    Canvas.Font().Name = FFont.Name;
    Canvas.Font().Style = {};
    Canvas.Font().Color = Serie.GetColor();
    // Set before TextWidth is called below, since the right alignment depends on the width at this
    // size.
    Canvas.Font().SetSize(24);
    const int32_t y = PlotRect.Top + inset;
    Canvas.TextOut(PlotRect.Right - inset - Canvas.TextWidth(value), y, value);
    Canvas.Font().SetSize(14);
    Canvas.TextOut(PlotRect.Left + 5, y, Serie.GetCaption());
    Canvas.Brush().Style = bsSolid;
}

// The still picture route skips this and calls PaintForegroundOverAxes alone, having copied its
// axes.
void TQyvObjectPlot::PaintForeground(TCanvas &Canvas, const TRect &PlotRect, const TRect &ClipRect)
{
    PaintAxes();
    PaintForegroundOverAxes(Canvas, PlotRect, ClipRect);
}

void TQyvObjectPlot::PaintAxes()
{
    for (const TAxisList *axes : {&FXAxis, &FYAxis}) {
        for (TAxis *axis : axes->Items()) {
            axis->Paint();
            if (IsActivePlotObject(axis))
                axis->DrawActiveRect();
        }
    }
}

void TQyvObjectPlot::PaintForegroundOverAxes(TCanvas &Canvas, const TRect &PlotRect, const TRect &ClipRect)
{
    if (Intersects(FSerieCaption->GetBoundsRect(), ClipRect))
        FSerieCaption->Paint();
    // Left alone in a partial repaint, which may not reach all the axes.
    if (IsWholeClient(ClipRect))
        ForgetAxisHintWindows();
    const bool selected = IsActivePlotObject(this);
    if (selected)
        DrawFocusFrame(Canvas, PlotRect);
    if (FShowEntirePlotSymbol) {
        // A square of 20 pixels in the widget's bottom-left corner.
        const TRect symbol{0, height() - 20, 20, height()};
        if (Intersects(symbol, ClipRect)) {
            Canvas.Draw(symbol.Left, symbol.Top, ShowEntirePlotSymbolBitmap);
            if (selected)
                DrawFocusFrame(Canvas, symbol);
        }
    }
    if (FCtrl3D && FBevelWidth != 0)
        DrawSunkenFrame(Canvas, PlotRect, FBevelWidth);
    // Last, so that neither the axes nor the frames cover the front annotations.
    PaintAnnotations(Canvas, true);
}
