#pragma once

#include "core/points/xy_point.h"

#include <array>

// The state of an analyzer result; stored as a 32-bit number in point groups.
enum TAnalyseResult : uint8_t {
    arNormal,
    arUnderDetectionLimit,
    arOverLinearityInterval,
    arBelowReportableRange,
    arAboveReportableRange,
    arOutsideReportableRange
};

// A stored number as a result state; numbers no state has read as arNormal.
TAnalyseResult AnalyseResultFromOrdinal(int32_t Value);

// At most 5 characters of the 8-bit code page and a terminating zero.
using TId = std::array<char, 6>;
using TUserId = std::array<char, 6>;

// A sample of the analyzer, with its vial identity and result state.
class TQyv600DataPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TQyv600DataPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 27; }

    TAnalyseResult AnalyseResult = arNormal;
    double OriginalTimeStamp = 0;
    // The characters up to the first zero; setting keeps the first 5 characters.
    QString GetID() const;
    void SetID(const QString &Value);
    QString GetUserVialNo() const;
    void SetUserVialNo(const QString &Value);
    // The same from a field of 8-bit text as files store it (up to its first zero), without
    // making a string: readers set them for every sample.
    void SetIDField(const char *Field, int Size);
    void SetUserVialNoField(const char *Field, int Size);

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;

private:
    TId FID{};
    TUserId FUserVialNo{};
};

// A sample of the bedside analyzer.
class TPlexaDataPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TPlexaDataPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 165; }

    TAnalyseResult AnalyseResult = arNormal;
    QString VialID;
    // The bedside analyzer hid the sample.
    bool Hidden = false;
    // Which analysis attempt of the vial gave the value.
    int32_t AttemptNo = 0;

protected:
    void AssignTo(TPersistent &Dest) const override;
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    // A group of 24 bytes or less is the older form without vial, hidden flag and attempt.
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};
