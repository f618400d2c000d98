#pragma once

#include "core/datasets/point_list.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

// The lowest and highest Y of a stretch of points.
struct TYExtent
{
    double Low = std::numeric_limits<double>::infinity();
    double High = -std::numeric_limits<double>::infinity();

    // As a scan of the points from the left takes them: of equal values the first stays.
    void Widen(double Y)
    {
        Low = std::min(Low, Y);
        High = std::max(High, Y);
    }
    void Widen(const TYExtent &Right)
    {
        Low = std::min(Low, Right.Low);
        High = std::max(High, Right.High);
    }
};

// The lowest and highest Y over blocks of a point list, an index kept beside the list: a painter
// that needs the extremes of thousands of points per pixel column reads a few blocks instead of
// every point. Built on first use, widened in place by a point appended at the end, built again
// after any other change (the owner calls Invalidate). It answers exactly what a scan from the left
// answers, and only for lists where a scan needs nothing else: no infinite point, no NaN Y, keys
// in order.
class TYSummary
{
public:
    // The list changed: the next Update builds the summary again.
    void Invalidate() { FValid = false; }
    // The list grew by one point at its end.
    void Appended(const TPointList &List);
    // Builds the summary of List when it is not valid.
    void Update(const TPointList &List);

    // Whether Range answers for List, whose X (or, for Ordinal, ordinals) the painter reads as keys.
    bool Serves(bool Ordinal) const
    {
        return FValid && !FHasNaN && !FHasInfinite && (Ordinal ? FOrdinalsInOrder : FXInOrder);
    }
    // The extremes of the points First to Last (both included) of List, the list summarized.
    TYExtent Range(const TPointList &List, size_t First, size_t Last) const;
    // What the summary holds, beside the list.
    size_t Bytes() const;

private:
    void Note(const TXYPoint &Point, const TXYPoint *Before);
    void Widen(size_t Index, double Y);
    void AddLevelsAbove();
    void RangeOfEntries(size_t Level, size_t From, size_t To, TYExtent &Extent) const;

    bool FValid = false;
    size_t FCount = 0;
    bool FHasNaN = false;
    bool FHasInfinite = false;
    bool FXInOrder = true;
    bool FOrdinalsInOrder = true;
    // Level 0 holds one extent per block of points, each level above one per group of the level
    // below; the top level has at most one group's entries.
    std::vector<std::vector<TYExtent>> FLevels;
};
