// The main window's template page: its plot windows built from the page, and saved back into it.

#include "shell/main/main_form.h"

#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/series_motor.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/children/logged_window_name.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/shell_log.h"
#include "shell/templates/template_controller.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>

// Closes the present windows, selects the page's tab, sets up the tree and splitter, and makes one
// plot window for each graph part of the page. Windows that could not be closed are minimised at
// the end.
void TfrmMain::UpdateTemplatePage(int32_t PageNo)
{
    // Only -1 stands for the first page; other numbers out of range are caught further down, after
    // the windows have already been closed.
    if (PageNo == -1)
        PageNo = 0;
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("UpdateTemplatePage"), PageNo);
    const THourglass hourglass;
    TTemplateController &controller = *TemplatePages().TemplateController1();
    // Closing and making windows leaves no undo steps: the page is what the user goes back to.
    const bool undoWasEnabled = DataRoad().UndoList()->GetEnabled();
    DataRoad().UndoList()->SetEnabled(false);
    // Puts back the state found rather than simply switching undo on, and does so on the early
    // return as well.
    const TScopeExit enableUndo([this, undoWasEnabled] { DataRoad().UndoList()->SetEnabled(undoWasEnabled); });
    // What comes back are the windows left open. This has to run before the page's own windows are
    // made, or they would be closed too.
    const std::vector<QMdiSubWindow *> kept = ChildWindows().CloseAndReleaseChildren(true);
    TSeriesMotor *motor = controller.GetVeltrascanDataMotor();
    // Without a page the windows kept stay as they are: there is nothing to show beside them.
    if (!motor || PageNo < 0 || PageNo >= controller.Count())
        return;

    {
        // The hold covers just this selection, which is made by code and not by a click on the
        // tab, and ends with the block.
        const auto hold = TemplatePages().HoldTabSetTemplateUpdates();
        TemplatePages().TabSetTemplate()->setCurrentIndex(PageNo);
    }
    TPageRecipe &page = *controller.Get(PageNo);
    DataBrowser().TreeView1()->setVisible(page.ExplorerVisible);
    if (page.ExplorerVisible) {
        const QList<int> sizes = Frame().SplitterTreeView()->sizes();
        // The splitter's total width stays the same: with sizes 200 and 800 and an ExplorerWidth
        // of 300 the panes become 300 and 700. The work area gets at least 1, so a width of 1200
        // gives 1200 and 1. Without two panes the total is the page's own width.
        const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : page.ExplorerWidth;
        Frame().SplitterTreeView()->setSizes({page.ExplorerWidth, std::max(1, total - page.ExplorerWidth)});
    }
    // Set for a hidden tree as well, because SaveCurrentTab then takes the width from the tree
    // itself and not from the splitter.
    DataBrowser().TreeView1()->resize(page.ExplorerWidth, DataBrowser().TreeView1()->height());
    SplitterTreeViewMoved();
    // The loop below makes the windows in the order of the page's list, so the sorting must come
    // first.
    page.SortZOrder();

    setUpdatesEnabled(false);
    const TScopeExit redraw([this] { setUpdatesEnabled(true); });
    for (int32_t i = 0; i < page.Count(); ++i)
        if (const auto *part = dynamic_cast<const TGraphPart *>(page.Get(i)))
            ShowGraphPart(*CreateMDIChild(), *part, *motor);
    // A window whose work exists nowhere else stays beside the page, minimised, so that the
    // page shows in full and the work is one click away.
    for (QMdiSubWindow *child : kept) {
        child->showMinimized();
        qCInfo(lcShell).noquote() << "Kept beside the page:"
                                  << LoggedWindowName(*child, Frame().MDIArea()->subWindowList());
    }
    UpdateToolbarRichTextVisibility();
    for (QMdiSubWindow *child : Frame().MDIArea()->subWindowList()) {
        if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child))
            plotChild->Plot->Invalidate();
        child->update();
    }
}

// The counterpart of UpdateTemplatePage: empties the active page and fills it again from the
// tree's state and the open plot windows. Without an active page or a motor it returns before
// anything is cleared.
void TfrmMain::SaveCurrentTab()
{
    TTemplateController &controller = *TemplatePages().TemplateController1();
    if (controller.Count() == 0) {
        controller.ClearAndFree();
        return;
    }
    TSeriesMotor *motor = controller.GetVeltrascanDataMotor();
    if (controller.GetActivePage() == -1 || !motor)
        return;
    const std::vector<TSerieObject *> motorSeries = motor->GetSerieList();
    // Template i belongs to the motor's series i, so only series beyond the last template need a
    // new one: with 3 templates and 5 series, those at 3 and 4 are added.
    for (int32_t i = controller.DataSetTemplateCount(); i < motor->GetCount(); ++i) {
        controller.AddDataSetTemplate(controller.MakeTemplateForSeries(*motorSeries[static_cast<size_t>(i)]));
        controller.DeleteProtectDataSet(motorSeries[static_cast<size_t>(i)]->GetDataSet());
    }
    TPageRecipe &page = *controller.Get(controller.GetActivePage());
    page.ClearAndFree();
    // isHidden tells whether the tree itself was hidden; isVisible would also be false while the
    // main window is not shown, and the page would then be saved without its tree.
    page.ExplorerVisible = !DataBrowser().TreeView1()->isHidden();
    page.ExplorerWidth = page.ExplorerVisible && Frame().SplitterTreeView()->sizes().size() == 2
                             ? Frame().SplitterTreeView()->sizes()[0]
                             : DataBrowser().TreeView1()->width();
    // Bottom first: a window's z-order is the number of windows above it.
    const QList<QMdiSubWindow *> stacking = Frame().MDIArea()->subWindowList(QMdiArea::StackingOrder);
    // With three windows the bottom one has stacking index 0 and gets 3 - 1 - 0 = 2, the top one
    // gets 0. Windows of other kinds count in the stacking but are not saved, so the numbers on a
    // page can have gaps.
    for (QMdiSubWindow *child : Frame().MDIArea()->subWindowList())
        if (const auto *plotChild = dynamic_cast<const TPlotMDIChild *>(child))
            page.Add(
                GraphPartOf(*plotChild, static_cast<int32_t>(stacking.size() - 1 - stacking.indexOf(child)), *motor));
    // Follows the refilling of the page, since between ClearAndFree and the last Add the page
    // lacks parts that are still wanted.
    controller.RemoveUnusedParameters();
    // Saving drops the undo steps for good, whereas UpdateTemplatePage only suspends their
    // recording.
    DataRoad().UndoList()->ClearAndFree();
}
