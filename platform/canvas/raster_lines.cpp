/*
 * Draws one-colour lines and rectangles by writing pixel values directly into a QImage's memory.
 * Fill writes wide rectangles at once but queues one-pixel columns in FColumns, which Finish
 * empties; Stroke walks a line in fixed-point arithmetic and sets its pixels one at a time. Call
 * Finish after the last Fill and before the image is read or painted on by other means, since
 * nothing else writes the columns still waiting.
 */
#include "platform/canvas/raster_lines.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

namespace {

// The engine's fixed-point forms: coordinates in 26.6 (cut toward zero), steps in 16.16.
int32_t ToF26Dot6(qreal Value) { return static_cast<int32_t>(Value * 64.); }

// Widened to 64 bits before scaling. Across must not be zero, which both callers in Stroke make
// sure of first.
int64_t StepF16Dot16(int32_t Along, int32_t Across) { return int64_t{Along} * (1 << 16) / Across; }

} // namespace

bool TRasterLineWriter::Takes(const QImage &Image)
{
    return (Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32_Premultiplied) &&
           Image.isDetached();
}

// The clip is cut to the image here, so later writes need only test FClip to stay inside the pixel
// buffer.
TRasterLineWriter::TRasterLineWriter(QImage &Image, const QRect &Clip, QRgb Color)
    : FPixels(reinterpret_cast<uint32_t *>(Image.bits())), FPixelsPerLine(Image.bytesPerLine() / 4),
      FMarginRight(Image.width() + 1), FMarginBottom(Image.height() + 1), FClip(Clip & Image.rect()), FColor(Color)
{
}

void TRasterLineWriter::Fill(const QRect &Rect)
{
    const QRect area = Rect & FClip;
    if (area.isEmpty())
        return;
    if (area.width() == 1) {
        // The queue holds columns of one 16-pixel stretch: X 15 and X 16 fall into different
        // stretches, so the second one flushes the first.
        if (FColumnCount == kColumnsTogether || (FColumnCount > 0 && FColumns[0].X / 16 != area.left() / 16))
            Finish();
        FColumns[FColumnCount++] = {area.left(), area.top(), area.bottom()};
        return;
    }
    uint32_t *row = FPixels + static_cast<int64_t>(area.top()) * FPixelsPerLine + area.left();
    const uint32_t *const end = row + static_cast<int64_t>(area.height()) * FPixelsPerLine;
    for (; row != end; row += FPixelsPerLine)
        std::fill_n(row, area.width(), FColor);
}

void TRasterLineWriter::Finish()
{
    if (FColumnCount == 0)
        return;
    const std::span<const TColumn> columns(FColumns.data(), FColumnCount);
    // Only the count is reset; the span still reads the entries, which stay in the array.
    FColumnCount = 0;
    int32_t top = columns[0].Top;
    int32_t bottom = columns[0].Bottom;
    for (const TColumn &column : columns) {
        top = std::min(top, column.Top);
        bottom = std::max(bottom, column.Bottom);
    }
    // Band by band of rows, each column's part of the band: the rows of a band stay in the cache
    // while the columns beside each other are written into them.
    constexpr int32_t band = 32;
    // Rows 10 to 80, for example, go out as bands 10 to 41, 42 to 73 and 74 to 80. A column that
    // misses a band gets from greater than to, and writes nothing.
    for (int32_t bandTop = top; bandTop <= bottom; bandTop += band) {
        const int32_t bandBottom = std::min(bottom, bandTop + band - 1);
        for (const TColumn &column : columns) {
            const int32_t from = std::max(bandTop, column.Top);
            const int32_t to = std::min(bandBottom, column.Bottom);
            uint32_t *pixel = FPixels + static_cast<int64_t>(from) * FPixelsPerLine + column.X;
            for (int32_t y = from; y <= to; ++y, pixel += FPixelsPerLine)
                *pixel = FColor;
        }
    }
}

bool TRasterLineWriter::Stroke(const QLineF &Line)
{
    const auto withinMargin = [this](const QPointF &P) {
        return P.x() >= -1 && P.x() <= FMarginRight && P.y() >= -1 && P.y() <= FMarginBottom;
    };
    if (!withinMargin(Line.p1()) || !withinMargin(Line.p2()))
        return false;
    int32_t x1 = ToF26Dot6(Line.x1());
    int32_t y1 = ToF26Dot6(Line.y1());
    int32_t x2 = ToF26Dot6(Line.x2());
    int32_t y2 = ToF26Dot6(Line.y2());
    // Along the major axis, one pixel per row (or column) whose centre the line passes, from the
    // lower end; the minor coordinate steps in 16.16 from the first centre on.
    if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int64_t step = StepF16Dot16(x2 - x1, y2 - y1);
        // A centre exactly on the start is left out and one exactly on the end is taken: from y
        // 2.5 to 5.5 the rows are 3, 4 and 5. Joined lines running the same way thus do not share
        // a pixel.
        int32_t y = (y1 + 32) >> 6;
        const int32_t end = (y2 + 32) >> 6;
        int64_t x = int64_t{x1} * (1 << 10);
        // Moves x from the line's end to the first row. From (0, 0) to (2, 4) the step is 0.5 and
        // x starts at 0.25, giving columns 0, 0, 1, 1.
        x += (y * (1 << 6) + (step > 0 ? 32 : 0) - y1) * step >> 6;
        // The shift rounds down, so -0.5 becomes column -1 and is clipped; a division would put it
        // in column 0.
        for (; y < end; ++y, x += step)
            Set(static_cast<int32_t>(x >> 16), y);
    } else {
        // The x distance is the larger one here, so equal x means a single point, which sets no
        // pixel.
        if (x1 == x2)
            return true;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int64_t step = StepF16Dot16(y2 - y1, x2 - x1);
        int32_t x = (x1 + 32) >> 6;
        const int32_t end = (x2 + 32) >> 6;
        int64_t y = int64_t{y1} * (1 << 10);
        y += (x * (1 << 6) + (step > 0 ? 32 : 0) - x1) * step >> 6;
        for (; x < end; ++x, y += step)
            Set(x, static_cast<int32_t>(y >> 16));
    }
    return true;
}
