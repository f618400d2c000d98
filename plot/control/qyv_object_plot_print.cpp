// The plot on canvases other than its own: copies of its axes, series and annotations drawn into
// a rectangle of any canvas, the printout, and the pictures of the picture export.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/drawing/drawing_routines.h"
#include "core/series/event_serie.h"
#include "core/series/no_y_axis_series.h"
#include "core/series/serie.h"
#include "core/series/series_line_width.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas_units.h"
#include "platform/canvas/qt_canvas.h"
#include "platform/clipboard/clipboard.h"
#include "platform/picture/pdf_picture.h"
#include "platform/picture/svg_picture.h"
#include "platform/print/printer.h"
#include "plot/annotations/annotation_objects_list.h"
#include "plot/control/legend_entries.h"
#include "plot/layout/plot_layout_default.h"
#include "plot/layout/plot_layout_separate_curves.h"
#include "plot/persist/qyv_stream_parser.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <typeinfo>

namespace {

// Copies of a plot's axes, series and annotations for drawing on another canvas. The series
// copies share the data sets of the series they copy and hang on the copies of their axes, by
// position; the annotation copies take their boxes in the target rectangle, so the plot's own
// keep theirs on the screen.
class TPlotCopy : public IPlotLayoutHost, public IAnnotationPlotHost
{
public:
    TPlotCopy(const TAxisList &XAxes, const TAxisList &YAxes, const TSerieList &Series,
              const TAnnotationObjectsList &Annotations, TCanvas &Canvas, bool BlackAndWhiteOnly)
        : FCanvas(Canvas), FBlackAndWhiteOnly(BlackAndWhiteOnly), FAnnotations(this)
    {
        CopyAxes(XAxes, FXAxes, BlackAndWhiteOnly);
        CopyAxes(YAxes, FYAxes, BlackAndWhiteOnly);
        for (const TSerieObject *serie : Series.Items()) {
            std::unique_ptr<TSerieObject> copy = serie->Clone(serie->GetDataSet(), true);
            copy->SetUseCanvas(&Canvas);
            copy->SetUseXAxis(CopyOf(XAxes, FXAxes, serie->GetUseXAxis()));
            copy->SetUseYAxis(CopyOf(YAxes, FYAxes, serie->GetUseYAxis()));
            FSeries.push_back(std::move(copy));
        }
        CopyAnnotations(Annotations);
    }
    ~TPlotCopy() override
    {
        // The series leave their axes before the axes go.
        FSeries.clear();
    }
    TPlotCopy(const TPlotCopy &) = delete;
    TPlotCopy &operator=(const TPlotCopy &) = delete;

    std::vector<TAxis *> GetLayoutXAxes() const override { return Pointers(FXAxes); }
    std::vector<TAxis *> GetLayoutYAxes() const override { return Pointers(FYAxes); }
    TCanvas &GetLayoutCanvas() override { return FCanvas; }
    std::vector<TSerieObject *> GetLayoutSeries() const override { return Pointers(FSeries); }

    // Those behind the plot or those in front of it, in their z-order, inside Target below its
    // legend line (where the control has its caption strip).
    void PaintAnnotations(bool InFront, const TRect &Target, int32_t LegendHeight)
    {
        FAnnotations.PaintAnnotations(FCanvas, InFront, Target, LegendHeight);
    }

    // IAnnotationPlotHost: a legend annotation lists the copies; the plot annotation's box says
    // nothing to the copies, which the layout of the target rectangle places.
    void PlotAnnotationBoundsChanged(const TRect &) override {}
    std::vector<TAnnotationLegendEntry> LegendEntries() const override
    {
        std::vector<TAnnotationLegendEntry> entries = LegendEntriesOf(Pointers(FSeries));
        if (FBlackAndWhiteOnly)
            for (TAnnotationLegendEntry &entry : entries)
                entry.Color = clBlack;
        return entries;
    }
    bool LegendFont(TFont &Font) const override
    {
        if (FXAxes.empty())
            return false;
        Font = FXAxes.front()->GetFont();
        return true;
    }

