#pragma once

#include "core/points/xy_point.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The two orderings of points: -1, 0 or 1. By X, bedside-analyzer points of equal X go by
// ascending AttemptNo.
int32_t ComparePointsByX(const TXYPoint *a, const TXYPoint *b);
int32_t ComparePointsByOrdinal(const TXYPoint *a, const TXYPoint *b);

// The strict order the sorts use: the sort key, a missing number (NaN) after every number, then,
// by X, bedside-analyzer points by ascending AttemptNo after the other points of that X. A total
// order, so a damaged value can never upset the sort. The sort is stable: points the order does
// not tell apart keep the order they had (a file's order of equal times or values), so sums over
// neighbours, such as the area under the curve, do not depend on chance.
class TPointKeyOrder
{
public:
    explicit TPointKeyOrder(bool ByOrdinal) : FByOrdinal(ByOrdinal) {}

    double Key(const TXYPoint &Point) const
    {
        const double key = FByOrdinal ? static_cast<double>(Point.OrdinalNo) : Point.XValue;
        return std::isnan(key) ? std::numeric_limits<double>::infinity() : key;
    }
    // Breaks ties between points of equal key.
    int64_t Tie(const TXYPoint &Point) const;
    bool Less(const TXYPoint &a, const TXYPoint &b) const
    {
        const double ka = Key(a), kb = Key(b);
        if (ka != kb)
            return ka < kb;
        return !FByOrdinal && Tie(a) < Tie(b);
    }

    // A point with its key as an unsigned number of the same order, and its place before the
    // sort.
    struct TKeyed
    {
        uint64_t Bits;
        TXYPoint *Point;
        size_t Place;
    };
    static uint64_t OrderedBits(double Key)
    {
        const auto bits = std::bit_cast<uint64_t>(Key + 0.0); // -0 is +0
        return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
    }

    // Sorts an owning list of points. The keys are gathered with the points in one array and
    // sorted there by their bits, so that the sort touches contiguous memory only and compares
    // nothing; the ties are then ordered among themselves, and by their places before.
    template <typename List>
    void Sort(List &Points) const
    {
        using Element = typename List::value_type::element_type;
        std::vector<TKeyed> keyed;
        keyed.reserve(Points.size());
        for (auto &p : Points) {
            const uint64_t bits = OrderedBits(Key(*p));
            keyed.push_back({bits, p.release(), keyed.size()});
        }
        SortKeyed(keyed);
        auto out = Points.begin();
        for (const TKeyed &k : keyed)
            (out++)->reset(static_cast<Element *>(k.Point));
    }

    // Where a point goes among sorted points: after every point that is not after it.
    template <typename List>
    typename List::iterator UpperBound(List &Points, const TXYPoint &Point) const
    {
        return std::upper_bound(Points.begin(), Points.end(), Point,
                                [this](const TXYPoint &v, const auto &p) { return Less(v, *p); });
    }

private:
    void SortKeyed(std::span<TKeyed> Keyed) const;

    bool FByOrdinal;
};
