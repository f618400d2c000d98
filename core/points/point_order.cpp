#include "core/points/point_order.h"

#include "core/points/analyzer_points.h"

int32_t ComparePointsByX(const TXYPoint *a, const TXYPoint *b)
{
    if (a->XValue < b->XValue)
        return -1;
    if (a->XValue > b->XValue)
        return 1;
    const auto *pa = dynamic_cast<const TPlexaDataPoint *>(a);
    const auto *pb = dynamic_cast<const TPlexaDataPoint *>(b);
    if (pa == nullptr || pb == nullptr)
        return 0;
    return pa->AttemptNo < pb->AttemptNo ? -1 : (pa->AttemptNo > pb->AttemptNo ? 1 : 0);
}

int32_t ComparePointsByOrdinal(const TXYPoint *a, const TXYPoint *b)
{
    return a->OrdinalNo < b->OrdinalNo ? -1 : (a->OrdinalNo > b->OrdinalNo ? 1 : 0);
}

int64_t TPointKeyOrder::Tie(const TXYPoint &Point) const
{
    const auto *plexa = dynamic_cast<const TPlexaDataPoint *>(&Point);
    return plexa != nullptr ? plexa->AttemptNo : std::numeric_limits<int64_t>::min();
}
