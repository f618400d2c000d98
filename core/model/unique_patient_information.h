#pragma once

#include "core/persist/persist_it.h"

#include <QString>
#include <cstdint>
#include <memory>

// The persisted identity of a patient (record type -23). Series, data sets and browse items
// carry it to tell whether two of them belong to the same patient.
class TUniquePatientInformation : public TPersistent, public IPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TUniquePatientInformation"); }

    bool GetFromRegisteredPatient() const { return FFromRegisteredPatient; }
    void SetFromRegisteredPatient(bool Value) { FFromRegisteredPatient = Value; }
    int32_t GetFromRegisteredPatientNumber() const { return FFromRegisteredPatientNumber; }
    void SetFromRegisteredPatientNumber(int32_t Value) { FFromRegisteredPatientNumber = Value; }
    const QString &GetPatientID() const { return FPatientID; }
    void SetPatientID(const QString &Value) { FPatientID = Value; }

    // Equal when all three fields are equal (texts case-sensitive). Against an object of another
    // class (or nullptr) only the very same object is equal.
    bool Equals(const TObject *CompareWith) const;

    // One fold -23 with items 2021, 2022 and 2023, always all three.
    void SaveToStreamI(TVeltWriter &VeltWriter) override;
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) override;
    std::unique_ptr<TObject> CreateEmptyObjectI() const override;
    int32_t RecordTypeI() const override { return -23; }
    void AttachObjectI(std::unique_ptr<TObject>) override {}
    void CompleteObjectLoadingI() override {}

    static constexpr int32_t kRecordType = -23;

protected:
    // Into another patient record: every field. Other targets raise the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    bool FFromRegisteredPatient = false;
    int32_t FFromRegisteredPatientNumber = 0;
    QString FPatientID;
};
