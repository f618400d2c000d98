/*
 * Keeps occurrence points in a list of plain pointers and, if created as their owner, deletes them
 * when they are removed, replaced or left at the end. While reading, a categorization that arrives
 * becomes the current one, and points read after it are tied to it, whichever of the two reading
 * methods delivers them. Saving therefore writes the categorization ahead of the points.
 * Categorizations read this way belong to the list until they are released to a caller.
 */
#include "care/occurrences/care_event_occurrences.h"

#include "care/events/categorization.h"
#include "platform/base/exception.h"

#include <algorithm>

TCareEventOccurrences::TCareEventOccurrences(bool ownsObjects) : FOwnsObjects(ownsObjects) {}

// Points may refer to categorizations in FReadCategorizations; that member is destroyed only after
// this body, so they outlive the points deleted here.
TCareEventOccurrences::~TCareEventOccurrences()
{
    for (TCareEventOccurrencePoint *point : FItems)
        Release(point);
}

void TCareEventOccurrences::Release(TCareEventOccurrencePoint *aCareEventOccurrence) const
{
    if (FOwnsObjects)
        delete aCareEventOccurrence;
}

// Limit itself is allowed. With three points GetItem passes 2 and accepts 0 to 2, while Insert
// passes 3 so that a point can go behind the last. For an empty list GetItem passes -1, which
// refuses any index.
void TCareEventOccurrences::CheckIndex(int32_t Index, int32_t Limit) const
{
    if (Index < 0 || Index > Limit)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// Answers the new point's index. An owning list must hold a point only once, because its
// destructor deletes each entry.
int32_t TCareEventOccurrences::Add(TCareEventOccurrencePoint *aCareEventOccurrence)
{
    FItems.push_back(aCareEventOccurrence);
    return Count() - 1;
}

// Nothing is deleted, even by an owning list: the caller takes over the point. Null means it was
// not in the list.
TCareEventOccurrencePoint *TCareEventOccurrences::Extract(TCareEventOccurrencePoint *aCareEventOccurrence)
{
    const auto found = std::find(FItems.begin(), FItems.end(), aCareEventOccurrence);
    if (found == FItems.end())
        return nullptr;
    FItems.erase(found);
    return aCareEventOccurrence;
}

TCareEventOccurrencePoint *TCareEventOccurrences::GetItem(int32_t Index) const
{
    CheckIndex(Index, Count() - 1);
    return FItems[static_cast<size_t>(Index)];
}

int32_t TCareEventOccurrences::IndexOf(const TCareEventOccurrencePoint *aCareEventOccurrence) const
{
    const auto found = std::find(FItems.begin(), FItems.end(), aCareEventOccurrence);
    return found == FItems.end() ? -1 : static_cast<int32_t>(found - FItems.begin());
}

void TCareEventOccurrences::Insert(int32_t Index, TCareEventOccurrencePoint *aCareEventOccurrence)
{
    CheckIndex(Index, Count());
    FItems.insert(FItems.begin() + Index, aCareEventOccurrence);
}

int32_t TCareEventOccurrences::Remove(TCareEventOccurrencePoint *aCareEventOccurrence)
{
    const int32_t index = IndexOf(aCareEventOccurrence);
    // A point that is not in the list is left alone and not freed.
    if (index >= 0) {
        FItems.erase(FItems.begin() + index);
        Release(aCareEventOccurrence);
    }
    return index;
}

void TCareEventOccurrences::SetItem(int32_t Index, TCareEventOccurrencePoint *aCareEventOccurrence)
{
    CheckIndex(Index, Count() - 1);
    TCareEventOccurrencePoint *&slot = FItems[static_cast<size_t>(Index)];
    // Setting the same point again must not free it, since the slot goes on holding it.
    if (slot != aCareEventOccurrence)
        Release(slot);
    slot = aCareEventOccurrence;
}

bool TCareEventOccurrences::SelectionsAreValid() const
{
    // The emptiness test is needed because all_of answers true for an empty range.
    return !FItems.empty() && std::all_of(FItems.begin(), FItems.end(), [](const TCareEventOccurrencePoint *point) {
        return point->GetSelectionIsValid();
    });
}

TCategorization *TCareEventOccurrences::GetCategorization() const
{
    return FItems.empty() ? nullptr : FItems.front()->Categorization;
}

std::vector<std::unique_ptr<TCategorization>> TCareEventOccurrences::ReleaseReadCategorizations()
{
    // Points read later must not be tied to a categorization the list no longer owns. Those
    // already read keep their pointers, so the taker must keep the categorizations alive or give
    // the points others.
    FReadingCategorization = nullptr;
    return std::move(FReadCategorizations);
}

void TCareEventOccurrences::SaveToStream(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordType());
    // Comes before the points because reading ties a point to the categorization read last. An
    // empty list writes only the fold.
    if (TCategorization *categorization = GetCategorization())
        categorization->SaveToStream(VeltWriter);
    for (TCareEventOccurrencePoint *point : FItems)
        point->SaveToStream(VeltWriter);
    VeltWriter.FoldEnd();
}

void TCareEventOccurrences::AddReadPoint(std::unique_ptr<TCareEventOccurrencePoint> aPoint)
{
    // Null if no categorization has been read yet.
    aPoint->Categorization = FReadingCategorization;
    // A list that does not own its points must not be handed ones nobody else frees.
    if (FOwnsObjects)
        Add(aPoint.release());
}

void TCareEventOccurrences::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id != 2043) {
        TPersistIt::ReadItemFromStream(id, VeltReader);
        return;
    }
    auto point = std::make_unique<TCareEventOccurrencePoint>();
    point->ReadGroupFromStream(VeltReader);
    AddReadPoint(std::move(point));
}

// The kind is tested before ownership is given up, so an object of another kind stays in aObject
// and is freed on return.
void TCareEventOccurrences::AttachObject(std::unique_ptr<TObject> aObject)
{
    if (dynamic_cast<TCategorization *>(aObject.get())) {
        FReadCategorizations.emplace_back(static_cast<TCategorization *>(aObject.release()));
        // The pointer stays good when the vector grows, as only the owning pointers move and not
        // the categorizations.
        FReadingCategorization = FReadCategorizations.back().get();
    } else if (dynamic_cast<TCareEventOccurrencePoint *>(aObject.get())) {
        AddReadPoint(
            std::unique_ptr<TCareEventOccurrencePoint>(static_cast<TCareEventOccurrencePoint *>(aObject.release())));
    }
}
