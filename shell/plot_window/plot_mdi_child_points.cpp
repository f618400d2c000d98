// Points and events placed with the mouse, and series moved in X.

#include "core/axis/axis.h"
#include "core/datasets/point_whereabouts.h"
#include "core/points/event_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/rounding.h"
#include "platform/base/tdatetime.h"
#include "platform/base/ui_services.h"
#include "plot/control/active_item.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/dialogs/add_event_dialog.h"
#include "shell/dialogs/add_point_dialog.h"
#include "shell/dialogs/window_dialog.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/events_file.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/stored_plot_events.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/saved_files/save_it.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <optional>

namespace {

// X cut down to a grid of whole minutes, reckoned in milliseconds so that a value stored a
// little below a whole minute keeps it.
double CutToMinutes(double X, int64_t Minutes)
{
    // X is in days. Rounding to whole milliseconds first keeps a value such as 11:59:59.9999 from
    // being cut a minute too low.
    const auto ms = static_cast<int64_t>(std::llround(X * MSecsPerDay));
    const int64_t step = Minutes * 60000;
    // Integer division cuts toward zero, so negative values need their own branch to go down. With
    // a step of 300000 (five minutes), 1000000 ms becomes 900000, -1 becomes -300000, and -300000
    // stays as it is.
    const int64_t floored = ms >= 0 ? ms / step * step : -((-ms + step - 1) / step * step);
    return static_cast<double>(floored) / MSecsPerDay;
}

bool IsTimeFormat(TSerieAxisCapabilities Format) { return Format == sac1900DateTime || Format == sacElapsedTime; }

TEventSerie *FirstEventSerie(const TQyvObjectPlot &Plot)
{
    // The first in the plot's order wins when there are several. Null makes AddEventAt start a new
    // event series.
    for (TSerieObject *series : Plot.GetSeries().Items())
        if (auto *events = dynamic_cast<TEventSerie *>(series))
            return events;
    return nullptr;
}

// The formats a data set supports when it takes the plot's X format.
TTheSerieAxisCapabilities FormatsAdoptedFrom(TSerieAxisCapabilities PlotFormat)
{
    // Ordinal is in every set returned, whatever the plot shows, and it stands alone for formats
    // that have no case of their own.
    switch (PlotFormat) {
    case sac1900DateTime:
        return {sac1900DateTime, sacOrdinal};
    case sacValue:
        return {sacValue, sacOrdinal};
    case sacElapsedTime:
        return {sacOrdinal, sacElapsedTime};
    default:
        return {sacOrdinal};
    }
}

} // namespace

// Without an X axis the plot counts as showing date and time.
TSerieAxisCapabilities TPlotMDIChild::PlotXFormat() const
{
    const TAxis *xAxis = Plot->GetXAxis().Get(0);
    return xAxis ? xAxis->GetAxisFormat() : sac1900DateTime;
}

// Meant for a data set that has just received its first point, or is about to. That point's X
// becomes the sync point.
void TPlotMDIChild::AdoptPlotXFormat(TSerieObject &Series, double SyncPoint) const
{
    Series.GetDataSet()->SetSupportedAxisFormats_X(FormatsAdoptedFrom(PlotXFormat()));
    Series.SetSyncPoint(SyncPoint);
}

// The history's motor gets the data set only if there is a history canvas. The delayed update is
// asked for in both cases.
void TPlotMDIChild::PutOnTheMotorsWorkList(TQyvDataSet *DataSet)
{
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->AddDataSetToWorkList(DataSet);
    FMain.DoDelayedUpdateSeries(false, true);
}

