// The plot's display states and the property setters with side effects: synchronisation,
// the index-100 display, the X axis format and the flags that change layout or selection.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/datasets/qyv_data_set.h"
#include "core/series/serie.h"
#include "core/series/sync_displayed_arrow.h"
#include "plot/control/axis_hint_window.h"
#include "plot/control/entire_plot_symbol.h"
#include "plot/control/plot_area.h"
#include "plot/control/serie_caption.h"
#include "plot/layout/plot_layout_default.h"
#include "plot/layout/plot_layout_separate_curves.h"

#include <algorithm>

namespace {

// Series whose dynamic type is not TSerie are dropped and the rest keep their list order. The
// vector holds plain pointers into the list without owning them, so it must not outlive those
// series.
std::vector<TSerie *> PlainSeries(const TSerieList &Series)
{
    std::vector<TSerie *> plain;
    for (TSerieObject *serie : Series.Items())
        if (auto *s = dynamic_cast<TSerie *>(serie))
            plain.push_back(s);
    return plain;
}

// The plot's own changes of its X axis are not reported again as changes the axis made itself.
template <typename F>
void WithoutAxisFormatReport(TAxis &Axis, F &&Change)
{
    const TAxisNotifyEvent report = Axis.GetOnAxisFormatChanged();
    Axis.SetOnAxisFormatChanged({});
    try {
        Change();
    } catch (...) {
        Axis.SetOnAxisFormatChanged(report);
        throw;
    }
    Axis.SetOnAxisFormatChanged(report);
}

} // namespace

// With AutomaticUpdatePlot off, the setters that end here only store their value, and neither
// layout nor picture follows until something else arranges and repaints. Layout goes first so that
// the repaint uses the new axis positions.
void TQyvObjectPlot::UpdateIfAutomatic()
{
    if (!AutomaticUpdatePlot)
        return;
    ArrangeAllAxis();
    Invalidate();
}

// Flags -------------------------------------------------------------------------------------------

void TQyvObjectPlot::SetAddingPointsGraphically(bool Value)
{
    FAddingPointsGraphically = Value;
    // Entering the mode starts with nothing selected and no target series. Leaving it keeps both
    // as they are.
    if (Value) {
        ClearActivePlotObjects();
        AddingPointsGraphicallySeries = nullptr;
    }
}

void TQyvObjectPlot::SetUsingEvents(bool Value)
{
    FUsingEvents = Value;
    if (Value)
        ClearActivePlotObjects();
}

void TQyvObjectPlot::SetMultiSelect(bool Value)
{
    FMultiSelect = Value;
    // Only switching off drops the selection, since several objects may be selected by then.
    // Switching on keeps what is already active.
    if (!Value) {
        ClearActivePlotObjects();
        Invalidate();
    }
}

void TQyvObjectPlot::SetEnableMarkRect(bool Value)
{
    // An unchanged value must stop here, or a repeated true would call CreateMarchingAnts a second
    // time.
    if (Value == FEnableMarkRect)
        return;
    FEnableMarkRect = Value;
    // Marking a rectangle excludes area marking and moving series, so those flags are cleared.
    // They are not remembered: switching this mode off leaves all three false.
    if (Value) {
        EnableMarkPlotArea = false;
        EnableMoveSerieX = false;
        EnableMoveSerieY = false;
        CreateMarchingAnts();
    } else {
        FreeMarchingAnts();
    }
}

void TQyvObjectPlot::SetBevelWidth(uint8_t Value)
{
    FBevelWidth = Value;
    UpdateIfAutomatic();
}

void TQyvObjectPlot::SetCtrl3D(bool Value)
{
    FCtrl3D = Value;
    UpdateIfAutomatic();
}

void TQyvObjectPlot::SetDisplayLastValue(bool Value)
{
    FDisplayLastValue = Value;
    UpdateIfAutomatic();
}

void TQyvObjectPlot::SetShowAxisLabel(bool Value)
{
    FShowAxisLabel = Value;
    for (TAxis *axis : FYAxis.Items())
        axis->SetShowAxisLabel(Value);
    // An X axis shows its label only while its format is sacValue, so with Value true an X axis in
    // sacElapsedTime still gets false. Y axes take the value as it is.
    for (TAxis *axis : FXAxis.Items())
        axis->SetShowAxisLabel(Value && axis->GetAxisFormat() == sacValue);
    UpdateIfAutomatic();
}

