/*
 * Checks the sort order of points and the bit patterns that stand for their keys. Lists of many
 * sizes are filled with awkward keys, sorted by value or by ordinal number, and then judged by the
 * order's own Less. The points are owned by the list through unique pointers, so their addresses
 * serve as identities that show whether the sort kept each one.
 */
#include "core/points/analyzer_points.h"
#include "core/points/point_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using TList = std::deque<std::unique_ptr<TXYPoint>>;

// Many points over few keys, so that every byte of the keys and long runs of ties occur: numbers
// of both signs and sizes, both zeros, infinities and missing numbers, analyzer points among them.
TList ShuffledPoints(std::size_t Count)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double keys[] = {-inf, -1e300, -44197.5, -1,      -1e-300, -0.0, 0.0,         1e-310,
                           1,    2.5,    44197.25, 44197.5, 1e300,   inf,  std::nan("")};
    // The fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 random(19);
    TList points;
    for (std::size_t i = 0; i < Count; ++i) {
        // Every third key comes from the list of special ones. The others are eighths from 0 to
        // 624.875, which a double holds exactly, so equal keys are truly equal.
        const double x = i % 3 == 0 ? keys[random() % std::size(keys)] : static_cast<double>(random() % 5000) / 8;
        std::unique_ptr<TXYPoint> point;
        if (i % 5 == 0) {
            auto plexa = std::make_unique<TPlexaDataPoint>(x, static_cast<double>(i));
            plexa->AttemptNo = static_cast<int32_t>(random() % 4);
            point = std::move(plexa);
        } else
            point = std::make_unique<TXYPoint>(x, static_cast<double>(i));
        point->OrdinalNo = static_cast<int32_t>(random() % 700) - 350;
        points.push_back(std::move(point));
    }
    return points;
}

std::vector<const TXYPoint *> Addresses(const TList &Points)
{
    std::vector<const TXYPoint *> addresses;
    for (const auto &p : Points)
        addresses.push_back(p.get());
    return addresses;
}

} // namespace

TEST(PointKeyOrder, SortsListsOfEverySizeByItsRulesKeepingEveryPoint)
{
    for (const bool byOrdinal : {false, true})
        for (const std::size_t count : {0u, 1u, 2u, 31u, 33u, 1000u, 50000u}) {
            SCOPED_TRACE(testing::Message() << "by ordinal " << byOrdinal << ", " << count << " points");
            TList points = ShuffledPoints(count);
            std::vector<const TXYPoint *> before = Addresses(points);
            const TPointKeyOrder order(byOrdinal);
            order.Sort(points);
            // Neighbours may tie: the check fails only where a later point is less than the one
            // before it.
            EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                                       [&order](const auto &a, const auto &b) { return order.Less(*a, *b); }));
            std::vector<const TXYPoint *> after = Addresses(points);
            // Sorting both address lists takes the order out of the comparison, so only a lost,
            // doubled or exchanged point makes them differ.
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before);
        }
}

TEST(PointKeyOrder, KeyBitsOrderAsTheKeysWithBothZerosEqual)
{
    // The keys rise strictly. Those of size 1e-310 are below the smallest normal double and must
    // still differ from zero.
    const double keys[] = {-std::numeric_limits<double>::infinity(), -1e300, -2, -1e-310, 0, 1e-310, 3, 1e300,
                           std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0; i + 1 < std::size(keys); ++i)
        EXPECT_LT(TPointKeyOrder::OrderedBits(keys[i]), TPointKeyOrder::OrderedBits(keys[i + 1])) << keys[i];
    EXPECT_EQ(TPointKeyOrder::OrderedBits(-0.0), TPointKeyOrder::OrderedBits(0.0));
}
