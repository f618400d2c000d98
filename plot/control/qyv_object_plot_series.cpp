// Series and axes of the plot control: how series arrive, line up in time, leave, reorder and
// move between Y axes.

#include "plot/control/qyv_object_plot.h"

#include "core/axis/axis.h"
#include "core/points/event_point.h"
#include "core/series/serie.h"
#include "platform/base/exception.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "plot/control/plot_area.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The two formats that show time. A data set supporting either one is treated as time data when
// formats are matched below.
const TTheSerieAxisCapabilities TimeFormats{sac1900DateTime, sacElapsedTime};

bool HasPoints(const TSerieObject &Serie) { return Serie.GetDataSet()->Count() > 0; }

// Only series shown against the X axis with points of their own have a time to line up with.
bool IsTimeReference(const TSerieObject &Serie, const TAxis *XAxis)
{
    return XAxis && Serie.GetUseXAxis() == XAxis && HasPoints(Serie);
}

// The stored X ranges of both series meet, both ends included.
bool RawXRangesOverlap(const TSerieObject &A, const TSerieObject &B)
{
    const TQyvDataSet &a = *A.GetDataSet();
    const TQyvDataSet &b = *B.GetDataSet();
    // Ranges 10 to 20 and 20 to 30 overlap, as they share 20. The offsets play no part, so the
    // answer does not depend on how the series are shown at present.
    return a.GetMinX_InDataSource() <= b.GetMaxX_InDataSource() && b.GetMinX_InDataSource() <= a.GetMaxX_InDataSource();
}

// Shows a series where an overlapping one is shown, or else moves its first day onto
// ReferenceDay by whole days; either way the analysis delay is taken off.
void SetAlignedXOffset(TQyvDataSet &DataSet, const TSerieObject *Overlapping, int64_t ReferenceDay)
{
    // An offset is added to a stored X to get the shown one. With a delay of 0.25, a first stored
    // X of 44990.5 and reference day 45000, the offset is 45000 - 44990 - 0.25 = 9.75 and the
    // series starts at 45000.25. With an overlapping series whose offset is 9.75, that rounds to
    // 10 whole days before this data set's own delay is subtracted.
    const double delay = DataSet.GetAnalysisDelay();
    if (Overlapping)
        DataSet.SetOffSetX(static_cast<double>(Round(Overlapping->GetDataSet()->GetOffSetX())) - delay);
    else
        DataSet.SetOffSetX(static_cast<double>(ReferenceDay - Trunc(DataSet.GetMinX_InDataSource())) - delay);
}

} // namespace

// Arrival ----------------------------------------------------------------------------------------