void TQyvObjectPlot::SetShowEntirePlotSymbol(bool Value)
{
    FShowEntirePlotSymbol = Value;
    ShowEntirePlotSymbolBitmap = Value ? EntirePlotSymbol() : QImage();
    UpdateIfAutomatic();
}

bool TQyvObjectPlot::GetShowSerieCaptionValues() const { return FSerieCaption->GetShowValues(); }

void TQyvObjectPlot::SetShowSerieCaptionValues(bool Value)
{
    FSerieCaption->SetShowValues(Value);
    // While an area of the plot is marked, the caption strings are kept even though the values are
    // hidden.
    if (!Value && !FPlotAreaHasBeenMarked)
        for (TSerieObject *serie : FSeries.Items())
            serie->CaptionDisplayString.clear();
    UpdateIfAutomatic();
}

void TQyvObjectPlot::SetShowXAxisHintWindow(bool Value)
{
    FShowXAxisHintWindow = Value;
    // Both hint settings share one shadow flag, so it is computed from the two together: switching
    // X off while Y is on leaves it true.
    FPlotArea->SetUseAsPermanentShadow(FShowXAxisHintWindow || FShowYAxisHintWindow);
    Invalidate();
}

void TQyvObjectPlot::SetShowYAxisHintWindow(bool Value)
{
    FShowYAxisHintWindow = Value;
    FPlotArea->SetUseAsPermanentShadow(FShowXAxisHintWindow || FShowYAxisHintWindow);
    // The repaint below leaves no box on the picture.
    if (!Value)
        YAxisHintWindowList.clear();
    Invalidate();
}

void TQyvObjectPlot::SetSeparateCurves(bool Value)
{
    FSeparateCurves = Value;
    // The assignment destroys the previous layout engine, even when Value has not changed, so no
    // pointer to it may be kept across this call. The axes are then arranged by the new engine
    // regardless of AutomaticUpdatePlot.
    if (Value)
        PlotLayoutEngine = std::make_unique<TSeparateCurves>();
    else
        PlotLayoutEngine = std::make_unique<TDefPlotLayout>();
    ArrangeAllAxis();
    Invalidate();
}

// Synchronisation --------------------------------------------------------------------------------

void TQyvObjectPlot::SetPlotSynchronizeState(TSeriesSynchronizeState Value)
{
    TAxis *xAxis = FXAxis.Get(0);
    // A plot without an X axis or already in the requested state is left alone. An axis in
    // sacValue cannot enter synchronisation, but a return to ssNormal is still let through.
    if (!xAxis || Value == FPlotSynchronizeState || (Value != ssNormal && xAxis->GetAxisFormat() == sacValue))
        return;
    // Only the step from ssSynchronizing to ssSynchronized commits the arrows' times as sync
    // points. The handler can set modify to false, which discards the edited times but does not
    // stop the change of state. Series without an arrow keep their sync point.
    if (Value == ssSynchronized && FPlotSynchronizeState == ssSynchronizing) {
        bool modify = true;
        if (OnEditedSyncPoints)
            OnEditedSyncPoints(modify);
        if (modify) {
            for (TSerieObject *serie : FSeries.Items()) {
                if (const TSyncDisplayedArrow *arrow = serie->GetSyncDisplayedArrow()) {
                    serie->SetSyncPoint(arrow->DisplayedSyncronizationTime);
                    serie->GetDataSet()->SetIsSyncPointDefined(true);
                }
            }
        }
    }
    FPlotSynchronizeState = Value;
    for (TSerieObject *serie : FSeries.Items()) {
        // The arrow is fetched and unregistered before the series changes state, while the series
        // can still hand it out.
        if (Value == ssNormal)
            RemoveObjectNotification(serie->GetSyncDisplayedArrow());
        serie->SetSynchronizeState(Value);
    }
    // Synchronised curves are compared by elapsed time, so a date axis is switched over. On the
    // way back, dates return only if every attached series supports them; one series without
    // sac1900DateTime keeps the current format.
    if (Value != ssNormal) {
        if (xAxis->GetAxisFormat() == sac1900DateTime)
            xAxis->SetAxisFormat(sacElapsedTime);
    } else {
        bool allDateTime = true;
        for (int32_t i = 0; i < xAxis->AttachedSeriesCount(); ++i)
            if (!xAxis->GetAttachedSeries(i)->GetDataSet()->GetSupportedAxisFormats_X().Contains(sac1900DateTime))
                allDateTime = false;
        if (allDateTime)
            xAxis->SetAxisFormat(sac1900DateTime);
    }
    // Offsets depend on the sync points and format settled above, and the zoom on the offsets, so
    // this order matters.
    RealignAllXOffsets();
    AutoZoomXAxis();
    ArrangeAllAxis();
    Invalidate();
}

