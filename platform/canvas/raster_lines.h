#pragma once

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>

// Solid one-pixel lines written straight into a 32-bit image: the pixels that Qt's raster engine
// sets for each line drawn on its own through QPainter with an opaque aliased pen of flat caps,
// without the engine's cost per call (a dense series has thousands of short lines). Only for an
// image whose painter copies the pen (SourceOver), has no transform and clips to one rectangle.
class TRasterLineWriter
{
public:
    // Whether lines on Image can be written here: RGB32 or premultiplied ARGB32 pixels that no
    // other image shares.
    static bool Takes(const QImage &Image);
    // Clip: the painter's clip rectangle within the image. Color: opaque.
    TRasterLineWriter(QImage &Image, const QRect &Clip, QRgb Color);

    // The pixels of QPainter::fillRect(Rect). One-pixel columns wait, up to a stretch of 16
    // pixels, to be written together band of rows by band: a dense series' tall columns side by
    // side then share each row's cache line instead of each taking its own. Finish writes what
    // waits.
    void Fill(const QRect &Rect);
    void Finish();
    // The pixels of QPainter::drawLine(Line). False, with nothing drawn, for a line that reaches
    // beyond the image's margin of a pixel, where the engine cuts the line first.
    bool Stroke(const QLineF &Line);

private:
    void Set(int32_t X, int32_t Y)
    {
        if (FClip.contains(X, Y))
            FPixels[static_cast<int64_t>(Y) * FPixelsPerLine + X] = FColor;
    }

    struct TColumn
    {
        int32_t X;
        int32_t Top;
        int32_t Bottom;
    };
    static constexpr size_t kColumnsTogether = 16;

    uint32_t *FPixels;
    int64_t FPixelsPerLine;
    // The engine's own margin round the image: lines within it are not cut.
    double FMarginRight;
    double FMarginBottom;
    QRect FClip;
    uint32_t FColor;
    std::array<TColumn, kColumnsTogether> FColumns{};
    size_t FColumnCount = 0;
};
