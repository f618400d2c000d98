// The main window's services to the rest of the shell: plot windows, messages to them, the
// current tool, the options dialog, the redrawing of plots and the data browser's branches.

#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"

#include "care/dialogs/modal_runner.h"
#include "core/browse/browse_item.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/table/series_table.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/plot_action_steps.h"
#include "shell/main/frame/window_limit.h"
#include "shell/options/options_dialog.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <algorithm>

TPlotMDIChild *TfrmMain::CreateMDIChild(int32_t PlotUndoHandle)
{
    auto *child = MakeChildWindow(int32_t(Frame().MDIArea()->subWindowList().size()),
                                  [&] { return new TPlotMDIChild(*this, PlotUndoHandle); });
    Frame().MDIArea()->addSubWindow(child);
    WireRichTextBarTo(*child);
    TQyvObjectPlot &plot = *child->Plot;
    // The plot is emptied before show(), so the window never appears with the series and axes it
    // was made with.
    plot.DestroyAllSeries();
    plot.GetYAxis().Clear();
    plot.GetXAxis().Clear();
    child->show();
    return child;
}

QMdiSubWindow *TfrmMain::GetActiveMDIChild() const { return Frame().MDIArea()->currentSubWindow(); }

// A dynamic_cast of nullptr gives nullptr, so having no current child and having one of another
// kind end the same way.
TPlotMDIChild *TfrmMain::GetActivePlotChild() const { return dynamic_cast<TPlotMDIChild *>(GetActiveMDIChild()); }

void TfrmMain::BroadCastAllSimple(uint32_t TheMsg, intptr_t WParam, intptr_t LParam)
{
    // The list is a snapshot taken before the first message: a window opened by a handler does not
    // get this message, and a handler must not delete a window whose turn is still to come.
    for (QMdiSubWindow *child : Frame().MDIArea()->subWindowList())
        BroadcastMessage(child, TheMsg, WParam, LParam);
}

void TfrmMain::SetCurrentTool(TPlotTools Value)
{
    // This test must come before the assignment below. After it, the condition would also hold
    // when another tool had just been changed for the pointer.
    if (Value == FCurrentTool && FCurrentTool == ptPointer)
        Frame().ActionList()->ToolAction(ptPointer)->setChecked(false);
    // From the pointer, choosing a tool T stores T, and choosing T again stores ptPointer.
    FCurrentTool = Value == FCurrentTool ? ptPointer : Value;
    Frame().UseCursorInside(CursorInsideForTool(FCurrentTool));
    // Last, because UpdateCurrentTool takes no argument: the followers have to find the new tool
    // already stored.
    UpdateFollowersTool();
}

void TfrmMain::UpdateFollowersTool()
{
    // The cast goes from the window class to an interface, so a child class that also implements
    // ICurrentToolFollower takes part without a change here.
    for (QMdiSubWindow *child : Frame().MDIArea()->subWindowList())
        if (auto *follower = dynamic_cast<ICurrentToolFollower *>(child))
            follower->UpdateCurrentTool();
}

void TfrmMain::ShowOptionsDlg(int32_t Page)
{
    // A recorder, when set, is told of the request first; the dialog is opened all the same.
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("ShowOptionsDlg"), Page);
    TfrmOptions dialog(*this);
    dialog.SetActivePage(Page);
    RunModal(dialog);
}

void TfrmMain::SyncAllMarkings(QObject *Sender, double FirstXValue, double LastXValue, bool IsMarked)
{
    for (QMdiSubWindow *window : Frame().MDIArea()->subWindowList()) {
        auto *child = dynamic_cast<TPlotMDIChild *>(window);
        // Sender is compared with the plot windows, not with their plot controls, so the caller
        // has to pass its window. With windows A, B and C and Sender A, only B and C are changed.
        if (!child || child == Sender)
            continue;
        if (IsMarked)
            child->Plot->SelectInterval(FirstXValue, LastXValue);
        else
            child->Plot->DeSelect();
    }
}

void TfrmMain::actionPlotDeleteSeriesExecutePlotTarget(QObject *, TQyvObjectPlot *Plot)
{
    TPlotMDIChild *child = GetActivePlotChild();
    // The removals go through the active window, so a plot that belongs to another window is left
    // alone rather than having its series removed through the wrong one.
    if (!Plot || !child || child->Plot != Plot)
        return;
    // Copied: each removal changes the selection. Each series gets an undo group of its own.
    const std::vector<TSerieObject *> selected = Plot->GetActiveSeriesList();
    // With A, B and C selected, the removals run C, B, A and leave three undo groups, A's being
    // the newest.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        child->DeleteDraggedSeries(*it);
}

