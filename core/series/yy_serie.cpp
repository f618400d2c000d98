/*
 * Paints a straight regression line over the points and puts its equation into words. Nothing is
 * fitted here: a0, a1 and R2 are read from the data set as they stand. The casts to TYYDataSet
 * rest on the constructor, which demands that kind. Each point also has a DateTime, shown and
 * edited in table column 2 and written in the form the data set's X scale calls for.
 */
#include "core/series/yy_serie.h"

#include "core/axis/axis.h"
#include "core/datasets/yy_data_set.h"
#include "core/drawing/drawing_routines.h"
#include "core/format/date_time_format.h"
#include "core/format/elapsed_time_text.h"
#include "core/format/float_format.h"
#include "core/format/sysutils_format.h"
#include "core/points/yy_point.h"
#include "core/series/serie_kind_helpers.h"
#include "platform/base/rounding.h"
#include "platform/canvas/canvas.h"

#include <cmath>

TYYSerie::TYYSerie(TQyvDataSet *ADataSet)
    : TSerie(RequireDataSetKind<TYYDataSet>(ADataSet, "Exception:Not a TYYDataSet!"))
{
    PlotTypesSet = {ptypPoints};
}

std::unique_ptr<TSerieObject> TYYSerie::Create(TQyvDataSet *ADataSet) const
{
    return std::make_unique<TYYSerie>(ADataSet);
}

void TYYSerie::ForcePaint(TCanvas &Canvas, TColor AColor)
{
    TSerie::ForcePaint(Canvas, AColor);
    const TAxis *xAxis = GetUseXAxis();
    const TAxis *yAxis = GetUseYAxis();
    // Two end points describe the line only while both axes are linear, since on a logarithmic
    // axis it would be a curve. An empty data set has no X range to span.
    if (!FShowTrendLine || xAxis == nullptr || yAxis == nullptr || xAxis->GetLogarithmic() || yAxis->GetLogarithmic() ||
        GetDataSet()->Count() == 0)
        return;
    const auto &dataSet = static_cast<const TYYDataSet &>(*GetDataSet());
    // The line runs from the smallest to the largest X of the data and is not extended beyond
    // them.
    const double minX = dataSet.GetMinX_InDataSource();
    const double maxX = dataSet.GetMaxX_InDataSource();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // X is passed as the ordinal as well, so the end lands at its X value even where the axis
    // places points by ordinal. With a0 = 1 and a1 = 2, an X range of 0 to 10 gives a line from
    // (0, 1) to (10, 21).
    ValuesToXY(minX, minX, dataSet.a1 * minX + dataSet.a0, x1, y1);
    ValuesToXY(maxX, maxX, dataSet.a1 * maxX + dataSet.a0, x2, y2);
    Canvas.Pen().Color = AColor;
    Canvas.Pen().Width = UsedLineWidth();
    // The ends may lie outside the visible part, so the line is cut at the clip rectangle.
    DrawClippedLine(Canvas, x1, y1, x2, y2, GetClipRectInLocalCoordinates(), 0, 0);
}

namespace {

// "a0 + a1*X" with the sign of a1 as the operator, each figure in Pattern.
QString LineEquation(const TYYDataSet &DataSet, const QString &Pattern, const FormatSettings &Settings)
{
    const QString intercept = Format(Pattern, {DataSet.a0}, Settings);
    // The sign is already the operator, so the figure must be without it: a0 = 2 and a1 = -0.5
    // read "2 - 0.5*X" and not "2 - -0.5*X".
    const QString slope = Format(Pattern, {std::fabs(DataSet.a1)}, Settings);
    return QStringLiteral("Y = %1 %2 %3*X")
        .arg(intercept, DataSet.a1 < 0 ? QStringLiteral("-") : QStringLiteral("+"), slope);
}

} // namespace

QString TYYSerie::RegressionText() const
{
    const auto &dataSet = static_cast<const TYYDataSet &>(*GetDataSet());
    const FormatSettings &settings = GetFormatSettings();
    // The short form, with four significant figures: 0.123456 becomes 0.1235. SeriesInformation
    // uses the plain "%g" instead.
    return LineEquation(dataSet, QStringLiteral("%.4g"), settings) +
           Format(QStringLiteral(" (R\u00B2 = %.4g) "), {dataSet.R2}, settings);
}