    void Paint(bool BlackAndWhiteOnly)
    {
        for (const std::unique_ptr<TSerieObject> &serie : FSeries) {
            if (BlackAndWhiteOnly)
                serie->SetColor(clBlack);
            serie->Paint();
        }
        for (const auto *axes : {&FXAxes, &FYAxes}) {
            for (const std::unique_ptr<TAxis> &axis : *axes) {
                if (BlackAndWhiteOnly)
                    axis->SetColor(clBlack);
                axis->Paint();
            }
        }
    }

private:
    void CopyAxes(const TAxisList &From, std::vector<std::unique_ptr<TAxis>> &To, bool BlackAndWhiteOnly)
    {
        for (const TAxis *axis : From.Items()) {
            auto copy = std::make_unique<TAxis>(&FCanvas, axis->StartPoint, axis->StopPoint);
            copy->Assign(*axis);
            if (BlackAndWhiteOnly)
                copy->SetIndicateDaysWithColor(false);
            // Tic lengths follow the canvas' own text and line widths.
            copy->UpdateWidthOfTics();
            To.push_back(std::move(copy));
        }
    }
    // Through the annotations' own records, as the clipboard copies them: the copies hold what
    // is stored and nothing of the screen (no selection, no open editor). The base kind draws
    // nothing and has no record.
    void CopyAnnotations(const TAnnotationObjectsList &From)
    {
        std::vector<TAnnotationObject *> drawn;
        for (int32_t i = 0; i < From.Count(); ++i) {
            TAnnotationObject *annotation = From.Get(i);
            if (typeid(*annotation) != typeid(TAnnotationObject))
                drawn.push_back(annotation);
        }
        if (drawn.empty())
            return;
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        TQyvStreamParser parser;
        parser.SaveAnnotationObjects(drawn, &stream);
        stream.seek(0);
        std::vector<std::unique_ptr<TObject>> read;
        parser.ReadObjects(read, &stream);
        for (std::unique_ptr<TObject> &object : read)
            if (auto *annotation = dynamic_cast<TAnnotationObject *>(object.get())) {
                object.release();
                FAnnotations.AddAnnotationObject(std::unique_ptr<TAnnotationObject>(annotation));
            }
    }
    static TAxis *CopyOf(const TAxisList &Originals, const std::vector<std::unique_ptr<TAxis>> &Copies,
                         const TAxis *Original)
    {
        const int32_t index = Original ? Originals.IndexOf(Original) : -1;
        return index >= 0 ? Copies[static_cast<size_t>(index)].get() : nullptr;
    }
    template <typename T>
    static std::vector<T *> Pointers(const std::vector<std::unique_ptr<T>> &Owned)
    {
        std::vector<T *> pointers;
        pointers.reserve(Owned.size());
        for (const std::unique_ptr<T> &item : Owned)
            pointers.push_back(item.get());
        return pointers;
    }

