/*
 * Remembers a point by copied values plus its rank among equal points, then walks a list to the
 * match of that rank.
 */
#include "core/datasets/point_whereabouts.h"

#include "core/datasets/qyv_data_set.h"
#include "core/points/event_point.h"

namespace {

QString TextOf(const TXYPoint &Point)
{
    const auto *event = dynamic_cast<const TEventPoint *>(&Point);
    return event ? event->GetText() : QString();
}

} // namespace

TPointWhereabouts TPointWhereabouts::Of(const TQyvDataSet &DataSet, const TXYPoint &Point)
{
    TPointWhereabouts where;
    where.FClassName = Point.ClassName();
    where.FX = Point.XValue;
    where.FY = Point.YValue;
    where.FOrdinal = Point.OrdinalNo;
    where.FText = TextOf(Point);
    // IsLike compares against the fields copied above, so they must be set first. The third of
    // three equal points gets FAmongAlike 2.
    for (const auto &held : DataSet.GetPoints()) {
        if (held.get() == &Point)
            break;
        if (where.IsLike(*held))
            ++where.FAmongAlike;
    }
    return where;
}

bool TPointWhereabouts::IsLike(const TXYPoint &Point) const
{
    return Point.XValue == FX && Point.YValue == FY && Point.OrdinalNo == FOrdinal && Point.ClassName() == FClassName &&
           TextOf(Point) == FText;
}

TXYPoint *TPointWhereabouts::FindIn(const TQyvDataSet &DataSet) const
{
    int32_t alike = 0;
    // The && lets alike advance only on a match: with FAmongAlike 2, two matches are passed over
    // and the third is returned.
    for (const auto &held : DataSet.GetPoints())
        if (IsLike(*held) && alike++ == FAmongAlike)
            return held.get();
    return nullptr;
}
