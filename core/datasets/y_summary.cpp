/*
 * Keeps the lowest and highest Y of a point list in levels, first per block of points and then per
 * group of blocks, so that Range can answer from few entries. Update scans the whole list when the
 * summary is not valid, and Appended widens the levels in place for one new last point. Both pass
 * each point through Note, whose flags decide whether Serves lets the summary be used.
 */
#include "core/datasets/y_summary.h"

#include "core/points/infinite_points.h"
#include "core/points/plottable_point.h"

#include <cmath>
#include <typeinfo>

namespace {

bool IsInfinite(const TXYPoint &Point)
{
    // The type comparison spares plain points the slower cast.
    return typeid(Point) != typeid(TXYPoint) && dynamic_cast<const TInfinitePoint *>(&Point) != nullptr;
}

} // namespace

// The flags only ever turn for the worse here; Update alone resets them. Before is null for the
// first point.
void TYSummary::Note(const TXYPoint &Point, const TXYPoint *Before)
{
    FHasUnplottable = FHasUnplottable || !IsPlottable(Point);
    FHasInfinite = FHasInfinite || IsInfinite(Point);
    // Written so that a NaN X counts as out of order.
    FXInOrder = FXInOrder && (Before ? Point.XValue >= Before->XValue : !std::isnan(Point.XValue));
}

// Index rises by one per call, so an entry equal to a level's size starts a new block or group
// there. Point 4096 opens entry 256 of level 0 and entry 16 of level 1.
void TYSummary::Widen(size_t Index, double X, double Y)
{
    size_t entry = Index / kBlock;
    if (entry == FBlockLastX.size())
        FBlockLastX.push_back(X);
    FBlockLastX[entry] = X;
    for (std::vector<TYExtent> &level : FLevels) {
        if (entry == level.size())
            level.emplace_back();
        level[entry].Widen(Y);
        entry /= kGroup;
    }
}

void TYSummary::AddLevelsAbove()
{
    // A top level of 17 entries gets a level of two above it, the second covering one entry. The
    // reference below must not be used after push_back, which may move the levels.
    while (FLevels.back().size() > kGroup) {
        const std::vector<TYExtent> &below = FLevels.back();
        std::vector<TYExtent> above((below.size() + kGroup - 1) / kGroup);
        for (size_t i = 0; i < below.size(); ++i)
            above[i / kGroup].Widen(below[i]);
        FLevels.push_back(std::move(above));
    }
}

void TYSummary::Update(const TPointList &List)
{
    if (FValid)
        return;
    FCount = List.size();
    FHasUnplottable = false;
    FHasInfinite = false;
    FXInOrder = true;
    // Rounded up: 33 points make three blocks, the last with one point. An empty list still gets
    // its level 0, which AddLevelsAbove and Widen rely on.
    FLevels.assign(1, std::vector<TYExtent>((FCount + kBlock - 1) / kBlock));
    FBlockLastX.assign(FLevels.front().size(), 0);
    std::vector<TYExtent> &blocks = FLevels.front();
    const TXYPoint *before = nullptr;
    for (size_t i = 0; i < FCount; ++i) {
        const TXYPoint &point = *List[i];
        Note(point, before);
        blocks[i / kBlock].Widen(point.YValue);
        FBlockLastX[i / kBlock] = point.XValue;
        before = &point;
    }
    AddLevelsAbove();
    FValid = true;
}

void TYSummary::Appended(const TPointList &List)
{
    if (!FValid)
        return;
    // Anything but growth by exactly one point leaves the rebuilding to the next Update.
    if (List.size() != FCount + 1) {
        FValid = false;
        return;
    }
    const TXYPoint &point = *List.back();
    Note(point, FCount > 0 ? List[FCount - 1].get() : nullptr);
    Widen(FCount, point.XValue, point.YValue);
    ++FCount;
    AddLevelsAbove();
}

// To is exclusive. For entries 5 to 49, it reads 5 to 15, asks the level above for groups 1 and 2,
// then reads 48 and 49, going from left to right throughout.
void TYSummary::RangeOfEntries(size_t Level, size_t From, size_t To, TYExtent &Extent) const
{
    const std::vector<TYExtent> &entries = FLevels[Level];
    if (Level + 1 < FLevels.size()) {
        const size_t up = (From + kGroup - 1) / kGroup;
        const size_t upEnd = To / kGroup;
        if (up < upEnd) {
            for (size_t i = From; i < up * kGroup; ++i)
                Extent.Widen(entries[i]);
            RangeOfEntries(Level + 1, up, upEnd, Extent);
            From = upEnd * kGroup;
        }
    }
    for (size_t i = From; i < To; ++i)
        Extent.Widen(entries[i]);
}

TYExtent TYSummary::Range(const TPointList &List, size_t First, size_t Last) const
{
    TYExtent extent;
    const auto widenByPoints = [&List, &extent](size_t From, size_t To) {
        const auto end = List.begin() + static_cast<std::ptrdiff_t>(To);
        for (auto point = List.begin() + static_cast<std::ptrdiff_t>(From); point != end; ++point)
            extent.Widen((*point)->YValue);
    };
    // For points 10 to 50, blocks 1 and 2 are whole, and points 10 to 15 and 48 to 50 are read
    // singly. Points 3 to 12 contain no whole block and are simply scanned.
    const size_t firstBlock = (First + kBlock - 1) / kBlock;
    const size_t endBlock = (Last + 1) / kBlock;
    if (firstBlock >= endBlock) {
        widenByPoints(First, Last + 1);
        return extent;
    }
    widenByPoints(First, firstBlock * kBlock);
    RangeOfEntries(0, firstBlock, endBlock, extent);
    widenByPoints(endBlock * kBlock, Last + 1);
    return extent;
}

void TYSummary::PrefetchRuns(const TPointList &List, size_t From, size_t Length) const
{
    const size_t count = List.size();
    const size_t nextEnd = From + 2 * Length - 1;
    if (Length == 0 || nextEnd >= count)
        return;
    const size_t nextBlock = nextEnd / kBlock * kBlock;
    auto slot = List.begin() + static_cast<std::ptrdiff_t>(nextBlock);
    for (size_t i = nextBlock; i < std::min(count, nextBlock + kBlock); ++i, ++slot)
        __builtin_prefetch(slot->get());
    // With runs of equal length, this is the nextEnd of the following call, so the slots fetched
    // here are the ones that call reads.
    const size_t afterEnd = nextEnd + Length;
    if (afterEnd < count) {
        const size_t afterBlock = afterEnd / kBlock * kBlock;
        __builtin_prefetch(&*(List.begin() + static_cast<std::ptrdiff_t>(afterBlock)));
        __builtin_prefetch(&*(List.begin() + static_cast<std::ptrdiff_t>(std::min(count, afterBlock + kBlock) - 1)));
    }
}

size_t TYSummary::Bytes() const
{
    size_t bytes = 0;
    for (const std::vector<TYExtent> &level : FLevels)
        bytes += level.capacity() * sizeof(TYExtent);
    return bytes + FBlockLastX.capacity() * sizeof(double);
}
