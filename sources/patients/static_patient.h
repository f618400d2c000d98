#pragma once

#include "core/format/format_settings.h"
#include "core/model/historic_item.h"
#include "core/persist/persist_it.h"
#include "platform/base/tdatetime.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The key of a patient folder: a unique code for the folder (its data location), the patient's
// current ID and names, and the history of earlier identities and codes, oldest first. Keys are
// owned by the key store; everyone else holds plain references.
class TStaticPatient : public TPersistent, public IPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TStaticPatient"); }

    // The patient folder, always ending in "/"; a path of a file is cut to its folder.
    const QString &GetDataLocation() const { return FDataLocation; }
    void SetDataLocation(const QString &Value);
    // An empty or blank name becomes "Unknown"; any other is kept as given.
    const QString &GetFirstName() const { return FFirstName; }
    void SetFirstName(const QString &Value);
    const QString &GetLastName() const { return FLastName; }
    void SetLastName(const QString &Value);
    // When the current code was made.
    TDateTime GetGUIDTimestamp() const { return FGUIDTimestamp; }
    void SetGUIDTimestamp(TDateTime Value) { FGUIDTimestamp = Value; }
    const std::vector<std::unique_ptr<THistoricItem>> &GetHistory() const { return FHistory; }
    // A new code moves a non-empty old one into the history.
    const QString &GetPatientCode() const { return FPatientCode; }
    void SetPatientCode(const QString &Value);
    const QString &GetPatientID() const { return FPatientID; }
    void SetPatientID(const QString &Value) { FPatientID = Value; }
    const QString &GetPatientLocation() const { return FPatientLocation; }
    void SetPatientLocation(const QString &Value) { FPatientLocation = Value; }
    // 0: not active; 1 to 3: the analyzer position held; below 0: active without a position.
    int32_t GetPatientRegistrationNo() const { return FPatientRegistrationNo; }
    void SetPatientRegistrationNo(int32_t Value) { FPatientRegistrationNo = Value; }
    bool GetActive() const { return FPatientRegistrationNo != 0; }
    // "ID LastName, FirstName".
    QString GetSuitableName() const;

    // Keeps the current ID and names as a history entry stamped now.
    void AddCurrentDataToHistory();
    void ClearHistory() { FHistory.clear(); }
    // The same code (exact comparison); false without Compared.
    bool Equals(const TStaticPatient *Compared) const;
    // A new code (the platform's class-identifier text) when overwrite is set or there is none.
    void GeneratePatientCode(bool overwrite);
    // A multi-line description of the key and its history (newest first), times in the user's
    // format.
    QString Information() const { return Information(SystemFormatSettings()); }
    QString Information(const FormatSettings &settings) const;

    // Record -25: items 2029, 2023, 2031, 2032, 2033, then the history folds, oldest first.
    void SaveToStreamI(TVeltWriter &VeltWriter) override;
    // Fields are taken as stored: no "Unknown" rule and no code history while reading.
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) override;
    // History entries join the history; any other object raises.
    void AttachObjectI(std::unique_ptr<TObject> aObject) override;
    void CompleteObjectLoadingI() override {}
    std::unique_ptr<TObject> CreateEmptyObjectI() const override;
    int32_t RecordTypeI() const override { return kRecordType; }

    static constexpr int32_t kRecordType = -25;

protected:
    // Into a key: every stored field, the folder and copies of the history (location and
    // registration stay). Into a historic identity: ID and names. Else the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FDataLocation;
    QString FFirstName;
    QString FLastName;
    TDateTime FGUIDTimestamp = 0.0;
    std::vector<std::unique_ptr<THistoricItem>> FHistory;
    QString FPatientCode;
    QString FPatientID;
    QString FPatientLocation;
    int32_t FPatientRegistrationNo = 0;
};
