#pragma once

#include "core/browse/browse_folders.h"
#include "core/browse/browse_variables.h"

// The browse items of a tissue-oxygen monitor's recording: a data file (".NRX") with one column
// per parameter and a notes file (".NTS") of the same base name.

// The recording; named after its data file when there is one, else after its notes file.
class TLicoxFile : public TGroup
{
    BROWSE_ITEM_KIND(TLicoxFile)

public:
    QString GetASuitableName() const override { return GetFileName(); }
    bool GetCanBeMoved() const override { return true; }
    bool GetCanBeRenamed() const override { return true; }
    int32_t GetImageNo() const override { return 33; }
    int32_t GetLevel() const override { return 5; }
};

// One column of the data file, found again by its name, unit and calculation method.
class TLicoxDataSeries : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TLicoxDataSeries)

public:
    const QString &GetCalculationMethod() const { return FCalculationMethod; }
    void SetCalculationMethod(const QString &Value) { FCalculationMethod = Value; }
    const QString &GetUnitName() const { return FUnitName; }
    void SetUnitName(const QString &Value) { FUnitName = Value; }

    int32_t GetImageNo() const override { return 8; }
    int32_t GetLevel() const override { return 15; }

protected:
    bool DoEquals(const TBrowseItem &BrowseItem) const override;
    void AssignTo(TPersistent &Dest) const override;

private:
    QString FCalculationMethod;
    QString FUnitName;
};

// The notes of the recording, as events.
class TLicoxEventSeries : public TPartOfFileVariable
{
    BROWSE_ITEM_KIND(TLicoxEventSeries)

public:
    int32_t GetImageNo() const override { return 9; }
    int32_t GetLevel() const override { return 10; }
};

// Makes the three item kinds creatable by class name. A second call changes nothing.
void RegisterLicoxBrowseItemClasses();
