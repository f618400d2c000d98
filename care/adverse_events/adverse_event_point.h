#pragma once

#include "core/points/xy_point.h"
#include "platform/base/rounding.h"

#include <cstdint>
#include <typeinfo>

// One grade of an adverse event at X. Y holds the raw grade (the number of true formulas);
// ModifiedValue the grade after the endurance rule, which painting, the track line and the
// summary show. Stored as group 87: X, Y, ordinal number, ModifiedValue.
class TAdverseEventPoint : public TXYPoint
{
public:
    // ModifiedValue starts as Y rounded (halves to even).
    explicit TAdverseEventPoint(double X = 0, double Y = 0);
    QString ClassName() const override { return QStringLiteral("TAdverseEventPoint"); }
    std::unique_ptr<TXYPoint> Create(double X, double Y) const override;
    int32_t RecordType() const override { return 87; }
    // Group 87 in this layout; other identifiers as a plain point.
    void ReadItemFromStream(int32_t id, TVeltReader &VeltReader) override;

    int32_t ModifiedValue = 0;
    // ModifiedValue from Y again, as after an edit of Y.
    void ResetModifiedValue();

protected:
    void AssignTo(TPersistent &Dest) const override;
    // The plain hint and, on an adverse-event series, the formulas of its definition.
    QString DoGetHintText(const TObject *PointOwner, const FormatSettings &Settings) const override;
    void DoSaveToStream(TVeltWriter &VeltWriter) const override;
    void DoReadFromStream(TVeltReader &VeltReader, int32_t RecordLength) override;
};

// The grade a point shows: ModifiedValue of an adverse-event point, Y rounded of any other. A type
// comparison rather than a cast, since painting and the endurance rule ask it of every point.
inline int32_t GradeOf(const TXYPoint &Point)
{
    if (typeid(Point) == typeid(TAdverseEventPoint))
        return static_cast<const TAdverseEventPoint &>(Point).ModifiedValue;
    return SafeRound(Point.YValue);
}
