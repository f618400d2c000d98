// The main window's frame and components.

#include "shell/main/main_form.h"

#include "care/dialogs/template_folder.h"
#include "platform/shell/image_list.h"
#include "platform/shell/termination_request.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/plot_registry.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/actions/action_updater.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/commands/menu_images.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/main_automation_host.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "shell/web/inet_browser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace {

// The frame's colour: the MDI area, both tab bars and the splitter.
const QColor WindowColour(13, 96, 179);

QToolBar *MakeToolBar(QMainWindow &Window, const char *Name, const QString &Title)
{
    auto *bar = new QToolBar(Title, &Window);
    bar->setObjectName(QString::fromLatin1(Name));
    Window.addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

} // namespace

TfrmMain::TfrmMain(QWidget *Parent) : TMainWindowParts(*this), QMainWindow(Parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    BuildFrame();
    BuildToolBars();
    CreateComponents();
    BuildActions();
    Bedside().SetUpCollectChannelsVisualizer(*this, *Frame().imgMenu(), Frame().PopupMenuActiveConnections());
    DataBrowser().WireTree();
    TemplatePages().WireTemplateTabs();
    FormCreate();
    SetPlotLeftEmptyHook([this](TQyvObjectPlot *EmptyPlot) {
        for (QMdiSubWindow *child : Frame().MDIArea()->subWindowList())
            // A window with the user's work (its comment) stays when its series go.
            if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child);
                plotChild && plotChild->Plot == EmptyPlot && !plotChild->HoldsUnsavedWork())
                plotChild->close();
    });
}

TfrmMain::~TfrmMain()
{
    // An in-place edit of a tree node still open commits while the window goes: nothing to rename.
    DataBrowser().IgnoreTreeEdits();
    // The automation server must never reach a window that is going.
    if (FAutomationHost && GetAutomationHost() == FAutomationHost.get())
        SetAutomationHost(nullptr);
    FormDestroy();
    SetPlotLeftEmptyHook(nullptr);
    SetTemplateFolderSource(nullptr);
    // The controller, a child, outlives the undo list member.
    TemplatePages().TemplateController1().UndoList = nullptr;
    // The tree's nodes refer to the browsers' items: the controller lets go of the tree first.
    DataBrowser().ReleaseBranches();
    // The children tell this window when they go: they go while it is still whole, also those
    // that were closed and wait to be deleted.
    for (QMdiSubWindow *child : Frame().MDIArea()->findChildren<QMdiSubWindow *>())
        delete child;
    // The adapter's hold on the tree goes before the tree does.
    DataBrowser().ReleaseTreeViewAdapter();
}

void TfrmMain::BuildFrame()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    row->addWidget(&TemplatePages().CreateTabControlPatients(*central));

    auto *splitter = new QSplitter(Qt::Horizontal, central);
    Frame().SetSplitterTreeView(splitter);
    splitter->setObjectName(QStringLiteral("SplitterTreeView"));
    splitter->setOpaqueResize(true);
    splitter->setChildrenCollapsible(false);
    DataBrowser().BuildTree(*splitter);
    auto *area = new QMdiArea(splitter);
    Frame().SetMDIArea(area);
    area->setObjectName(QStringLiteral("MDIArea"));
    splitter->addWidget(DataBrowser().TreeView1());
    splitter->addWidget(area);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 800});
    row->addWidget(splitter, 1);
    outer->addLayout(row, 1);

    outer->addWidget(&TemplatePages().CreateTabSetTemplate(*central));
    setCentralWidget(central);

    auto *statusBar = new QStatusBar(this);
    Frame().SetStatusBar1(statusBar);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(statusBar);
        label->setFixedWidth(200);
        statusBar->addWidget(label);
        Frame().AddStatusBar1Panel(label);
    }
    setStatusBar(statusBar);

    Frame().SetDropDispatcher(new TDropDispatcher(area->viewport()));
    // Over a plot control its window decides what it takes.
    Frame().DropDispatcher()->Accepts = [this](QObject *Target, const TDragRecord &Drag) {
        // A web control's refusal comes here too, as the drag goes on to the control's parents.
        if (TfrmINetBrowser::OfControlWidget(Target))
            return TfrmINetBrowser::ControlAcceptsDrag(Drag);
        auto *plot = dynamic_cast<TQyvObjectPlot *>(DataBrowser().DropTargetOf(Target));
        for (QObject *at = plot ? plot->parent() : nullptr; at; at = at->parent())
            if (auto *window = dynamic_cast<TPlotMDIChild *>(at))
                return window->PlotDragOver(Drag.Source);
        return true;
    };
}

