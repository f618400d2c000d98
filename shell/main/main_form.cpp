// The main window's frame and components.

#include "shell/main/main_form.h"

#include "care/dialogs/template_folder.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/tree_view_controller.h"
#include "core/environment/edition_switches.h"
#include "core/units/unit_converter.h"
#include "platform/messages/messages.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/motor/plot_registry.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_text_tool_bar.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "shell/web/inet_browser.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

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
    SetUpCollectChannelsVisualizer();
    WireDataBrowser();
    WireTemplateTabs();
    Frame().FormCreate();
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
    DataBrowser().TreeView1()->OnEdited = nullptr;
    Frame().WithdrawAutomationHost();
    Frame().FormDestroy();
    SetPlotLeftEmptyHook(nullptr);
    SetTemplateFolderSource(nullptr);
    // The controller, a child, outlives the undo list member.
    if (TTemplateController *controller = TemplatePages().TemplateController1())
        controller->UndoList = nullptr;
    // The tree's nodes refer to the browsers' items: the controller lets go of the tree first.
    if (DataBrowser().TreeViewController1())
        DataBrowser().TreeViewController1()->SetTreeView(nullptr);
    DataBrowser().DiscBrowsers().clear();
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

    QSplitter &splitter = Frame().CreateSplitterTreeView(*central);
    DataBrowser().BuildTree(splitter, *this);
    Frame().CreateMDIArea(*DataBrowser().TreeView1());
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
        auto *plot = dynamic_cast<TQyvObjectPlot *>(DropTargetOf(Target));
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
    FillRichTextToolBar(*this);
}

void TfrmMain::CreateComponents()
{
    DataRoad().SetUnitConverter1(new TUnitConverter(this));
    Bedside().CreateInternalPatientKeyDB(*this);
    DataBrowser().CreateReaders(*this);
    DataBrowser().CreateGeneralPurposeBrowser(*this);
    // A file no reader delivers data for goes to the import wizard, unless it is a damaged own file.
    DataBrowser().DiscBrowserGeneralPurpose()->OnCouldNotGetData =
        [this](TBrowseItem *Item, TGetDataResultList &, TGetDataResultType, bool &SkipDefaultHandling) {
            const auto *disc = dynamic_cast<const TDiscBrowseItem *>(Item);
            if (!disc || !FileSystem().FileExists(disc->GetPath() + disc->GetFileName()))
                return;
            ImportUnreadFile(disc->GetPath() + disc->GetFileName());
            SkipDefaultHandling = true;
        };

    Bedside().CreatePatientManagers(*this, DataBrowser().FileInterprenter1());
    for (TPatientManager *manager : {Bedside().PatientManager1(), Bedside().PatientManagerArchive()}) {
        // Both managers' collect-program values take the same road.
        manager->OnExternalData = [this](TObject *Sender, TStaticPatient *aPatient, const QString &Parameter,
                                         const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
            PatientManager1ExternalData(Sender, aPatient, Parameter, ParameterUnit, Time, Value, IsDelimiter);
        };
    }
    Bedside().PatientManager1()->OnPatientLocationChanged = [this](TObject *Sender, TStaticPatient *Patient,
                                                                   const QString &OldLocation) {
        PatientManager1PatientLocationChanged(Sender, Patient, OldLocation);
    };

    DataBrowser().CreatePatientAndPageBrowsers(*this, Bedside().InternalPatientKeyDB1(), Bedside().PatientManager1(),
                                               Bedside().PatientManagerArchive());

    DataRoad().SetSerieMath1(new TSerieMath(this));
    TemplatePages().CreateIdleDetector(*this);
    Frame().CreateTimer1();
    Bedside().CreateTcpExportManager(*this);
    TemplatePages().CreateTemplateController(*this);
    TTemplateController &controller = *TemplatePages().TemplateController1();
    // The tabs and the page follow the template through the message queue.
    controller.OnTemplateChanged = [this](TObject *) { PostMessage(this, WMTemplateChangedMessage); };
    controller.OnActivePageChanged = [this](TObject *, int32_t OldPage) {
        PostMessage(this, WMTemplatePageChangedMessage, OldPage);
    };
    DataRoad().SetSeriesTableDataExport(new TSeriesTable(this));
    DataRoad().SetDataExportController1(new TDataExportController(this));
    DataRoad().DataExportController1()->setObjectName(QStringLiteral("DataExportController1"));

    DataBrowser().CreateTreeViewController(*this, DataRoad().UnitConverter1());
    // Before the settings add the branches, which take the general browser's handlers.
    WireComponentHandlers();
}

bool TfrmMain::GetPatientSupport() const { return FPatientSupport; }

void TfrmMain::SetPatientSupport(bool) { FPatientSupport = PatientSupportEdition; }
