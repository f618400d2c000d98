#pragma once

#include "plot/motor/undo_objects.h"

#include <cstdint>
#include <memory>
#include <vector>

// The application's undo records, oldest first, in numbered groups: the user's undo takes back
// the newest group as a whole. A transaction puts every record added while it is open into one
// group; GroupLimit caps the number of groups kept.
class TUndoObjectsList
{
public:
    // Takes the record over. A disabled list frees it at once; a record that closes its group
    // (IncreaseGroupIndex, outside a transaction) advances CurrentGroupNumber. The oldest
    // records then go while the list holds more groups than GroupLimit (the new record too, when
    // the limit leaves no room).
    void Add(std::unique_ptr<TUndoObject> UndoObject, bool IncreaseGroupIndex);
    void ClearAndFree() { FList.clear(); }
    int32_t Count() const { return static_cast<int32_t>(FList.size()); }
    TUndoObject *Get(int32_t Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
    // Replaces the record at Index; the one there is freed.
    void Put(int32_t Index, std::unique_ptr<TUndoObject> Value)
    {
        FList.at(static_cast<size_t>(Index)) = std::move(Value);
    }
    // The newest record, or nullptr.
    TUndoObject *Last() const { return FList.empty() ? nullptr : FList.back().get(); }
    // Takes the record out without freeing it; nullptr when it is not in the list.
    std::unique_ptr<TUndoObject> Remove(TUndoObject *UndoObject);
    // Frees every series record whose series shares ASeries' data set.
    void RemoveAllUndoObjectsForSeries(const TSerieObject *ASeries);

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int32_t GetCurrentGroupNumber() const { return FCurrentGroupNumber; }
    // Ignored while a transaction is open.
    void SetCurrentGroupNumber(int32_t Value);
    bool GetInTransaction() const { return FInTransaction; }
    // Every change advances CurrentGroupNumber by one.
    void SetInTransaction(bool Value);
    // Negative: no limit.
    int32_t GetGroupLimit() const { return FGroupLimit; }
    void SetGroupLimit(int32_t Value) { FGroupLimit = Value; }
    // The next record starts a group of its own: the number advances when the newest record's
    // group is still open (inside a transaction the record joins the transaction's group).
    void StartOwnGroup();
    // The group of the newest record; 0 when empty.
    int32_t GetLastGroupIndex() const { return FList.empty() ? 0 : FList.back()->GroupIndex; }

    bool GroupOfEventsActive = false;
    int32_t Tag = 0;

private:
    // Changes of the group index along the list, counted from group 0.
    int32_t GroupCount() const;

    std::vector<std::unique_ptr<TUndoObject>> FList;
    bool FEnabled = true;
    int32_t FCurrentGroupNumber = 0;
    bool FInTransaction = false;
    int32_t FGroupLimit = 0;
};