// Index 100 --------------------------------------------------------------------------------------

void TQyvObjectPlot::SetPlotIndex100State(TPlotIndex100State Value)
{
    if (Value == FPlotIndex100State)
        return;
    FPlotIndex100State = Value;
    const std::vector<TSerie *> plain = PlainSeries(FSeries);
    for (TSerie *serie : plain)
        serie->SetUseIndex100(Value == pisIndexed);
    // The series have already stopped indexing here, and LeaveIndexedState takes over the rest, so
    // none of the axis merging below runs.
    if (Value == pisNormal) {
        LeaveIndexedState();
        return;
    }
    for (TAxis *axis : FXAxis.Items())
        RemoveObjectNotification(axis);
    for (TAxis *axis : FYAxis.Items())
        RemoveObjectNotification(axis);
    // The series move to the first Y axis before the others are freed, so that they do not refer
    // to a deleted axis. Freeing from the end keeps index 0 in place: of three axes, index 2 goes
    // first, then index 1.
    if (TAxis *first = FYAxis.Get(0)) {
        for (TSerie *serie : plain)
            serie->SetUseYAxis(first);
        while (FYAxis.Count() > 1)
            FreeAxis(FYAxis, FYAxis.Get(FYAxis.Count() - 1));
    }
    FIndicateIndex100 = true;
    // The ranges are recalculated after the merge because the remaining axis now has to cover the
    // series it took over.
    RecalcAllMaxAndMinsForTheAxes();
    ArrangeAllAxis();
    Invalidate();
}

// X axis format ----------------------------------------------------------------------------------

void TQyvObjectPlot::SetXAxisFormat(TSerieAxisCapabilities Value)
{
    TAxis *xAxis = FXAxis.Get(0);
    const TTheSerieAxisCapabilities possible = GetPossibleXAxisFormat();
    // Date and elapsed time stand in for each other: if only sac1900DateTime is possible,
    // sacElapsedTime is accepted too, and the reverse. Other formats must be in the set
    // themselves.
    const bool accepted = possible.Contains(Value) || (Value == sac1900DateTime && possible.Contains(sacElapsedTime)) ||
                          (Value == sacElapsedTime && possible.Contains(sac1900DateTime));
    if (!xAxis || !accepted)
        return;
    // Synchronisation ends first, which may itself change the axis format. The handler called
    // further down therefore receives the format left by this step as the old one.
    SetPlotSynchronizeState(ssNormal);
    if (Value == sacElapsedTime) {
        for (TSerieObject *serie : FSeries.Items()) {
            TQyvDataSet &dataSet = *serie->GetDataSet();
            // The series counts from its first sample, without that becoming a chosen sync point.
            if (dataSet.GetSupportedAxisFormats_X().Contains(sac1900DateTime) && dataSet.Count() > 0 &&
                !dataSet.GetIsSyncPointDefined())
                dataSet.SetTheSyncPoint(dataSet.GetMinX_InDataSource());
        }
        WithoutAxisFormatReport(*xAxis, [xAxis] { xAxis->SetIncreasingTimeScaleUnit(itsuHours); });
    }
    bool allow = true;
    if (OnXAxisFormatChanged)
        OnXAxisFormatChanged(this, xAxis->GetAxisFormat(), Value, allow);
    // A refusal by the handler skips only this assignment; the offsets, zoom and layout that
    // follow are still redone.
    if (allow)
        WithoutAxisFormatReport(*xAxis, [xAxis, Value] { xAxis->SetAxisFormat(Value); });
    // A series with an analysis delay is shown earlier by it, as when it came onto the plot.
    for (TSerieObject *serie : FSeries.Items())
        serie->GetDataSet()->SetOffSetX(-serie->GetDataSet()->GetAnalysisDelay());
    RealignAllXOffsets();
    AutoZoomXAxis();
    xAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    ArrangeAllAxis();
    Invalidate();
}
