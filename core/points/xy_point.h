#pragma once

#include "core/format/format_settings.h"
#include "core/persist/persist_it.h"
#include "core/series/serie_axis_capabilities.h"
#include "platform/base/rounding.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// One value of a series: an X (a day number with fraction, elapsed days or a plain number), a Y
// in the data set's unit in use and the point's running number. Stored as one group of the record
// stream whose payload is the fields written raw. Kept small: large series hold millions.
class TXYPoint : public TPersistIt
{
public:
    // X and Y taken when either is non-zero; OrdinalNo is X rounded (halves to even, clamped
    // to the Integer range). Kinds add no constructor; their own fields start empty.
    explicit TXYPoint(double X = 0, double Y = 0)
    {
        if (X != 0 || Y != 0) {
            XValue = X;
            OrdinalNo = SafeRound(X);
            YValue = Y;
        }
    }
    QString ClassName() const override { return QStringLiteral("TXYPoint"); }

    // Points of every kind come from the point pool: series of millions of points are made and
    // freed in one go. The sanitizer builds use the global allocator, so that a lost or freed
    // point is still reported.
    static void *operator new(std::size_t Size);
    static void operator delete(void *Block, std::size_t Size) noexcept;

    double XValue = 0;
    double YValue = 0;
    int32_t OrdinalNo = 0;

    // A new point of the same kind (copies are made with Create (0, 0) and Assign).
    virtual std::unique_ptr<TXYPoint> Create(double X, double Y) const;

    static double ConvertUnit(double CurrentValue, double UnitSlope, double UnitOffset)
    {
        return UnitSlope * CurrentValue + UnitOffset;
    }
    double UsedXValue(bool Ordinal) const { return Ordinal ? OrdinalNo : XValue; }

    // The text the plot shows when the mouse rests on the point. PointOwner is the series that
    // shows it, or nullptr.
    QString GetHintText(const TObject *PointOwner, const FormatSettings &Settings) const;
    static TSerieAxisCapabilities GetUsedAxisFormat(const TObject *PointOwner);
    QString GetXValueText(const TObject *PointOwner, const FormatSettings &Settings) const;

    int32_t RecordType() const override { return 22; }
    // One group of the record type holding the kind's fields.
    void SaveToStream(TVeltWriter &VeltWriter) override;
    // Group 22 in the plain layout; anything else is skipped.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;
    // Reads one group (its length comes next) in the layout of this kind: series read the
    // points of their own kinds this way.
    void ReadGroupFromStream(TVeltReader &VeltReader);

protected:
    void AssignTo(TPersistent &Dest) const override;
    virtual QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const;
    virtual void DoSaveToStream(TVeltWriter &VeltWriter) const;
    // The payload of a group of RecordLength bytes in this kind's layout.
    virtual void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength);

    // For the kinds that read their own groups: the kind's record type in its layout, any other
    // identifier as a plain point does.
    void ReadOwnOrPlainGroup(int32_t id, TVeltReader &VeltReader);
    // The owner series' caption shortened to 40 characters (none without a series), then CR LF.
    static QString CaptionLine(const TObject *PointOwner);
    // Enters the group whose length comes next, reads its payload, moves to its end.
    template <typename F>
    static void ReadGroup(TVeltReader &VeltReader, F ReadPayload)
    {
        const int32_t length = VeltReader.ReadRecordLength();
        VeltReader.GroupBegin(length);
        ReadPayload(length);
        VeltReader.GroupEnd();
    }
};

// The points that are not ordinary values.
class TSpecialPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TSpecialPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
};

// A point aimed at something; the target goes with copies but is never stored.
class TTargetedPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TTargetedPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;

    QString Target;

protected:
    void AssignTo(TPersistent &Dest) const override;
};

// A point that steers drawing instead of carrying a value.
class TControlPoint : public TXYPoint
{
public:
    using TXYPoint::TXYPoint;
    QString ClassName() const override { return QStringLiteral("TControlPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
};

// Registers the plain point as the stream parser's prototype for its record type. Points are
// groups, never created by the parser; later calls change nothing.
void RegisterPointClasses();
