// Undo of the newest group: the records about plots are carried out here, the others undo
// themselves.

#include "shell/main/data_road/edit_undo.h"

#include "core/axis/axis.h"
#include "core/environment/settings_paths.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/closed_plot_undo.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <algorithm>

namespace {

std::vector<TPlotMDIChild *> PlotWindowsOf(const TfrmMain &Main)
{
    std::vector<TPlotMDIChild *> windows;
    for (QMdiSubWindow *child : Main.Frame().MDIArea().subWindowList())
        if (auto *window = dynamic_cast<TPlotMDIChild *>(child))
            windows.push_back(window);
    return windows;
}

TPlotMDIChild *PlotWindowWithHandle(const TfrmMain &Main, int32_t PlotUndoHandle)
{
    for (TPlotMDIChild *window : PlotWindowsOf(Main))
        if (window->GetPlotUndoHandle() == PlotUndoHandle)
            return window;
    return nullptr;
}

TSeriesMotor *HistoryMotor()
{
    TfrmSerieCanvas *history = GetSerieCanvas();
    return history ? history->VeltrascanDataMotor1 : nullptr;
}

// Series on Window's plot, at Index of its series list (the end when the list is shorter now),
// on its Y axis as it stood.
TSerieObject *AttachAt(TPlotMDIChild &Window, std::unique_ptr<TSerieObject> Series, int32_t Index,
                       const TYAxisReturn &YAxis)
{
    TQyvObjectPlot &plot = *Window.Plot;
    TSerieObject *attached = plot.AttachSerieAsItStood(std::move(Series), YAxis);
    const int32_t last = plot.GetSeries().SerieCount() - 1;
    const int32_t at = plot.GetSeries().IndexOf(attached);
    // A move orders the Y axes by their series and frees those without one: a closed window's
    // axes, back before their series, would go.
    if (const int32_t wanted = std::clamp(Index, 0, last); wanted != at)
        plot.MoveSeries(at, wanted);
    plot.RecalcAllMaxAndMinsForTheAxes();
    plot.ArrangeAllAxis();
    plot.Invalidate();
    return attached;
}

void RestoreAxis(TAxis &Axis, const TAxis &Saved)
{
    Axis.SetPercent(Saved.GetPercent());
    Axis.SetAutomaticScale(Saved.GetAutomaticScale());
    Axis.SetInterval(Saved.GetInterval());
    Axis.SetStartValue(Saved.GetStartValue());
    Axis.SelfAdjustScale();
}

// Takes back the newest record, which the list then no longer holds; sets SeriesQueued when a
// data set waits for recalculation.
class TNewestRecordUndo
{
public:
    TNewestRecordUndo(TfrmMain &Main, bool &SeriesQueued)
        : FMain(Main), FList(Main.DataRoad().UndoList()), FSeriesQueued(SeriesQueued)
    {
    }

    void Run(TUndoObject &Record)
    {
        if (auto *create = dynamic_cast<TUndoCreateSeries *>(&Record))
            UndoCreate(*create);
        else if (auto *deleted = dynamic_cast<TUndoDeleteSeries *>(&Record))
            UndoDelete(*deleted);
        else if (auto *move = dynamic_cast<TUndoMoveSeries *>(&Record))
            UndoMove(*move);
        else if (auto *zoom = dynamic_cast<TZoomUndo *>(&Record))
            UndoZoom(*zoom);
        else if (auto *closed = dynamic_cast<TUndoClosePlotWindow *>(&Record))
            UndoClose(*closed);
        else
            UndoOther(Record);
    }

private:
    // The record's series and the history's series on its data set go.
    void UndoCreate(TUndoCreateSeries &Record)
    {
        std::unique_ptr<TSerieObject> series = Record.TakeOwnedSeries();
        if (TSeriesMotor *motor = HistoryMotor(); motor && series)
            motor->DeleteDataSet(series->GetDataSet());
        series.reset();
        Record.SetSeries(nullptr);
        Record.Undo();
        FList.Remove(&Record);
    }

