// The main window's frame and components.

#include "shell/main/main_form.h"

#include "care/dialogs/template_folder.h"
#include "platform/base/modal_gate.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/plot_registry.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "shell/web/inet_browser.h"

#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

TfrmMain::TfrmMain(QWidget *Parent) : TMainWindowParts(*this), QMainWindow(Parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    BuildFrame();
    Frame().BuildToolBars();
    CreateComponents();
    BuildActions();
    Bedside().SetUpCollectChannelsVisualizer(*this, *Frame().imgMenu(), Frame().PopupMenuActiveConnections());
    DataBrowser().WireTree();
    TemplatePages().WireTemplateTabs();
    Frame().FormCreate();
    SetPlotLeftEmptyHook([this](TQyvObjectPlot *EmptyPlot) {
        for (QMdiSubWindow *child : Frame().MDIArea().subWindowList())
            if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child); plotChild && plotChild->Plot == EmptyPlot) {
                // A window with the user's work (its comment) stays when its series go.
                const auto closeUnlessWork = [plotChild] {
                    if (!plotChild->HoldsUnsavedWork())
                        plotChild->close();
                };
                // Closed once no dialog of the person's is open (one may belong to the window),
                // unless it got series meanwhile.
                if (!ModalGate::WaitForModalDialogs(plotChild, [plotChild, closeUnlessWork] {
                        if (plotChild->Plot->GetSeries().SerieCount() == 0)
                            closeUnlessWork();
                    }))
                    closeUnlessWork();
            }
    });
}

TfrmMain::~TfrmMain()
{
    // An in-place edit of a tree node still open commits while the window goes: nothing to rename.
    DataBrowser().IgnoreTreeEdits();
    Frame().WithdrawAutomationHost();
    Frame().FormDestroy();
    SetPlotLeftEmptyHook(nullptr);
    SetTemplateFolderSource(nullptr);
    // The controller, a child, outlives the undo list member.
    TemplatePages().TemplateController1().UndoList = nullptr;
    // The tree's nodes refer to the browsers' items: the controller lets go of the tree first.
    DataBrowser().ReleaseBranches();
    // The children tell this window when they go: they go while it is still whole, also those
    // that were closed and wait to be deleted.
    for (QMdiSubWindow *child : Frame().MDIArea().findChildren<QMdiSubWindow *>())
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

    QSplitter &splitter = Frame().CreateSplitterTreeView(*central);
    DataBrowser().BuildTree(splitter);
    Frame().CreateMDIArea(DataBrowser().TreeView1());
    row->addWidget(&splitter, 1);
    outer->addLayout(row, 1);

    outer->addWidget(&TemplatePages().CreateTabSetTemplate(*central));
    setCentralWidget(central);

    Frame().CreateStatusBar1();

    // Over a plot control its window decides what it takes.
    Frame().CreateDropDispatcher([this](QObject *Target, const TDragRecord &Drag) {
        // A web control's refusal comes here too, as the drag goes on to the control's parents.
        if (TfrmINetBrowser::OfControlWidget(Target))
            return TfrmINetBrowser::ControlAcceptsDrag(Drag);
        auto *plot = dynamic_cast<TQyvObjectPlot *>(DataBrowser().DropTargetOf(Target));
        for (QObject *at = plot ? plot->parent() : nullptr; at; at = at->parent())
            if (auto *window = dynamic_cast<TPlotMDIChild *>(at))
                return window->PlotDragOver(Drag.Source);
        return true;
    });
}

void TfrmMain::BuildActions()
{
    Frame().CreateActions();
    Frame().BuildMenus();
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
    Frame().CreateTimer1();
    Bedside().CreateTcpExportManager(*this);
    TemplatePages().CreateTemplateController();
    DataRoad().CreateExportComponents();

    DataBrowser().CreateTreeViewController(&DataRoad().UnitConverter1());
    // Before the settings add the branches, which take the general browser's handlers.
    DataBrowser().WireHandlers();
    Bedside().WireKeyStoreAndBedHandlers();
}

bool TfrmMain::GetPatientSupport() const { return Bedside().GetPatientSupport(); }

void TfrmMain::SetPatientSupport(bool Value) { Bedside().SetPatientSupport(Value); }
