#pragma once

#include "platform/base/tobject.h"
#include "sources/patients/static_patient.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TInternalPatientKeyDB;

// Fills aStaticPatient for the folder DataLocation; boolValid tells whether it could.
using TFillStaticPatientWithInfoEvent = std::function<void(TInternalPatientKeyDB *Sender, const QString &DataLocation,
                                                           TStaticPatient *aStaticPatient, bool &boolValid)>;
// A key was added to the store (and should be kept on disk).
using TStoreStaticPatientEvent = std::function<void(TInternalPatientKeyDB *Sender, TStaticPatient *theStaticPatient)>;

// The in-memory store of patient keys: finds a key by code, folder or patient ID and makes a
// missing one for a folder on demand through OnFillStaticPatientWithInfo. The store owns its keys
// until it is destroyed; everyone else holds plain references.
class TInternalPatientKeyDB : public TComponent
{
public:
    explicit TInternalPatientKeyDB(QObject *Owner = nullptr);
    ~TInternalPatientKeyDB() override;
    QString ClassName() const override { return QStringLiteral("TInternalPatientKeyDB"); }

    TFillStaticPatientWithInfoEvent OnFillStaticPatientWithInfo;
    TStoreStaticPatientEvent OnStoreStaticPatient;

    // The first key with that code (exact comparison), or nullptr.
    TStaticPatient *GetPatientFromCode(const QString &ThePatientCode) const;
    // nullptr for an empty location; else the first key whose folder equals it without regard to
    // case; else StorePatient.
    TStaticPatient *GetPatientFromDataLocation(const QString &DataLocation);
    // Appends every key with that patient ID (exact comparison).
    void GetPatientsFromID(const QString &PatientID, std::vector<TStaticPatient *> &ResultList) const;
    // A new key filled for the folder, merged into the key of the same code when there is one;
    // nullptr when the folder gives no patient.
    TStaticPatient *StorePatient(const QString &strDataLocation);

    int32_t Count() const { return static_cast<int32_t>(FPatients.size()); }

private:
    std::vector<std::unique_ptr<TStaticPatient>> FPatients;
};
