/*
 * Stores an event as X, ordinal number and a string item with identifier 9, and shows the text in
 * its hint. Reading tracks the end of the group, because the text item may be absent.
 */
#include "core/points/event_point.h"

#include "core/points/point_payload.h"

std::unique_ptr<TXYPoint> TEventPoint::Create(double X, double Y) const { return std::make_unique<TEventPoint>(X, Y); }

void TEventPoint::AssignTo(TPersistent &Dest) const
{
    if (auto *point = dynamic_cast<TEventPoint *>(&Dest))
        point->SetText(FText);
    TTargetedPoint::AssignTo(Dest);
}

QString TEventPoint::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    return CaptionLine(PointOwner) + QStringLiteral("X = ") + GetXValueText(PointOwner, Settings) +
           QStringLiteral(": \r\n") + FText;
}

void TEventPoint::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(OrdinalNo).Flush(VeltWriter);
    VeltWriter.WriteString(9, FText);
}

void TEventPoint::DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength)
{
    // Taken before any read, while the position is still at the start of the group's content. With
    // the text "Hi" the length is 12 + 4 + 12 = 28.
    const int64_t end = VeltReader.GetPosition() + RecordLength;
    TPointPayloadReader payload(VeltReader, 12);
    XValue = payload.Take<double>();
    YValue = 0;
    OrdinalNo = payload.Take<int32_t>();
    // Cleared first, so a group without text leaves none from an earlier read.
    FText.clear();
    // The text item; a group that ends before it holds no text, anything else is left to the
    // group's end.
    if (end - VeltReader.GetPosition() >= 4 && VeltReader.ReadType() == 9)
        SetText(VeltReader.ReadString());
}
