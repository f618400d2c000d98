/*
 * Keeps the identity of a patient as a registered flag, a number and an identifier, and compares,
 * stores and copies the three together. Saving writes them as numbered items in one fold, and
 * loading takes them one item at a time, matched by number, so their order does not matter.
 */
#include "core/model/unique_patient_information.h"

bool TUniquePatientInformation::Equals(const TObject *CompareWith) const
{
    const auto *other = dynamic_cast<const TUniquePatientInformation *>(CompareWith);
    // Reached for nullptr too, which is never equal to this object.
    if (!other)
        return CompareWith == this;
    // All three must agree: the same identifier with a different flag or number is another
    // patient. The text comparison is case-sensitive.
    return FFromRegisteredPatient == other->FFromRegisteredPatient &&
           FFromRegisteredPatientNumber == other->FFromRegisteredPatientNumber && FPatientID == other->FPatientID;
}

void TUniquePatientInformation::SaveToStreamI(TVeltWriter &VeltWriter)
{
    VeltWriter.FoldBegin(RecordTypeI());
    // These numbers must match the cases in ReadItemFromStreamI, or a saved value is skipped on
    // loading.
    VeltWriter.WriteBoolean(2021, FFromRegisteredPatient);
    VeltWriter.WriteInteger(2022, FFromRegisteredPatientNumber);
    VeltWriter.WriteString(2023, FPatientID);
    VeltWriter.FoldEnd();
}

void TUniquePatientInformation::ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 2021:
        SetFromRegisteredPatient(VeltReader.ReadBoolean());
        break;
    case 2022:
        SetFromRegisteredPatientNumber(VeltReader.ReadInteger());
        break;
    case 2023:
        SetPatientID(VeltReader.ReadString());
        break;
    default:
        // An unknown item still has to be consumed before the next can be read.
        VeltReader.SkipItem();
    }
}

std::unique_ptr<TObject> TUniquePatientInformation::CreateEmptyObjectI() const
{
    return std::make_unique<TUniquePatientInformation>();
}

void TUniquePatientInformation::AssignTo(TPersistent &Dest) const
{
    auto *target = dynamic_cast<TUniquePatientInformation *>(&Dest);
    if (!target) {
        TPersistent::AssignTo(Dest);
        return;
    }
    target->SetFromRegisteredPatient(FFromRegisteredPatient);
    target->SetFromRegisteredPatientNumber(FFromRegisteredPatientNumber);
    target->SetPatientID(FPatientID);
}
