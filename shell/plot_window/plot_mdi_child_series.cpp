// Series coming and going, the window's caption, the marked area shared with the other plot
// windows, and closing as one undo step.

#include "core/controls/qyv_table.h"
#include "core/series/histogram_serie.h"
#include "core/series/video_serie.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/closed_plot_undo.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/window_caption.h"
#include "shell/services/dialog_services.h"

#include <QTextDocument>
#include <QTextEdit>

// Builds the title from the captions of all series, but leaves a title the user entered alone.
void TPlotMDIChild::SetNewWindowCaption()
{
    if (WindowCaptionHasBeenSet)
        return;
    QStringList captions;
    for (const TSerieObject *serie : Plot->GetSeries().Items())
        captions << serie->GetCaption();
    setWindowTitle(AutomaticWindowCaption(captions));
}

// Cancelling changes nothing. An empty answer hands the title back to the program, which builds it
// from the series again and does so from then on.
void TPlotMDIChild::ChangeWindowCaption()
{
    raise();
    const std::optional<QString> answer =
        DialogServices().InputBox(tr("Change Window Caption"), tr("Enter New Caption"), windowTitle());
    if (!answer)
        return;
    setWindowTitle(*answer);
    WindowCaptionHasBeenSet = !answer->isEmpty();
    if (!WindowCaptionHasBeenSet)
        SetNewWindowCaption();
}

void TPlotMDIChild::LookForVideoSerie()
{
    // Cleared first, so that a plot without a video series ends up with null and not with an old
    // pointer.
    FVideoSerie = nullptr;
    for (TSerieObject *serie : Plot->GetSeries().Items())
        if (auto *video = dynamic_cast<TVideoSerie *>(serie)) {
            FVideoSerie = video;
            return;
        }
}

// A video series that has just come takes the place of an earlier one, whereas LookForVideoSerie
// settles for the first in the plot's order.
void TPlotMDIChild::PlotAddSerie(TSerieObject *ASerie)
{
    if (auto *video = dynamic_cast<TVideoSerie *>(ASerie))
        FVideoSerie = video;
    SetNewWindowCaption();
    raise();
    if (SeriesTable1->GetActive())
        SeriesTable1->AddSeriesToStructure(ASerie);
}

void TPlotMDIChild::PlotRemoveSerie(TSerieObject *RemovedSerie)
{
    FMain.ChangeAVIFile(QString(), 0);
    LookForVideoSerie();
    // The search runs over the plot's list, and if it comes upon the series that is leaving, the
    // pointer must not be kept.
    if (FVideoSerie == RemovedSerie)
        FVideoSerie = nullptr;
    // The table is told only while it is active, as in PlotAddSerie.
    if (SeriesTable1->GetActive())
        SeriesTable1->RemoveSeriesFromStructure(RemovedSerie);
    // Without series the window goes, unless it holds work of the user's (its comment): the
    // series may go with the template's series, which do not ask.
    if (!FClosed && Plot->GetSeries().SerieCount() == 0 && !HoldsUnsavedWork())
        close();
}

void TPlotMDIChild::PlotSerieChanged(TSerieObject *, TDSNotification Event)
{
    // Other notifications are ignored. A new caption can change the window title and the room the
    // axes need.
    if (Event != dsnCaptionChanged)
        return;
    SetNewWindowCaption();
    Plot->ArrangeAllAxis();
    Plot->Invalidate();
}

void TPlotMDIChild::PlotMarkPartOfPlot()
{
    // Passes on the marked times and whether anything is marked at all, along with this window as
    // the one it came from. The window's own data table is brought into line separately below.
    FMain.SyncAllMarkings(this, Plot->GetFirstMarkedTime(), Plot->GetLastMarkedTime(),
                          Plot->GetPlotAreaHasBeenMarked());
    DataTableFollowMarking();
}

void TPlotMDIChild::PlotHistogramMarkerMoved(THistogramSerie *HistogramSerie, double CurrentLimitValue)
{
    FMain.UpdateDependentHistograms(HistogramSerie, CurrentLimitValue);
}

// Moves every series into an undo record and adds one more record for the window. The records are
// added under one group number, so that they form a single undo step. An empty plot leaves no
// record.
void TPlotMDIChild::FormClose()
{
    // Set before the series are removed: PlotRemoveSerie would otherwise try to close the window
    // again when the last one goes.
    FClosed = true;
    // A copy, because the plot's own list shrinks in the loop below.
    const std::vector<TSerieObject *> series = Plot->GetSeries().Items();
    if (series.empty())
        return;
    // Taken before the series leave, which takes their axes along.
    std::unique_ptr<TUndoClosePlotWindow> window = ClosedPlotWindowRecord(*this);
    // All axis numbers are read before the first removal. Axes can go along with their series, and
    // the numbers of those left would then shift.
    std::vector<int32_t> yAxisNumbers;
    for (const TSerieObject *one : series)
        yAxisNumbers.push_back(Plot->GetYAxis().IndexOf(one->GetUseYAxis()));
    // Holds the data table still until the loop is done, so it is not rebuilt for each series.
    SetInhibitDataTableUpdate(true);
    // Going from last to first keeps the positions of the series still to come unchanged, so
    // IndexInPlot is the position each had when the window was whole.
    for (auto at = series.rbegin(); at != series.rend(); ++at) {
        auto undo = std::make_unique<TUndoDeleteSeries>();
        undo->Caption = tr("Delete Series");
        undo->IndexInPlot = Plot->GetSeries().IndexOf(*at);
        undo->PlotUndoHandle = FPlotUndoHandle;
        // Turns the backward walk into a forward index: with three series it gives 2, then 1, then
        // 0.
        undo->YAxisReturn.YAxisNo = yAxisNumbers[static_cast<size_t>(series.rend() - at - 1)];
        undo->SetOwnedSeries(Plot->RemoveSerieAndMaybeRemoveAxis(*at));
        FMain.DataRoad().UndoList().Add(std::move(undo), false);
    }
    FMain.DataRoad().UndoList().Add(std::move(window), false);
    // Stepping the number once, after the last record, keeps later actions out of this group.
    FMain.DataRoad().UndoList().SetCurrentGroupNumber(FMain.DataRoad().UndoList().GetCurrentGroupNumber() + 1);
    SetInhibitDataTableUpdate(false);
}

// Work is either a change marked on the plot or an edited comment. One of them is enough to keep a
// window open when its last series goes.
bool TPlotMDIChild::HoldsUnsavedWork() const { return FUnsavedWork || Editor->document()->isModified(); }

// Clears both sources that HoldsUnsavedWork looks at; with only one cleared the window could still
// count as holding work.
void TPlotMDIChild::ForgetUnsavedWork()
{
    FUnsavedWork = false;
    Editor->document()->setModified(false);
}
