#pragma once

#include "core/datasets/qyv_data_set.h"

// The data of a Y-versus-Y series: points in the calculation's order, X by value, and the
// least-squares straight line Y = a0 + a1 × X through them with its coefficient of
// determination R2. The line is fitted whenever the information is updated in full: by the
// calculation that made the pairs, and for a saved series read back without its inputs.
class TYYDataSet : public TQyvDataSet
{
public:
    TYYDataSet();
    QString ClassName() const override { return QStringLiteral("TYYDataSet"); }
    TQyvDataSetPtr Create() const override;

    // a0, a1 and R2 from all points, by sums about the means (exact for X far from 0, such as
    // times). Fewer than two points, or points of one X only, fit no line: all three become 0.
    // Points that all lie on the line (Y constant among them) have R2 1.
    void FitStraightLine();
    // The base's update; a full one (neither point given) fits the line again.
    void UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint) override;

    double a0 = 0;
    double a1 = 0;
    double R2 = 0;

protected:
    ~TYYDataSet() override = default;
    // The base's copy, and the line with it: a copy of the pairs has their line at once.
    void AssignTo(TPersistent &Dest) const override;
    // With exactly two ancestors: X is named after the second, Y after the first.
    QString DoGetXAxisText() const override;
    QString DoGetYAxisText() const override;
};
