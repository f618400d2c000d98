// The frame's components, made as the window's construction calls for them, and what the rest of
// the program asks of them.

#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/unanswered_dialogs.h"

#include "platform/shell/image_list.h"
#include "platform/shell/termination_request.h"
#include "shell/actions/action_updater.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/commands/menu_images.h"
#include "shell/main/frame/file_drop_target.h"
#include "shell/main/frame/main_automation_host.h"
#include "shell/main/main_form.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/automation/automation_host.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace {

// Title is only the text the user reads; Name becomes the object name, by which Qt's saveState and
// restoreState tell tool bars apart, so two bars must not share one.
QToolBar *MakeToolBar(QMainWindow &Window, const char *Name, const QString &Title)
{
    auto *bar = new QToolBar(Title, &Window);
    bar->setObjectName(QString::fromLatin1(Name));
    Window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

} // namespace

// Makes no component yet: SplitterTreeView(), MDIArea() and StatusBar1() dereference pointers that
// stay null until their Create calls have run.
TFramePart::TFramePart(TfrmMain &Window) : FWindow(Window) {}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// declares those classes.
TFramePart::~TFramePart() = default;

QSplitter &TFramePart::CreateSplitterTreeView(QWidget &Central)
{
    auto *splitter = new QSplitter(Qt::Horizontal, &Central);
    FSplitterTreeView = splitter;
    splitter->setObjectName(QStringLiteral("SplitterTreeView"));
    splitter->setOpaqueResize(true);
    // Dragging the handle stops at a pane's minimum size, so neither the tree nor the work area
    // can be folded away.
    splitter->setChildrenCollapsible(false);
    return *splitter;
}

// Needs the splitter from CreateSplitterTreeView, and must itself come before
// CreateDropDispatcher, which takes the area's viewport.
void TFramePart::CreateMDIArea(QWidget &Tree)
{
    auto *area = new QMdiArea(FSplitterTreeView);
    FMDIArea = area;
    area->setObjectName(QStringLiteral("MDIArea"));
    FSplitterTreeView->addWidget(&Tree);
    // The area is already a child of the splitter; adding it after Tree puts it behind, so Tree is
    // index 0 and the area index 1, which the stretch factor and the sizes below count on.
    FSplitterTreeView->addWidget(area);
    FSplitterTreeView->setStretchFactor(1, 1);
    FSplitterTreeView->setSizes({220, 800});
}

void TFramePart::CreateStatusBar1()
{
    auto *statusBar = new QStatusBar(&FWindow);
    FStatusBar1 = statusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(statusBar);
        // With a fixed width a long hint is cut off instead of widening the panel and pushing at
        // the window's minimum size.
        label->setFixedWidth(200);
        statusBar->addWidget(label);
        FStatusBar1Panels.push_back(label);
    }
    FWindow.setStatusBar(statusBar);
}

void TFramePart::CreateDropDispatcher(std::function<bool(QObject *Target, const TDragRecord &Drag)> Accepts)
{
    FDropDispatcher = new TDropDispatcher(FMDIArea->viewport());
    FDropDispatcher->Accepts = std::move(Accepts);
}

void TFramePart::BuildToolBars()
{
    // TFramePart is no QObject and has no tr of its own, so the titles are translated in the
    // context QMainWindow.
    FToolBars.toolbarGeneral = MakeToolBar(FWindow, "toolbarGeneral", QMainWindow::tr("General"));
    FToolBars.toolbarPlotTools = MakeToolBar(FWindow, "toolbarPlotTools", QMainWindow::tr("Plot Tools"));
    FToolBars.toolbarPlot = MakeToolBar(FWindow, "toolbarPlot", QMainWindow::tr("Plot"));
    FToolBars.toolbarRichText = MakeToolBar(FWindow, "toolbarRichText", QMainWindow::tr("Rich Text"));
    FToolBars.toolbarXScale = MakeToolBar(FWindow, "toolbarXScale", QMainWindow::tr("X Scale"));
    FToolBars.toolbarJUX = MakeToolBar(FWindow, "toolbarJUX", QMainWindow::tr("JUX"));
    FToolBars.toolbarTemplates = MakeToolBar(FWindow, "toolbarTemplates", QMainWindow::tr("Templates"));
    // Repeats the pointers of FToolBars in the order of creation; a bar added above but not here
    // would be missing from ControlBar1().
    FControlBar1 = {FToolBars.toolbarGeneral,  FToolBars.toolbarPlotTools, FToolBars.toolbarPlot,
                    FToolBars.toolbarRichText, FToolBars.toolbarXScale,    FToolBars.toolbarJUX,
                    FToolBars.toolbarTemplates};
}

void TFramePart::CreateActions()
{
    FimgMenu = new TImageList(&FWindow);
    FillMenuImageList(*FimgMenu);
    FActionUpdater = new TActionUpdater(&FWindow);
    // The actions take the updater by reference, so it has to exist first.
    FActionList = new TMainActions(FWindow, *FActionUpdater);
}

void TFramePart::BuildMenus()
{
    BuildMainMenus(FWindow);
    FPopupMenus = BuildPopupMenus(FWindow);
    FWasteBaskets = FillToolBars(FWindow);
}

void TFramePart::CreateTimer1()
{
    FTimer1 = new QTimer(&FWindow);
    // Only the first tick after FormCreate starts the timer comes at 1000 ms; Timer1Timer then
    // sets 5000 for the disclaimer and 10000 for the edition name.
    FTimer1->setInterval(1000);
}

QAction *TFramePart::Action(const QString &Name) const { return FActionList->Action(Name); }

void TFramePart::RunActionUpdates() const { FActionUpdater->RunUpdates(); }

void TFramePart::WatchMenu(QMenu &Menu) const { FActionUpdater->WatchMenu(&Menu); }

QIcon TFramePart::MenuIcon(int Index) const { return FimgMenu->GetIcon(Index); }

QList<QMdiSubWindow *> TFramePart::Children() const { return FMDIArea->subWindowList(); }

// A null Child leaves no window active.
void TFramePart::ActivateChild(QMdiSubWindow *Child) const { FMDIArea->setActiveSubWindow(Child); }

// A scroll area's viewport covers its inside, so a drop may name either object; a child window
// matches neither and does not count as empty work area.
bool TFramePart::IsWorkArea(const QObject *Target) const
{
    return Target == FMDIArea || Target == FMDIArea->viewport();
}

bool TFramePart::IsWasteBasket(const QObject *Target) const
{
    return Target == FWasteBaskets.tbtnWasteBasket || Target == FWasteBaskets.tbtnWasteBasketJUX;
}

// Made on the first call and kept, so later calls return the same object; the frame owns it, and
// installing it is left to the caller.
AutomationHost &TFramePart::AsAutomationHost()
{
    if (!FAutomationHost)
        FAutomationHost = std::make_unique<TMainAutomationHost>(FWindow);
    return *FAutomationHost;
}

// Tests the member rather than calling AsAutomationHost, which would make a host just to withdraw
// it. A different host installed meanwhile stays in place.
void TFramePart::WithdrawAutomationHost()
{
    // The automation server must never reach a window that is going.
    if (FAutomationHost && GetAutomationHost() == FAutomationHost.get())
        SetAutomationHost(nullptr);
}