    // A closed window comes back with its axes, annotations and comment; the close's series
    // records, undone after this one, bring its series.
    void UndoClose(TUndoClosePlotWindow &Record)
    {
        TPlotMDIChild *window = PlotWindowWithHandle(FMain, Record.PlotUndoHandle);
        if (!window)
            window = FMain.ChildWindows().CreateMDIChild(Record.PlotUndoHandle);
        RestoreClosedPlotWindow(*window, Record);
        Record.Undo();
        FList.Remove(&Record);
    }

    void UndoDelete(TUndoDeleteSeries &Record)
    {
        TPlotMDIChild *window = PlotWindowWithHandle(FMain, Record.PlotUndoHandle);
        if (!window)
            window = FMain.ChildWindows().CreateMDIChild(Record.PlotUndoHandle);
        if (std::unique_ptr<TSerieObject> series = Record.TakeOwnedSeries()) {
            const TSerieObject &shown = *AttachAt(*window, std::move(series), Record.IndexInPlot, Record.YAxisReturn);
            TSeriesMotor *motor = HistoryMotor();
            if (motor && !motor->IsThisDatasetPresent(shown.GetDataSet())) {
                motor->AddSerie(shown.Clone(shown.GetDataSet(), true), 0, false);
                // The history's new copy left a record of its own, which is no step of the user's.
                if (auto *created = dynamic_cast<TUndoCreateSeries *>(FList.Last())) {
                    created->TakeOwnedSeries().reset();
                    created->SetSeries(nullptr);
                    created->Undo();
                    FList.Remove(created);
                }
            }
        }
        Record.Undo();
        std::unique_ptr<TUndoObject> taken = FList.Remove(&Record);
        Record.SetSeries(nullptr);
    }

    void UndoMove(TUndoMoveSeries &Record)
    {
        try {
            TPlotMDIChild *destination = PlotWindowWithHandle(FMain, Record.DestPlotUndoHandle);
            TPlotMDIChild *source = PlotWindowWithHandle(FMain, Record.SourcePlotUndoHandle);
            if (destination && source && Record.GetSeries())
                if (std::unique_ptr<TSerieObject> series =
                        destination->Plot->RemoveSerieAndMaybeRemoveAxis(Record.GetSeries())) {
                    AttachAt(*source, std::move(series), Record.IndexInPlot, Record.SourceYAxis);
                    destination->Plot->Invalidate();
                }
        } catch (const std::exception &) {
            // A move that cannot be taken back leaves the series where it is.
        }
        Record.Undo();
        std::unique_ptr<TUndoObject> taken = FList.Remove(&Record);
        Record.SetSeries(nullptr);
    }

    void UndoZoom(TZoomUndo &Record)
    {
        try {
            if (TPlotMDIChild *window = PlotWindowWithHandle(FMain, Record.PlotUndoHandle)) {
                TQyvObjectPlot &plot = *window->Plot;
                if (TAxis *x = plot.GetXAxis().Get(0); x && Record.XAxis)
                    RestoreAxis(*x, *Record.XAxis);
                for (size_t i = 0; i < Record.YAxes.size(); ++i)
                    if (TAxis *y = plot.GetYAxis().Get(static_cast<int32_t>(i)))
                        RestoreAxis(*y, *Record.YAxes[i]);
                plot.Invalidate();
            }
        } catch (const std::exception &) {
            // The axes keep the scale they have.
        }
        Record.Undo();
        FList.Remove(&Record);
    }

    void UndoOther(TUndoObject &Record)
    {
        Record.Undo();
        std::unique_ptr<TUndoObject> taken = FList.Remove(&Record);
        auto *seriesRecord = dynamic_cast<TSeriesUndo *>(&Record);
        if (!seriesRecord || !seriesRecord->GetSeries())
            return;
        if (TSeriesMotor *motor = HistoryMotor()) {
            TQyvDataSet *dataSet = seriesRecord->GetSeries()->GetDataSet();
            motor->AddDataSetToWorkList(dataSet);
            motor->AddDependentQyvDataSetToWorkList(dataSet);
            FSeriesQueued = true;
        }
        seriesRecord->SetSeries(nullptr);
        if (dynamic_cast<TUndoChangeSerieOffsetX *>(&Record))
            FMain.DataRoad().DoDelayedUpdateSeries(false, false);
    }

    TfrmMain &FMain;
    TUndoObjectsList &FList;
    bool &FSeriesQueued;
};

// What is left for the steps to act on: the plot windows open or brought back by a step of
// their own, and the data sets they show or bring back.
struct TUndoTargets
{
    std::vector<int32_t> Windows;
    std::vector<const TQyvDataSet *> DataSets;