// The move is carried out here through the data set's offset. DoMoveSerie is therefore answered
// with false, so that it is not done a second time.
void TPlotMDIChild::PlotSerieMoved(TSerieObject *MovedSerie, double NewOffSetX, bool &DoMoveSerie)
{
    TQyvDataSet &dataSet = *MovedSerie->GetDataSet();
    auto undo = std::make_unique<TUndoChangeSerieOffsetX>();
    undo->Caption = tr("Offset Series");
    undo->SetSeries(MovedSerie);
    // The old offset has to be read before SetOffSetX below replaces it, as undo has nothing else
    // to go back to.
    undo->EarlierOffsetX = dataSet.GetOffSetX();
    FMain.DataRoad().UndoList().Add(std::move(undo), true);
    DoMoveSerie = false;
    dataSet.SetOffSetX(NewOffSetX);
    MarkUnsavedWork();
    Plot->RecalcMaxAndMinsForThisAxis(Plot->GetXAxis().Get(0));
    PutOnTheMotorsWorkList(&dataSet);
}

// Shifts a window's top left corner so that the window fits in the free part of the screen. On a
// screen free from 0 to 1919, a window 400 wide asked for at 1800 lands at 1520. One too large for
// the screen keeps its left and top edges visible.
QPoint TPlotMDIChild::PlacedOnTheScreen(QPoint TopLeft, QSize Size) const
{
    // A point between or beyond the screens belongs to none, and this window's own screen is used
    // then.
    const QScreen *screen = QGuiApplication::screenAt(TopLeft);
    if (!screen)
        screen = this->screen();
    // QRect's right and bottom are the last pixels inside it, which is why 1 is added before the
    // size is taken off.
    const QRect available = screen->availableGeometry();
    return {std::max(available.left(), std::min(TopLeft.x(), available.right() + 1 - Size.width())),
            std::max(available.top(), std::min(TopLeft.y(), available.bottom() + 1 - Size.height()))};
}

// XValue and YValue come in as the proposal and go out as the person's answer, while Add says
// whether to use them. XValue is a base value on both sides; the dialog shows the used value, so
// it is converted on the way in and back again.
void TPlotMDIChild::PlotAddingPointsGraphically(const TSerie *Series, double &XValue, double &YValue, bool &Add,
                                                bool EditingPoint, int32_t X, int32_t Y)
{
    const TAxis *xAxis = Plot->GetXAxis().Get(0);
    const TSerieAxisCapabilities format = PlotXFormat();
    double x = Series->ConvertBaseXValueToUsedXValue(XValue);
    // Only date and time is cut, to five minutes; elapsed time keeps the value it was clicked at.
    if (format == sac1900DateTime)
        x = CutToMinutes(x, 5);
    {
        TWindowDialog<TfrmAddPoint> dialog(new TfrmAddPoint(this));
        dialog->SeriesName = Series->GetDataSet()->GetCaption();
        dialog->XValue = x;
        dialog->YValue = YValue;
        if (xAxis)
            dialog->SetTimeUnit(xAxis->GetIncreasingTimeScaleUnit());
        dialog->Editing = EditingPoint;
        dialog->SetXFormat(format);
        dialog->adjustSize();
        dialog->move(PlacedOnTheScreen(Plot->mapToGlobal(QPoint(X, Y)), dialog->frameGeometry().size()));
        Add = dialog.Run() == QDialog::Accepted;
        // The window, or the series, may have gone while the dialog waited.
        if (!dialog.Stayed()) {
            Add = false;
            return;
        }
        // This comes before any further use of Series. The check needs only the pointer's value,
        // so it works for a series that no longer exists.
        if (!Plot->GetSeries().Contains(Series)) {
            Add = false;
            return;
        }
        if (Add) {
            // The point is not in the data set yet, so a count of zero means it will be the first.
            // The first point settles the supported X formats and the sync point.
            const bool wasEmpty = Series->GetDataSet()->Count() == 0;
            XValue = Series->ConvertUsedXValueToBaseXValue(dialog->XValue);
            YValue = dialog->YValue;
            // Series came in as const, and the loop finds the same object in the plot's list
            // through a pointer that allows changes.
            if (wasEmpty)
                for (TSerieObject *shown : Plot->GetSeries().Items())
                    if (shown == Series)
                        AdoptPlotXFormat(*shown, XValue);
        }
    }
    PutOnTheMotorsWorkList(Series->GetDataSet());
}

