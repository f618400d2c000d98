/*
 * Makes, copies, stores and shows the picks of a care-event set. A pick starts either in
 * PickFactory, which fills it from a care event, or in Factory, which makes an empty one that
 * ReadItemFromStream then fills. SaveToStream and ReadItemFromStream handle the surrounding group
 * and leave the content to the virtual WriteData and ReadData, whose overrides call the base first
 * so that Index leads the data. The record type must be read before ReadItemFromStream is called,
 * because Factory needs it to choose the class. PickText looks Index up in the set it is given, so
 * a pick has meaning only together with its own set.
 */
#include "care/occurrences/care_event_picks.h"

#include "care/events/care_event_set.h"
#include "care/events/custom_text_care_event.h"
#include "care/events/custom_timestamp_care_event.h"
#include "care/events/value_care_events.h"
#include "core/format/date_time_format.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/points/point_payload.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"

namespace {

template <typename T>
T ReadRawField(TVeltReader &VeltReader, int64_t GroupEnd)
{
    // Checked before the read, so a field cut off by the end of its group raises instead of taking
    // bytes that belong to the next entry.
    RequireCareBytes(VeltReader, GroupEnd, sizeof(T));
    char bytes[sizeof(T)];
    VeltReader.ReadRawBuffer(bytes, sizeof(T));
    return ReadLittleEndian<T>(bytes);
}

// Value must have the type that the matching ReadRawField call names, int32_t for Index and double
// for the numbers: fields carry no tag here and are found by order and size alone.
template <typename T>
void WriteRawField(TVeltWriter &VeltWriter, T Value)
{
    TPointPayloadWriter payload;
    payload.Add(Value).Flush(VeltWriter);
}

} // namespace

std::unique_ptr<TAbstractPick> TAbstractPick::Clone() const
{
    std::unique_ptr<TAbstractPick> copy = CloneData();
    // CloneData copies the kind's own data but not Index, so Index is carried over here once for
    // all kinds.
    copy->Index = Index;
    return copy;
}

std::unique_ptr<TAbstractPick> TAbstractPick::Factory(int32_t recordType)
{
    // These numbers must agree with each class's PickRecordType, which SaveToStream writes. A new
    // kind needs both, or its stored picks cannot be read back.
    switch (recordType) {
    case 2046:
        return std::make_unique<TSimplePick>();
    case 2047:
        return std::make_unique<TCustomTextPick>();
    case 2048:
        return std::make_unique<TCustomValuePick>();
    case 2050:
        return std::make_unique<TCustomTimeStampPick>();
    default:
        throw Exception(QStringLiteral("Error code av3n891389"));
    }
}

std::unique_ptr<TAbstractPick> TAbstractPick::PickFactory(const TAbstractCareEvent &anAbstractCareEvent,
                                                          int32_t anIndex)
{
    std::unique_ptr<TAbstractPick> pick;
    if (const auto *text = dynamic_cast<const TCustomTextCareEvent *>(&anAbstractCareEvent)) {
        auto textPick = std::make_unique<TCustomTextPick>();
        textPick->Text = text->GetEvent();
        pick = std::move(textPick);
    } else if (const auto *value = dynamic_cast<const TFixedValueCareEvent *>(&anAbstractCareEvent)) {
        auto valuePick = std::make_unique<TCustomValuePick>();
        valuePick->Value = value->GetValue();
        // Fixed and custom value events both give a TCustomValuePick, but only the custom one
        // brings limits. For the others both Use flags stay false and DoIsValid accepts any value.
        if (const auto *custom = dynamic_cast<const TCustomValueCareEvent *>(value)) {
            valuePick->UseMinLimit = custom->GetUseMinLimit();
            valuePick->MinValue = custom->GetMinValue();
            valuePick->UseMaxLimit = custom->GetUseMaxLimit();
            valuePick->MaxValue = custom->GetMaxValue();
        }
        pick = std::move(valuePick);
    } else if (const auto *stamp = dynamic_cast<const TCustomTimestampCareEvent *>(&anAbstractCareEvent)) {
        auto stampPick = std::make_unique<TCustomTimeStampPick>();
        stampPick->Timestamp = stamp->GetTimestamp();
        pick = std::move(stampPick);
    } else {
        pick = std::make_unique<TSimplePick>();
    }
    // Set for all kinds at once and not checked against a set here; PickedCareEvent does that on
    // each lookup.
    pick->Index = anIndex;
    return pick;
}

void TAbstractPick::ReadItemFromStream(TVeltReader &VeltReader, int64_t EnclosingEnd)
{
    const int64_t end = BeginCareGroup(VeltReader, EnclosingEnd);
    // ReadData gets the end of this pick's own group, not EnclosingEnd. A value pick needs 4 bytes
    // for Index and 8 for Value, so a group of length 8 raises at Value even when more data
    // follows it.
    ReadData(VeltReader, end);
    VeltReader.GroupEnd();
}

