/*
 * Keeps the patient keys in a vector and searches it from the front, so the earliest of equal keys
 * wins. A folder lookup without a match goes on to StorePatient, which has the fill event describe
 * the folder. The keys sit behind unique_ptr, so plain pointers to them stay good when the vector
 * grows.
 */
#include "sources/patients/internal_patient_key_db.h"

TInternalPatientKeyDB::TInternalPatientKeyDB(QObject *Owner) : TComponent(Owner) {}

TInternalPatientKeyDB::~TInternalPatientKeyDB() = default;

TStaticPatient *TInternalPatientKeyDB::GetPatientFromCode(const QString &ThePatientCode) const
{
    for (const auto &patient : FPatients)
        if (patient->GetPatientCode() == ThePatientCode)
            return patient.get();
    return nullptr;
}

TStaticPatient *TInternalPatientKeyDB::GetPatientFromDataLocation(const QString &DataLocation)
{
    if (DataLocation.isEmpty())
        return nullptr;
    for (const auto &patient : FPatients)
        if (patient->GetDataLocation().compare(DataLocation, Qt::CaseInsensitive) == 0)
            return patient.get();
    return StorePatient(DataLocation);
}

void TInternalPatientKeyDB::GetPatientsFromID(const QString &PatientID, std::vector<TStaticPatient *> &ResultList) const
{
    for (const auto &patient : FPatients)
        if (patient->GetPatientID() == PatientID)
            ResultList.push_back(patient.get());
}

TStaticPatient *TInternalPatientKeyDB::StorePatient(const QString &strDataLocation)
{
    auto created = std::make_unique<TStaticPatient>();
    bool valid = false;
    // Without a handler valid stays false and no key is made.
    if (OnFillStaticPatientWithInfo)
        OnFillStaticPatientWithInfo(this, strDataLocation, created.get(), valid);
    if (!valid)
        return nullptr;
    // The known key is updated in place, so pointers to it see the new data; the store event is
    // not raised.
    if (TStaticPatient *existing = GetPatientFromCode(created->GetPatientCode())) {
        existing->Assign(*created);
        return existing;
    }
    // Taken before the move, which leaves created empty.
    TStaticPatient *patient = created.get();
    FPatients.push_back(std::move(created));
    // Comes before the store event, so that its handler gets the key after this step.
    patient->GeneratePatientCode(false);
    if (OnStoreStaticPatient)
        OnStoreStaticPatient(this, patient);
    return patient;
}
