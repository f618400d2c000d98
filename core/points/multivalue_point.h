#pragma once

#include "core/points/xy_point.h"

#include <vector>

// Several values at one X: the parts of one bar of a multibar series.
class TMultivaluePoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TMultivaluePoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return -29; }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    std::vector<double> Value;

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    // "Exception:Error in file" when the stored count does not fit in the group.
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};