void TfrmMain::actionPlotDeletePointsExecute()
{
    TPlotMDIChild *child = GetActivePlotChild();
    if (!child)
        return;
    // The removals make the undo records (one group for all of them).
    child->SeriesTable1->SetBusy(true);
    child->Plot->RemovePoints(raDelete);
    child->SeriesTable1->SetBusy(false);
    // Done once for the whole plot, after the last point is removed and the table is no longer
    // busy.
    QueueAllSeriesAfterPointChange(*this, *child->Plot);
}

void TfrmMain::FreeDiscBrowsers()
{
    // The tree's nodes point at the branches' items: they go before the branches do.
    DataBrowser().TreeViewAdapter()->Clear();
    // Each erase destroys one branch, as the list owns them through unique_ptr.
    while (!DataBrowser().DiscBrowsers().empty())
        DataBrowser().DiscBrowsers().erase(DataBrowser().DiscBrowsers().begin());
    // The fresh tree is started after the last added branch is gone, so it cannot take in items of
    // a branch about to be destroyed.
    DataBrowser().TreeViewController1()->StartFresh();
}

bool TfrmMain::RemoveDiscBrowser(const TTreeBranchBrowser *Browser)
{
    // The branch is found by address; a browser that is not in this list gives false and leaves
    // the tree as it was.
    const auto found =
        std::find_if(DataBrowser().DiscBrowsers().begin(), DataBrowser().DiscBrowsers().end(),
                     [Browser](const std::unique_ptr<TDiscBrowser> &Branch) { return Branch.get() == Browser; });
    if (found == DataBrowser().DiscBrowsers().end())
        return false;
    // Off first, so that the fresh tree, which frees every node and item, leaves it out; then
    // nothing shows its items when it goes.
    (*found)->SetEnabled(false);
    DataBrowser().TreeViewController1()->StartFresh();
    // The iterator was found before StartFresh, which must therefore leave the list of branches
    // unchanged. The erase destroys the branch, so after a true result the caller must not use
    // Browser again.
    DataBrowser().DiscBrowsers().erase(found);
    return true;
}

void TfrmMain::AddBrowserPath(QString Path)
{
    // "/data/ecg" becomes "/data/ecg/", while a path that already ends in a slash stays as it is.
    if (!Path.endsWith(QLatin1Char('/')))
        Path += QLatin1Char('/');
    auto browser = std::make_unique<TDiscBrowser>();
    browser->SetFileInterprenter(DataBrowser().FileInterprenter1());
    const TDiscBrowser &general = *DataBrowser().DiscBrowserGeneralPurpose();
    // The settings give the general browser's compatibility before any branch is added.
    browser->SetCompatibility(general.GetCompatibility());
    // The handlers are taken over once, as they are now: one replaced on the general browser later
    // does not reach this branch. A new kind of handler has to be added here too, or the added
    // branches go without it.
    browser->OnCouldNotGetData = general.OnCouldNotGetData;
    browser->OnCreateNewCommentFile = general.OnCreateNewCommentFile;
    browser->OnCreateNewPatient = general.OnCreateNewPatient;
    browser->OnGetCanFileBeDeidentified = general.OnGetCanFileBeDeidentified;
    browser->OnDeidentifyFile = general.OnDeidentifyFile;
    browser->OnGetNewPersonalInformation = general.OnGetNewPersonalInformation;
    browser->OnGetRenameEntireFolder = general.OnGetRenameEntireFolder;
    browser->OnNewIDsHaveBeenSet = general.OnNewIDsHaveBeenSet;
    browser->OnRegisterPatient = general.OnRegisterPatient;
    browser->OnRenameFileEvent = general.OnRenameFileEvent;
    // Taken before the move, which leaves browser empty. The pointer stays good when the list
    // grows, since only the unique_ptr moves and not the branch.
    TDiscBrowser *added = browser.get();
    DataBrowser().DiscBrowsers().push_back(std::move(browser));
    added->SetStartPath(Path);
    added->SetEnabled(true);
    // The branch joins the tree last, with its path set and already enabled.
    DataBrowser().TreeViewController1()->InsertBrowser(added);
}

bool TfrmMain::FormDragOver(QObject *Source) const
{
    if (dynamic_cast<TQyvObjectPlot *>(Source))
        return true;
    if (Source == DataBrowser().TreeView1()) {
        const TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
        // A drag from the tree is accepted only when a node is selected and carries data.
        return node && node->GetData();
    }
    return false;
}
