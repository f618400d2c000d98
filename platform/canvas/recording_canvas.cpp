/*
 * Turns each drawing call into a TCanvasCall appended to FCalls. The overrides go through Record,
 * which stores the kind and the drawing state, and then fill in the fields that belong to their
 * kind. SetPixel also keeps its colour in FPixels, the one source GetPixel reads, so lines and
 * fills never show up there. ClearCalls empties the list of calls but leaves those pixels.
 */
#include "platform/canvas/recording_canvas.h"

#include "platform/canvas/qt_font.h"

#include <QImage>

RecordingCanvas::RecordingCanvas(int32_t Width, int32_t Height, int32_t PixelsPerInch)
    : TCanvas(Width, Height, PixelsPerInch)
{
}

// The reference points into FCalls and holds only until the next Record, which may move the
// entries. Pen, brush, font and clip are copies, so later changes on the canvas do not alter calls
// already recorded.
TCanvasCall &RecordingCanvas::Record(TCanvasCallKind Kind)
{
    TCanvasCall &call = FCalls.emplace_back();
    call.Kind = Kind;
    call.Pen = Pen();
    call.Brush = Brush();
    call.Font = Font();
    call.ClipRect = GetClipRect();
    return call;
}

void RecordingCanvas::DoLine(TPoint From, TPoint To) { Record(cckLine).Points = {From, To}; }

void RecordingCanvas::Polyline(std::span<const TPoint> Points)
{
    Record(cckPolyline).Points.assign(Points.begin(), Points.end());
}

void RecordingCanvas::Polygon(std::span<const TPoint> Points)
{
    Record(cckPolygon).Points.assign(Points.begin(), Points.end());
}

void RecordingCanvas::Rectangle(const TRect &Rect) { Record(cckRectangle).Rect = Rect; }

void RecordingCanvas::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    TCanvasCall &call = Record(cckRoundRect);
    call.Rect = {X1, Y1, X2, Y2};
    call.Points = {{X3, Y3}};
}

void RecordingCanvas::Ellipse(const TRect &Rect) { Record(cckEllipse).Rect = Rect; }

void RecordingCanvas::FillRect(const TRect &Rect) { Record(cckFillRect).Rect = Rect; }

void RecordingCanvas::FrameRect(const TRect &Rect) { Record(cckFrameRect).Rect = Rect; }

void RecordingCanvas::DoTextOut(int32_t X, int32_t Y, const QString &Text)
{
    TCanvasCall &call = Record(cckTextOut);
    call.Points = {{X, Y}};
    call.Text = Text;
}

void RecordingCanvas::TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text)
{
    TCanvasCall &call = Record(cckTextRect);
    call.Rect = Rect;
    call.Points = {{X, Y}};
    call.Text = Text;
}

// Measuring leaves no entry in FCalls.
TSize RecordingCanvas::TextExtent(const QString &Text) { return MeasureText(ToQFont(Font()), Text); }

TColor RecordingCanvas::GetPixel(int32_t X, int32_t Y)
{
    const auto it = FPixels.find({X, Y});
    return it == FPixels.end() ? CLR_INVALID : it->second;
}

void RecordingCanvas::SetPixel(int32_t X, int32_t Y, TColor Color)
{
    TCanvasCall &call = Record(cckSetPixel);
    call.Points = {{X, Y}};
    call.Color = Color;
    // The call is recorded even outside the clip, but the colour is kept only inside it, so
    // GetPixel does not report a clipped pixel.
    if (GetClipRect().Contains({X, Y}))
        FPixels[{X, Y}] = Color;
}

void RecordingCanvas::Draw(int32_t X, int32_t Y, const QImage &Image)
{
    TCanvasCall &call = Record(cckDraw);
    call.Points = {{X, Y}};
    // Only the size is kept, so images of equal size cannot be told apart in the record.
    call.ImageSize = Image.size();
}

void RecordingCanvas::StretchDraw(const TRect &Rect, const QImage &Image)
{
    TCanvasCall &call = Record(cckStretchDraw);
    call.Rect = Rect;
    call.ImageSize = Image.size();
}
