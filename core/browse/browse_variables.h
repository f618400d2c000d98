#pragma once

#include "core/browse/disc_browse_item.h"

#include <QStringList>

// An item that yields series. Its default name is the patient's (without the identification
// while de-identifying) followed by the parameter's.
class TVariable : public TDiscBrowseItem
{
    BROWSE_ITEM_KIND(TVariable)

public:
    QString GetASuitableName() const override;
    // The suitable name, after "[Registered Patient n]" for data of a registered patient.
    QString GetSuitableSeriesName() const override;
    int32_t GetImageNo() const override { return GetCanBeDeleted() ? 7 : 8; }
    int32_t GetLevel() const override { return 8; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
};

// A whole file is the variable; it may be deleted while the file exists and is not read-only.
class TSingleFileVariable : public TVariable
{
    BROWSE_ITEM_KIND(TSingleFileVariable)

public:
    bool GetCanBeDeleted() const override { return FileIsWritable(); }
    bool GetCanBeMoved() const override { return true; }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetImageNo() const override { return 7; }
    int32_t GetLevel() const override { return 11; }
};

// A part of a file is the variable.
class TPartOfFileVariable : public TVariable
{
    BROWSE_ITEM_KIND(TPartOfFileVariable)

public:
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 10; }
};

// The variable spans several files.
class TMultipleFileVariable : public TVariable
{
    BROWSE_ITEM_KIND(TMultipleFileVariable)

public:
    QStringList &GetFileNamesList() { return FFileNamesList; }
    const QStringList &GetFileNamesList() const { return FFileNamesList; }

    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 9; }

protected:
    // The file names are copied but take no part in equality.
    void AssignTo(TPersistent &Dest) const override;

private:
    QStringList FFileNamesList;
};

// Video files; the parameter is named "Video".
class TVideoVariable : public TMultipleFileVariable
{
    BROWSE_ITEM_KIND(TVideoVariable)

public:
    TVideoVariable();

    const QString &GetAVIFileName() const { return FAVIFileName; }
    void SetAVIFileName(const QString &Value) { FAVIFileName = Value; }

    QString GetASuitableName() const override { return GetUniqueParameterInformation().GetDisplayedName(); }
    int32_t GetImageNo() const override { return 12; }
    int32_t GetLevel() const override { return 4; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FAVIFileName;
};
