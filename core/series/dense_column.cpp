/*
 * Gathers the values that fall in one pixel column and draws them as a single vertical. Open
 * flushes the previous column, so the caller has to call Flush once more after the last one.
 */
#include "core/series/dense_column.h"

#include "core/series/line_batch.h"

#include <limits>

TDenseColumn::TDenseColumn(TLineBatch &Lines, const TRect &Clip, const TSeriePixelMap &Map, bool Filled)
    : FLines(Lines), FClip(Clip), FMap(Map), FFilled(Filled), FOrderedY(Map.KeepsYOrder()),
      FZeroY(Filled ? Map.Y(0) : 0)
{
}

void TDenseColumn::Open(int32_t X, double Y)
{
    Flush();
    FOpen = true;
    FX = X;
    FTop = std::numeric_limits<int32_t>::max();
    FBottom = std::numeric_limits<int32_t>::min();
    FLow = std::numeric_limits<double>::infinity();
    FHigh = -std::numeric_limits<double>::infinity();
    Add(Y);
}

void TDenseColumn::Flush()
{
    if (!FOpen)
        return;
    FOpen = false;
    if (FLow <= FHigh) { // the column had ordered values
        const int32_t low = FMap.Y(FLow);
        const int32_t high = FMap.Y(FHigh);
        // Higher values may map to smaller rows, so both ends take part in both comparisons.
        FTop = std::min({FTop, low, high});
        FBottom = std::max({FBottom, low, high});
    }
    // The + 1 gives a column that covers a single row a length: 10 to 10 becomes 10 to 11.
    if (FFilled)
        FLines.AddClipped(FX, std::min(FTop, FZeroY), FX, std::max(FBottom, FZeroY) + 1, FClip, 0, 0);
    else
        FLines.AddClipped(FX, FTop, FX, FBottom + 1, FClip, 0, 0);
}
