/*
 * Implements three marker points that differ mainly in class, record type and hint text.
 * TInfinitePoint writes and reads its own short payload, while the other two leave that to their
 * base classes. All three hand incoming items to ReadOwnOrPlainGroup.
 */
#include "core/points/infinite_points.h"

#include "core/points/point_payload.h"

#include <QCoreApplication>

std::unique_ptr<TXYPoint> TInfinitePoint::Create(double X, double Y) const
{
    return std::make_unique<TInfinitePoint>(X, Y);
}

void TInfinitePoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader) { ReadOwnOrPlainGroup(id, VeltReader); }

QString TInfinitePoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    return CaptionLine(PointOwner) + QCoreApplication::translate("TInfinitePoint", "Infinite at X = ") +
           GetXValueText(PointOwner, Settings);
}

void TInfinitePoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    // Y is left out, so the payload is 8 + 4 = 12 bytes, the size DoReadFromStream asks for.
    payload.Add(XValue).Add(OrdinalNo).Flush(VeltWriter);
}

void TInfinitePoint::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    TPointPayloadReader payload(VeltReader, 12);
    XValue = payload.Take<double>();
    // Set explicitly, since the payload has no Y and a reused point would keep its old one.
    YValue = 0;
    OrdinalNo = payload.Take<int32_t>();
}

std::unique_ptr<TXYPoint> TUnderDetectionLimitPoint::Create(double X, double Y) const
{
    return std::make_unique<TUnderDetectionLimitPoint>(X, Y);
}

void TUnderDetectionLimitPoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    ReadOwnOrPlainGroup(id, VeltReader);
}

QString TUnderDetectionLimitPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    // The star after the base text is all that sets this hint apart.
    return TSpecialPoint::DoGetHintText(PointOwner, Settings) + QStringLiteral("*");
}

std::unique_ptr<TXYPoint> TRecordDelimiterPoint::Create(double X, double Y) const
{
    return std::make_unique<TRecordDelimiterPoint>(X, Y);
}

void TRecordDelimiterPoint::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    ReadOwnOrPlainGroup(id, VeltReader);
}
