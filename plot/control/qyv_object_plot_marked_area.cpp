#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/axis/axis_labels.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "core/series/yy_serie.h"
#include "platform/canvas/canvas.h"
#include "plot/control/serie_caption.h"

#include <algorithm>

namespace {

// The colour the band of a marked time area combines with the picture in XOR.
constexpr TColor MarkedBandColor = 0x224242;

// Appended to a series' unit for the area under its curve on a time scale.
const QString strPerHour = QStringLiteral("*h");
const QString strHour = QStringLiteral("h");

} // namespace

TRect TQyvObjectPlot::DrawMarkedTimeArea(TCanvas &Canvas, double TimeA, double TimeB)
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return TRect{};
    const TRect plotRect = PlotRectangle();
    int32_t left = xAxis->GetXValue(TimeA, 0);
    int32_t right = xAxis->GetXValue(TimeB, 0);
    if (left > right)
        std::swap(left, right);
    left = std::max(left, plotRect.Left);
    right = std::min(right, plotRect.Right);
    if (right <= left)
        return TRect{};
    const TPen pen = Canvas.Pen();
    const TBrush brush = Canvas.Brush();
    // A clear pen leaves the right and bottom edge out of the fill: one more pixel each.
    Canvas.Pen() = TPen{clBlack, 1, psClear, pmXor};
    Canvas.Brush() = TBrush{MarkedBandColor, bsSolid};
    Canvas.Rectangle(TRect{left, plotRect.Top, right + 1, plotRect.Bottom + 1});
    Canvas.Pen() = pen;
    Canvas.Brush() = brush;
    return TRect{left, plotRect.Top, right, plotRect.Bottom};
}

void TQyvObjectPlot::DrawMarkedTimeBand(double TimeA, double TimeB)
{
    const TRect band = DrawMarkedTimeArea(GetCanvas(), TimeA, TimeB);
    if (!band.IsEmpty())
        ShowOverlay(band);
}

void TQyvObjectPlot::SetPlotAreaHasBeenMarked(bool Value)
{
    if (Value == FPlotAreaHasBeenMarked)
        return;
    FPlotAreaHasBeenMarked = Value;
    DoPlotAreaMarkChange();
}

void TQyvObjectPlot::DoPlotAreaMarkChange()
{
    // Unmarked, no series keeps an area text that no longer holds. Pairs of Y against Y have no
    // area: they show their straight line instead.
    for (TSerieObject *serie : FSeries.Items()) {
        const bool sorted = dynamic_cast<const TSerie *>(serie) && !serie->GetDataSet()->GetInhibitSort();
        const auto *pairs = dynamic_cast<const TYYSerie *>(serie);
        if (!FPlotAreaHasBeenMarked)
            serie->CaptionDisplayString = QString();
        else if (pairs)
            serie->CaptionDisplayString = pairs->RegressionText();
        else
            serie->CaptionDisplayString = sorted ? AreaText(*serie) : QString();
    }
    // A text that outgrows its box (or a box its text no longer needs) gets the strip laid out
    // anew; the plot under it only when the strip's height changes with it. Otherwise only the
    // value lines change.
    const std::vector<TSerieObject *> series = FSeries.Items();
    std::vector<TRect> boxes;
    for (const TSerieObject *serie : series)
        boxes.push_back(serie->CaptionRect);
    const int32_t height = FSerieCaption->GetHeight();
    FSerieCaption->Arrange();
    bool rearranged = false;
    for (size_t i = 0; i < series.size() && !rearranged; ++i)
        rearranged = !(boxes[i] == series[i]->CaptionRect);
    if (!rearranged) {
        FSerieCaption->PaintValues();
        ShowOverlay(FSerieCaption->GetBoundsRect());
    } else if (FSerieCaption->GetHeight() == height) {
        FSerieCaption->Paint();
        ShowOverlay(FSerieCaption->GetBoundsRect());
    } else {
        ArrangeAllAxis();
        Invalidate();
    }
    if (OnPlotAreaMarkChange)
        OnPlotAreaMarkChange(this);
}

QString TQyvObjectPlot::AreaText(const TSerieObject &Serie) const
{
    double auc = 0;
    if (!Serie.CalcAUCInHours(GetFirstMarkedTime(), GetLastMarkedTime(), auc))
        return QString();
    QString unit = Serie.GetDataSet()->GetUnitInUseY();
    const TSerieAxisCapabilities format = Serie.GetUsedPlotFormat();
    if (format == sacValue || format == sacOrdinal)
        auc /= 24;
    else
        unit = unit.isEmpty() ? strHour : unit + strPerHour;
    // The number as the axes write theirs: 87650 stays 87650, not 8.765E004.
    return strAUC + u' ' + AxisNumberText(auc, Serie.GetFormatSettings()) + QStringLiteral(" (") + unit +
           QStringLiteral(") ");
}
