/*
 * Converts the series line width from tenths of a millimetre to whole pixels.
 */
#include "core/series/series_line_width.h"

#include "platform/canvas/canvas_units.h"

int32_t SeriesLineWidthInDeciMM = 3;
int32_t SeriesLineWidthInPixels = 1;

void UpdateSeriesLineWidthInPixels() { UpdateSeriesLineWidthInPixels(ScreenPixelsPerInch()); }

// At 300 pixels per inch and width 3: 300000 / 254 = 1181, times 3 = 3543, / 1000 = 3 pixels.
void UpdateSeriesLineWidthInPixels(int32_t PixelsPerInch)
{
    // 64-bit intermediate: a large setting must not overflow the product.
    const int64_t pixels = int64_t{PixelsPerInch} * 1000 / 254 * SeriesLineWidthInDeciMM / 1000;
    SeriesLineWidthInPixels = pixels < 1 ? 1 : static_cast<int32_t>(pixels > INT32_MAX ? INT32_MAX : pixels);
}
