#pragma once

#include "core/points/xy_point.h"

// An infinite value (a division by zero), drawn as a vertical line. Its Y is not stored.
class TInfinitePoint : public TSpecialPoint
{
public:
    using TSpecialPoint::TSpecialPoint;
    QString ClassName() const override { return QStringLiteral("TInfinitePoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 25; }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};

// A value the analyzer reported as under its detection limit.
class TUnderDetectionLimitPoint : public TSpecialPoint
{
public:
    using TSpecialPoint::TSpecialPoint;
    QString ClassName() const override { return QStringLiteral("TUnderDetectionLimitPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 28; }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

protected:
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
};

// Marks a gap between two recordings: no line is drawn across it.
class TRecordDelimiterPoint : public TControlPoint
{
public:
    using TControlPoint::TControlPoint;
    QString ClassName() const override { return QStringLiteral("TRecordDelimiterPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 85; }
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
};