// With exactly one object selected, and that an event, the click edits it wherever the click fell.
// Any other selection adds an event at the mouse.
void TPlotMDIChild::PlotEventToolClick(int32_t X, int32_t Y)
{
    const auto &selection = Plot->GetActivePlotObjectsList();
    if (selection.size() == 1 && dynamic_cast<TEventPoint *>(selection.front()->ActiveObject))
        EditSelectedEvent();
    else
        AddEventAt(X, Y);
}

// The event goes to the first event series in the plot, or to a new one if there is none. Nothing
// is created before the dialog is accepted, so cancelling leaves no empty series behind.
void TPlotMDIChild::AddEventAt(int32_t X, int32_t Y)
{
    const TAxis *xAxis = Plot->GetXAxis().Get(0);
    if (!xAxis)
        return;
    TSerieObject *target = FirstEventSerie(*Plot);
    const TSerieAxisCapabilities format = xAxis->GetAxisFormat();
    // The axis shows X with the series' offset added, so the offset is taken off again before
    // storing: a click at 10 on a series moved by 2 is stored as 8. A new series has no offset
    // yet.
    double x = xAxis->GetValueFromPixel(X, Y) - (target ? target->GetDataSet()->GetOffSetX() : 0.0);
    // Only a time is cut to its minute; a plain number stays where it was clicked.
    if (IsTimeFormat(format))
        x = CutToMinutes(x, 1);
    TAddEventValues values;
    values.XValue = x;
    values.XFormat = format;
    values.TimeUnit = xAxis->GetIncreasingTimeScaleUnit();
    values.UseToCreateANewEvent = true;
    // Values carries the proposal in and the answer out. An event with blank text is treated like
    // a cancelled dialog.
    if (ExecuteAddEvent(values, this) != QDialog::Accepted || values.EventText.trimmed().isEmpty())
        return;
    // The series may have left the plot while the dialog waited: the event then goes nowhere.
    if (target && !Plot->GetSeries().Contains(target)) {
        UIServices().ShowMessage(tr("The event series left the plot while the dialog was open. The event "
                                    "\"%1\" was not added.")
                                     .arg(values.EventText.trimmed()),
                                 mtWarning);
        return;
    }
    // Shared by the new and the existing series. The ordinal flag is set before the event goes in.
    const auto attachEvent = [&](TSerieObject &Series) {
        Series.GetDataSet()->SetOrdinalValuesHasBeenSet(format == sacOrdinal);
        Plot->AttachNewEventToSerie(&Series, X, Y, values.EventText, values.XValue, true);
    };
    // The new series gets its event, formats and sync point while it is still owned here, so it
    // joins the plot complete.
    if (!target) {
        auto events = std::make_unique<TEventSerie>(nullptr);
        events->GetDataSet()->SetCaption(tr("New Event Series"));
        attachEvent(*events);
        AdoptPlotXFormat(*events, values.XValue);
        // Ownership passes to the plot here. The plain pointer it returns is what the rest of the
        // branch works with.
        target = Plot->AttachNewSerieToNewYAxis(std::move(events));
        if (TfrmSerieCanvas *history = GetSerieCanvas())
            history->VeltrascanDataMotor1->AddSerie(target->Clone(target->GetDataSet(), true), 0, true);
    } else {
        attachEvent(*target);
        // Counted after the event went in, so 1 means the series was empty before. A series that
        // already had points keeps its formats and sync point.
        if (target->GetDataSet()->Count() == 1)
            AdoptPlotXFormat(*target, values.XValue);
    }
    Plot->Invalidate();
}

