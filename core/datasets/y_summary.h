#pragma once

#include "core/datasets/point_list.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The lowest and highest Y over blocks of a point list, and the X of each block's last point, an
// index kept beside the list: a painter that needs the extremes of thousands of points per pixel
// column finds the column's points and their extremes from a few blocks instead of every point.
// Built on first use, widened in place by a point appended at the end, built again after any other
// change (the owner calls Invalidate). It answers exactly what a scan from the left answers, and
// only for lists where a scan needs nothing else: no infinite point, no point that cannot be
// plotted (NaN or infinite X or Y), X in order.
class TYSummary
{
public:
    // The list changed: the next Update builds the summary again.
    void Invalidate() { FValid = false; }
    // The list grew by one point at its end.
    void Appended(const TPointList &List);
    // Builds the summary of List when it is not valid.
    void Update(const TPointList &List);

    // Whether RunEnd and Range answer for the list summarized.
    bool Serves() const { return FValid && !FHasUnplottable && !FHasInfinite && FXInOrder; }
    // The last of the points From to Last of List whose X is Within the run (From's is); Within
    // holds for the X up to some value and for none above. Whole blocks are judged by their last
    // X, so only the points of the block where the run ends are read.
    template <typename F>
    size_t RunEnd(const TPointList &List, size_t From, size_t Last, F &&Within) const
    {
        const size_t lastBlock = Last / kBlock;
        size_t in = From / kBlock; // a block whose points from From on are all within, if any
        if (Within(FBlockLastX[in])) {
            size_t out = in + 1;
            for (size_t stride = 1; out <= lastBlock && Within(FBlockLastX[out]); stride *= 2) {
                in = out;
                out = in + stride;
            }
            out = std::min(out, lastBlock + 1);
            while (out - in > 1) {
                const size_t middle = in + (out - in) / 2;
                (Within(FBlockLastX[middle]) ? in : out) = middle;
            }
            From = std::max(From, (in + 1) * kBlock - 1);
        }
        size_t end = std::min(From, Last);
        for (auto next = List.begin() + static_cast<std::ptrdiff_t>(end) + 1; end < Last && Within((*next)->XValue);
             ++next)
            ++end;
        return end;
    }
    // Asks the memory early for what RunEnd and Range read next, when runs of Length points follow
    // one another from From on (as the columns of evenly spaced points do): the points of the
    // block where the next run ends, and the slots of the block where the run after it ends.
    // Each run's end lies thousands of bytes from the last one's, too far for the processor to
    // foresee; this only makes the reads quicker, never changes them.
    void PrefetchRuns(const TPointList &List, size_t From, size_t Length) const;
    // The extremes of the points First to Last (both included) of List, the list summarized.
    TYExtent Range(const TPointList &List, size_t First, size_t Last) const;
    // What the summary holds, beside the list.
    size_t Bytes() const;

private:
    // Points per block of level 0, and entries per group of the levels above: the summary costs
    // about a byte and a half a point, a thirtieth of the points' own memory.
    static constexpr size_t kBlock = 16;
    static constexpr size_t kGroup = 16;

    void Note(const TXYPoint &Point, const TXYPoint *Before);
    void Widen(size_t Index, double X, double Y);
    void AddLevelsAbove();
    void RangeOfEntries(size_t Level, size_t From, size_t To, TYExtent &Extent) const;

    bool FValid = false;
    size_t FCount = 0;
    bool FHasUnplottable = false;
    bool FHasInfinite = false;
    bool FXInOrder = true;
    // Level 0 holds one extent per block of points, each level above one per group of the level
    // below; the top level has at most one group's entries.
    std::vector<std::vector<TYExtent>> FLevels;
    std::vector<double> FBlockLastX;
};
