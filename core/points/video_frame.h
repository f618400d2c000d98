#pragma once

#include "core/points/xy_point.h"

// A frame of a recorded video: Y holds the frame index within video file AVIFileNumber of the
// series (0 is the first frame).
class TVideoFrame : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TVideoFrame"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 230; }

    int32_t AVIFileNumber = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};
