/*
 * Adds the number of the video file to a plain point and carries it through copies and the stream;
 * saving and reading have to keep the same field order.
 */
#include "core/points/video_frame.h"

#include "core/format/sysutils_format.h"
#include "core/points/point_payload.h"
#include "platform/base/rounding.h"

std::unique_ptr<TXYPoint> TVideoFrame::Create(double X, double Y) const { return std::make_unique<TVideoFrame>(X, Y); }

void TVideoFrame::AssignTo(TPersistent &Dest) const
{
    // A destination of another point kind has no file number to take and gets just the plain
    // fields from the base.
    if (auto *point = dynamic_cast<TVideoFrame *>(&Dest))
        point->AVIFileNumber = AVIFileNumber;
    TXYPoint::AssignTo(Dest);
}

QString TVideoFrame::DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const
{
    // The 1-based frame number.
    return CaptionLine(PointOwner) + QStringLiteral("# ") + IntToStr(Round(YValue + 1)) + QStringLiteral("\r\n") +
           QStringLiteral("X = ") + GetXValueText(PointOwner, Settings);
}

void TVideoFrame::DoSaveToStream(TVeltWriter &VeltWriter) const
{
    TPointPayloadWriter payload;
    payload.Add(XValue).Add(YValue).Add(OrdinalNo).Add(AVIFileNumber).Flush(VeltWriter);
}

void TVideoFrame::DoReadFromStream(TVeltReader &VeltReader, int32_t)
{
    // Two doubles and two 32-bit integers, 8 + 8 + 4 + 4, make the 24 bytes.
    TPointPayloadReader payload(VeltReader, 24);
    XValue = payload.Take<double>();
    YValue = payload.Take<double>();
    OrdinalNo = payload.Take<int32_t>();
    AVIFileNumber = payload.Take<int32_t>();
}
