// The main window's frame and components.

#include "shell/main/main_form.h"

#include "care/browse/care_event_reader.h"
#include "care/dialogs/template_folder.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/edition_switches.h"
#include "core/units/unit_converter.h"
#include "platform/messages/messages.h"
#include "platform/shell/image_list.h"
#include "platform/shell/termination_request.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "plot/motor/plot_registry.h"
#include "plot/motor/undo_objects_list.h"
#include "plot/table/series_table.h"
#include "shell/actions/action_updater.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/commands/menu_images.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_browser/tree_view_images.h"
#include "shell/main/frame/main_automation_host.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_text_tool_bar.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/templates/template_controller.h"
#include "shell/web/inet_browser.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/bedside/plexa_reader.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/file_filter_reader.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/files/windows_file_reader.h"
#include "sources/readers/instruments/licox_reader.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/saved_files/save_it.h"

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

TfrmMain::TfrmMain(QWidget *Parent) : QMainWindow(Parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    BuildFrame();
    BuildToolBars();
    CreateComponents();
    BuildActions();
    SetUpCollectChannelsVisualizer();
    WireDataBrowser();
    WireTemplateTabs();
    FormCreate();
    SetPlotLeftEmptyHook([this](TQyvObjectPlot *EmptyPlot) {
        for (QMdiSubWindow *child : MDIArea->subWindowList())
            // A window with the user's work (its comment) stays when its series go.
            if (auto *plotChild = dynamic_cast<TPlotMDIChild *>(child);
                plotChild && plotChild->Plot == EmptyPlot && !plotChild->HoldsUnsavedWork())
                plotChild->close();
    });
}

TfrmMain::~TfrmMain()
{
    // An in-place edit of a tree node still open commits while the window goes: nothing to rename.
    TreeView1->OnEdited = nullptr;
    // The automation server must never reach a window that is going.
    if (FAutomationHost && GetAutomationHost() == FAutomationHost.get())
        SetAutomationHost(nullptr);
    FormDestroy();
    SetPlotLeftEmptyHook(nullptr);
    SetTemplateFolderSource(nullptr);
    // The controller, a child, outlives the undo list member.
    if (TTemplateController *controller = TemplatePages().TemplateController1())
        controller->UndoList = nullptr;
    // The tree's nodes refer to the browsers' items: the controller lets go of the tree first.
    if (TreeViewController1)
        TreeViewController1->SetTreeView(nullptr);
    DiscBrowsers.clear();
    // The children tell this window when they go: they go while it is still whole, also those
    // that were closed and wait to be deleted.
    for (QMdiSubWindow *child : MDIArea->findChildren<QMdiSubWindow *>())
        delete child;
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

    SplitterTreeView = new QSplitter(Qt::Horizontal, central);
    SplitterTreeView->setObjectName(QStringLiteral("SplitterTreeView"));
    SplitterTreeView->setOpaqueResize(true);
    SplitterTreeView->setChildrenCollapsible(false);
    TreeView1 = new TDataBrowserTree(SplitterTreeView);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(30);
    TreeView1->setIndentation(23);
    TreeViewAdapter = std::make_unique<TTreeWidgetAdapter>(TreeView1);
    TreeViewImages = new TImageList(this);
    FillTreeViewImageList(*TreeViewImages);
    TreeViewAdapter->SetImageList(TreeViewImages);
    MDIArea = new QMdiArea(SplitterTreeView);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    SplitterTreeView->addWidget(TreeView1);
    SplitterTreeView->addWidget(MDIArea);
    SplitterTreeView->setStretchFactor(1, 1);
    SplitterTreeView->setSizes({220, 800});
    row->addWidget(SplitterTreeView, 1);
    outer->addLayout(row, 1);

    outer->addWidget(&TemplatePages().CreateTabSetTemplate(*central));
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (int panel = 0; panel < 2; ++panel) {
        auto *label = new QLabel(StatusBar1);
        label->setFixedWidth(200);
        StatusBar1->addWidget(label);
        StatusBar1Panels.push_back(label);
    }
    setStatusBar(StatusBar1);

    FDropDispatcher = new TDropDispatcher(MDIArea->viewport());
    // Over a plot control its window decides what it takes.
    FDropDispatcher->Accepts = [this](QObject *Target, const TDragRecord &Drag) {
        // A web control's refusal comes here too, as the drag goes on to the control's parents.
        if (TfrmINetBrowser::OfControlWidget(Target))
            return TfrmINetBrowser::ControlAcceptsDrag(Drag);
        auto *plot = dynamic_cast<TQyvObjectPlot *>(DropTargetOf(Target));
        for (QObject *at = plot ? plot->parent() : nullptr; at; at = at->parent())
            if (auto *window = dynamic_cast<TPlotMDIChild *>(at))
                return window->PlotDragOver(Drag.Source);
        return true;
    };
}

