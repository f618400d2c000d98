/*
 * Appends shifted and unit-converted copies of the points of all input data sets to one result,
 * then sorts the whole. The inputs stay unchanged.
 */
#include "plot/series_math_operations_merge.h"

#include "platform/base/rounding.h"

bool TSMMerge::Calculate()
{
    if (!WorkInFirstUnit())
        return false;
    TQyvDataSet *result = GetResultDataSet();
    QString caption = QStringLiteral("Merged(");
    for (size_t i = 0; i < DataSetsIn().size(); ++i)
    {
        const TQyvDataSet &input = *DataSetsIn()[i];
        const double offsetX = input.GetOffSetX();
        for (const auto &source : input.GetPoints())
        {
            // The offsets are built into the copy: with an X offset of 2, a point at 3 lands at 5.
            // Y takes its offset before the unit conversion.
            auto point = std::make_unique<TXYPoint>(
                source->XValue + offsetX,
                TXYPoint::ConvertUnit(source->YValue + input.GetOffSetY(), UnitConversionSlope[i], UnitConversionOffset[i]));
            point->OrdinalNo = static_cast<int32_t>(source->OrdinalNo + Round(offsetX));
            result->AddPoint(std::move(point));
        }
        caption += input.GetCaption() + QStringLiteral(", ");
    }
    caption.chop(2);
    result->DoQuickSort();
    FinishResult(caption + QLatin1Char(')'), DataSetsIn());
    return true;
}
