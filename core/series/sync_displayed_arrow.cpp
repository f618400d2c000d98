#include "core/series/sync_displayed_arrow.h"

namespace {

constexpr int kWidth = 11;
constexpr int kHeight = 19;
constexpr int kHeadRows = 6;

// Whether (x, y) belongs to the arrow: a head widening by one pixel a side per row, then a
// three-pixel shaft. The body covers (5, 5); (0, 0) is ground.
bool InArrow(int x, int y)
{
    const int centre = kWidth / 2;
    if (y < kHeadRows)
        return x >= centre - y && x <= centre + y;
    return x >= centre - 1 && x <= centre + 1;
}

} // namespace

TSyncDisplayedArrow::TSyncDisplayedArrow(TColor UsedColor) { SetColor(UsedColor); }

void TSyncDisplayedArrow::SetColor(TColor Value)
{
    FColor = Value;
    SyncBitmap = QImage(kWidth, kHeight, QImage::Format_ARGB32);
    SyncBitmap.fill(Qt::transparent);
    const QRgb body = ToQColor(Value).rgb();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (InArrow(x, y))
                SyncBitmap.setPixel(x, y, body);
}
