/*
 * Reads, creates and tabulates points that carry a vial number. Both ways of making a point yield
 * the same kind, so the cell methods can cast to it; for a point of another kind they leave the
 * column to the base.
 */
#include "core/series/qyv600_serie.h"

#include "core/points/analyzer_points.h"
#include "core/series/serie_kind_helpers.h"

std::unique_ptr<TSerieObject> TQyv600Serie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TQyv600Serie>(ADataSet);
}

void TQyv600Serie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 27)
        AppendPointFromGroup<TQyv600DataPoint>(*this, VeltReader);
    else
        TSerie::ReadItemFromStream(id, VeltReader);
}

std::unique_ptr<TXYPoint> TQyv600Serie::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return NewPointOfKind<TQyv600DataPoint>(XValue, YValue, OrdinalValue);
}

QString TQyv600Serie::DoGetCellCaption(int32_t columnNo) const
{
    return columnNo == 2 ? QStringLiteral("Vial ID") : TSerie::DoGetCellCaption(columnNo);
}

TSerieObjectCellValueDataType TQyv600Serie::DoGetCellValueType(int32_t columnNo) const
{
    // The details view has two columns, so the test amounts to column 2 there; a higher number
    // would count as text as well.
    return columnNo >= 2 ? cvtString : TSerie::DoGetCellValueType(columnNo);
}

TSerieObjectCellValueDataType TQyv600Serie::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                           double &doubleRes) const
{
    const auto *point = dynamic_cast<const TQyv600DataPoint *>(&aPoint);
    // Both conditions are needed: column 1 belongs to the base even for a point with a vial.
    if (columnNo != 2 || point == nullptr)
        return TSerie::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    stringRes = point->GetUserVialNo();
    return cvtString;
}

void TQyv600Serie::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                  double newDoubleValue)
{
    auto *point = dynamic_cast<TQyv600DataPoint *>(&aPoint);
    // The vial is written through the setter that pairs with the getter used for display.
    if (columnNo == 2 && point != nullptr)
        point->SetUserVialNo(newStringValue);
    else
        TSerie::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
}
