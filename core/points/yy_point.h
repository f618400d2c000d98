#pragma once

#include "core/points/xy_point.h"
#include "platform/base/tdatetime.h"

// A point of a Y-versus-Y series: X and Y are two values taken at DateTime.
class TYYPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TYYPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 24; }

    TDateTime DateTime = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;
    // Empty unless the owner is a Y-versus-Y series.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};
