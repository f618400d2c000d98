/*
 * Declares the point type for averaged values, adding two counts and two measures of spread to
 * TXYPoint and overriding its copying, hint and stream steps.
 */
#pragma once

#include "core/points/xy_point.h"

// A mean with its spread: n values averaged, of which OfWhichInterploated were interpolated.
class TStdDevPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TStdDevPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 21; }

    // Includes the interpolated values; the hint subtracts them to show the measured count.
    int32_t n = 0;
    int32_t OfWhichInterploated = 0;
    double StandardDev = 0;
    double StandardErrorOfTheMean = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};
