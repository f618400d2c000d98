#pragma once

#include "platform/canvas/canvas.h"

#include <QSize>
#include <map>
#include <utility>
#include <vector>

// A canvas that draws nothing and keeps a record of every drawing call with the pen, brush,
// font and clipping in force, so tests can check what was drawn where. Text is measured as on
// a bitmap canvas, so layouts come out as they would on screen.
enum TCanvasCallKind : uint8_t {
    cckLine,
    cckPolyline,
    cckPolygon,
    cckRectangle,
    cckRoundRect,
    cckEllipse,
    cckFillRect,
    cckFrameRect,
    cckTextOut,
    cckTextRect,
    cckSetPixel,
    cckDraw,
    cckStretchDraw
};

struct TCanvasCall
{
    TCanvasCallKind Kind = cckLine;
    // Line: from and to; Polyline, Polygon: the points; TextOut, TextRect, SetPixel, Draw: the
    // position; RoundRect: the corner ellipse's width and height.
    std::vector<TPoint> Points;
    TRect Rect; // the rectangle of rectangle, ellipse, text-rectangle and stretch calls
    QString Text;
    TColor Color = clBlack; // SetPixel
    QSize ImageSize;        // Draw, StretchDraw
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TRect ClipRect;
};

class RecordingCanvas : public TCanvas
{
public:
    explicit RecordingCanvas(int32_t Width = 1000, int32_t Height = 1000, int32_t PixelsPerInch = 96);

    const std::vector<TCanvasCall> &Calls() const { return FCalls; }
    void ClearCalls() { FCalls.clear(); }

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
    // The colour last set at that pixel, CLR_INVALID where none was.
    TColor GetPixel(int32_t X, int32_t Y) override;
    void SetPixel(int32_t X, int32_t Y, TColor Color) override;
    void Draw(int32_t X, int32_t Y, const QImage &Image) override;
    void StretchDraw(const TRect &Rect, const QImage &Image) override;

protected:
    void DoLine(TPoint From, TPoint To) override;
    void DoTextOut(int32_t X, int32_t Y, const QString &Text) override;

private:
    TCanvasCall &Record(TCanvasCallKind Kind);

    std::vector<TCanvasCall> FCalls;
    std::map<std::pair<int32_t, int32_t>, TColor> FPixels;
};
