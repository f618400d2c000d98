/*
 * Supplies the names, comparison and copying that saved-file items need beyond
 * TSingleFileVariable. Event series and drug doses build their names from patient or drug data and
 * fall back to the file name or the caption when that data is empty. Comparison and copying handle
 * the class's own fields first and then call the base.
 */
#include "core/browse/browse_saved_files.h"

#include "core/format/sysutils_format.h"

#include <QCoreApplication>

bool TSavedSerie::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TSavedSerie *>(&BrowseItem);
    return other && FExtraFileInformation == other->FExtraFileInformation && TSingleFileVariable::DoEquals(BrowseItem);
}

void TSavedSerie::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TSavedSerie *>(&Dest))
        dest->FExtraFileInformation = FExtraFileInformation;
    TSingleFileVariable::AssignTo(Dest);
}

QString TSingleEventSerie::GetASuitableName() const
{
    // Either an ID or a last name is enough to count as a known patient; the file name serves when
    // both are empty.
    if (GetPatientID().isEmpty() && GetPatientLastName().isEmpty())
        return GetFileBaseName();
    return QCoreApplication::translate("TBrowseItem", "Events");
}

QString TSingleEventSerie::GetSuitableSeriesName() const
{
    // The context and the source text together are the key for the translation, so changing either
    // loses the translated wording. A translation must keep both %s, last name first.
    return Format(QCoreApplication::translate("TBrowseItem", "Events %s %s"), {GetPatientLastName(), GetPatientID()},
                  FormatSettings());
}

QString TDrugDoseVariable::GetASuitableName() const
{
    QString name = FDrugName;
    if (!FDrugDoseUnit.isEmpty())
        name += QStringLiteral(" (") + FDrugDoseUnit + QLatin1Char(')');
    // Tested after the unit was added, so a unit alone already keeps Caption out. Name "X" with
    // unit "mg" gives "X (mg)".
    return name.isEmpty() ? GetCaption() : name;
}

bool TDrugDoseVariable::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TDrugDoseVariable *>(&BrowseItem);
    return other && FDrugName == other->FDrugName && FDrugDoseUnit == other->FDrugDoseUnit &&
           TSingleFileVariable::DoEquals(BrowseItem);
}

void TDrugDoseVariable::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TDrugDoseVariable *>(&Dest)) {
        dest->FDrugName = FDrugName;
        dest->FDrugDoseUnit = FDrugDoseUnit;
    }
    TSingleFileVariable::AssignTo(Dest);
}

void TUnknownFile::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TUnknownFile *>(&Dest))
        dest->FImageIndex = FImageIndex;
    TSingleFileVariable::AssignTo(Dest);
}
