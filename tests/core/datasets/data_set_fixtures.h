#pragma once

#include "core/datasets/qyv_data_set.h"
#include "support/core/recording_subscriber.h"

#include <QString>
#include <QStringList>
#include <memory>

inline std::unique_ptr<TXYPoint> Point(double X, double Y = 1) { return std::make_unique<TXYPoint>(X, Y); }

// A data set with plain points at the given X values (Y = X × 10), in that order.
inline TQyvDataSetPtr DataSetWith(std::initializer_list<double> Xs)
{
    TQyvDataSetPtr ds(new TQyvDataSet);
    for (double x : Xs)
        ds->AppendPoint(Point(x, x * 10));
    return ds;
}

inline QList<double> XsOf(const TQyvDataSet &DataSet)
{
    QList<double> xs;
    for (const auto &p : DataSet.GetPoints())
        xs.append(p->XValue);
    return xs;
}