void TfrmMain::BuildToolBars()
{
    TFrameToolBars bars;
    bars.toolbarGeneral = MakeToolBar(*this, "toolbarGeneral", tr("General"));
    bars.toolbarPlotTools = MakeToolBar(*this, "toolbarPlotTools", tr("Plot Tools"));
    bars.toolbarPlot = MakeToolBar(*this, "toolbarPlot", tr("Plot"));
    bars.toolbarRichText = MakeToolBar(*this, "toolbarRichText", tr("Rich Text"));
    bars.toolbarXScale = MakeToolBar(*this, "toolbarXScale", tr("X Scale"));
    bars.toolbarJUX = MakeToolBar(*this, "toolbarJUX", tr("JUX"));
    bars.toolbarTemplates = MakeToolBar(*this, "toolbarTemplates", tr("Templates"));
    Frame().SetToolBars(bars);
}

void TfrmMain::BuildActions()
{
    auto *images = new TImageList(this);
    Frame().SetimgMenu(images);
    FillMenuImageList(*images);
    auto *updater = new TActionUpdater(this);
    Frame().SetActionUpdater(updater);
    Frame().SetActionList(new TMainActions(*this, *updater));
    BuildMainMenus(*this);
    BuildPopupMenus(*this);
    FillToolBars(*this);
    ChildWindows().BuildRichTextBar();
}

void TfrmMain::CreateComponents()
{
    DataRoad().CreateUnitConverter();
    Bedside().CreateInternalPatientKeyDB(*this);
    DataBrowser().CreateReaders();
    DataBrowser().CreateGeneralPurposeBrowser();

    Bedside().CreatePatientManagers(*this, DataBrowser().FileInterprenter1());

    DataBrowser().CreatePatientAndPageBrowsers(&Bedside().InternalPatientKeyDB1(), &Bedside().PatientManager1(),
                                               &Bedside().PatientManagerArchive());

    DataRoad().CreateSerieMath();
    TemplatePages().CreateIdleDetector();
    Frame().SetTimer1(new QTimer(this));
    Frame().Timer1()->setInterval(1000);
    Bedside().CreateTcpExportManager(*this);
    TemplatePages().CreateTemplateController();
    DataRoad().CreateExportComponents();

    DataBrowser().CreateTreeViewController(&DataRoad().UnitConverter1());
    // Before the settings add the branches, which take the general browser's handlers.
    DataBrowser().WireHandlers();
    Bedside().WireKeyStoreAndBedHandlers();
}

void TfrmMain::ApplyWindowColour()
{
    Frame().MDIArea()->setBackground(WindowColour);
    std::vector<QWidget *> coloured{&TemplatePages().TabControlPatients(), &TemplatePages().TabSetTemplate()};
    // Only the splitter's handles take the colour: given to the splitter, it would pass to every
    // window of the work area, and a style sheet would restyle each of them.
    for (int i = 0; i < Frame().SplitterTreeView()->count(); ++i) {
        QSplitterHandle *handle = Frame().SplitterTreeView()->handle(i);
        handle->setAutoFillBackground(true);
        coloured.push_back(handle);
    }
    for (QWidget *widget : coloured) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, WindowColour);
        palette.setColor(QPalette::Button, WindowColour);
        widget->setPalette(palette);
    }
}

TVorelStateControl *TfrmMain::GetVorelStateControl() const { return Frame().VorelStateControl(); }

bool TfrmMain::GetPatientSupport() const { return Bedside().GetPatientSupport(); }

void TfrmMain::SetPatientSupport(bool Value) { Bedside().SetPatientSupport(Value); }

void TfrmMain::FormClick()
{
    if (DataBrowser().TreeView1()->isVisible())
        DataBrowser().TreeView1()->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::mousePressEvent(QMouseEvent *Event)
{
    QMainWindow::mousePressEvent(Event);
    // A press a child left unaccepted travels up to here; only one on the window's own surface
    // (the empty work area included) is the window's click: a right press on a plot must keep
    // the plot focused for its pop-up.
    const QWidget *under = childAt(Event->position().toPoint());
    if (!under || under == Frame().MDIArea() || under == Frame().MDIArea()->viewport())
        FormClick();
}