void TAbstractPick::SaveToStream(TVeltWriter &VeltWriter) const
{
    VeltWriter.GroupBegin(PickRecordType());
    WriteData(VeltWriter);
    VeltWriter.GroupEnd();
}

const TAbstractCareEvent *TAbstractPick::PickedCareEvent(const TCareEventSet &theSet) const
{
    // With three events, indexes 0 to 2 are found, while -1 and 3 give nullptr; an empty set gives
    // nullptr for every index.
    return Index >= 0 && Index < theSet.Count() ? theSet.GetItem(Index) : nullptr;
}

void TAbstractPick::ReadData(TVeltReader &VeltReader, int64_t GroupEnd)
{
    Index = ReadRawField<int32_t>(VeltReader, GroupEnd);
}

void TAbstractPick::WriteData(TVeltWriter &VeltWriter) const { WriteRawField(VeltWriter, Index); }

QString TSimplePick::PickText(const TCareEventSet &theSet, const FormatSettings &) const
{
    const TAbstractCareEvent *careEvent = PickedCareEvent(theSet);
    return careEvent ? careEvent->GetLocalizedShortName() : QString();
}

QString TCustomTextPick::PickText(const TCareEventSet &theSet, const FormatSettings &) const
{
    // The event serves only as a check that Index is still in the set; the text shown is the
    // pick's own.
    return PickedCareEvent(theSet) ? Text : QString();
}

std::unique_ptr<TAbstractPick> TCustomTextPick::CloneData() const
{
    auto copy = std::make_unique<TCustomTextPick>();
    copy->Text = Text;
    return copy;
}

void TCustomTextPick::ReadData(TVeltReader &VeltReader, int64_t GroupEnd)
{
    TAbstractPick::ReadData(VeltReader, GroupEnd);
    // The body's own length must also lie inside the group before its text is taken.
    RequireCareBytes(VeltReader, GroupEnd, 8);
    Text = VeltReader.ReadString();
    // Asking for zero more bytes raises exactly when the string ended past the group, for example
    // at position 41 in a group that ends at 40.
    RequireCareBytes(VeltReader, GroupEnd, 0);
}

void TCustomTextPick::WriteData(TVeltWriter &VeltWriter) const
{
    TAbstractPick::WriteData(VeltWriter);
    VeltWriter.AppendString(Text);
}

QString TCustomValuePick::PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const
{
    const TAbstractCareEvent *careEvent = PickedCareEvent(theSet);
    if (!careEvent)
        return QString();
    // Null for a plain fixed value event, which therefore takes the locale format below. With
    // integers, 2.5 shows as 2 and 3.5 as 4; only the text is rounded, Value keeps its fraction.
    const auto *custom = dynamic_cast<const TCustomValueCareEvent *>(careEvent);
    if (custom && custom->GetIntegers())
        return IntToStr(Round(Value));
    return FloatToStr(Value, Settings);
}

std::unique_ptr<TAbstractPick> TCustomValuePick::CloneData() const
{
    auto copy = std::make_unique<TCustomValuePick>();
    copy->Value = Value;
    return copy;
}

void TCustomValuePick::ReadData(TVeltReader &VeltReader, int64_t GroupEnd)
{
    TAbstractPick::ReadData(VeltReader, GroupEnd);
    Value = ReadRawField<double>(VeltReader, GroupEnd);
}

void TCustomValuePick::WriteData(TVeltWriter &VeltWriter) const
{
    TAbstractPick::WriteData(VeltWriter);
    WriteRawField(VeltWriter, Value);
}

bool TCustomValuePick::DoIsValid() const
{
    // Both limits are inclusive: with a minimum of 0 and a maximum of 10, the values 0 and 10 pass
    // and 10.5 fails. The minimum is tested as a negated >= so that NaN fails it; written as Value
    // < MinValue, the test would let NaN through.
    return !(UseMinLimit && !(Value >= MinValue)) && !(UseMaxLimit && Value > MaxValue);
}

QString TCustomTimeStampPick::PickText(const TCareEventSet &theSet, const FormatSettings &Settings) const
{
    return PickedCareEvent(theSet) ? FormatDateTime(QStringLiteral("ddddd tt"), Timestamp, Settings) : QString();
}

std::unique_ptr<TAbstractPick> TCustomTimeStampPick::CloneData() const
{
    auto copy = std::make_unique<TCustomTimeStampPick>();
    copy->Timestamp = Timestamp;
    return copy;
}

void TCustomTimeStampPick::ReadData(TVeltReader &VeltReader, int64_t GroupEnd)
{
    TAbstractPick::ReadData(VeltReader, GroupEnd);
    Timestamp = ReadRawField<double>(VeltReader, GroupEnd);
}

void TCustomTimeStampPick::WriteData(TVeltWriter &VeltWriter) const
{
    TAbstractPick::WriteData(VeltWriter);
    // The cast fixes the stored form to the double that ReadData asks for.
    WriteRawField(VeltWriter, static_cast<double>(Timestamp));
}