TSerieObject *TQyvObjectPlot::AttachNewSerieToNewYAxis(std::unique_ptr<TSerieObject> NewSerie)
{
    if (!NewSerie)
        return nullptr;
    // The reference outlives the move of the pointer into the plot further down, and is what the
    // rest of the method works with.
    TSerieObject &serie = *NewSerie;
    TQyvDataSet &dataSet = *serie.GetDataSet();
    serie.SetSynchronizeState(FPlotSynchronizeState);

    TAxis *xAxis = FXAxis.Get(0);
    const bool newXAxis = xAxis == nullptr;
    if (newXAxis) {
        // The first series has no other to line up with, so only its analysis delay is taken off.
        // The axis starts along the bottom of the plot area and gets its format further down.
        dataSet.SetOffSetX(-dataSet.GetAnalysisDelay());
        const TRect area = FPlotArea->GetBoundsRect();
        const int32_t y = area.Top + area.Height();
        auto axis =
            std::make_unique<TAxis>(&GetCanvas(), TPoint{area.Left, y}, TPoint{area.Left + area.Width() + 20, y});
        axis->SetShowAxisLabel(false);
        xAxis = FXAxis.Add(std::move(axis));
    }

    // Stays null for a series that is not plain and for one joining the shared axis of the indexed
    // display; the axis set-up after the attaching is then skipped.
    TAxis *newYAxis = nullptr;
    if (auto *plain = dynamic_cast<TSerie *>(&serie)) {
        plain->SetUseIndex100(FPlotIndex100State == pisIndexed);
        // In the indexed display all plain series share the one Y axis.
        if (FPlotIndex100State != pisIndexed || FYAxis.Count() == 0)
            newYAxis = CreateNewYAxis();
    }

    // S holds what the new data set can show, P what the X axis can already take, and F the
    // formats common to both. An axis already in use keeps its format when S contains it, and is
    // only switched when it does not.
    const TTheSerieAxisCapabilities S = dataSet.GetSupportedAxisFormats_X();
    if (xAxis->AttachedSeriesCount() > 0) {
        if (!S.Contains(xAxis->GetAxisFormat())) {
            const TTheSerieAxisCapabilities P = GetPossibleXAxisFormat();
            TTheSerieAxisCapabilities F = S * P;
            if (F.IsEmpty()) {
                UIServices().ShowMessage(QCoreApplication::translate("TQyvObjectPlot", "Incompatible"), mtCustom);
            } else {
                // When both sides know some form of time, both time formats become candidates,
                // even if just one was common. An axis already showing elapsed time then loses the
                // date format again, so it is not turned back into a calendar axis.
                if (!(P * TimeFormats).IsEmpty() && !(S * TimeFormats).IsEmpty())
                    F = F + TimeFormats;
                if (xAxis->GetAxisFormat() == sacElapsedTime)
                    F.Exclude(sac1900DateTime);
                ChooseXAxisFormat(*xAxis, F, serie);
                // Offsets depend on the axis format, so the series already shown are realigned
                // once the format is settled, and the axis is scaled after that.
                RealignAllXOffsets();
                AutoZoomXAxis();
            }
        }
    } else {
        const TSerieAxisCapabilities U = serie.GetUsedPlotFormat();
        // An unused axis takes the series' own plot format if the data supports it. Elapsed time
        // also passes when the data has dates only: U elapsed with S holding just sac1900DateTime
        // gives the set {elapsed}, where passing S would have chosen dates.
        const bool keepUsed =
            U != sac1900DateTime && (S.Contains(U) || (U == sacElapsedTime && S.Contains(sac1900DateTime)));
        ChooseXAxisFormat(*xAxis, keepUsed ? TTheSerieAxisCapabilities{U} : S, serie);
    }

    // Done while the new series is still outside FSeries, so it is compared with the others and
    // cannot become its own reference.
    if (FSeries.SerieCount() > 0 && xAxis->GetAxisFormat() == sac1900DateTime)
        AlignNewSerieOffset(serie);

    // The last Y axis is the one just created, or the shared one in the indexed display. A series
    // that is not plain ignores the number, so -1 without any Y axis does no harm.
    AttachNewSerie(std::move(NewSerie), 0, FYAxis.Count() - 1);

    if (newYAxis) {
        const TTheSerieAxisCapabilities yFormats = dataSet.GetSupportedAxisFormats_Y();
        if (!(yFormats * TimeFormats).IsEmpty())
            newYAxis->SetAxisFormat(sac1900DateTime);
        else if (yFormats.Contains(sacOrdinal))
            newYAxis->SetAxisFormat(sacOrdinal);
        else
            newYAxis->SetAxisFormat(sacValue);
        // The handler runs after the format is chosen and before the scaling, so automatic scale
        // settings it changes take effect at once. True is passed for a new axis; the zoom methods
        // pass false.
        if (OnUpdateAxisSettings)
            OnUpdateAxisSettings(this, true, newYAxis);
        newYAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    if (newXAxis) {
        if (xAxis->GetAxisFormat() == sacElapsedTime)
            xAxis->AutosetIncreasingTimeScaleUnit();
        if (OnUpdateAxisSettings)
            OnUpdateAxisSettings(this, true, xAxis);
        xAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    return &serie;
}

TSerieObject *TQyvObjectPlot::AttachNewSerie(std::unique_ptr<TSerieObject> NewSerie, int32_t XAxisNo, int32_t YAxisNo)
{
    if (!NewSerie)
        return nullptr;
    // Taken before the move below, which leaves NewSerie empty. The axes are attached before
    // SerieAdded runs, because that rescales the axes the series reports.
    TSerieObject &serie = *NewSerie;
    AttachToAxes(serie, XAxisNo, YAxisNo);
    FSeries.Add(std::move(NewSerie));
    SerieAdded(serie);
    return &serie;
}

void TQyvObjectPlot::AttachNewSerie(TSerieObject *SerieOnThePlot, int32_t XAxisNo, int32_t YAxisNo)
{
    // Only series the plot owns can be moved; anything else has no owner here.
    if (FSeries.Contains(SerieOnThePlot))
        AttachToAxes(*SerieOnThePlot, XAxisNo, YAxisNo);
}

void TQyvObjectPlot::AttachToAxes(TSerieObject &Serie, int32_t XAxisNo, int32_t YAxisNo)
{
    // The selection is dropped whenever a series is attached, also when a series already on the
    // plot is only moved to other axes.
    ClearActivePlotObjects();
    // The plot's canvas: the painting points every series at its back buffer.
    Serie.SetUseCanvas(&GetCanvas());
    Serie.SetPlotAreaInSuperCoordinates(FPlotArea->GetBoundsRect());
    Serie.SetSynchronizeState(FPlotSynchronizeState);
    TAxis *xAxis = FXAxis.Get(XAxisNo);
    Serie.SetUseXAxis(xAxis);
    // The X axis carries its label only for plain values, and then only if labels are switched on;
    // a time axis has none.
    if (xAxis)
        xAxis->SetShowAxisLabel(xAxis->GetAxisFormat() == sacValue && FShowAxisLabel);
    if (auto *plain = dynamic_cast<TSerie *>(&Serie)) {
        plain->SetUseIndex100(FIndicateIndex100);
        Serie.SetUseYAxis(FYAxis.Get(YAxisNo));
    } else {
        // Only plain series are drawn against a Y axis; the others, such as event series,
        // explicitly have none, whatever YAxisNo says.
        Serie.SetUseYAxis(nullptr);
    }
}

TAxis *TQyvObjectPlot::CreateNewYAxis()
{
    // The end points are provisional and only make the axis vertical. Callers finish with
    // LayOutRecolourRepaint, which arranges the axes.
    auto axis = std::make_unique<TAxis>(&GetCanvas(), TPoint{0, 0}, TPoint{0, 10});
    axis->SetShowAxisLabel(FShowAxisLabel);
    axis->SetLabelPosition(lpRight);
    return FYAxis.Add(std::move(axis));
}

bool TQyvObjectPlot::CreateNewSerie(const std::vector<double> &XValues, const std::vector<double> &YValues)
{
    // Unequal lengths throw to the caller, as the check stands outside the try; failures while
    // building or attaching the series are answered with false instead. Two empty lists pass and
    // give a series without points.
    if (XValues.size() != YValues.size())
        throw Exception(QStringLiteral("Exception: Olika längd"));
    try {
        auto serie = std::make_unique<TSerie>(nullptr);
        for (size_t i = 0; i < XValues.size(); ++i)
            serie->AddPoint(std::make_unique<TXYPoint>(XValues[i], YValues[i]), false);
        // The data information is updated once after the last point, and before the attaching,
        // which reads the ranges of the data set.
        serie->GetDataSet()->UpdateDataInformation(nullptr, nullptr);
        AttachNewSerieToNewYAxis(std::move(serie));
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TQyvObjectPlot::SerieAdded(TSerieObject &Serie)
{
    const TQyvDataSetChangedEvent handler(this, &TQyvObjectPlot::DataSetChanged);
    // Subscribed once per data set, however many of its series the plot shows.
    Serie.GetDataSet()->SetEditingDataChangedCallback(this, handler, handler);
    // A series without a Y axis gives null here, which is accepted. Scaling comes before the
    // layout, and OnAddSerie last, so its receiver finds the series attached, scaled and laid out.
    RecalcMaxAndMinsForThisAxis(Serie.GetUseYAxis());
    RecalcMaxAndMinsForThisAxis(Serie.GetUseXAxis());
    LayOutRecolourRepaint();
    if (OnAddSerie)
        OnAddSerie(&Serie);
}

// X format and offsets -----------------------------------------------------------------------------

void TQyvObjectPlot::ChooseXAxisFormat(TAxis &XAxis, TTheSerieAxisCapabilities F, TSerieObject &NewSerie)
{
    // The first match wins in the order date, elapsed, value, ordinal: a set with both dates and
    // values gives a date axis. An empty set leaves the format alone.
    if (F.Contains(sac1900DateTime)) {
        XAxis.SetAxisFormat(sac1900DateTime);
        // Dates give way to elapsed time when the series is shown synchronised or its data set was
        // calculated on a synchronised base. In the latter case the axis first gets the range from
        // 0 to the series' largest X.
        if (NewSerie.GetSynchronizeState() != ssNormal) {
            XAxis.SetAxisFormat(sacElapsedTime);
        } else if (NewSerie.GetDataSet()->GetDataSetCalculationBase().Contains(dsciSynchronized)) {
            XAxis.SetStartValue(0);
            XAxis.SetInterval(NewSerie.GetMaxX());
            XAxis.SetAxisFormat(sacElapsedTime);
        } else {
            // A provisional range of half a day from now, since TDateTime counts in days.
            XAxis.SetStartValue(Now());
            XAxis.SetInterval(0.5);
        }
    } else if (F.Contains(sacElapsedTime)) {
        XAxis.SetAxisFormat(sacElapsedTime);
    } else if (F.Contains(sacValue)) {
        XAxis.SetAxisFormat(sacValue);
    } else if (F.Contains(sacOrdinal)) {
        XAxis.SetAxisFormat(sacOrdinal);
    }
}

void TQyvObjectPlot::AlignNewSerieOffset(TSerieObject &NewSerie)
{
    TQyvDataSet &dataSet = *NewSerie.GetDataSet();
    const double delay = dataSet.GetAnalysisDelay();
    const TAxis *xAxis = FXAxis.Get(0);
    const TSerieObject *first = nullptr;
    const TSerieObject *overlapping = nullptr;
    if (HasPoints(NewSerie)) {
        // Looks for the first series in plot order whose stored range meets the new one, and
        // remembers the first usable series as a fallback for when none does. Without points there
        // is nothing to compare, and the loop is skipped.
        for (const TSerieObject *serie : FSeries.Items()) {
            if (!IsTimeReference(*serie, xAxis))
                continue;
            if (!first)
                first = serie;
            if (RawXRangesOverlap(*serie, NewSerie)) {
                overlapping = serie;
                break;
            }
        }
    }
    // Without an overlap the new series moves to the fallback's first stored day. If that one
    // starts at 100.3 and the new one at 250.7 without a delay, the offset is 100 - 250 = -150 and
    // the new series is shown from 100.7.
    if (first) // also the case when one overlaps: it was the first or came after it
        SetAlignedXOffset(dataSet, overlapping, Trunc(first->GetDataSet()->GetMinX_InDataSource()));
    else
        dataSet.SetOffSetX(-delay);
}

void TQyvObjectPlot::RealignAllXOffsets()
{
    const TAxis *xAxis = FXAxis.Get(0);
    if (!xAxis)
        return;
    const bool dateTime = xAxis->GetAxisFormat() == sac1900DateTime;
    const std::vector<TSerieObject *> series = FSeries.Items();
    // Goes in plot order because each series is lined up with the earlier ones, whose offsets are
    // final by then.
    for (size_t i = 0; i < series.size(); ++i) {
        TSerieObject &serie = *series[i];
        TQyvDataSet &dataSet = *serie.GetDataSet();
        if (serie.GetUseXAxis() != xAxis)
            continue; // not shown in time here
        // Whole-day shifts only make sense on a calendar axis; in the other formats the stored X
        // values are shown unshifted.
        if (!dateTime) {
            dataSet.SetOffSetX(0);
            continue;
        }
        const double delay = dataSet.GetAnalysisDelay();
        if (!HasPoints(serie)) {
            dataSet.SetOffSetX(-delay);
            continue;
        }
        // The reference day is where the earlier series are shown; they stay where they are.
        bool haveReference = false;
        int64_t referenceDay = 0;
        const TSerieObject *overlapping = nullptr;
        for (size_t j = 0; j < i; ++j) {
            const TSerieObject &earlier = *series[j];
            if (!IsTimeReference(earlier, xAxis))
                continue;
            // GetMinX is the shown start, unlike the stored one used for the overlap test. Without
            // an overlap the earliest shown day counts: earlier series starting on days 100 and 97
            // give 97. An overlap ends the search, since the overlapping series' offset is then
            // used and the day is not.
            const int64_t shownDay = Trunc(earlier.GetMinX());
            if (!haveReference || shownDay < referenceDay) {
                referenceDay = shownDay;
                haveReference = true;
            }
            if (RawXRangesOverlap(earlier, serie)) {
                overlapping = &earlier;
                break;
            }
        }
        if (haveReference) // the first series with points keeps its offset
            SetAlignedXOffset(dataSet, overlapping, referenceDay);
    }
}

TTheSerieAxisCapabilities TQyvObjectPlot::GetPossibleXAxisFormat() const
{
    const TAxis *xAxis = FXAxis.Get(0);
    return xAxis ? xAxis->GetPossibleAxisFormats() : TTheSerieAxisCapabilities{};
}

bool TQyvObjectPlot::AreTheseSeriesCompatibleWithTheSeriesInThePlot(
    const std::vector<TSerieObject *> &AListWithSeries) const
{
    // An empty list is not compatible, while null entries in a list are passed over. What remains
    // after intersecting the formats of the list and of the plot must not be empty: {date,
    // elapsed} against {value} leaves nothing and gives false.
    if (AListWithSeries.empty())
        return false;
    TTheSerieAxisCapabilities common{sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime};
    for (const TSerieObject *serie : AListWithSeries)
        if (serie)
            common = common * serie->GetDataSet()->GetSupportedAxisFormats_X();
    for (const TSerieObject *serie : FSeries.Items())
        common = common * serie->GetDataSet()->GetSupportedAxisFormats_X();
    return !common.IsEmpty();
}

// Departure --------------------------------------------------------------------------------------

std::unique_ptr<TSerieObject> TQyvObjectPlot::RemoveSerieAndMaybeRemoveAxis(TSerieObject *ASerie, TYAxisReturn &Return)
{
    Return = {};
    // Membership is checked before ASerie is looked into, so a null or foreign pointer is not
    // followed.
    const TAxis *yAxis = FSeries.Contains(ASerie) ? ASerie->GetUseYAxis() : nullptr;
    // Taken before the axis may go with its last series.
    if (yAxis && yAxis->AttachedSeriesCount() == 1) {
        // The last series takes its Y axis with it, so the axis' settings are copied into Return,
        // which owns the copy until the series comes back.
        Return.FreedYAxis = std::make_unique<TAxis>(nullptr, yAxis->StartPoint, yAxis->StopPoint);
        Return.FreedYAxis->Assign(*yAxis);
        Return.FreedYAxis->SetUseCanvas(nullptr);
    }
    std::unique_ptr<TSerieObject> removed = RemoveSerieAndMaybeRemoveAxis(ASerie);
    // The axis still has other series and therefore still exists. Its number is read after the
    // removal because other axes may have been freed and the numbers shifted.
    if (removed && yAxis && !Return.FreedYAxis)
        Return.YAxisNo = FYAxis.IndexOf(yAxis);
    return removed;
}

TSerieObject *TQyvObjectPlot::AttachSerieAsItStood(std::unique_ptr<TSerieObject> Serie, const TYAxisReturn &Return)
{
    if (!Serie)
        return nullptr;
    // The old axis number is used only if it is still in range. Otherwise, or when the axis was
    // freed, the series arrives like a new one and the saved settings are laid over its new axis.
    if (Return.YAxisNo >= 0 && Return.YAxisNo < FYAxis.Count() && FXAxis.Count() > 0)
        return AttachNewSerie(std::move(Serie), 0, Return.YAxisNo);
    TSerieObject *attached = AttachNewSerieToNewYAxis(std::move(Serie));
    TAxis *yAxis = attached ? attached->GetUseYAxis() : nullptr;
    // In the indexed display the series shares the first axis, which keeps its own scale.
    if (!Return.FreedYAxis || !yAxis || yAxis->AttachedSeriesCount() != 1)
        return attached;
    // Position and number belong to the axis' new place on the plot and are held over the Assign,
    // which would otherwise bring in those of the freed axis.
    const TPoint start = yAxis->StartPoint;
    const TPoint stop = yAxis->StopPoint;
    const int32_t number = yAxis->GetAxisNumberTag();
    yAxis->Assign(*Return.FreedYAxis);
    yAxis->SetUseCanvas(&GetCanvas());
    yAxis->StartPoint = start;
    yAxis->StopPoint = stop;
    yAxis->SetAxisNumberTag(number);
    yAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    LayOutRecolourRepaint();
    return attached;
}

std::unique_ptr<TSerieObject> TQyvObjectPlot::RemoveSerieAndMaybeRemoveAxis(TSerieObject *ASerie)
{
    // Take hands ownership over, or gives null for a series the plot does not have; then nothing
    // else is touched.
    std::unique_ptr<TSerieObject> removed = FSeries.Take(ASerie);
    if (!removed)
        return nullptr;
    try {
        // This detaches the series from its axes, which is what lets the calls below find axes
        // with no series left.
        SerieRemoved(*removed);
        RemoveActivePlotObjectsForSeries(removed.get());
        FreeAxesWithoutSeries(FYAxis);
        FreeAxesWithoutSeries(FXAxis);
    } catch (const std::exception &) {
        // The series is off the plot whatever went wrong on the way; the layout below still runs.
    }
    LayOutRecolourRepaint();
    return removed;
}

void TQyvObjectPlot::DestroyAllSeries()
{
    for (const TSerieObject *serie : FSeries.Items())
        RemoveActivePlotObjectsForSeries(serie);
    // Each series is taken out, detached and reported while it still exists, and destroyed at the
    // end of its round. Unlike the removal of a single series, the axes are not freed here.
    while (FSeries.SerieCount() > 0) {
        const std::unique_ptr<TSerieObject> serie = FSeries.Take(FSeries.Get(FSeries.SerieCount() - 1));
        SerieRemoved(*serie);
    }
}

void TQyvObjectPlot::SerieRemoved(TSerieObject &Serie)
{
    // Detached before the rescaling, so the remaining scales no longer take this series into
    // account.
    Serie.SetUseXAxis(nullptr);
    Serie.SetUseYAxis(nullptr);
    RecalcAllMaxAndMinsForTheAxes();
    if (OnRemoveSerie)
        OnRemoveSerie(&Serie);
    // Another series of the plot may show the same data set and still needs its notifications.
    TQyvDataSet *dataSet = Serie.GetDataSet();
    // Both callers have already taken the series out of FSeries, so a match here is truly another
    // series showing the same data set.
    const std::vector<TSerieObject *> series = FSeries.Items();
    const bool stillShown =
        std::any_of(series.begin(), series.end(), [&](const TSerieObject *s) { return s->GetDataSet() == dataSet; });
    if (!stillShown)
        dataSet->SetEditingDataChangedCallback(this, TQyvDataSetChangedEvent(this, &TQyvObjectPlot::DataSetChanged),
                                               {});
}

void TQyvObjectPlot::DataSetChanged(TObject *Sender, TDSNotification Event, TObject *EventObject)
{
    switch (Event) {
    case dsnCaptionChanged:
        // Several series may share the changed data set, and each of them is reported.
        if (OnSerieChanged)
            for (TSerieObject *serie : FSeries.Items())
                if (serie->GetDataSet() == Sender)
                    OnSerieChanged(this, serie, Event, EventObject);
        break;
    case dsnPointRemoved:
        if (EventObject)
            RemoveObjectNotification(EventObject);
        break;
    case dsnAllPointsCleared:
    case dsnManyPointsRemoved:
        // No single point is named for these events in a way used here, so the whole selection is
        // dropped in case it holds one of the points.
        ClearActivePlotObjects();
        break;
    default:
        break;
    }
}

void TQyvObjectPlot::FreeAxis(TAxisList &List, const TAxis *Axis)
{
    // The selection lets go of the axis before the list gives it up, so no item is left pointing
    // at it.
    RemoveObjectNotification(Axis);
    List.Remove(Axis);
}

void TQyvObjectPlot::FreeAxesWithoutSeries(TAxisList &List)
{
    // Backwards, because removing an axis shifts the ones after it.
    for (int32_t i = List.Count() - 1; i >= 0; --i) {
        const TAxis *axis = List.Get(i);
        if (axis->AttachedSeriesCount() == 0)
            FreeAxis(List, axis);
    }
}

// Order and Y axes ---------------------------------------------------------------------------------

void TQyvObjectPlot::MoveSeries(int32_t CurrentPosition, int32_t NewPosition)
{
    const int32_t count = FSeries.SerieCount();
    // Both positions must name an existing series; a move out of range is ignored without a
    // repaint.
    if (CurrentPosition < 0 || CurrentPosition >= count || NewPosition < 0 || NewPosition >= count)
        return;
    FSeries.Move(CurrentPosition, NewPosition);
    RebuildYAxisListInSeriesOrder();
    LayOutRecolourRepaint();
}

void TQyvObjectPlot::SortSeries()
{
    // QString compares UTF-16 code units: ordinal and case-sensitive.
    FSeries.Sort([](const TSerieObject &a, const TSerieObject &b) { return a.GetCaption() < b.GetCaption(); });
    RebuildYAxisListInSeriesOrder();
    LayOutRecolourRepaint();
}

void TQyvObjectPlot::RebuildYAxisListInSeriesOrder()
{
    std::vector<TAxis *> order;
    for (const TSerieObject *serie : FSeries.Items()) {
        TAxis *yAxis = serie->GetUseYAxis();
        // An axis takes the place of the first series using it, and enters once: series on axes B,
        // A, B give the order B, A.
        if (yAxis && FYAxis.IndexOf(yAxis) >= 0 && std::find(order.begin(), order.end(), yAxis) == order.end())
            order.push_back(yAxis);
    }
    // The axes left out have no series of this plot; they are freed here.
    for (const std::unique_ptr<TAxis> &unused : FYAxis.Reorder(order))
        RemoveObjectNotification(unused.get());
}

void TQyvObjectPlot::MoveActiveSeriesToYAxis(TAxis *DestAxis)
{
    // A copy, because freeing an axis below rebuilds FActiveSeriesList and would invalidate
    // iterators into it.
    const std::vector<TSerieObject *> selected = FActiveSeriesList;
    if (!DestAxis || DestAxis->GetHorizontal()) {
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            TAxis *oldAxis = (*it)->GetUseYAxis();
            // A series alone on its axis already has one to itself. With three selected series
            // sharing one axis, the last two in the list move away and the first keeps the old
            // axis.
            if (!oldAxis || oldAxis->AttachedSeriesCount() < 2)
                continue;
            TAxis *newAxis = CreateNewYAxis();
            // The new axis starts with the settings of the old one. Both are rescaled after the
            // move, as each now has a different set of series.
            newAxis->Assign(*oldAxis);
            (*it)->SetUseYAxis(newAxis);
            oldAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
            newAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
        }
    } else {
        // Only an axis of this plot can take its series.
        if (FYAxis.IndexOf(DestAxis) < 0)
            return;
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            TAxis *oldAxis = (*it)->GetUseYAxis();
            if (!oldAxis || oldAxis == DestAxis)
                continue;
            (*it)->SetUseYAxis(DestAxis);
            // Freed as soon as its last series has left; until then other series still use it.
            if (oldAxis->AttachedSeriesCount() == 0)
                FreeAxis(FYAxis, oldAxis);
        }
        // The moved series were attached in selection order, so the axis' own list is put back
        // into the plot's series order.
        DestAxis->SortAttachedSeries(FSeries.Items());
        DestAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    RebuildYAxisListInSeriesOrder();
    LayOutRecolourRepaint();
}

void TQyvObjectPlot::LeaveIndexedState()
{
    std::vector<TSerie *> plain;
    for (TSerieObject *serie : FSeries.Items())
        if (auto *s = dynamic_cast<TSerie *>(serie))
            plain.push_back(s);
    if (TAxis *first = FYAxis.Get(0)) {
        // Each series gets an axis with its own value range, so both ends must scale
        // automatically. Set on the first axis before the others copy its settings.
        TAxisAutomaticScale scale = first->GetAutomaticScale();
        scale.Include(TAxisAutomaticScaleTypes::AutomaticMin);
        scale.Include(TAxisAutomaticScaleTypes::AutomaticMax);
        first->SetAutomaticScale(scale);
        // Axes are only added here, so afterwards there are at least as many as plain series:
        // three series on one shared axis get two more.
        while (FYAxis.Count() < static_cast<int32_t>(plain.size())) {
            auto axis = std::make_unique<TAxis>(&GetCanvas(), TPoint{10, 10}, TPoint{20, 20});
            axis->SetShowAxisLabel(FShowAxisLabel);
            FYAxis.Add(std::move(axis));
        }
        for (TAxis *axis : FYAxis.Items())
            if (axis != first)
                axis->Assign(*first);
        // Series and axes are paired from the end, the last series with the last axis. The padding
        // above keeps the index from going below zero.
        int32_t axisIndex = FYAxis.Count() - 1;
        for (auto it = plain.rbegin(); it != plain.rend(); ++it)
            (*it)->SetUseYAxis(FYAxis.Get(axisIndex--));
        // Axes beyond the plain series are left without series and go.
        RebuildYAxisListInSeriesOrder();
    }
    RecalcAllMaxAndMinsForTheAxes();
    ArrangeAllAxis();
    FIndicateIndex100 = false;
    Invalidate();
}

// Scaling ----------------------------------------------------------------------------------------

void TQyvObjectPlot::RecalcAllMaxAndMinsForTheAxes()
{
    for (TAxis *axis : FYAxis.Items())
        axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    for (TAxis *axis : FXAxis.Items())
        axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
}

void TQyvObjectPlot::RecalcMaxAndMinsForThisAxis(TAxis *AAxis)
{
    if (AAxis)
        AAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
}

void TQyvObjectPlot::AutoZoom()
{
    std::vector<TAxis *> axes = FYAxis.Items();
    const std::vector<TAxis *> xAxes = FXAxis.Items();
    axes.insert(axes.end(), xAxes.begin(), xAxes.end());
    for (TAxis *axis : axes) {
        // Asked before each scaling, so that automatic scale settings changed by the handler apply
        // to this zoom. False says that the axis is not new.
        if (OnUpdateAxisSettings)
            OnUpdateAxisSettings(this, false, axis);
        axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    Invalidate();
}

void TQyvObjectPlot::AutoZoomXAxis()
{
    // The Y axes are rescaled without asking the handler, which is consulted for the X axis only.
    for (TAxis *axis : FYAxis.Items())
        axis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    if (TAxis *xAxis = FXAxis.Get(0)) {
        if (OnUpdateAxisSettings)
            OnUpdateAxisSettings(this, false, xAxis);
        xAxis->ChangeScaleAccordingToTheAutomaticScaleSettings();
    }
    Invalidate();
}

void TQyvObjectPlot::LayOutRecolourRepaint()
{
    ArrangeAllAxis();
    DoStandardColorSeries();
    Invalidate();
}

// Points -----------------------------------------------------------------------------------------

void TQyvObjectPlot::AddPointToSeries(int32_t SeriesNo, double XValue, double YValue)
{
    TSerieObject *serie = FSeries.Get(SeriesNo);
    if (!serie)
        return;
    std::unique_ptr<TXYPoint> point = serie->CreateNewPoint(XValue, YValue, SafeRound(XValue));
    // A reduced data set may drop an old point at once; nothing is reported then.
    const TXYPoint *added = serie->GetDataSet()->AddPoint(std::move(point));
    if (added && OnPointEdited)
        OnPointEdited(this, serie, added, added, peaAdding, false);
}

void TQyvObjectPlot::AttachNewEventToSerie(TSerieObject *ASerie, int32_t X, int32_t Y, const QString &EventText,
                                           TDateTime TimeStamp, bool UseTheTimeStamp)
{
    if (!ASerie)
        return;
    TQyvDataSet &dataSet = *ASerie->GetDataSet();
    const TAxis *xAxis = ASerie->GetUseXAxis() ? ASerie->GetUseXAxis() : FXAxis.Get(0);
    // Without an X axis a pixel has no time.
    if (!UseTheTimeStamp && !xAxis)
        return;
    // The pixel gives a shown value, and the data set stores values without the offset: a pixel at
    // 45000.25 with offset 9.75 stores 44990.5. A given time stamp is stored as it is.
    const double x = UseTheTimeStamp ? TimeStamp : xAxis->GetValueFromPixel(X, Y) - dataSet.GetOffSetX();
    const TAxis *yAxis = ASerie->GetUseYAxis();
    // A series without a Y axis has no height to read from the pixel, so a fixed value is stored.
    const double y = yAxis ? yAxis->GetValueFromPixel(X, Y) - dataSet.GetOffSetY() : 10;
    auto point = std::make_unique<TEventPoint>(x, y);
    point->SetText(EventText);
    const TXYPoint *added = dataSet.AddPoint(std::move(point));
    if (added && OnPointEdited)
        OnPointEdited(this, ASerie, added, added, peaAdding, false);
    // The data information is brought up to date before the X axis is scaled, so that the scale
    // can take in the new event.
    dataSet.UpdateDataInformation(nullptr, nullptr);
    RecalcMaxAndMinsForThisAxis(ASerie->GetUseXAxis());
}

int32_t TQyvObjectPlot::NoOfTSeries() const
{
    const std::vector<TSerieObject *> series = FSeries.Items();
    // Counts the plain series only: the cast gives null for the other kinds, and a null pointer
    // counts as false.
    return static_cast<int32_t>(std::count_if(series.begin(), series.end(),
                                              [](const TSerieObject *s) { return dynamic_cast<const TSerie *>(s); }));
}
