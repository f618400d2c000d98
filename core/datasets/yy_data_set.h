#pragma once

#include "core/datasets/qyv_data_set.h"

// The data of a Y-versus-Y series: points in the calculation's order, X by value, and the
// straight line Y = a0 + a1 × X that the series draws (set by the calculation, never computed
// here).
class TYYDataSet : public TQyvDataSet
{
public:
    TYYDataSet();
    QString ClassName() const override { return QStringLiteral("TYYDataSet"); }
    TQyvDataSetPtr Create() const override;

    double a0 = 0;
    double a1 = 0;
    double R2 = 0;

protected:
    ~TYYDataSet() override = default;
    // With exactly two ancestors: X is named after the second, Y after the first.
    QString DoGetXAxisText() const override;
    QString DoGetYAxisText() const override;
};