    bool HasWindow(int32_t Handle) const { return std::find(Windows.begin(), Windows.end(), Handle) != Windows.end(); }
    bool HasDataSet(const TQyvDataSet *DataSet) const
    {
        return std::find(DataSets.begin(), DataSets.end(), DataSet) != DataSets.end();
    }
};

TUndoTargets UndoTargetsOf(const TfrmMain &Main)
{
    TUndoTargets targets;
    for (const TPlotMDIChild *window : PlotWindowsOf(Main)) {
        targets.Windows.push_back(window->GetPlotUndoHandle());
        for (const TSerieObject *series : window->Plot->GetSeries().Items())
            targets.DataSets.push_back(series->GetDataSet());
    }
    // The history lists the data sets of its motor: undoing their display takes them off it.
    if (const TSeriesMotor *motor = HistoryMotor())
        for (const TSerieObject *series : motor->GetSerieList())
            targets.DataSets.push_back(series->GetDataSet());
    const TUndoObjectsList &list = Main.DataRoad().UndoList();
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (const auto *closed = dynamic_cast<const TUndoClosePlotWindow *>(list.Get(i)))
            targets.Windows.push_back(closed->PlotUndoHandle);
        else if (const auto *deleted = dynamic_cast<const TUndoDeleteSeries *>(list.Get(i));
                 deleted && deleted->GetSeries())
            targets.DataSets.push_back(deleted->GetSeries()->GetDataSet());
    }
    return targets;
}

bool StepStillActs(const TUndoObject &Record, const TUndoTargets &Targets)
{
    const auto *series = dynamic_cast<const TSeriesUndo *>(&Record);
    if (series && !series->GetSeries())
        return false;
    if (const auto *create = dynamic_cast<const TUndoCreateSeries *>(&Record)) {
        // A series put on display acts on the history and every window that shows it.
        if (create->PlotUndoHandle == 0)
            return Targets.HasDataSet(create->GetSeries()->GetDataSet());
        return Targets.HasWindow(create->PlotUndoHandle);
    }
    // A deleted series comes back in a window of its own when its window has gone.
    if (const auto *move = dynamic_cast<const TUndoMoveSeries *>(&Record))
        return Targets.HasWindow(move->SourcePlotUndoHandle) && Targets.HasWindow(move->DestPlotUndoHandle);
    if (const auto *zoom = dynamic_cast<const TZoomUndo *>(&Record))
        return Targets.HasWindow(zoom->PlotUndoHandle);
    return true;
}

void InhibitDataTableUpdates(const TfrmMain &Main, bool Inhibit)
{
    for (TPlotMDIChild *window : PlotWindowsOf(Main))
        window->SetInhibitDataTableUpdate(Inhibit);
}

} // namespace

void UndoNewestGroup(TfrmMain &Main)
{
    TUndoObjectsList &list = Main.DataRoad().UndoList();
    if (!list.Last())
        return;
    bool seriesQueued = false;
    InhibitDataTableUpdates(Main, true);
    {
        // Windows made on the way are released too.
        const TScopeExit release([&Main] { InhibitDataTableUpdates(Main, false); });
        try {
            const int32_t group = list.Last()->GroupIndex;
            TNewestRecordUndo undo(Main, seriesQueued);
            do
                undo.Run(*list.Last());
            while (list.Last() && list.Last()->GroupIndex == group);
        } catch (const std::exception &) {
            UIServices().ShowMessage(
                QCoreApplication::translate(
                    "TfrmMain", "An error occurred during the undo operation. It is advisable to restart %1 .")
                    .arg(EditionName),
                mtError);
        }
    }
    if (seriesQueued)
        Main.DataRoad().DoDelayedUpdateSeries(false, true);
}

void ForgetUndoStepsWithoutWindows(TfrmMain &Main)
{
    TUndoObjectsList &list = Main.DataRoad().UndoList();
    const TUndoTargets targets = UndoTargetsOf(Main);
    for (int32_t i = 0; i < list.Count(); ++i)
        if (!StepStillActs(*list.Get(i), targets)) {
            list.ClearAndFree();
            return;
        }
}
