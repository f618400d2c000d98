/*
 * Shifts or scales every input by the engine's constant, point by point and in the input's own
 * unit, since the base Calculate sets identity conversions only.
 */
#include "plot/math/series_math_operations_constant.h"

#include "core/format/float_format.h"
#include "plot/math/serie_math.h"

QString ConstantCaptionText(double Value) { return FloatToStr(Value, FormatSettings()); }

bool TSMAddConstant::Calculate()
{
    TSeriesMathFunction::Calculate();
    // The %s stays in the pattern until each result puts its input's caption there.
    CalculateEachSeparately(QStringLiteral("%s + ") + ConstantCaptionText(GetSerieMath().Constant));
    return true;
}

void TSMAddConstant::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    // Each walk covers one input, so the front cursor is the only one.
    AddResultPoint(std::make_unique<TXYPoint>(X, PointInfos.front()->ConvertedValue() + GetSerieMath().Constant));
}

bool TSMMultiplyWithConstant::Calculate()
{
    TSeriesMathFunction::Calculate();
    CalculateEachSeparately(QStringLiteral("%s * ") + ConstantCaptionText(GetSerieMath().Constant));
    return true;
}

void TSMMultiplyWithConstant::CalculatePoint(const TPointInfoList &PointInfos, int32_t, double X)
{
    AddResultPoint(std::make_unique<TXYPoint>(X, PointInfos.front()->ConvertedValue() * GetSerieMath().Constant));
}
