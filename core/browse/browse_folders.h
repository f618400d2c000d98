#pragma once

#include "core/browse/disc_browse_item.h"

// A grouping item; always a folder.
class TGroup : public TDiscBrowseItem
{
    BROWSE_ITEM_KIND(TGroup)

public:
    TGroup() { SetIsFolder(true); }

    int32_t GetImageNo() const override { return 5; }
    int32_t GetLevel() const override { return 1; }
};

// A folder on disk: Path is the folder itself. It may be deleted while the folder exists and is
// not read-only.
class TFolder : public TGroup
{
    BROWSE_ITEM_KIND(TFolder)

public:
    // The last folder name of Path ("/data/Smith/" is Smith; the root "/" has an empty name).
    QString GetASuitableName() const override;
    bool GetCanBeDeleted() const override;
    bool GetCanBeMoved() const override { return true; }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetLevel() const override { return 8; }
};

// The top item of a browser branch.
class TTopFolder : public TGroup
{
    BROWSE_ITEM_KIND(TTopFolder)

public:
    int32_t GetLevel() const override { return 6; }
};

// Top folder of the patients collected online.
class TOnlinePatients : public TTopFolder
{
    BROWSE_ITEM_KIND(TOnlinePatients)

public:
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 0; }
    int32_t GetLevel() const override { return 4; }
};

// Top folder of the analyzer's patient database.
class TQyv600DataBase : public TTopFolder
{
    BROWSE_ITEM_KIND(TQyv600DataBase)

public:
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 0; }
    int32_t GetLevel() const override { return 5; }
};

// Top folder of the patient archive.
class TArchiveDatabase : public TTopFolder
{
    BROWSE_ITEM_KIND(TArchiveDatabase)

public:
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 48; }
    int32_t GetLevel() const override { return 5; }
};

// The data of one monitor in a monitor recording.
class TMonitorDataGroup : public TGroup
{
    BROWSE_ITEM_KIND(TMonitorDataGroup)

public:
    const QString &GetMonitor() const { return FMonitor; }
    void SetMonitor(const QString &Value) { FMonitor = Value; }
    const QString &GetMonitorFileName() const { return FMonitorFileName; }
    void SetMonitorFileName(const QString &Value) { FMonitorFileName = Value; }
    const QString &GetMonitorID() const { return FMonitorID; }
    void SetMonitorID(const QString &Value) { FMonitorID = Value; }

    // Monitor, then " (MonitorID)" when there is an identifier.
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 24; }
    int32_t GetLevel() const override { return 5; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FMonitor;
    QString FMonitorFileName;
    QString FMonitorID;
};

// One measurement place of a monitor.
class TMonitorParameterDataGroup : public TMonitorDataGroup
{
    BROWSE_ITEM_KIND(TMonitorParameterDataGroup)

public:
    const QString &GetMeasurementPlace() const { return FMeasurementPlace; }
    void SetMeasurementPlace(const QString &Value) { FMeasurementPlace = Value; }

    QString GetASuitableName() const override { return FMeasurementPlace; }
    int32_t GetImageNo() const override { return 5; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FMeasurementPlace;
};

// The drug-dose series of a saved file.
class TDrugDoseGroup : public TGroup
{
    BROWSE_ITEM_KIND(TDrugDoseGroup)

public:
    QString GetASuitableName() const override { return GetCaption(); }
    int32_t GetImageNo() const override { return 25; }
    int32_t GetLevel() const override { return 5; }
};
