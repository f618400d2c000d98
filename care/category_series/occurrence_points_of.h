#pragma once

#include "care/occurrences/care_event_occurrence_point.h"
#include "core/datasets/qyv_data_set.h"

// Every occurrence a data set holds, listed, hidden or reference: a categorization that the
// pool frees must not stay behind in any of them.
template <typename F>
void ForEachOccurrence(const TQyvDataSet &DataSet, F &&Visit)
{
    const auto visit = [&](TXYPoint *point) {
        if (auto *occurrence = dynamic_cast<TCareEventOccurrencePoint *>(point))
            Visit(*occurrence);
    };
    for (const std::unique_ptr<TXYPoint> &point : DataSet.GetPoints())
        visit(point.get());
    for (const std::unique_ptr<TXYPoint> &point : DataSet.GetHiddenPoints())
        visit(point.get());
    for (int32_t i = 0; i < DataSet.GetReferencePointsCount(); ++i)
        visit(DataSet.GetReferencePoints(i));
}
