/*
 * Compares and copies the place and patient fields of a disc item, adding the base class's share
 * in both, and answers questions about the file from FPath and FFileName.
 */
#include "core/browse/disc_browse_item.h"

#include "core/browse/file_system_facade.h"

bool TDiscBrowseItem::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TDiscBrowseItem *>(&BrowseItem);
    // Strings compare case-sensitively here, and the base fields are compared only once all of
    // these match.
    return other && FPatientFirstName == other->FPatientFirstName && FPatientLastName == other->FPatientLastName &&
           FPositionGeneral == other->FPositionGeneral && FPositionSpecific == other->FPositionSpecific &&
           FFileTypeIdentifier == other->FFileTypeIdentifier && FPath == other->FPath &&
           FFileName == other->FFileName && TBrowseItem::DoEquals(BrowseItem);
}

void TDiscBrowseItem::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TDiscBrowseItem *>(&Dest)) {
        dest->FPatientFirstName = FPatientFirstName;
        dest->FPatientLastName = FPatientLastName;
        dest->FPositionGeneral = FPositionGeneral;
        dest->FPositionSpecific = FPositionSpecific;
        dest->FFileTypeIdentifier = FFileTypeIdentifier;
        dest->FPath = FPath;
        dest->FFileName = FFileName;
    }
    TBrowseItem::AssignTo(Dest);
}

QString TDiscBrowseItem::GetFileBaseName() const
{
    // Only the last dot counts: "run.1.txt" gives "run.1", ".txt" gives an empty name, and "notes"
    // stays whole.
    const qsizetype dot = FFileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? FFileName : FFileName.left(dot);
}

bool TDiscBrowseItem::FileIsWritable() const { return FileSystem().ExistsAndIsNotReadOnly(FPath + FFileName); }
