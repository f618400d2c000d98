/*
 * Converts tenths of a millimetre to whole device pixels and finds the screen's resolution.
 */
#include "platform/canvas/canvas_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

int32_t DeciMMToPixels(int32_t Tenths, int32_t PixelsPerInch)
{
    // Both divisions truncate: at 96 ppi this is 377, so 10 tenths give 3770 / 1000 = 3 pixels.
    const int64_t pixelsPer100mm = static_cast<int64_t>(PixelsPerInch) * 1000 / 254;
    const int64_t pixels = pixelsPer100mm * Tenths / 1000;
    if (pixels < 1)
        return 1;
    return pixels > INT32_MAX ? INT32_MAX : static_cast<int32_t>(pixels);
}

int32_t ScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return static_cast<int32_t>(std::lround(screen->logicalDotsPerInchY()));
    return 96;
}
