#pragma once

#include "core/series/serie_object.h"
#include "platform/base/trect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

class TLineBatch;

// One pixel column of a dense line. With more points than pixel columns, the segments between
// points that share a column are not drawn one by one: the column is drawn as one vertical from
// its lowest to its highest pixel, which looks the same.
class TDenseColumn
{
public:
    // Lines: where the columns are drawn. Map: the series' pixel mapping for this paint. Filled:
    // each column reaches to the pixel row of the value 0 as well, as the filled area under the
    // points would.
    TDenseColumn(TLineBatch &Lines, const TRect &Clip, const TSeriePixelMap &Map, bool Filled);

    bool IsOpenAt(int32_t X) const { return FOpen && FX == X; }
    // Adds the open column to the lines, then opens one at X holding the value Y.
    void Open(int32_t X, double Y);
    // Adds the value Y to the open column.
    void Add(double Y)
    {
        // Where the mapping keeps the order of values, only the column's lowest and highest value
        // need mapping.
        if (FOrderedY && !std::isnan(Y)) {
            FLow = std::min(FLow, Y);
            FHigh = std::max(FHigh, Y);
        } else {
            const int32_t pixel = FMap.Y(Y);
            FTop = std::min(FTop, pixel);
            FBottom = std::max(FBottom, pixel);
        }
    }
    // Adds the open column, if any, to the lines and closes it.
    void Flush();

private:
    TLineBatch &FLines;
    const TRect &FClip;
    const TSeriePixelMap &FMap;
    const bool FFilled;
    const bool FOrderedY;
    const int32_t FZeroY;
    bool FOpen = false;
    int32_t FX = 0;
    // Pixels of values mapped one by one, and the range of the values left to map.
    int32_t FTop = 0;
    int32_t FBottom = 0;
    double FLow = 0;
    double FHigh = 0;
};
