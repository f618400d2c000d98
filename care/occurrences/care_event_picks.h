#pragma once

#include "care/occurrences/care_file_bounds.h"
#include "core/format/format_settings.h"
#include "core/persist/velt_reader.h"
#include "core/persist/velt_writer.h"
#include "platform/base/tdatetime.h"
#include "platform/base/tobject.h"

#include <QString>
#include <cstdint>
#include <memory>

class TAbstractCareEvent;
class TCareEventSet;

// What the user picked in a care-event set: the care event by its position in the set, and the
// value typed for it, if any. Stored as a group of the kind's identifier holding Index raw,
// then the kind's data.
class TAbstractPick : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TAbstractPick"); }

    int32_t Index = 0;

    // A new pick of the same kind with the kind's own data and Index.
    std::unique_ptr<TAbstractPick> Clone() const;
    bool IsValid() const { return DoIsValid(); }
    // A new empty pick of the kind stored under recordType; any other raises
    // "Error code av3n891389".
    static std::unique_ptr<TAbstractPick> Factory(int32_t recordType);
    // The pick for choosing the care event at anIndex, filled with the event's defaults (and,
    // for a custom value, its limits).
    static std::unique_ptr<TAbstractPick> PickFactory(const TAbstractCareEvent &anAbstractCareEvent, int32_t anIndex);

    // The group whose length comes next, which must end by EnclosingEnd.
    void ReadItemFromStream(TVeltReader &VeltReader, int64_t EnclosingEnd = kNoEnclosingEnd);
    void SaveToStream(TVeltWriter &VeltWriter) const;

    // The text a cell shows for the pick made in theSet; empty when Index lies outside the set.
    virtual QString PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const = 0;
    // The care event at Index, or nullptr when Index lies outside the set (a damaged file).
    const TAbstractCareEvent *PickedCareEvent(const TCareEventSet &theSet) const;

    virtual std::unique_ptr<TAbstractPick> CloneData() const = 0;
    // Index, then the kind's data, up to GroupEnd.
    virtual void ReadData(TVeltReader &VeltReader, int64_t GroupEnd);
    virtual void WriteData(TVeltWriter &VeltWriter) const;
    virtual bool DoIsValid() const = 0;
    virtual int32_t PickRecordType() const = 0;
};

// A fixed choice: nothing but the index.
class TSimplePick : public TAbstractPick
{
public:
    QString ClassName() const override { return QStringLiteral("TSimplePick"); }
    QString PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const override;
    std::unique_ptr<TAbstractPick> CloneData() const override { return std::make_unique<TSimplePick>(); }
    bool DoIsValid() const override { return true; }
    int32_t PickRecordType() const override { return 2046; }
};

// A typed text; blank text is no entry.
class TCustomTextPick : public TAbstractPick
{
public:
    QString ClassName() const override { return QStringLiteral("TCustomTextPick"); }
    QString Text;
    QString PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const override;
    std::unique_ptr<TAbstractPick> CloneData() const override;
    void ReadData(TVeltReader &VeltReader, int64_t GroupEnd) override;
    void WriteData(TVeltWriter &VeltWriter) const override;
    bool DoIsValid() const override { return !Text.trimmed().isEmpty(); }
    int32_t PickRecordType() const override { return 2047; }
};

// A typed or fixed number. The limits come from the care event when the pick is made; they are
// neither stored nor cloned, so a pick read back or copied accepts any value.
class TCustomValuePick : public TAbstractPick
{
public:
    QString ClassName() const override { return QStringLiteral("TCustomValuePick"); }
    double MaxValue = 0;
    double MinValue = 0;
    bool UseMaxLimit = false;
    bool UseMinLimit = false;
    double Value = 0;
    // Whole numbers (halves to even) for a custom value event with Integers, else the locale
    // number.
    QString PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const override;
    std::unique_ptr<TAbstractPick> CloneData() const override;
    void ReadData(TVeltReader &VeltReader, int64_t GroupEnd) override;
    void WriteData(TVeltWriter &VeltWriter) const override;
    bool DoIsValid() const override;
    int32_t PickRecordType() const override { return 2048; }
};

// An entered date and time.
class TCustomTimeStampPick : public TAbstractPick
{
public:
    QString ClassName() const override { return QStringLiteral("TCustomTimeStampPick"); }
    TDateTime Timestamp = 0;
    // "ddddd tt": the short date and the long time.
    QString PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const override;
    std::unique_ptr<TAbstractPick> CloneData() const override;
    void ReadData(TVeltReader &VeltReader, int64_t GroupEnd) override;
    void WriteData(TVeltWriter &VeltWriter) const override;
    bool DoIsValid() const override { return true; }
    int32_t PickRecordType() const override { return 2050; }
};
