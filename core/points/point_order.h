#pragma once

#include "core/points/xy_point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The two orderings of points: -1, 0 or 1. By X, bedside-analyzer points of equal X go by
// ascending AttemptNo.
int32_t ComparePointsByX(const TXYPoint *a, const TXYPoint *b);
int32_t ComparePointsByOrdinal(const TXYPoint *a, const TXYPoint *b);

// The strict order the sorts use: the sort key, a missing number (NaN) after every number, then,
// by X, bedside-analyzer points by ascending AttemptNo after the other points of that X. A total
// order, so a damaged value can never upset the sort.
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

    // Sorts an owning list of points, keys first gathered in one array so that the comparisons
    // touch contiguous memory.
    template <typename List>
    void Sort(List &Points) const
    {
        using Element = typename List::value_type::element_type;
        std::vector<std::pair<double, Element *>> keyed;
        keyed.reserve(Points.size());
        for (auto &p : Points) {
            const double key = Key(*p);
            keyed.emplace_back(key, p.release());
        }
        std::sort(keyed.begin(), keyed.end(), [this](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            return !FByOrdinal && Tie(*a.second) < Tie(*b.second);
        });
        auto out = Points.begin();
        for (auto &k : keyed)
            (out++)->reset(k.second);
    }

    // Where a point goes among sorted points: after every point that is not after it.
    template <typename List>
    typename List::iterator UpperBound(List &Points, const TXYPoint &Point) const
    {
        return std::upper_bound(Points.begin(), Points.end(), Point,
                                [this](const TXYPoint &v, const auto &p) { return Less(v, *p); });
    }

private:
    bool FByOrdinal;
};
