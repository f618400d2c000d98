// The template page: its plot windows built from the page, and saved back into it.

#include "shell/main/template_pages/template_pages_part.h"

#include "platform/base/modal_gate.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/series_motor.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/children/logged_window_name.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/edit_undo.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_page_windows.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/shell_log.h"
#include "shell/templates/template_controller.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

void TTemplatePagesPart::UpdateTemplatePage(int32_t PageNo)
{
    // A road that did not wait at the gate: the page is rebuilt once the dialog has closed.
    if (!ModalGate::CheckNoModalDialog("UpdateTemplatePage", &FWindow,
                                       [this] { PostMessage(&FWindow, TfrmMain::WMTemplatePageChangedMessage); }))
        return;
    if (PageNo == -1)
        PageNo = 0;
    if (FWindow.RequestRecorder)
        FWindow.RequestRecorder(QStringLiteral("UpdateTemplatePage"), PageNo);
    const THourglass hourglass;
    TTemplateController &controller = *FTemplateController1;
    // Closing and making windows leaves no undo steps: the page is what the user goes back to.
    const bool undoWasEnabled = FWindow.DataRoad().UndoList().GetEnabled();
    FWindow.DataRoad().UndoList().SetEnabled(false);
    const TScopeExit enableUndo([this, undoWasEnabled] { FWindow.DataRoad().UndoList().SetEnabled(undoWasEnabled); });
    // Once the page stands: steps of the windows closed here would change nothing one can see.
    const TScopeExit forgetSteps([this] { ForgetUndoStepsWithoutWindows(FWindow); });
    const std::vector<QMdiSubWindow *> kept = FWindow.ChildWindows().CloseAndReleaseChildren(true);
    TSeriesMotor *motor = controller.GetVeltrascanDataMotor();
    // Without a page the windows kept stay as they are: there is nothing to show beside them.
    if (!motor || PageNo < 0 || PageNo >= controller.Count())
        return;

    {
        const auto hold = HoldTabSetTemplateUpdates();
        FTabSetTemplate->setCurrentIndex(PageNo);
    }
    TPageRecipe &page = *controller.Get(PageNo);
    FWindow.DataBrowser().TreeView1().setVisible(page.ExplorerVisible);
    if (page.ExplorerVisible) {
        const QList<int> sizes = FWindow.Frame().SplitterTreeView().sizes();
        const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : page.ExplorerWidth;
        FWindow.Frame().SplitterTreeView().setSizes({page.ExplorerWidth, std::max(1, total - page.ExplorerWidth)});
    }
    FWindow.DataBrowser().TreeView1().resize(page.ExplorerWidth, FWindow.DataBrowser().TreeView1().height());
    SplitterTreeViewMoved();
    page.SortZOrder();

    FWindow.setUpdatesEnabled(false);
    const TScopeExit redraw([this] { FWindow.setUpdatesEnabled(true); });
    for (int32_t i = 0; i < page.Count(); ++i)
        if (const auto *part = dynamic_cast<const TGraphPart *>(page.Get(i)))
            ShowGraphPart(*FWindow.ChildWindows().CreateMDIChild(), *part, *motor);
    // A window whose work exists nowhere else stays beside the page, minimised, so that the
    // page shows in full and the work is one click away.
    for (QMdiSubWindow *child : kept) {
        child->showMinimized();
        qCInfo(lcShell).noquote() << "Kept beside the page:"
                                  << LoggedWindowName(*child, FWindow.Frame().MDIArea().subWindowList());
    }
    FWindow.ChildWindows().UpdateToolbarRichTextVisibility();
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList()) {
        if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child))
            plotChild->Plot->Invalidate();
        child->update();
    }
}

void TTemplatePagesPart::SaveCurrentTab()
{
    TTemplateController &controller = *FTemplateController1;
    if (controller.Count() == 0) {
        controller.ClearAndFree();
        return;
    }
    TSeriesMotor *motor = controller.GetVeltrascanDataMotor();
    if (controller.GetActivePage() == -1 || !motor)
        return;
    const std::vector<TSerieObject *> motorSeries = motor->GetSerieList();
    for (int32_t i = controller.DataSetTemplateCount(); i < motor->GetCount(); ++i) {
        controller.AddDataSetTemplate(controller.MakeTemplateForSeries(*motorSeries[static_cast<size_t>(i)]));
        controller.DeleteProtectDataSet(motorSeries[static_cast<size_t>(i)]->GetDataSet());
    }
    TPageRecipe &page = *controller.Get(controller.GetActivePage());
    page.ClearAndFree();
    page.ExplorerVisible = !FWindow.DataBrowser().TreeView1().isHidden();
    page.ExplorerWidth = page.ExplorerVisible && FWindow.Frame().SplitterTreeView().sizes().size() == 2
                             ? FWindow.Frame().SplitterTreeView().sizes()[0]
                             : FWindow.DataBrowser().TreeView1().width();
    // Bottom first: a window's z-order is the number of windows above it.
    const QList<QMdiSubWindow *> stacking = FWindow.Frame().MDIArea().subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow *child : FWindow.Frame().MDIArea().subWindowList())
        if (const auto *plotChild = dynamic_cast<const TPlotMDIChild *>(child))
            page.Add(
                GraphPartOf(*plotChild, static_cast<int32_t>(stacking.size() - 1 - stacking.indexOf(child)), *motor));
    controller.RemoveUnusedParameters();
    FWindow.DataRoad().UndoList().ClearAndFree();
}

void TTemplatePagesPart::SplitterTreeViewMoved()
{
    // The handle beside a hidden tree would move nothing.
    FWindow.Frame().SplitterTreeView().handle(1)->setVisible(!FWindow.DataBrowser().TreeView1().isHidden());
}