// Changes the text or the time of the one selected event, and in an event series blank text
// removes it. An event kept in an events file is changed there; any other is changed in the data
// set directly.
void TPlotMDIChild::EditSelectedEvent()
{
    TEventPoint *point = SelectedEventMarker();
    if (!point)
        return;
    // There is a front element, since SelectedEventMarker returns a point only when exactly one
    // series is active.
    TSerieObject *owner = Plot->GetActiveSeriesList().front();
    // The dialog waits for the person while live values arrive: a re-read of the series in that
    // time frees its points, so the event is known by what it is, not by its address.
    const TPointWhereabouts where = TPointWhereabouts::Of(*owner->GetDataSet(), *point);
    TAddEventValues values;
    values.XValue = where.X();
    values.XFormat = PlotXFormat();
    if (const TAxis *xAxis = Plot->GetXAxis().Get(0))
        values.TimeUnit = xAxis->GetIncreasingTimeScaleUnit();
    values.UseToCreateANewEvent = false;
    values.EventText = where.Text();
    if (ExecuteAddEvent(values, this) != QDialog::Accepted)
        return;
    // The old pointer must not be used after the dialog, so it is replaced by what is found now.
    // EventFoundAgain has already told the user if there is nothing.
    point = EventFoundAgain(owner, where);
    if (!point)
        return;
    const bool keeps = !values.EventText.trimmed().isEmpty();
    const bool eventSeries = dynamic_cast<TEventSerie *>(owner) != nullptr;
    // An event in a series of another kind is not removed by clearing its text; the edit is then
    // dropped.
    if (!keeps && !eventSeries)
        return;
    // A change to the file is one removal plus the entries listed here. Left empty, the list turns
    // the change into a plain deletion.
    std::vector<TStoredEvent> added;
    if (keeps)
        added.push_back({values.XValue, values.EventText});
    // A stored event changes in its events file, and every plot then shows the file.
    if (!StoredEventsFileOf(*owner).isEmpty()) {
        if (const auto failed = WriteStoredEventChange(*owner, {{where.X(), where.Text()}}, added))
            ReportStoredEventFailure(*owner, *failed);
        return;
    }
    TQyvDataSet &dataSet = *owner->GetDataSet();
    if (keeps) {
        dataSet.OwnPoints();
        point->SetText(values.EventText);
        if (point->XValue != values.XValue) {
            // Back through AddPoint, so that the list stays in order.
            std::unique_ptr<TXYPoint> moved = dataSet.Remove(point);
            // The point is owned here between Remove and AddPoint. Both its X and its ordinal
            // number have to be set before it goes back, so that they agree.
            if (moved) {
                moved->XValue = values.XValue;
                moved->OrdinalNo = SafeRound(values.XValue);
                dataSet.AddPoint(std::move(moved));
            }
        }
    } else {
        // The selection refers to this point, and the point is freed as soon as the result of
        // Remove is dropped. The selection is therefore cleared first.
        Plot->ClearActivePlotObjects();
        dataSet.Remove(point);
    }
    // The data set's own figures are brought up to date before the axis limits are worked out
    // again.
    dataSet.UpdateDataInformation(nullptr, nullptr);
    Plot->RecalcMaxAndMinsForThisAxis(Plot->GetXAxis().Get(0));
    Plot->Invalidate();
}

// Owner may be gone by now, so it is looked up in the plot by its pointer and used only if found.
// Null has already been reported to the user, and callers just return.
TEventPoint *TPlotMDIChild::EventFoundAgain(const TSerieObject *Owner, const TPointWhereabouts &Where) const
{
    TEventPoint *found = nullptr;
    if (Plot->GetSeries().Contains(Owner))
        found = dynamic_cast<TEventPoint *>(Where.FindIn(*Owner->GetDataSet()));
    if (!found)
        UIServices().ShowMessage(tr("The event \"%1\" is no longer in the plot: its series was read again from its "
                                    "file while you were asked. Nothing was changed.")
                                     .arg(Where.Text()),
                                 mtWarning);
    return found;
}

// No value means there is nothing to report: either the file was changed or the series has no
// events file. A caller that must tell these apart asks for the file name beforehand, as both
// callers here do.
std::optional<TEventsFileOutcome> TPlotMDIChild::WriteStoredEventChange(const TSerieObject &Series,
                                                                        const std::vector<TStoredEvent> &Removed,
                                                                        const std::vector<TStoredEvent> &Added)
{
    const QString file = StoredEventsFileOf(Series);
    if (file.isEmpty())
        return std::nullopt;
    TSaveIt saveIt;
    const TEventsFileOutcome outcome = ChangeEventsInEventsFile(saveIt, file, Removed, Added);
    // Every outcome other than Changed is handed back as the failure, and the plots are not
    // refreshed from here.
    if (outcome == TEventsFileOutcome::Changed) {
        // Every plot that shows the file shows what it holds now, this one too.
        FMain.DataRoad().ShowFileInEveryPlot(file);
        return std::nullopt;
    }
    return outcome;
}

