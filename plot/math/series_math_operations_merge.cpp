#include "plot/math/series_math_operations_merge.h"

#include "platform/base/rounding.h"

bool TSMMerge::Calculate()
{
    if (!WorkInFirstUnit())
        return false;
    TQyvDataSet *result = GetResultDataSet();
    QString caption = QStringLiteral("Merged(");
    std::vector<std::unique_ptr<TXYPoint>> points;
    for (size_t i = 0; i < DataSetsIn().size(); ++i) {
        const TQyvDataSet &input = *DataSetsIn()[i];
        const double offsetX = input.GetOffSetX();
        for (const auto &source : input.GetPoints()) {
            auto point = std::make_unique<TXYPoint>(
                source->XValue + offsetX, TXYPoint::ConvertUnit(source->YValue + input.GetOffSetY(),
                                                                UnitConversionSlope[i], UnitConversionOffset[i]));
            point->OrdinalNo = static_cast<int32_t>(source->OrdinalNo + Round(offsetX));
            points.push_back(std::move(point));
        }
        caption += input.GetCaption() + QStringLiteral(", ");
    }
    caption.chop(2);
    // All at once, sorted once when out of order: one by one, each point of a later input would
    // be put in its place among all the points before it.
    result->AddPoints(std::move(points));
    FinishResult(caption + QLatin1Char(')'), DataSetsIn());
    return true;
}
