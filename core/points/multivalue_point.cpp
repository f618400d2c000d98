/*
 * Copies, shows and stores a point that carries a list of values beside its X and Y. Each override
 * extends what TXYPoint does, while the stream pair fixes its own layout: a 24-byte head (X, Y,
 * ordinal, count), then 8 bytes for each value. Saving and reading must keep the same field order.
 */
#include "core/points/multivalue_point.h"

#include "core/format/float_format.h"
#include "core/points/point_payload.h"
#include "platform/base/exception.h"

std::unique_ptr<TXYPoint> TMultivaluePoint::Create(double X, double Y) const
{
    return std::make_unique<TMultivaluePoint>(X, Y);
}

void TMultivaluePoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader) { ReadOwnOrPlainGroup(id, VeltReader); }

void TMultivaluePoint::AssignTo(TPersistent &Dest) const
{
    TXYPoint::AssignTo(Dest);
    if (auto *point = dynamic_cast<TMultivaluePoint *>(&Dest))
        point->Value = Value;
}

QString TMultivaluePoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    QString text = TXYPoint::DoGetHintText(PointOwner, Settings);
    for (double element : Value)
        text += QStringLiteral("\r\n") + FloatToStr(element, Settings);
    return text;
}

void TMultivaluePoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    // The writer's buffer holds 64 bytes, so the values are flushed one at a time; collected
    // together, nine doubles would overrun it.
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(static_cast<int32_t>(Value.size())).Flush(VeltWriter);
    for (double element : Value)
        payload.Add(element).Flush(VeltWriter);
}

void TMultivaluePoint::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    TPointPayloadReader payload(VeltReader, 24);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    // The division keeps the check free of overflow: a RecordLength of 48 leaves (48 - 24) / 8 = 3
    // values at most.
    const int32_t count = payload.Take<int32_t>();
    // A damaged count must not make us read the records after the group as values.
    if (count < 0 || RecordLength < 24 || count > (RecordLength - 24) / 8)
        throw Exception(QStringLiteral("Exception:Error in file"));
    Value.resize(static_cast<size_t>(count));
    for (double &element : Value) {
        TPointPayloadReader one(VeltReader, 8);
        element = one.Take<double>();
    }
}
