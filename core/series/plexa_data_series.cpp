/*
 * Reads, creates and tabulates points that carry a vial, an attempt number and a result state.
 * Points from the stream and points made by DoCreateNewPoint are of the same kind, which the cell
 * methods find again by cast. A point of another kind falls back to the base columns.
 */
#include "core/series/plexa_data_series.h"

#include "core/points/analyzer_points.h"
#include "core/series/serie_kind_helpers.h"

#include <array>

namespace {

QString AnalyseResultText(TAnalyseResult Result)
{
    // The texts are indexed by the enum's value, so their order must follow it.
    static const std::array<QString, 6> texts{
        QStringLiteral("OK"),
        QStringLiteral("UNDER DETECTION LIMIT"),
        QStringLiteral("OVER LINEARITY INTERVAL"),
        QStringLiteral("BELOW REPORTABLE RANGE"),
        QStringLiteral("ABOVE REPORTABLE RANGE"),
        QStringLiteral("OUTSIDE REPORTABLE RANGE"),
    };
    // A value past the last text gets the text of arNormal, which keeps the index inside the
    // array.
    return Result < texts.size() ? texts[Result] : texts[arNormal];
}

} // namespace

std::unique_ptr<TSerieObject> TPlexaDataSeries::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TPlexaDataSeries>(ADataSet);
}

void TPlexaDataSeries::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 165)
        AppendPointFromGroup<TPlexaDataPoint>(*this, VeltReader);
    else
        TSerie::ReadItemFromStream(id, VeltReader);
}

std::unique_ptr<TXYPoint> TPlexaDataSeries::DoCreateNewPoint(double XValue, double YValue, int32_t OrdinalValue) const
{
    return NewPointOfKind<TPlexaDataPoint>(XValue, YValue, OrdinalValue);
}

QString TPlexaDataSeries::DoGetCellCaption(int32_t columnNo) const
{
    switch (columnNo) {
    case 2:
        return QStringLiteral("Vial ID");
    case 3:
        return QStringLiteral("AttemptNo");
    case 4:
        return QStringLiteral("Status");
    default:
        return TSerie::DoGetCellCaption(columnNo);
    }
}

TSerieObjectCellValueDataType TPlexaDataSeries::DoGetCellValueType(int32_t columnNo) const
{
    // This must agree with DoGetCellValue, which hands columns 2 and 4 back through stringRes.
    return columnNo == 2 || columnNo == 4 ? cvtString : TSerie::DoGetCellValueType(columnNo);
}

TSerieObjectCellValueDataType TPlexaDataSeries::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo,
                                                               QString &stringRes, double &doubleRes) const
{
    const auto *point = dynamic_cast<const TPlexaDataPoint *>(&aPoint);
    // The cast is null for a point of another kind, so it is tested before the switch reads the
    // fields.
    if (point == nullptr || columnNo < 2 || columnNo > 4)
        return TSerie::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    switch (columnNo) {
    case 2:
        stringRes = point->VialID;
        return cvtString;
    case 3:
        doubleRes = point->AttemptNo;
        return cvtDouble;
    // The range test above leaves column 4 as the sole case here.
    default:
        stringRes = AnalyseResultText(point->AnalyseResult);
        return cvtString;
    }
}

void TPlexaDataSeries::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue,
                                      double newDoubleValue)
{
    auto *point = dynamic_cast<TPlexaDataPoint *>(&aPoint);
    // The vial is the one detail column stored here; a new attempt number or result state goes to
    // the base.
    if (columnNo == 2 && point != nullptr)
        point->VialID = newStringValue;
    else
        TSerie::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
}
