#pragma once

#include "core/browse/browse_variables.h"

// Which series class a saved file holds.
enum TExtraFileInformation : uint8_t { efiTSerie, efiTSerieObject, efiTYYSerie, efiTHistogramSerie, efiTStdSEMSerie };

// A saved plot file; a folder, with its series and comment below.
class TSavedPlot : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TSavedPlot)

public:
    TSavedPlot() { SetIsFolder(true); }

    QString GetASuitableName() const override { return GetFileBaseName(); }
    int32_t GetImageNo() const override { return 10; }
    int32_t GetLevel() const override { return 14; }
};

// A saved single-series file; may be overwritten while the file is writable.
class TSavedSerie : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TSavedSerie)

public:
    TExtraFileInformation GetExtraFileInformation() const { return FExtraFileInformation; }
    void SetExtraFileInformation(TExtraFileInformation Value) { FExtraFileInformation = Value; }

    QString GetASuitableName() const override { return GetFileBaseName(); }
    int32_t GetImageNo() const override { return 7; }
    int32_t GetLevel() const override { return 13; }
    bool GetMayBeOverwritten() const override { return FileIsWritable(); }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    TExtraFileInformation FExtraFileInformation = efiTSerie;
};

// A saved event-series file; named "Events" when it belongs to a known patient.
class TSingleEventSerie : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TSingleEventSerie)

public:
    QString GetASuitableName() const override;
    QString GetSuitableSeriesName() const override;
    int32_t GetImageNo() const override { return 9; }
    int32_t GetLevel() const override { return 3; }
    bool GetMayBeOverwritten() const override { return FileIsWritable(); }
};

// An image file.
class TImageFile : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TImageFile)

public:
    QString GetASuitableName() const override { return GetFileBaseName(); }
    int32_t GetImageNo() const override { return 38; }
    int32_t GetLevel() const override { return 17; }
    bool GetMayBeOverwritten() const override { return FileIsWritable(); }
};

// A drug-dose series.
class TDrugDoseVariable : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TDrugDoseVariable)

public:
    const QString &GetDrugDoseUnit() const { return FDrugDoseUnit; }
    void SetDrugDoseUnit(const QString &Value) { FDrugDoseUnit = Value; }
    const QString &GetDrugName() const { return FDrugName; }
    void SetDrugName(const QString &Value) { FDrugName = Value; }

    // DrugName, then " (DrugDoseUnit)" when there is a unit; Caption when that is empty.
    QString GetASuitableName() const override;
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 15; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FDrugDoseUnit;
    QString FDrugName;
};

// A file no reader understands; a reader may choose its image.
class TUnknownFile : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TUnknownFile)

public:
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }

    QString GetASuitableName() const override { return GetFileName(); }
    int32_t GetImageNo() const override { return FImageIndex; }
    int32_t GetLevel() const override { return 100; }

protected:
    // The image is copied but takes no part in equality.
    void AssignTo(TPersistent &Dest) const override;

private:
    int32_t FImageIndex = 11;
};

// A rich-text comment file.
class TRichTextFile : public TSingleFileVariable
{
    BROWSE_ITEM_KIND(TRichTextFile)

public:
    QString GetASuitableName() const override { return GetFileBaseName(); }
    int32_t GetImageNo() const override { return 17; }
    int32_t GetLevel() const override { return 16; }
    bool GetMayBeOverwritten() const override { return FileIsWritable(); }
};