QString TYYSerie::SeriesInformation(bool RichText) const
{
    const auto &dataSet = static_cast<const TYYDataSet &>(*GetDataSet());
    const FormatSettings &settings = GetFormatSettings();
    const QString lineEnd = QStringLiteral("\r\n");
    // The separate slope line keeps its sign, unlike the figure in the equation.
    return TSerie::SeriesInformation(RichText) + QStringLiteral("Regression: ") +
           LineEquation(dataSet, QStringLiteral("%g"), settings) + lineEnd +
           Format(QStringLiteral("Slope: %g"), {dataSet.a1}, settings) + lineEnd +
           Format(QStringLiteral("Intercept: %g"), {dataSet.a0}, settings) + lineEnd +
           Format(QStringLiteral("R\u00B2: %g"), {dataSet.R2}, settings) + lineEnd;
}

void TYYSerie::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    if (id == 24)
        AppendPointFromGroup<TYYPoint>(*this, VeltReader);
    else
        TSerie::ReadItemFromStream(id, VeltReader);
}

QString TYYSerie::DoGetCellCaption(int32_t columnNo) const
{
    return columnNo == 2 ? QStringLiteral("XValue") : TSerie::DoGetCellCaption(columnNo);
}

TSerieObjectCellValueDataType TYYSerie::DoGetCellValueType(int32_t columnNo) const
{
    return columnNo >= 2 ? cvtString : TSerie::DoGetCellValueType(columnNo);
}

TSerieObjectCellValueDataType TYYSerie::DoGetCellValue(const TXYPoint &aPoint, int32_t columnNo, QString &stringRes,
                                                       double &doubleRes) const
{
    const auto *point = dynamic_cast<const TYYPoint *>(&aPoint);
    // Column 2 of a point of another kind goes to the base class, as do all other columns.
    if (columnNo != 2 || point == nullptr)
        return TSerie::DoGetCellValue(aPoint, columnNo, stringRes, doubleRes);
    stringRes = XValueText(point->DateTime);
    return cvtString;
}

void TYYSerie::DoSetCellValue(TXYPoint &aPoint, int32_t columnNo, const QString &newStringValue, double newDoubleValue)
{
    auto *point = dynamic_cast<TYYPoint *>(&aPoint);
    // The new DateTime is taken from the number, although the column is shown as text. The string
    // is ignored here, so the caller must have converted it.
    if (columnNo == 2 && point != nullptr)
        point->DateTime = newDoubleValue;
    else
        TSerie::DoSetCellValue(aPoint, columnNo, newStringValue, newDoubleValue);
}

QString TYYSerie::XValueText(double DateTime) const
{
    // Several bases may be set: the last one tested wins.
    const TQyvDataSetCalculationBase base = GetDataSet()->GetDataSetCalculationBase();
    const FormatSettings &settings = GetFormatSettings();
    // Stays empty if none of the four scales is set. With both the ordinal and the value scale
    // set, 2.5 is first rounded to a whole number and then replaced by the full value.
    QString text;
    if (base.Contains(dsciOrdinalXScale))
        text = IntToStr(Round(DateTime));
    if (base.Contains(dsci1900DateTimeXScale))
        text = FormatDateTime(QStringLiteral("ddddd tt"), DateTime, settings);
    if (base.Contains(dsciRelativeDateTimeXScale)) {
        // The unit comes from the Y axis, not the X axis, and is seconds when the series has no Y
        // axis.
        const TIncreasingTimeScaleUnit unit =
            GetUseYAxis() != nullptr ? GetUseYAxis()->GetIncreasingTimeScaleUnit() : itsuSeconds;
        text = ElapsedTimeToText(DateTime, unit, true, settings).Text;
    }
    if (base.Contains(dsciValueXScale))
        text = FloatToStr(DateTime, settings);
    return text;
}
