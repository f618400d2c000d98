#pragma once

#include "platform/canvas/canvas.h"
#include "platform/canvas/raster_lines.h"

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>
#include <vector>

class QImage;

// The canvas over a QPainter, so one drawing goes to a widget, a QImage, a QSvgGenerator or a
// QPrinter alike. Drawing is aliased, as GDI's is. Pen modes other than pmCopy combine only on
// raster surfaces (bitmaps and the screen); pictures and printers draw them as pmCopy.
class TQtCanvas : public TCanvas
{
public:
    // Paints through a painter that is already active; its state is left as it was found.
    explicit TQtCanvas(QPainter &Painter);
    // Paints on the image (which must outlive the canvas); its pixels can be read back.
    explicit TQtCanvas(QImage &Image);
    ~TQtCanvas() override;

    QPainter &GetPainter() { return *FPainter; }
    // Text is antialiased unless switched off, as for pictures that must keep to few colours.
    void SetTextAntialiasing(bool On);
    bool GetTextAntialiasing() const { return FTextAntialiasing; }

    void Lines(std::span<const TLineSegment> Segments) override;
    void Polyline(std::span<const TPoint> Points) override;
    void Polygon(std::span<const TPoint> Points) override;
    void Rectangle(const TRect &Rect) override;
    using TCanvas::Rectangle;
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) override;
    void Ellipse(const TRect &Rect) override;
    using TCanvas::Ellipse;
    void FillRect(const TRect &Rect) override;
    void FrameRect(const TRect &Rect) override;
    void TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text) override;
    TSize TextExtent(const QString &Text) override;
    TColor GetPixel(int32_t X, int32_t Y) override;
    void SetPixel(int32_t X, int32_t Y, TColor Color) override;
    void Draw(int32_t X, int32_t Y, const QImage &Image) override;
    void StretchDraw(const TRect &Rect, const QImage &Image) override;

protected:
    void DoLine(TPoint From, TPoint To) override;
    void DoTextOut(int32_t X, int32_t Y, const QString &Text) override;
    void ClipRectChanged() override;

private:
    void Setup();
    // Figures combine by the pen mode; fills, frames, text, pixels and images always copy.
    void UseFigureMode();
    void UseCopyMode();
    bool PenDraws() const;
    // The writer of solid one-pixel lines straight into the image, where it draws as the painter.
    std::optional<TRasterLineWriter> RasterLineWriter() const;
    QPen FigurePen() const;
    QBrush FigureBrush() const;
    const QFont &CurrentFont();
    // The one-pixel lines of outlines and polylines, each without its end pixel.
    void StrokeThinSegments(std::span<const TPoint> Points, bool Closed);
    void DrawTextAt(int32_t X, int32_t Y, const QString &Text, bool Opaque);

    std::unique_ptr<QPainter> FOwnPainter;
    QPainter *FPainter = nullptr;
    QImage *FImage = nullptr;
    bool FCanCombine = false;
    bool FHadClipping = false;
    QRegion FOriginalClip;
    TFont FFontOfQFont;
    QFont FQFont;
    bool FQFontValid = false;
    bool FTextAntialiasing = true;
    // Kept between calls, so that drawing lines allocates nothing once they have grown.
    std::vector<QRect> FAxisRects;
    std::vector<QLineF> FSlantLines;
};