void TfrmMain::BuildToolBars()
{
    toolbarGeneral = MakeToolBar(*this, "toolbarGeneral", tr("General"));
    toolbarPlotTools = MakeToolBar(*this, "toolbarPlotTools", tr("Plot Tools"));
    toolbarPlot = MakeToolBar(*this, "toolbarPlot", tr("Plot"));
    toolbarRichText = MakeToolBar(*this, "toolbarRichText", tr("Rich Text"));
    toolbarXScale = MakeToolBar(*this, "toolbarXScale", tr("X Scale"));
    toolbarJUX = MakeToolBar(*this, "toolbarJUX", tr("JUX"));
    toolbarTemplates = MakeToolBar(*this, "toolbarTemplates", tr("Templates"));
    ControlBar1 = {toolbarGeneral, toolbarPlotTools, toolbarPlot,     toolbarRichText,
                   toolbarXScale,  toolbarJUX,       toolbarTemplates};
}

void TfrmMain::BuildActions()
{
    imgMenu = new TImageList(this);
    FillMenuImageList(*imgMenu);
    ActionUpdater = new TActionUpdater(this);
    ActionList = new TMainActions(*this, *ActionUpdater);
    BuildMainMenus(*this);
    BuildPopupMenus(*this);
    FillToolBars(*this);
    FillRichTextToolBar(*this);
}

