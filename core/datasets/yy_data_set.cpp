/*
 * Fits a least-squares line through pairs of Y values, carries it along in copies, and names both
 * axes after the data sets the pairs came from.
 */
#include "core/datasets/yy_data_set.h"

#include <cmath>

TYYDataSet::TYYDataSet()
{
    SetSupportedAxisFormats_X({sacValue});
    SetInhibitSort(true);
}

TQyvDataSetPtr TYYDataSet::Create() const { return TQyvDataSetPtr(new TYYDataSet); }

void TYYDataSet::AssignTo(TPersistent &Dest) const
{
    TQyvDataSet::AssignTo(Dest);
    if (auto *dest = dynamic_cast<TYYDataSet *>(&Dest); dest != nullptr && dest != this) {
        dest->a0 = a0;
        dest->a1 = a1;
        dest->R2 = R2;
    }
}

void TYYDataSet::UpdateDataInformation(const TXYPoint *addedPoint, const TXYPoint *removedPoint)
{
    TQyvDataSet::UpdateDataInformation(addedPoint, removedPoint);
    // Adding or removing a single point leaves the old line standing until the next full update.
    if (!addedPoint && !removedPoint)
        FitStraightLine();
}

void TYYDataSet::FitStraightLine()
{
    // Cleared first, so that each early return below means no line.
    a0 = a1 = R2 = 0;
    const TPointList &pairs = GetPoints();
    if (pairs.size() < 2)
        return;
    const auto n = static_cast<double>(pairs.size());
    double meanX = 0, meanY = 0;
    for (const auto &pair : pairs) {
        meanX += pair->XValue;
        meanY += pair->YValue;
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (const auto &pair : pairs) {
        const double dx = pair->XValue - meanX;
        const double dy = pair->YValue - meanY;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    if (sxx == 0 || !std::isfinite(sxx))
        return;
    a1 = sxy / sxx;
    a0 = meanY - a1 * meanX;
    // For (0, 1), (1, 3), (2, 5) the sums are sxx 2, sxy 4 and syy 8, giving a1 = 2, a0 = 1 and R2
    // = 16 / 16 = 1. A syy of 0 would divide by zero.
    R2 = syy == 0 ? 1 : sxy * sxy / (sxx * syy);
}

QString TYYDataSet::DoGetXAxisText() const
{
    // Any other number of ancestors, or a null one, gives an empty text.
    const auto &ancestors = GetAncestorDataSets();
    if (ancestors.size() != 2 || ancestors[1] == nullptr)
        return {};
    return ancestors[1]->GetYAxisText();
}

QString TYYDataSet::DoGetYAxisText() const
{
    const auto &ancestors = GetAncestorDataSets();
    if (ancestors.size() != 2 || ancestors[0] == nullptr)
        return {};
    return ancestors[0]->GetYAxisText();
}