    TCanvas &FCanvas;
    bool FBlackAndWhiteOnly = false;
    std::vector<std::unique_ptr<TAxis>> FXAxes;
    std::vector<std::unique_ptr<TAxis>> FYAxes;
    std::vector<std::unique_ptr<TSerieObject>> FSeries;
    TAnnotationObjectsList FAnnotations;
};

// The legend line at the top of Rect; answers the top left free below it.
int32_t DrawLegendLine(TCanvas &Canvas, const TRect &Rect, const std::vector<TSerieObject *> &Series,
                       bool BlackAndWhiteOnly)
{
    Canvas.Pen() = TPen{clBlack, SeriesLineWidthInPixels, psSolid, pmCopy};
    Canvas.Brush().Style = bsClear;
    const TSize s = Canvas.TextExtent(QStringLiteral("S"));
    // A line opens half a pen width in, so that the cap of a wide pen's first sample is not
    // cut off at the rectangle's edge.
    const int32_t lineStart = Rect.Left + SeriesLineWidthInPixels / 2;
    int32_t x = lineStart;
    int32_t y = Rect.Top;
    for (const TSerieObject *serie : Series) {
        const QString caption = serie->GetCaption();
        const TSize text = Canvas.TextExtent(caption);
        if (x != lineStart && int64_t{x} + text.cx + 6 * s.cx > Rect.Right) {
            y += text.cy + 2;
            x = lineStart;
        }
        const TColor color = BlackAndWhiteOnly ? clBlack : serie->GetColor();
        Canvas.Pen().Color = color;
        Canvas.Font().Color = color;
        const int32_t middle = y + s.cy / 2;
        // A line sample one "S" wide on each side of a two-"S" marker cell; band series leave gaps.
        const bool band = dynamic_cast<const TNoYAxisSeries *>(serie) != nullptr;
        if (!band && serie->PlotTypesSet.Contains(ptypLine)) {
            Canvas.MoveTo(x, middle);
            Canvas.LineTo(x + s.cx, middle);
            Canvas.MoveTo(x + 3 * s.cx, middle);
            Canvas.LineTo(x + 4 * s.cx, middle);
        }
        if (serie->PlotTypesSet.Contains(ptypPoints) || serie->PlotTypesSet.Contains(ptypAutomaticPoints)) {
            const int32_t size = s.cy / 4;
            if (dynamic_cast<const TEventSerie *>(serie))
                DrawEventMarker(Canvas, x + 2 * s.cx, middle, size);
            else
                DrawPointMarker(serie->GetPointMarker(), Canvas, x + 2 * s.cx, middle, size);
        }
        Canvas.TextOut(x + 4 * s.cx, y, caption);
        x += text.cx + 6 * s.cx;
    }
    Canvas.Brush().Style = bsSolid;
    return std::min(y + 2 * s.cy + 2, Rect.Bottom - 1);
}

// The printer's line and axis widths while a printout draws; the screen's again afterwards,
// whatever happened.
class TPrinterWidths
{
public:
    explicit TPrinterWidths(int32_t Resolution)
    {
        SeriesLineWidthInPixels = PrinterPixels(SeriesLineWidthInDeciMM, Resolution);
        SetAxisWidthInPixels(PrinterPixels(GetAxisWidthInDeciMM(), Resolution));
    }
    ~TPrinterWidths()
    {
        UpdateSeriesLineWidthInPixels(ScreenPixelsPerInch());
        UpdateAxisWidthInPixels(ScreenPixelsPerInch());
    }
    TPrinterWidths(const TPrinterWidths &) = delete;
    TPrinterWidths &operator=(const TPrinterWidths &) = delete;

private:
    // Tenths of a millimetre × resolution div 254; never thinner than a pixel.
    static int32_t PrinterPixels(int32_t Tenths, int32_t Resolution)
    {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{Tenths} * Resolution / 254, 1, INT32_MAX));
    }
};

} // namespace

void TQyvObjectPlot::PlotOnCanvas(TCanvas &ACanvas, TRect PlotRectangle, bool BlackAndWhiteOnly)
{
    TPlotCopy copy(FXAxis, FYAxis, FSeries, *FAnnotationObjectsList, ACanvas, BlackAndWhiteOnly);
    if (const TAxis *xAxis = FXAxis.Get(0))
        ACanvas.SetFont(xAxis->GetFont());
    const TRect target = PlotRectangle;
    PlotRectangle.Top = DrawLegendLine(ACanvas, PlotRectangle, copy.GetLayoutSeries(), BlackAndWhiteOnly);
    const int32_t legendHeight = PlotRectangle.Top - target.Top;
    // A layout engine of the plot's kind of its own: the control's keeps its screen bounds.
    std::unique_ptr<TPlotLayoutEngine> layout;
    if (FSeparateCurves)
        layout = std::make_unique<TSeparateCurves>();
    else
        layout = std::make_unique<TDefPlotLayout>();
    layout->BoundsRect = PlotRectangle;
    layout->ArrangePlot(copy);
    copy.PaintAnnotations(false, target, legendHeight);
    copy.Paint(BlackAndWhiteOnly);
    copy.PaintAnnotations(true, target, legendHeight);
}

