/*
 * Stamps undo records with group numbers and drops the oldest ones when there are too many groups.
 * FCurrentGroupNumber is the state shared here: Add stamps it on a record, while StartOwnGroup,
 * SetCurrentGroupNumber and SetInTransaction move it between records. Neighbouring records with
 * the same number form one group, so a number must not be reused for an unrelated neighbour.
 */
#include "plot/motor/undo_objects_list.h"

#include "core/datasets/qyv_data_set.h"

#include <algorithm>

void TUndoObjectsList::Add(std::unique_ptr<TUndoObject> UndoObject, bool IncreaseGroupIndex)
{
    if (!FEnabled || UndoObject == nullptr)
        return;
    UndoObject->GroupIndex = FCurrentGroupNumber;
    if (IncreaseGroupIndex && !FInTransaction)
        ++FCurrentGroupNumber;
    FList.push_back(std::move(UndoObject));
    while (FGroupLimit >= 0 && !FList.empty() && GroupCount() > FGroupLimit)
        FList.erase(FList.begin());
}

int32_t TUndoObjectsList::GroupCount() const
{
    // Counts changes of number, starting from 0: indices 0, 0, 1, 1, 3 give 2 groups, because the
    // leading zeros are no change and the gap before 3 counts once.
    int32_t groups = 0;
    int32_t previous = 0;
    for (const std::unique_ptr<TUndoObject> &record : FList) {
        if (record->GroupIndex != previous)
            ++groups;
        previous = record->GroupIndex;
    }
    return groups;
}

std::unique_ptr<TUndoObject> TUndoObjectsList::Remove(TUndoObject *UndoObject)
{
    const auto found = std::find_if(FList.begin(), FList.end(), [UndoObject](const std::unique_ptr<TUndoObject> &r) {
        return r.get() == UndoObject;
    });
    if (found == FList.end())
        return nullptr;
    std::unique_ptr<TUndoObject> taken = std::move(*found);
    FList.erase(found);
    return taken;
}

void TUndoObjectsList::RemoveAllUndoObjectsForSeries(const TSerieObject *ASeries)
{
    if (ASeries == nullptr)
        return;
    // Records that are no TSeriesUndo, or that have no series, are kept.
    const TQyvDataSet *dataSet = ASeries->GetDataSet();
    std::erase_if(FList, [dataSet](const std::unique_ptr<TUndoObject> &record) {
        const auto *seriesRecord = dynamic_cast<const TSeriesUndo *>(record.get());
        const TSerieObject *series = seriesRecord ? seriesRecord->GetSeries() : nullptr;
        return series && series->GetDataSet() == dataSet;
    });
}

void TUndoObjectsList::StartOwnGroup()
{
    if (!FInTransaction && !FList.empty() && FList.back()->GroupIndex == FCurrentGroupNumber)
        ++FCurrentGroupNumber;
}

void TUndoObjectsList::SetCurrentGroupNumber(int32_t Value)
{
    if (!FInTransaction)
        FCurrentGroupNumber = Value;
}

void TUndoObjectsList::SetInTransaction(bool Value)
{
    if (Value == FInTransaction)
        return;
    FInTransaction = Value;
    // Opening and closing both advance: from 4, opening gives 5 for all records inside, and
    // closing gives 6 for the next one.
    ++FCurrentGroupNumber;
}
