// The selected series dragged out of the plot: to the data browser, the history list, a waste
// basket, the work area or another plot.

#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/base/ui_services.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/drag/internal_drag.h"
#include "shell/history/history_list_view.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The plot control a drop on Widget lands on, if any.
TQyvObjectPlot *DraggedOntoPlot(QObject *Widget)
{
    // The walk starts at the widget itself, so a drop on the plot or on a child of it finds the
    // same plot. A null Widget skips the loop and gives null.
    for (QObject *at = Widget; at; at = at->parent())
        if (auto *plot = dynamic_cast<TQyvObjectPlot *>(at))
            return plot;
    return nullptr;
}

// The plot window that holds a plot control.
TPlotMDIChild *WindowOfPlot(const TQyvObjectPlot &Plot)
{
    // Starts at the parent, since the plot control is never the window itself. Null means the plot
    // sits in no plot window, which MoveDraggedSeriesToPlot has to handle.
    for (QObject *at = Plot.parent(); at; at = at->parent())
        if (auto *window = dynamic_cast<TPlotMDIChild *>(at))
            return window;
    return nullptr;
}

// True for the widget itself and for whatever lies below it in the parent chain. A null Target
// gives false.
bool IsOrHolds(const QWidget *Widget, const QObject *Target)
{
    for (const QObject *at = Target; at; at = at->parent())
        if (at == Widget)
            return true;
    return false;
}

} // namespace

// The payload holds plain pointers that own nothing. Each goes in as a void pointer made from a
// TSerieObject pointer, so a reader has to cast back to exactly that type.
TDragRecord TPlotMDIChild::SeriesDragRecord()
{
    TDragRecord record;
    record.Source = Plot;
    QVariantList series;
    for (TSerieObject *selected : Plot->GetActiveSeriesList())
        series << QVariant::fromValue(static_cast<void *>(selected));
    record.Payload = series;
    // The callback keeps a plain pointer to this window, so the record must not be used once the
    // window is gone.
    record.EndDrag = [this](QObject *Target, int32_t X, int32_t Y) { PlotEndDrag(Target, X, Y); };
    return record;
}

// Answers by the kind of source: another plot, the data browser's tree, or an item view with
// something selected. The tree is tested before the item views because the main form decides for
// it.
bool TPlotMDIChild::PlotDragOver(QObject *Source) const
{
    if (auto *other = dynamic_cast<TQyvObjectPlot *>(Source)) {
        const std::vector<TSerieObject *> &series = other->GetActiveSeriesList();
        // A plot takes nothing from itself, nothing from an empty selection, and only series that
        // fit with the ones it already shows.
        return other != Plot && !series.empty() && Plot->AreTheseSeriesCompatibleWithTheSeriesInThePlot(series);
    }
    if (Source == &FMain.DataBrowser().TreeView1())
        return FMain.FormDragOver(Source);
    // A list's drag brings its selected entry.
    const auto *list = qobject_cast<const QAbstractItemView *>(Source);
    return list && list->selectionModel() && list->selectionModel()->hasSelection();
}

// Sorts out the drop by where it landed. The data browser takes the selection in one call, while
// the other targets are served one series at a time. A target that is none of these leaves the
// plot as it was.
void TPlotMDIChild::PlotEndDrag(QObject *Target, int32_t X, int32_t Y)
{
    TQyvObjectPlot *ontoPlot = DraggedOntoPlot(Target);
    if (!Target || ontoPlot == Plot)
        return;
    if (IsOrHolds(&FMain.DataBrowser().TreeView1(), Target)) {
        SaveDraggedToBrowser(X, Y);
        return;
    }
    const TfrmSerieCanvas *history = GetSerieCanvas();
    const bool deleting = (history && IsOrHolds(history->ListView1, Target)) || FMain.Frame().IsWasteBasket(Target);
    const bool toWorkArea = FMain.Frame().IsWorkArea(Target);
    // A copy: the plot's selection changes as its series go.
    const std::vector<TSerieObject *> selected = Plot->GetActiveSeriesList();
    // Runs from the last selected series to the first, and a null entry ends the walk. Deleting is
    // tested first, then the work area, then another plot, so a target that matches two of them
    // gets the earlier one.
    for (auto it = selected.rbegin(); it != selected.rend() && *it; ++it) {
        if (deleting)
            DeleteDraggedSeries(*it);
        else if (toWorkArea)
            MoveDraggedSeriesToNewWindow(*it);
        else if (ontoPlot)
            MoveDraggedSeriesToPlot(*it, *ontoPlot);
    }
}

