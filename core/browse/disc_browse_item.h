#pragma once

#include "core/browse/browse_item.h"

// An item with a place on disk: Path is its folder (ending with "/"), FileName the file's name
// within it (empty for a folder), FileTypeIdentifier the file-type reader that made it.
class TDiscBrowseItem : public TBrowseItem
{
    BROWSE_ITEM_KIND(TDiscBrowseItem)

public:
    const QString &GetPatientFirstName() const { return FPatientFirstName; }
    void SetPatientFirstName(const QString &Value) { FPatientFirstName = Value; }
    const QString &GetPatientLastName() const { return FPatientLastName; }
    void SetPatientLastName(const QString &Value) { FPatientLastName = Value; }
    const QString &GetPositionGeneral() const { return FPositionGeneral; }
    void SetPositionGeneral(const QString &Value) { FPositionGeneral = Value; }
    const QString &GetPositionSpecific() const { return FPositionSpecific; }
    void SetPositionSpecific(const QString &Value) { FPositionSpecific = Value; }
    const QString &GetFileName() const { return FFileName; }
    void SetFileName(const QString &Value) { FFileName = Value; }
    const QString &GetFileTypeIdentifier() const { return FFileTypeIdentifier; }
    void SetFileTypeIdentifier(const QString &Value) { FFileTypeIdentifier = Value; }
    const QString &GetPath() const { return FPath; }
    void SetPath(const QString &Value) { FPath = Value; }
    // The PatientID of the patient identity.
    const QString &GetPatientID() const { return GetUniquePatientInformation().GetPatientID(); }
    void SetPatientID(const QString &Value) { GetUniquePatientInformation().SetPatientID(Value); }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

    // FileName without its extension.
    QString GetFileBaseName() const;
    // Path + FileName exists and is not read-only.
    bool FileIsWritable() const;

private:
    QString FPatientFirstName;
    QString FPatientLastName;
    QString FPositionGeneral;
    QString FPositionSpecific;
    QString FFileName;
    QString FFileTypeIdentifier;
    QString FPath;
};