void TQyvObjectPlot::Print(bool Automatic, TRect PlotRectangle, bool BlackAndWhiteOnly)
{
    IPrinter &printer = Printer();
    try {
        const bool color = printer.GetIsColor();
        const int32_t resolution = (printer.GetXDotsPerInch() + printer.GetYDotsPerInch()) / 2;
        if (Automatic) {
            printer.SetTitle(strPrintout);
            printer.SetOrientation(poLandscape);
            printer.BeginDoc();
            const int64_t w = printer.GetPageWidth();
            const int64_t h = printer.GetPageHeight();
            PlotRectangle = TRect{static_cast<int32_t>(w / 8), static_cast<int32_t>(h / 8),
                                  static_cast<int32_t>(w * 7 / 8), static_cast<int32_t>(h * 7 / 8)};
        }
        TCanvas &canvas = printer.GetCanvas();
        {
            const TPrinterWidths widths(resolution);
            // Meanwhile the control's canvas is the printer's, should anything paint the control.
            const auto printing = [this](TCanvas *Target) {
                FIsCurrentlyPrinting = Target != nullptr;
                FPaintCanvas = Target;
            };
            printing(&canvas);
            try {
                PlotOnCanvas(canvas, PlotRectangle, BlackAndWhiteOnly || !color);
            } catch (...) {
                printing(nullptr);
                throw;
            }
            printing(nullptr);
        }
        canvas.Font().Color = clBlack;
        if (Automatic)
            printer.EndDoc();
    } catch (const std::exception &e) {
        if (!Automatic)
            throw;
        // A job of the plot's own never leaves a half printout behind, and says why it failed.
        printer.Abort();
        const auto *exception = dynamic_cast<const Exception *>(&e);
        UIServices().ShowMessage(exception ? exception->Message() : QString::fromUtf8(e.what()), mtError);
    }
}

void TQyvObjectPlot::DrawPlot(TCanvas &ACanvas, const TRect &PlotRectangle)
{
    ACanvas.SetFont(FFont);
    ACanvas.Pen() = TPen{clBlack, 1, psSolid, pmCopy};
    ACanvas.Brush() = TBrush{FColor, bsSolid};
    ACanvas.FillRect(PlotRectangle);
    PlotOnCanvas(ACanvas, PlotRectangle, false);
}

void TQyvObjectPlot::CreateWindowsMetaFile(bool CopyToClipBoard, const QString &SaveFileName, bool Enhanced)
{
    const int32_t w = width() + 10;
    const int32_t h = height() + 10;
    const auto draw = [this, w, h](TCanvas &Canvas) {
        Canvas.Brush() = TBrush{FColor, bsSolid};
        Canvas.FillRect(TRect{0, 0, w, h});
        DrawPlot(Canvas, TRect{1, 1, width(), height()});
    };
    const auto record = [&](auto &&Picture) {
        Picture.Record(draw);
        if (!SaveFileName.isEmpty())
            Picture.SaveToFile(SaveFileName);
        return Picture.GetData();
    };
    const QByteArray picture = Enhanced ? record(TPdfPicture(w, h)) : record(TSvgPicture(w, h));
    const char *mimeType = Enhanced ? TPdfPicture::MimeType : TSvgPicture::MimeType;
    if (!CopyToClipBoard)
        return;
    QImage bitmap(w, h, QImage::Format_RGB32);
    {
        TQtCanvas canvas(bitmap);
        draw(canvas);
    }
    TClipboardContents contents;
    contents.AddData(QString::fromLatin1(mimeType), picture);
    contents.SetImage(bitmap);
    contents.Place();
}
