/*
 * Holds how the tree items of a bedside-analyzer export are compared, copied and captioned. Each
 * DoEquals and AssignTo deals with the fields of its own class and then calls its base, so a
 * comparison or a copy runs up the class chain. A copy into an item of another class therefore
 * still carries over what both share, which is how a catheter takes on the files and admission IDs
 * of its patient. The sorted list underneath keeps those files and IDs unique and in a fixed
 * order.
 */
#include "sources/readers/plexa/plexa_items.h"

#include <algorithm>

// TPlexaSortedList -----------------------------------------------------------------------------

void TPlexaSortedList::Add(const QString &Text)
{
    // The first entry not less than Text is both the place to insert and the one spot where an
    // equal entry can be. With "a" and "c" in the list, "b" goes in at index 1, while a second "c"
    // is found there and dropped.
    const auto place = std::lower_bound(FItems.begin(), FItems.end(), Text);
    if (place == FItems.end() || *place != Text)
        FItems.insert(place, Text);
}

bool TPlexaSortedList::Contains(const QString &Text) const
{
    // The binary search relies on the order Add keeps. Texts compare by case, so "a1" does not
    // find "A1".
    return std::binary_search(FItems.begin(), FItems.end(), Text);
}

// TPlexaGroup ----------------------------------------------------------------------------------

bool TPlexaGroup::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPlexaGroup *>(&BrowseItem);
    // Both lists are sorted and unique, so the order in which files or admissions were added plays
    // no part here.
    return other && FDataFiles == other->FDataFiles && FSpannedAdmissionGuids == other->FSpannedAdmissionGuids &&
           TGroup::DoEquals(BrowseItem);
}

void TPlexaGroup::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPlexaGroup *>(&Dest)) {
        dest->FDataFiles = FDataFiles;
        dest->FSpannedAdmissionGuids = FSpannedAdmissionGuids;
    }
    TGroup::AssignTo(Dest);
}

void TPlexaGroup_PossibleFolder::AssignTo(TPersistent &Dest) const
{
    // The flag passes only between two possible folders; a catheter as Dest has none and still
    // receives the rest from the base.
    if (auto *dest = dynamic_cast<TPlexaGroup_PossibleFolder *>(&Dest))
        dest->FActAsFolderAsWell = FActAsFolderAsWell;
    TPlexaGroup::AssignTo(Dest);
}

// TPlexaPatient, TPlexaAdmission, TPlexaCatheter -----------------------------------------------

void TPlexaPatient::UpdateCaption() { SetCaption(GetPatientLastName() + QLatin1Char(' ') + GetPatientID()); }

void TPlexaAdmission::UpdateCaption(const QString &AdmissionDate)
{
    // Built from FUniqueID as it is now, so SetUniqueID has to come first; the setter does not
    // refresh the caption.
    SetCaption(AdmissionDate + QStringLiteral(" (") + FUniqueID + QLatin1Char(')'));
}

bool TPlexaAdmission::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPlexaAdmission *>(&BrowseItem);
    return other && FUniqueID == other->FUniqueID && TPlexaGroup_PossibleFolder::DoEquals(BrowseItem);
}

void TPlexaAdmission::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPlexaAdmission *>(&Dest))
        dest->FUniqueID = FUniqueID;
    TPlexaGroup_PossibleFolder::AssignTo(Dest);
}

bool TPlexaCatheter::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPlexaCatheter *>(&BrowseItem);
    return other && FLocation == other->FLocation && TPlexaGroup::DoEquals(BrowseItem);
}

void TPlexaCatheter::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPlexaCatheter *>(&Dest))
        dest->FLocation = FLocation;
    TPlexaGroup::AssignTo(Dest);
}

// TPlexaFileVariable, TPlexaRecording ----------------------------------------------------------

bool TPlexaFileVariable::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPlexaFileVariable *>(&BrowseItem);
    return other && FDataFiles == other->FDataFiles && FSpannedAdmissionGuids == other->FSpannedAdmissionGuids &&
           TVariable::DoEquals(BrowseItem);
}

void TPlexaFileVariable::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPlexaFileVariable *>(&Dest)) {
        dest->FDataFiles = FDataFiles;
        dest->FSpannedAdmissionGuids = FSpannedAdmissionGuids;
    }
    TVariable::AssignTo(Dest);
}

QString TPlexaRecording::GetSuitableSeriesName() const
{
    // Only the ends are trimmed. Without patient data "Lactate" and "L1" give "Lactate L1", but an
    // empty location leaves two spaces in the middle.
    return (FSubstance + QLatin1Char(' ') + FCatheterLocation + QLatin1Char(' ') + GetPatientLastName() +
            QLatin1Char(' ') + GetPatientID())
        .trimmed();
}

bool TPlexaRecording::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPlexaRecording *>(&BrowseItem);
    return other && FCatheterLocation == other->FCatheterLocation && FSubstance == other->FSubstance &&
           TPlexaFileVariable::DoEquals(BrowseItem);
}

void TPlexaRecording::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPlexaRecording *>(&Dest)) {
        dest->FCatheterLocation = FCatheterLocation;
        dest->FSubstance = FSubstance;
    }
    TPlexaFileVariable::AssignTo(Dest);
}

void RegisterPlexaBrowseItemClasses()
{
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TPlexaPatient>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TPlexaAdmission>());
    TBrowseItem::RegisterBrowseItemClass(TBrowseItemClass::Of<TPlexaRecording>());
}