// Shows the message first and refreshes afterwards, and refreshes only when the event was not in
// the file. After other failures the plots stay as they are.
void TPlotMDIChild::ReportStoredEventFailure(const TSerieObject &Series, TEventsFileOutcome Outcome)
{
    const QString file = StoredEventsFileOf(Series);
    UIServices().ShowMessage(StoredEventsFailureText(Outcome, file), mtError);
    // The plot's copy was older than the file: it shows the file now.
    if (Outcome == TEventsFileOutcome::EventNotFound)
        FMain.DataRoad().ShowFileInEveryPlot(file);
}

// Asks for exactly one selected object and exactly one active series. Callers rely on the second
// condition when they take the front of the active series as the event's owner.
TEventPoint *TPlotMDIChild::SelectedEventMarker() const
{
    const auto &selection = Plot->GetActivePlotObjectsList();
    if (selection.size() != 1 || Plot->GetActiveSeriesList().size() != 1)
        return nullptr;
    return dynamic_cast<TEventPoint *>(selection.front()->ActiveObject);
}

// Asks first, finds the event again, then removes it from its file or from the data set. The undo
// record is built on the way and joins the list only at the end.
void TPlotMDIChild::DeleteSelectedEvent()
{
    TEventPoint *point = SelectedEventMarker();
    if (!point)
        return;
    TSerieObject *owner = Plot->GetActiveSeriesList().front();
    // Known by what it is across the question: see EditSelectedEvent.
    const TPointWhereabouts where = TPointWhereabouts::Of(*owner->GetDataSet(), *point);
    if (UIServices().Ask(tr("Do you want to delete the event \"%1\"?").arg(where.Text()), mtConfirmation,
                         Buttons({mbYes, mbNo})) != mrYes)
        return;
    point = EventFoundAgain(owner, where);
    if (!point)
        return;
    const QString file = StoredEventsFileOf(*owner);
    // Undone, a stored event goes back into its file too.
    std::unique_ptr<TUndoRemovePoint> record;
    // Both kinds of record are filled in the same way below. The one for stored events also gets
    // the file and a means to refresh the plots.
    if (file.isEmpty())
        record = std::make_unique<TUndoRemovePoint>();
    else
        record = std::make_unique<TUndoRemoveStoredEvent>(
            file, [&Main = FMain](const QString &File) { Main.DataRoad().ShowFileInEveryPlot(File); });
    record->Caption = tr("Remove Points");
    record->SetSeries(owner);
    TQyvDataSet &dataSet = *owner->GetDataSet();
    if (!file.isEmpty()) {
        // The file first; what it now holds is then read into every plot that shows it.
        std::unique_ptr<TXYPoint> removed = point->Create(0, 0);
        removed->Assign(*point);
        if (const auto failed = WriteStoredEventChange(*owner, {{where.X(), where.Text()}}, {})) {
            ReportStoredEventFailure(*owner, *failed);
            // Leaving here drops the record, so a deletion that failed gives no undo step.
            return;
        }
        record->AddRemovedPoint(std::move(removed));
    } else {
        // The selection lets go of the point before it leaves the data set.
        Plot->ClearActivePlotObjects();
        dataSet.OwnPoints();
        // The removed point passes straight into the record, which keeps it alive for undo.
        record->AddRemovedPoint(dataSet.Remove(point));
        dataSet.UpdateDataInformation(nullptr, nullptr);
        Plot->RecalcMaxAndMinsForThisAxis(Plot->GetXAxis().Get(0));
        Plot->Invalidate();
        PutOnTheMotorsWorkList(&dataSet);
    }
    FMain.DataRoad().UndoList().Add(std::move(record), true);
}
