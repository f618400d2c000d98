/*
 * Keeps the picks made in one care-event set, as a single optional pick or as a list, and stores
 * them. SaveToStream puts the selection's group around WriteSelection, in which each pick writes a
 * group of its own. ReadSelection reverses this: it enters the group, reads a pick's type, has
 * TAbstractPick::Factory make the object and lets that read itself within the selection's end.
 * Both kinds own their picks, so the raw pointers they hand out are good only while the pick stays
 * in the selection.
 */
#include "care/occurrences/care_event_selections.h"

#include "platform/base/exception.h"

void TAbstractCareEventSelection::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.GroupBegin(RecordType());
    WriteSelection(VeltWriter);
    VeltWriter.GroupEnd();
}

void TCareEventSelection::ReadSelection(TVeltReader &VeltReader, int64_t EnclosingEnd)
{
    const int64_t end = BeginCareGroup(VeltReader, EnclosingEnd);
    // A selection without a pick is written as an empty group; it reads back as one.
    if (VeltReader.GetPosition() < end) {
        RequireCareBytes(VeltReader, end, 4);
        std::unique_ptr<TAbstractPick> pick = TAbstractPick::Factory(VeltReader.ReadType());
        pick->ReadItemFromStream(VeltReader, end);
        // Handed over only once it is completely read, so an exception on the way leaves
        // FSelection as it was.
        SetSelection(std::move(pick));
    }
    VeltReader.GroupEnd();
}

void TCareEventSelection::WriteSelection(TVeltWriter &VeltWriter) const
{
    if (FSelection)
        FSelection->SaveToStream(VeltWriter);
}

bool TCareEventSelection::DoIsSelected(int32_t index, const TAbstractPick *&aPick) const
{
    // Callers must go by the return value, not by aPick: with a pick at index 2, asking for 5
    // returns false and still hands out that pick.
    aPick = FSelection.get();
    return FSelection && FSelection->Index == index;
}

std::unique_ptr<TAbstractCareEventSelection> TCareEventSelection::Clone() const
{
    auto copy = std::make_unique<TCareEventSelection>();
    if (FSelection)
        copy->SetSelection(FSelection->Clone());
    return copy;
}

std::vector<const TAbstractPick *> TCareEventSelection::Picks() const
{
    if (!FSelection)
        return {};
    return {FSelection.get()};
}

TAbstractPick *TCareEventMultiSelection::GetSelection(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FSelections_ObjectList[static_cast<size_t>(index)].get();
}

void TCareEventMultiSelection::Delete(int32_t index)
{
    // Called only for its range check; erase with an iterator outside the list would be undefined
    // behaviour.
    GetSelection(index);
    FSelections_ObjectList.erase(FSelections_ObjectList.begin() + index);
}

void TCareEventMultiSelection::ReadSelection(TVeltReader &VeltReader, int64_t EnclosingEnd)
{
    const int64_t end = BeginCareGroup(VeltReader, EnclosingEnd);
    // An empty group gives no picks. Those read are appended to any already held, so the selection
    // must be empty beforehand if it is to match the file.
    while (VeltReader.GetPosition() < end) {
        RequireCareBytes(VeltReader, end, 4);
        std::unique_ptr<TAbstractPick> pick = TAbstractPick::Factory(VeltReader.ReadType());
        pick->ReadItemFromStream(VeltReader, end);
        Add(std::move(pick));
    }
    VeltReader.GroupEnd();
}

void TCareEventMultiSelection::WriteSelection(TVeltWriter &VeltWriter) const
{
    for (const std::unique_ptr<TAbstractPick> &pick : FSelections_ObjectList)
        pick->SaveToStream(VeltWriter);
}

bool TCareEventMultiSelection::DoIsSelected(int32_t index, const TAbstractPick *&aPick) const
{
    // Add does not refuse a second pick with the same Index; the earliest one is found here.
    for (const std::unique_ptr<TAbstractPick> &pick : FSelections_ObjectList)
        if (pick->Index == index) {
            aPick = pick.get();
            return true;
        }
    aPick = nullptr;
    return false;
}

std::unique_ptr<TAbstractCareEventSelection> TCareEventMultiSelection::Clone() const
{
    auto copy = std::make_unique<TCareEventMultiSelection>();
    for (const std::unique_ptr<TAbstractPick> &pick : FSelections_ObjectList)
        copy->Add(pick->Clone());
    return copy;
}

bool TCareEventMultiSelection::SelectionIsValid() const
{
    // Needs its own test, since the loop below would pass an empty list as valid.
    if (FSelections_ObjectList.empty())
        return false;
    for (const std::unique_ptr<TAbstractPick> &pick : FSelections_ObjectList)
        if (!pick->IsValid())
            return false;
    return true;
}

std::vector<const TAbstractPick *> TCareEventMultiSelection::Picks() const
{
    std::vector<const TAbstractPick *> picks;
    picks.reserve(FSelections_ObjectList.size());
    for (const std::unique_ptr<TAbstractPick> &pick : FSelections_ObjectList)
        picks.push_back(pick.get());
    return picks;
}
