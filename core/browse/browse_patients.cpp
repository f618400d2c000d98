/*
 * Gives bed locations, patients and catheters their names, images, comparison and copying. Each
 * DoEquals and AssignTo deals with the fields of its own class and then calls its parent class, so
 * an item is compared or copied level by level. TPatient takes its registered-patient number from
 * the patient identity record, and that record also decides whether its stored location shows.
 */
#include "core/browse/browse_patients.h"

#include "core/format/sysutils_format.h"

bool TPatientLocation::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TPatientLocation *>(&BrowseItem);
    return other && FPatientLocation == other->FPatientLocation && FOccupied == other->FOccupied &&
           TGroup::DoEquals(BrowseItem);
}

void TPatientLocation::AssignTo(TPersistent &Dest) const
{
    // When Dest is of another class these fields are skipped, but the parent's copy below still
    // runs and transfers what the two have in common.
    if (auto *dest = dynamic_cast<TPatientLocation *>(&Dest)) {
        dest->FPatientLocation = FPatientLocation;
        dest->FOccupied = FOccupied;
    }
    TGroup::AssignTo(Dest);
}

QString TPatient::GetPatientLocation() const
{
    // The stored text is hidden, not erased: it shows again as soon as the identity says the
    // patient is registered.
    return GetUniquePatientInformation().GetFromRegisteredPatient() ? FPatientLocation : QString();
}

int32_t TPatient::GetFromRegisteredPatientNo() const
{
    return GetUniquePatientInformation().GetFromRegisteredPatientNumber();
}

void TPatient::SetFromRegisteredPatientNo(int32_t Value)
{
    GetUniquePatientInformation().SetFromRegisteredPatientNumber(Value);
}

QString TPatient::GetASuitableName() const
{
    // A displayed name is used as it stands, before the de-identification flag is looked at.
    if (!FPatientDisplayedName.isEmpty())
        return FPatientDisplayedName;
    if (GetDeidentify())
        return GetPatientLastName();
    const FormatSettings settings;
    const QString location = GetPatientLocation();
    // Location "B4", last name "Doe" and ID "12" give "[B4]   Doe 12". With an empty ID the
    // trimming removes the blank left at the end.
    if (!location.isEmpty())
        return Format(QStringLiteral("[%s]   %s %s"), {location, GetPatientLastName(), GetPatientID()}, settings)
            .trimmed();
    return Format(QStringLiteral("%s %s"), {GetPatientLastName(), GetPatientID()}, settings).trimmed();
}

int32_t TPatient::GetImageNo() const
{
    if (!FPatientShowState.Contains(pssRegistered))
        return 1;
    // Images of registered patients 1 to 3, with and without external collection.
    static constexpr int32_t collecting[] = {19, 21, 23};
    static constexpr int32_t registered[] = {18, 20, 22};
    const bool external = FPatientShowState.Contains(pssExternalCollect);
    const int32_t number = GetFromRegisteredPatientNo();
    // The fallback for numbers outside 1 to 3, which also keeps the array index in range. With
    // external collection, number 2 gives collecting[1], which is 21, while number 5 stays at 2.
    int32_t image = external ? 2 : 1;
    if (number >= 1 && number <= 3)
        image = external ? collecting[number - 1] : registered[number - 1];
    // A visible location overrides the image chosen above.
    return GetPatientLocation().isEmpty() ? image : 3;
}

bool TPatient::DoEquals(const TBrowseItem &BrowseItem) const
{
    // The show state is not compared, so two patients that differ just in that count as equal
    // here.
    const auto *other = dynamic_cast<const TPatient *>(&BrowseItem);
    return other && FPatientDisplayedName == other->FPatientDisplayedName &&
           GetFromRegisteredPatientNo() == other->GetFromRegisteredPatientNo() &&
           FActAsFolderAsWell == other->FActAsFolderAsWell && GetPatientLocation() == other->GetPatientLocation() &&
           TGroup::DoEquals(BrowseItem);
}

void TPatient::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TPatient *>(&Dest)) {
        dest->FPatientDisplayedName = FPatientDisplayedName;
        dest->FPatientShowState = FPatientShowState;
        dest->FActAsFolderAsWell = FActAsFolderAsWell;
        // Copied through the getter, so the location of an unregistered source arrives empty even
        // when text is stored there.
        dest->FPatientLocation = GetPatientLocation();
    }
    TGroup::AssignTo(Dest);
}

bool TCatheter::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TCatheter *>(&BrowseItem);
    return other && FCatheterNo == other->FCatheterNo && TParameterGroup::DoEquals(BrowseItem);
}

void TCatheter::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TCatheter *>(&Dest))
        dest->FCatheterNo = FCatheterNo;
    TParameterGroup::AssignTo(Dest);
}
