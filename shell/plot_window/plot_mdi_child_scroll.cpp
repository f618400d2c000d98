// The time scroll bar under the plot: it offers the series' range beyond the visible interval.

#include "core/axis/axis.h"
#include "core/format/date_time_format.h"
#include "core/format/format_settings.h"
#include "platform/base/rounding.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QToolTip>
#include <cmath>

namespace {

// Number of bar steps that make up one visible interval. One step therefore moves the plot by a
// twentieth of what it shows.
constexpr int32_t ScrollPageSize = 20;
// A start closer than this (in days) to the axis's is left as it is.
constexpr double ScrollTolerance = 0.0001;

} // namespace

TPlotMDIChild::TScrollSpans TPlotMDIChild::ScrollSpans() const
{
    TScrollSpans s;
    Plot->GetTotalScrollInterval(s.StartTotal, s.EndTotal, s.StartAxis, s.EndAxis, s.StartSeries, s.EndSeries);
    return s;
}

// Carries the axis's position over to the bar; ScrollBarTimeScroll goes the other way.
void TPlotMDIChild::PlotTimeIntervalChanged()
{
    const TAxis *xAxis = Plot->GetXAxis().Get(0);
    const TScrollSpans s = ScrollSpans();
    const double axisSpan = s.EndAxis - s.StartAxis;
    const double total = s.EndTotal - s.StartTotal;
    // There is something to scroll to only when the series reach beyond the axis on at least one
    // side.
    const bool stickOut = s.StartSeries < s.StartAxis || s.EndSeries > s.EndAxis;
    // Both spans are divisors below, so they must be above zero. A tiny axis span can still make
    // the quotient overflow, which the last test catches before it is turned into an integer.
    const bool enabled = xAxis && xAxis->GetAxisFormat() != sacValue && stickOut && axisSpan > 0 && total > 0 &&
                         std::isfinite(total / axisSpan);
    ScrollBarTime->setEnabled(enabled);
    panelXInterval->setVisible(enabled);
    if (!enabled)
        return;
    // With 10 days in total and 2 of them visible, max is 20 * 10 / 2 = 100. A visible part that
    // starts 4 days in gives position 40.
    const auto max = static_cast<int32_t>(Round(ScrollPageSize * total / axisSpan));
    const auto position = static_cast<int32_t>(Round((s.StartAxis - s.StartTotal) * max / total));
    // Keeps the new limits and value from being reported as a scroll by the user, which would move
    // the axis again.
    const QSignalBlocker quiet(ScrollBarTime);
    ScrollBarTime->setSingleStep(1);
    ScrollBarTime->setPageStep(ScrollPageSize);
    ScrollBarTime->setMinimum(0);
    // The bar's Max counts the page in; Qt's maximum is the last position of the page's start.
    ScrollBarTime->setMaximum(std::max(0, max + 1 - ScrollPageSize));
    // Kept because the bar's own maximum is smaller (81 for a max of 100), while turning a
    // position back into a time needs the full number.
    FScrollBarTimeMax = max;
    ScrollBarTime->setValue(position);
    ScrollBarTime->show();
}

// Turns the bar's position into the start of the axis and leaves the visible span as it is.
void TPlotMDIChild::ScrollBarTimeScroll()
{
    TAxis *xAxis = Plot->GetXAxis().Get(0);
    const int32_t max = FScrollBarTimeMax;
    const int32_t position = ScrollBarTime->value();
    if (!xAxis || max <= 0)
        return;
    const TScrollSpans s = ScrollSpans();
    const double axisSpan = s.EndAxis - s.StartAxis;
    const double margin = axisSpan * 5 / 100;
    // The reverse of the sum in PlotTimeIntervalChanged: position 40 of 100 over 10 days gives a
    // start 4 days in.
    double start = s.StartTotal + position * (s.EndTotal - s.StartTotal) / max;
    // Neither end of the view may pass the series by more than 5 percent of the visible span, 0.1
    // day when 2 days are shown. If both limits cannot be met, the one at the right end wins, as
    // it comes last.
    start = std::max(start, s.StartSeries - margin);
    start = std::min(start, s.EndSeries + margin - axisSpan);
    const FormatSettings settings = xAxis->GetFormatSettings();
    const QString hint = FormatDateTime(QStringLiteral("ddddd tt"), start, settings) + QStringLiteral(" - ") +
                         FormatDateTime(QStringLiteral("ddddd tt"), start + axisSpan, settings);
    ScrollBarTime->setToolTip(hint);
    QToolTip::showText(QCursor::pos(), hint, ScrollBarTime);
    TAxisAutomaticScale flags = xAxis->GetAutomaticScale();
    // The automatic flags are cleared before the start is set. A difference within the tolerance,
    // under nine seconds, touches neither.
    if (std::abs(xAxis->GetStartValue() - start) > ScrollTolerance) {
        flags.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinFirst);
        flags.Exclude(TAxisAutomaticScaleTypes::TimeAutomaticMinLast);
        xAxis->SetAutomaticScale(flags);
        xAxis->SetStartValue(start);
    }
    // The same number as the bar's maximum, 81 in the example. Reaching it turns the flag for
    // following the last value back on, with the signal blocked so that setting the bar does not
    // call this method again.
    const int32_t rightEnd = max + 1 - ScrollPageSize;
    if (position >= rightEnd) {
        const QSignalBlocker quiet(ScrollBarTime);
        ScrollBarTime->setValue(rightEnd);
        flags = xAxis->GetAutomaticScale();
        flags.Include(TAxisAutomaticScaleTypes::TimeAutomaticMinLast);
        xAxis->SetAutomaticScale(flags);
    }
    Plot->Invalidate();
}
