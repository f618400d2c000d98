/*
 * Builds the warning for a series whose smallest or largest Y value its axis cannot place; an
 * empty string means nothing to report.
 */
#include "plot/control/unscalable_values_note.h"

#include "core/axis/axis.h"
#include "core/axis/axis_labels.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie_object.h"

#include <cmath>

QString UnscalableValuesNote(const TSerieObject &Serie)
{
    // Checked first, so that no extremes are judged for a series without points.
    if (!Serie.GetUseYAxis() || Serie.GetDataSet()->Count() == 0)
        return {};
    const double low = Serie.GetMinY();
    const double high = Serie.GetMaxY();
    // The limit itself still fits: a maximum of exactly kAxisLargestValue gives no note.
    const auto placeable = [](double v) { return std::isfinite(v) && std::fabs(v) <= kAxisLargestValue; };
    if (placeable(low) && placeable(high))
        return {};
    // The numbers as the axes would write theirs.
    const FormatSettings &settings = Serie.GetFormatSettings();
    return QStringLiteral("\"%1\": values from %2 to %3 lie beyond what the axis can show")
        .arg(Serie.GetCaption(), AxisNumberText(low, settings), AxisNumberText(high, settings));
}