void TfrmMain::CreateComponents()
{
    UnitConverter1 = new TUnitConverter(this);
    Bedside().CreateInternalPatientKeyDB(*this);
    ReadQyv600QyxFiles1 = new TReadQyv600QyxFiles(this);
    FileInterprenter1 = new TFileInterprenter(this);
    SaveIt1 = new TSaveIt(this);
    SaveIt1->IsReadOnly = false;
    CreateReaders();

    DiscBrowserGeneralPurpose = new TDiscBrowser(this);
    DiscBrowserGeneralPurpose->setObjectName(QStringLiteral("DiscBrowserGeneralPurpose"));
    DiscBrowserGeneralPurpose->SetFileInterprenter(FileInterprenter1);
    DiscBrowserGeneralPurpose->SetEnabled(false);
    DiscBrowserGeneralPurpose->SetReadOnly(false);
    // A file no reader delivers data for goes to the import wizard, unless it is a damaged own file.
    DiscBrowserGeneralPurpose->OnCouldNotGetData = [this](TBrowseItem *Item, TGetDataResultList &, TGetDataResultType,
                                                          bool &SkipDefaultHandling) {
        const auto *disc = dynamic_cast<const TDiscBrowseItem *>(Item);
        if (!disc || !FileSystem().FileExists(disc->GetPath() + disc->GetFileName()))
            return;
        ImportUnreadFile(disc->GetPath() + disc->GetFileName());
        SkipDefaultHandling = true;
    };

    Bedside().CreatePatientManagers(*this, FileInterprenter1);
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

    // The patients branch: database and online on, archive off until the settings say.
    ActivePatientsBrowser1 = new TActivePatientsBrowser(this);
    ActivePatientsBrowser1->setObjectName(QStringLiteral("ActivePatientsBrowser1"));
    ActivePatientsBrowser1->SetFileInterprenter(FileInterprenter1);
    ActivePatientsBrowser1->SetInternalPatientKeyDB(Bedside().InternalPatientKeyDB1());
    ActivePatientsBrowser1->SetPatientManager(Bedside().PatientManager1());
    ActivePatientsBrowser1->SetArchiveManager(Bedside().PatientManagerArchive());
    ActivePatientsBrowser1->SetEnabled(true);
    InternetPageBrowser1 = new TInternetPageBrowser(this);
    InternetPageBrowser1->setObjectName(QStringLiteral("InternetPageBrowser1"));
    InternetPageBrowser1->SetEnabled(true);

    SerieMath1 = new TSerieMath(this);
    TemplatePages().CreateIdleDetector(*this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Bedside().CreateTcpExportManager(*this);
    TemplatePages().CreateTemplateController(*this);
    TTemplateController &controller = *TemplatePages().TemplateController1();
    // The tabs and the page follow the template through the message queue.
    controller.OnTemplateChanged = [this](TObject *) { PostMessage(this, WMTemplateChangedMessage); };
    controller.OnActivePageChanged = [this](TObject *, int32_t OldPage) {
        PostMessage(this, WMTemplatePageChangedMessage, OldPage);
    };
    SeriesTableDataExport = new TSeriesTable(this);
    DataExportController1 = new TDataExportController(this);
    DataExportController1->setObjectName(QStringLiteral("DataExportController1"));

    // Made after the browsers, so that it lists them all.
    TreeViewController1 = new TTreeViewController(this);
    TreeViewController1->SetTreeView(TreeViewAdapter.get());
    TreeViewController1->SetUnitConverter(UnitConverter1);
    // Before the settings add the branches, which take the general browser's handlers.
    WireComponentHandlers();
}

// The readers, in the order they are offered a file within their priority: at 1 the analyzer,
// own-file, tissue-oxygen, rich-text and glucose readers; at 0 the image, monitoring-system, care-event,
// bedside-analyzer and file-filter readers (the monitoring-system reader must see ".XML" files
// before the bedside-analyzer reader); last, at 255, the reader of any other file.
void TfrmMain::CreateReaders()
{
    const auto named = [](auto *Reader, const char *Name, uint8_t Priority) {
        Reader->setObjectName(QString::fromLatin1(Name));
        Reader->SetPriorityLevel(Priority);
        return Reader;
    };
    Qyv600Reader1 = named(new TQyv600Reader(this), "Qyv600Reader1", 1);
    Qyv600Reader1->SetFolderIsPatient(true);
    Qyv600Reader1->SetReadQyv600QyxFiles(ReadQyv600QyxFiles1);
    VeltrascanReader1 = named(new TVeltrascanReader(this), "VeltrascanReader1", 1);
    VeltrascanReader1->SetSaveIt(SaveIt1);
    LicoxNRXReader1 = named(new TLicoxNRXReader(this), "LicoxNRXReader1", 1);
    RichTextReader1 = named(new TRichTextReader(this), "RichTextReader1", 1);
    SCGMReader1 = named(new TSCGMReader(this), "SCGMReader1", 1);
    ImageReader1 = named(new TImageReader(this), "ImageReader1", 0);
    UlvarReader1 = named(new TUlvarReader(this), "UlvarReader1", 0);
    CareEventReader1 = named(new TCareEventReader(this), "CareEventReader1", 0);
    PlexaReader1 = named(new TPlexaReader(this), "PlexaReader1", 0);
    FileFilterReader1 = named(new TFileFilterReader(this), "FileFilterReader1", 0);
    WindowsFileReader1 = named(new TWindowsFileReader(this), "WindowsFileReader1", 255);
    WindowsFileReader1->SetImageList(TreeViewImages);
}

void TfrmMain::ApplyWindowColour()
{
    MDIArea->setBackground(WindowColour);
    std::vector<QWidget *> coloured{TemplatePages().TabControlPatients(), TemplatePages().TabSetTemplate()};
    // Only the splitter's handles take the colour: given to the splitter, it would pass to every
    // window of the work area, and a style sheet would restyle each of them.
    for (int i = 0; i < SplitterTreeView->count(); ++i) {
        QSplitterHandle *handle = SplitterTreeView->handle(i);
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

bool TfrmMain::GetPatientSupport() const { return FPatientSupport; }

void TfrmMain::SetPatientSupport(bool) { FPatientSupport = PatientSupportEdition; }

void TfrmMain::FormClick()
{
    if (TreeView1->isVisible())
        TreeView1->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::mousePressEvent(QMouseEvent *Event)
{
    QMainWindow::mousePressEvent(Event);
    // A press a child left unaccepted travels up to here; only one on the window's own surface
    // (the empty work area included) is the window's click: a right press on a plot must keep
    // the plot focused for its pop-up.
    const QWidget *under = childAt(Event->position().toPoint());
    if (!under || under == MDIArea || under == MDIArea->viewport())
        FormClick();
}
