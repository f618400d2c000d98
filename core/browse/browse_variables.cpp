/*
 * Builds the default names of variables and their series from the patient and parameter identity
 * records, and compares and copies the fields that multiple-file and video variables add.
 * GetSuitableSeriesName goes through GetSuitableName, so a subclass that overrides
 * GetASuitableName changes its series name as well.
 */
#include "core/browse/browse_variables.h"

#include "core/format/sysutils_format.h"

#include <QCoreApplication>

QString TVariable::GetASuitableName() const
{
    // Last name "Doe", ID "12" and displayed name "P1" give "Doe 12 P1 ", or "Doe P1 " while
    // de-identifying; the parts that follow are joined without a blank between them.
    QString name = GetPatientLastName() + QLatin1Char(' ');
    if (!GetDeidentify())
        name += GetPatientID() + QLatin1Char(' ');
    const TUniqueParameterInformation &parameter = GetUniqueParameterInformation();
    return name + parameter.GetDisplayedName() + QLatin1Char(' ') + parameter.GetParamExtraName() +
           parameter.GetMeasurementPlace();
}

QString TVariable::GetSuitableSeriesName() const
{
    const TUniquePatientInformation &patient = GetUniquePatientInformation();
    if (!patient.GetFromRegisteredPatient())
        return GetSuitableName();
    // Number 2 puts "[Registered Patient 2]" directly before the name.
    return Format(QStringLiteral("[Registered Patient %d]"), {patient.GetFromRegisteredPatientNumber()},
                  FormatSettings()) +
           GetSuitableName();
}

bool TVariable::DoEquals(const TBrowseItem &BrowseItem) const
{
    // Compares no fields at this level; the cast just requires the other item to be a variable
    // too.
    return dynamic_cast<const TVariable *>(&BrowseItem) && TDiscBrowseItem::DoEquals(BrowseItem);
}

void TMultipleFileVariable::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TMultipleFileVariable *>(&Dest))
        dest->FFileNamesList = FFileNamesList;
    TVariable::AssignTo(Dest);
}

TVideoVariable::TVideoVariable()
{
    // Translated once, when the item is made, so a later change of language leaves the name as it
    // is.
    GetUniqueParameterInformation().SetParameterName(QCoreApplication::translate("TBrowseItem", "Video"));
}

bool TVideoVariable::DoEquals(const TBrowseItem &BrowseItem) const
{
    const auto *other = dynamic_cast<const TVideoVariable *>(&BrowseItem);
    return other && FAVIFileName == other->FAVIFileName && TMultipleFileVariable::DoEquals(BrowseItem);
}

void TVideoVariable::AssignTo(TPersistent &Dest) const
{
    if (auto *dest = dynamic_cast<TVideoVariable *>(&Dest))
        dest->FAVIFileName = FAVIFileName;
    TMultipleFileVariable::AssignTo(Dest);
}
