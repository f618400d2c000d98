#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"

// The browse items of a subcutaneous glucose monitor's sectioned text file.

// The file itself; its sons are the glucose and event series and the reference group.
class TSCGMFile : public TGroup
{
    BROWSE_ITEM_KIND(TSCGMFile)

public:
    QString GetASuitableName() const override { return GetFileName(); }
    bool GetCanBeMoved() const override { return true; }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetImageNo() const override { return 32; }
    int32_t GetLevel() const override { return 5; }
};

// The reference measurements and the header and anamnesis texts of a file.
class TSCGMReferenceGroup : public TGroup
{
    BROWSE_ITEM_KIND(TSCGMReferenceGroup)

public:
    QString GetASuitableName() const override { return QStringLiteral("Reference"); }
    int32_t GetImageNo() const override { return 5; }
    int32_t GetLevel() const override { return 5; }
};

// One block of reference measurements; its ParameterName is the block's type.
class TSCGMReferenceSeries : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSCGMReferenceSeries)

public:
    QString GetASuitableName() const override { return GetUniqueParameterInformation().GetParameterName(); }
    QString GetSuitableSeriesName() const override { return GetFileName() + QLatin1Char(' ') + GetASuitableName(); }
    int32_t GetLevel() const override { return 7; }
};

// Reference values in mg/dl.
class TSCGMReferenceValueSeries : public TSCGMReferenceSeries
{
    BROWSE_ITEM_KIND(TSCGMReferenceValueSeries)

public:
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 10; }
};

// Reference vials, shown as events with the vial's text.
class TSCGMReferenceVialSeries : public TSCGMReferenceSeries
{
    BROWSE_ITEM_KIND(TSCGMReferenceVialSeries)

public:
    int32_t GetImageNo() const override { return 31; }
    int32_t GetLevel() const override { return 6; }
};

// The monitor's glucose readings.
class TSCGMDataSeries : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSCGMDataSeries)

public:
    QString GetASuitableName() const override { return QStringLiteral("Glucose"); }
    QString GetSuitableSeriesName() const override { return GetFileName() + QStringLiteral(" Glucose"); }
    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 10; }
};

// The events entered on the monitor.
class TSCGMEventSeries : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSCGMEventSeries)

public:
    QString GetASuitableName() const override { return QStringLiteral("Events"); }
    QString GetSuitableSeriesName() const override { return GetFileName() + QStringLiteral(" Events"); }
    int32_t GetImageNo() const override { return 9; }
    int32_t GetLevel() const override { return 7; }
};

// A free-text section ("[HEAD]" or "[ANAMNESE]"), shown as text rather than as a series.
class TSCGMTextSection : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TSCGMTextSection)

public:
    // The section's marker.
    const QString &GetSection() const { return FSection; }
    void SetSection(const QString &Value) { FSection = Value; }

    QString GetASuitableName() const override { return GetFileName() + QStringLiteral(" Section"); }
    int32_t GetImageNo() const override { return 11; }
    int32_t GetLevel() const override { return 5; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FSection;
};

// Makes the eight item kinds creatable by class name. A second call changes nothing.
void RegisterSCGMBrowseItemClasses();
