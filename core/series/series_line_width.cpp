#include "core/series/series_line_width.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int32_t SeriesLineWidthInDeciMM = 3;
int32_t SeriesLineWidthInPixels = 1;

namespace {

int32_t ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
    return 96;
}

} // namespace

void UpdateSeriesLineWidthInPixels() { UpdateSeriesLineWidthInPixels(ScreenPixelsPerInch()); }

void UpdateSeriesLineWidthInPixels(int32_t PixelsPerInch)
{
    // 64-bit intermediate: a large setting must not overflow the product.
    const int64_t pixels = int64_t{PixelsPerInch} * 1000 / 254 * SeriesLineWidthInDeciMM / 1000;
    SeriesLineWidthInPixels = pixels < 1 ? 1 : static_cast<int32_t>(pixels > INT32_MAX ? INT32_MAX : pixels);
}
