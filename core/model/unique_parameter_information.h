#pragma once

#include "core/persist/persist_it.h"

#include <QString>
#include <cstdint>
#include <memory>

// The persisted identity of a parameter (record type -24): what was measured, where, and the
// name shown. Every setter stores its text with leading and trailing blanks removed.
class TUniqueParameterInformation : public TPersistent, public IPersistIT
{
public:
    QString ClassName() const override { return QStringLiteral("TUniqueParameterInformation"); }

    const QString &GetParameterID() const { return FParameterID; }
    void SetParameterID(const QString &Value);
    const QString &GetParameterName() const { return FParameterName; }
    // Also sets DisplayedName to the same trimmed text.
    void SetParameterName(const QString &Value);
    const QString &GetMeasurementPlace() const { return FMeasurementPlace; }
    void SetMeasurementPlace(const QString &Value);
    const QString &GetParamExtraName() const { return FParamExtraName; }
    void SetParamExtraName(const QString &Value);
    const QString &GetDisplayedName() const { return FDisplayedName; }
    void SetDisplayedName(const QString &Value);

    // Equal when (the identifiers are equal and not empty, or the names are equal) and the
    // measurement places and the extra names are equal; texts case-sensitive, DisplayedName
    // takes no part. Against an object of another class (or nullptr) only the very same object
    // is equal.
    bool Equals(const TObject *CompareWith) const;

    // One fold -24 with items 2024 to 2028, always all five.
    void SaveToStreamI(TVeltWriter &VeltWriter) override;
    void ReadItemFromStreamI(int32_t id, TVeltReader &VeltReader) override;
    std::unique_ptr<TObject> CreateEmptyObjectI() const override;
    int32_t RecordTypeI() const override { return -24; }
    void AttachObjectI(std::unique_ptr<TObject>) override {}
    void CompleteObjectLoadingI() override {}

    static constexpr int32_t kRecordType = -24;

protected:
    // Into another parameter record, through the setters, DisplayedName last. Other targets raise
    // the conversion error.
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FParameterID;
    QString FParameterName;
    QString FMeasurementPlace;
    QString FParamExtraName;
    QString FDisplayedName;
};
