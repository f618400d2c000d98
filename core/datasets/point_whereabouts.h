#pragma once

#include <QString>
#include <cstdint>

class TQyvDataSet;
class TXYPoint;

// What makes a point of a data set that one, copied before a dialog or question so that the
// point can be found again afterwards: a re-read of the series while the step waited for the
// person replaces every point it had. A point is its kind, X, Y, ordinal and, for an event, its
// text; of several alike, the one at the same place among them.
class TPointWhereabouts
{
public:
    // Point is one of DataSet's.
    static TPointWhereabouts Of(const TQyvDataSet &DataSet, const TXYPoint &Point);

    // The point as DataSet holds it now; nullptr when it no longer holds one like it.
    TXYPoint *FindIn(const TQyvDataSet &DataSet) const;

    double X() const { return FX; }
    // The event's text; empty for a point that is no event.
    const QString &Text() const { return FText; }

private:
    bool IsLike(const TXYPoint &Point) const;

    QString FClassName;
    double FX = 0;
    double FY = 0;
    int32_t FOrdinal = 0;
    QString FText;
    // How many points alike come before it.
    int32_t FAmongAlike = 0;
};
