/*
 * Names, compares and copies the items that stand for parts of a file. Each DoEquals and AssignTo
 * handles the fields of its own class and leaves the rest to TPartOfFileVariable.
 */
#include "core/browse/browse_file_parts.h"

QString TZivazazaravazData::GetSuitableSeriesName() const
{
    const auto *father = dynamic_cast<const TDiscBrowseItem *>(GetFather());
    // Without a disc item as father, only data of a registered patient gets a name; otherwise it
    // is empty.
    if (!father)
        return GetUniquePatientInformation().GetFromRegisteredPatient() ? GetSuitableName() : QString();
    QString name = GetUniqueParameterInformation().GetDisplayedName() + QLatin1Char(' ') + father->GetSuitableName();
    // The grandfather may be any browse item and is left out when there is none.
    if (const TBrowseItem *grandfather = father->GetFather())
        name += QLatin1Char(' ') + grandfather->GetSuitableName();
    return name;
}

bool TZivazazaravazData::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TZivazazaravazData *>(&BrowseItem);
    return other && FCatheter == other->FCatheter && TPartOfFileVariable::DoEquals(BrowseItem);
}

void TZivazazaravazData::AssignTo(TPersistent &Dest) const
{
    // A destination of another class skips this field but still receives the inherited part.
    if (auto *dest = dynamic_cast<TZivazazaravazData *>(&Dest))
        dest->FCatheter = FCatheter;
    TPartOfFileVariable::AssignTo(Dest);
}

bool TSavedSeriesInPlot::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TSavedSeriesInPlot *>(&BrowseItem);
    // Both the kind and the index must match, so two series of one file with equal captions stay
    // distinct.
    return other && FExtraFileInformation == other->FExtraFileInformation &&
           FIndexNoAmongstObjectsInFile == other->FIndexNoAmongstObjectsInFile &&
           TPartOfFileVariable::DoEquals(BrowseItem);
}

void TSavedSeriesInPlot::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TSavedSeriesInPlot *>(&Dest)) {
        dest->FExtraFileInformation = FExtraFileInformation;
        dest->FIndexNoAmongstObjectsInFile = FIndexNoAmongstObjectsInFile;
    }
    TPartOfFileVariable::AssignTo(Dest);
}