// X and Y are used as a position in the browser's tree, and a drop beside its nodes saves nothing.
// The series stay in the plot either way, so there is no undo record.
void TPlotMDIChild::SaveDraggedToBrowser(int32_t X, int32_t Y)
{
    TTreeNode *node = FMain.DataBrowser().TreeView1().NodeAt(X, Y);
    if (!node)
        return;
    TTreeViewController &controller = FMain.DataBrowser().TreeViewController1();
    bool saved = false;
    bool wholePlot = false;
    // The plot itself can be among the selected objects. It then outweighs single series, and the
    // whole plot is saved.
    for (const std::unique_ptr<TActiveItem> &item : Plot->GetActivePlotObjectsList())
        wholePlot = wholePlot || item->ActiveObject == static_cast<TObject *>(Plot);
    if (wholePlot) {
        saved = controller.SavePlotTo(Plot, node);
    } else {
        std::vector<TSerieObject *> listed;
        // CanSaveSeries looks at the node alone, so either every series that is not null is listed
        // or none is. SaveSeriesTo is called with an empty list too, and its answer decides about
        // the message.
        for (TSerieObject *series : Plot->GetActiveSeriesList())
            if (series && controller.CanSaveSeries(node))
                listed.push_back(series);
        saved = controller.SaveSeriesTo(listed, node);
    }
    if (!saved)
        UIServices().ShowMessage(tr("Could not save"), mtError);
}

// Takes one series out of the plot and leaves it with the undo record, which owns it from then on.
void TPlotMDIChild::DeleteDraggedSeries(TSerieObject *Series)
{
    auto undo = std::make_unique<TUndoDeleteSeries>();
    undo->Caption = tr("Delete Series");
    // Read while the series is still in the plot, because its position cannot be looked up after
    // the removal.
    undo->IndexInPlot = Plot->GetSeries().IndexOf(Series);
    undo->PlotUndoHandle = FPlotUndoHandle;
    // The reference stays good after the move into the list, since moving a unique_ptr does not
    // move the object it points to. The record is completed through it below.
    TUndoDeleteSeries &record = *undo;
    FMain.DataRoad().UndoList().Add(std::move(undo), true);
    record.SetOwnedSeries(Plot->RemoveSerieAndMaybeRemoveAxis(Series, record.YAxisReturn));
    NoteSeriesLeftSavedPlot();
}

// Call this after the removal, not before it: only then does FClosed tell whether the window went
// along with its last series.
void TPlotMDIChild::NoteSeriesLeftSavedPlot()
{
    // A saved plot now differs from its file, which is work of the user's (a window that went
    // with its last series left nothing to ask about).
    if (ShowsSavedPlot && !FClosed)
        MarkUnsavedWork();
}

// Must run before the series is removed, since it looks up the position in the plot. The caller
// still has to fill in the source axis and the destination.
std::unique_ptr<TUndoMoveSeries> TPlotMDIChild::MoveRecordOf(TSerieObject *Series) const
{
    auto undo = std::make_unique<TUndoMoveSeries>();
    undo->Caption = tr("Move Series");
    undo->SetSeries(Series);
    undo->SourcePlotUndoHandle = FPlotUndoHandle;
    undo->IndexInPlot = Plot->GetSeries().IndexOf(Series);
    return undo;
}

void TPlotMDIChild::MoveDraggedSeriesToNewWindow(TSerieObject *Series)
{
    std::unique_ptr<TUndoMoveSeries> undo = MoveRecordOf(Series);
    // Ownership passes from the plot to this function. If nothing comes back, the unfinished
    // record is dropped and no undo step appears.
    std::unique_ptr<TSerieObject> moved = Plot->RemoveSerieAndMaybeRemoveAxis(Series, undo->SourceYAxis);
    if (!moved)
        return;
    NoteSeriesLeftSavedPlot();
    TPlotMDIChild *window = FMain.CreateMDIChild();
    window->setWindowTitle(tr("Series"));
    window->Plot->AttachNewSerieToNewYAxis(std::move(moved));
    // The record joins the undo list only after this handle is set, so the list never gets a move
    // without a destination.
    undo->DestPlotUndoHandle = window->GetPlotUndoHandle();
    FMain.activateWindow();
    FMain.DataRoad().UndoList().Add(std::move(undo), true);
}

// Works like the move to a new window, except that the series goes to a plot that already exists
// and that may have no window around it.
void TPlotMDIChild::MoveDraggedSeriesToPlot(TSerieObject *Series, TQyvObjectPlot &Target)
{
    std::unique_ptr<TUndoMoveSeries> undo = MoveRecordOf(Series);
    std::unique_ptr<TSerieObject> moved = Plot->RemoveSerieAndMaybeRemoveAxis(Series, undo->SourceYAxis);
    if (!moved)
        return;
    NoteSeriesLeftSavedPlot();
    Target.AttachNewSerieToNewYAxis(std::move(moved));
    // Without its destination a record could not move the series back: none is kept then.
    TPlotMDIChild *window = WindowOfPlot(Target);
    if (!window)
        return;
    undo->DestPlotUndoHandle = window->GetPlotUndoHandle();
    // A window outside an MDI area has none to be made active in; the move is recorded all the
    // same.
    if (QMdiArea *area = window->mdiArea())
        area->setActiveSubWindow(window);
    FMain.DataRoad().UndoList().Add(std::move(undo), true);
}
