#pragma once

#include "platform/base/tcolor.h"
#include "platform/base/trect.h"
#include "platform/base/tset.h"

#include <QString>
#include <cstdint>
#include <span>

class QImage;

// A GDI-like drawing surface. Plot, axis, series and print code paint through it alone, so one
// drawing serves a widget, a bitmap, a picture file and a printer. The edge rules are GDI's:
// LineTo leaves out its end pixel, rectangles leave out their Right and Bottom edges.

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// How the pen (and the brush of filled figures) combines with what is already there. pmXor drawn
// twice leaves the picture as it was, which is how overlays erase themselves. Only bitmap and
// screen surfaces can combine; pictures and printers draw every mode as pmCopy.
enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontStyles = TSet<TFontStyle>;

// What GetPixel answers where no pixel can be read (outside the surface or its clipping, or on a
// surface that cannot be read back).
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

struct TSize
{
    int32_t cx = 0;
    int32_t cy = 0;

    friend bool operator==(const TSize &, const TSize &) = default;
};

// A line from From to To, without its end pixel, as LineTo draws it.
struct TLineSegment
{
    TPoint From;
    TPoint To;

    friend bool operator==(const TLineSegment &, const TLineSegment &) = default;
};

struct TPen
{
    TColor Color = clBlack;
    int32_t Width = 1; // pixels; wider pens draw every style as psSolid, as GDI does
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;

    friend bool operator==(const TPen &, const TPen &) = default;
};

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;

    friend bool operator==(const TBrush &, const TBrush &) = default;
};

struct TFont
{
    QString Name = QStringLiteral("Arial");
    // Pixels: negative is the character height (the size without internal leading), positive the
    // height of the whole cell (ascent + descent).
    int32_t Height = -11;
    // The resolution that turns Height into points; a canvas sets it to its own.
    int32_t PixelsPerInch = 96;
    TFontStyles Style;
    TColor Color = clBlack;
    // Counter-clockwise rotation of the text line in tenths of a degree.
    int32_t Orientation = 0;

    // Points: -Height × 72 / PixelsPerInch, rounded (negative for a positive Height).
    int32_t GetSize() const;
    void SetSize(int32_t points);

    friend bool operator==(const TFont &, const TFont &) = default;
};

class TCanvas
{
public:
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // Pen, brush and font are read at every drawing call; change them in place.
    TPen &Pen() { return FPen; }
    const TPen &Pen() const { return FPen; }
    TBrush &Brush() { return FBrush; }
    const TBrush &Brush() const { return FBrush; }
    TFont &Font() { return FFont; }
    const TFont &Font() const { return FFont; }
    // Takes another font keeping its size in points: a screen font handed to a printer canvas
    // prints as large as it shows.
    void SetFont(const TFont &font);

    TPoint GetPenPos() const { return FPenPos; }
    void SetPenPos(TPoint pos) { FPenPos = pos; }
    void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
    // Draws from the pen position to (X, Y) without the end pixel and moves the pen there.
    void LineTo(int32_t X, int32_t Y);

    // Separate lines in one call, the same pixels as a MoveTo and LineTo for each; the pen is left
    // at the last line's end. Thousands of short lines (a dense series) cost far less this way.
    virtual void Lines(std::span<const TLineSegment> Segments);
    // Lines through the points; the last point is not drawn.
    virtual void Polyline(std::span<const TPoint> Points) = 0;
    // A closed figure outlined with the pen and filled with the brush.
    virtual void Polygon(std::span<const TPoint> Points) = 0;
    // Outlined with the pen and filled with the brush, Right and Bottom outside; with psClear the
    // filled area is one pixel narrower and lower still, as GDI has it.
    virtual void Rectangle(const TRect &Rect) = 0;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Rectangle(TRect{X1, Y1, X2, Y2}); }
    // X3 and Y3 are the width and height of the ellipse that rounds the corners.
    virtual void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) = 0;
    virtual void Ellipse(const TRect &Rect) = 0;
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) { Ellipse(TRect{X1, Y1, X2, Y2}); }
    // With the brush alone, whatever the pen mode.
    virtual void FillRect(const TRect &Rect) = 0;
    // A one-pixel frame in the brush colour, whatever the pen.
    virtual void FrameRect(const TRect &Rect) = 0;

    // Text with its top-left corner (before rotation) at (X, Y), in the font colour, on the brush
    // colour when the brush is bsSolid; the pen moves to (X + TextWidth, Y).
    void TextOut(int32_t X, int32_t Y, const QString &Text);
    // Text at (X, Y) cut to Rect; unless the brush is bsClear, Rect is first filled with it.
    virtual void TextRect(const TRect &Rect, int32_t X, int32_t Y, const QString &Text) = 0;
    virtual TSize TextExtent(const QString &Text) = 0;
    int32_t TextWidth(const QString &Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const QString &Text) { return TextExtent(Text).cy; }

    virtual TColor GetPixel(int32_t X, int32_t Y) = 0;
    virtual void SetPixel(int32_t X, int32_t Y, TColor Color) = 0;

    // The image with its top-left corner at (X, Y), and scaled into Rect.
    virtual void Draw(int32_t X, int32_t Y, const QImage &Image) = 0;
    virtual void StretchDraw(const TRect &Rect, const QImage &Image) = 0;

    // Drawing is limited to one clipping rectangle, the whole surface when none is set.
    TRect GetClipRect() const;
    bool HasClipRect() const { return FHasClipRect; }
    void SetClipRect(const TRect &Rect);
    void IntersectClipRect(const TRect &Rect);
    void ClearClipRect();

    TRect GetBoundsRect() const { return {0, 0, FWidth, FHeight}; }
    int32_t GetPixelsPerInch() const { return FPixelsPerInch; }

protected:
    TCanvas(int32_t Width, int32_t Height, int32_t PixelsPerInch);

    virtual void DoLine(TPoint From, TPoint To) = 0;
    virtual void DoTextOut(int32_t X, int32_t Y, const QString &Text) = 0;
    virtual void ClipRectChanged() {}

private:
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    int32_t FWidth;
    int32_t FHeight;
    int32_t FPixelsPerInch;
    bool FHasClipRect = false;
    TRect FClipRect;
};
