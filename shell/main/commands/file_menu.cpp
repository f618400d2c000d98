// The File menu: new series and comment windows, activating patients, opening and importing, the
// exports, saving, clearing, printing, pictures, properties and the end of the program.

#include "shell/main/commands/menu_tables.h"

#include "care/dialogs/modal_runner.h"
#include "core/browse/browse_virtual_data.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/settings_paths.h"
#include "core/points/xy_point.h"
#include "core/series/event_serie.h"
#include "core/series/serie.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "plot/control/active_item.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_caption.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/jux_bar.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/plot_table_export.h"
#include "shell/main/data_road/qyv600_diskette_import.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/picture/make_pict.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/print/print_dialog.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "sources/exchange/export_plugins/data_export_controller.h"
#include "sources/exchange/export_plugins/export_menu_item.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/plexa/generate_plexa_demo_data.h"
#include "sources/readers/reader_set.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <exception>
#include <memory>

namespace {

// Supplies the File menu: the table of its commands and the handlers that the rows point to. A
// row's Execute carries out the command, and its Update sets whether the action shows and can be
// chosen; both receive a TCommandCall with the action and the main window. The handlers keep no
// state of their own. They reach windows, patients, data and dialogs through the parts of the main
// window, look up the active child or the patient at the moment of the call, and do nothing or
// show a message when there is none.
QString FileActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The filter of "Open" and "Import file...".
QString OpenFileFilter()
{
    // Each description is followed by its patterns, with bars between them. The edition's name
    // goes in after the translation, so a translated text has to keep both the %1 and the bars.
    return QtFileFilter(FileActionText("%1 files(*.vrl;*.yod)|*.vrl;*.yod|QYV 600 Patient. files(Patient.)|Patient|"
                                       "QYV 600 Patient files(*.qyx)|*.qyx|Text files(*.txt)|*.txt|CSV files(*.csv)|"
                                       "*.csv|PLEXA files(*.xml)|*.xml|All files (*.*)|*.*")
                            .arg(EditionName));
}

// A new, empty series of the class in a new plot window, its copy in the history; a failure
// leaves neither.
template <typename TSeriesClass>
void NewSeriesInNewPlotWindow(TfrmMain &Main, const QString &Caption)
{
    // Covers the whole command, from making the series to arranging the axes, so a standard
    // exception from any step ends it without a message.
    try {
        // The series and later its copy are owned by local pointers until they are moved on, so an
        // exception before that point frees them.
        auto series = std::make_unique<TSeriesClass>(nullptr);
        TQyvDataSet &data = *series->GetDataSet();
        data.SetVariable(std::make_unique<TCreatedData>());
        data.SetSupportedAxisFormats_X({sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime});
        series->SetCaption(Caption);
        // The copy has to be taken before the series is moved into the plot, because `series` is
        // empty afterwards. It also has to come after the variable, the axis formats and the
        // caption are set, so that it is made from the finished series.
        std::unique_ptr<TSerieObject> copy = series->Clone(&data, true);
        // The window is opened only when both the series and its copy exist; a failure while
        // building them opens no window.
        TQyvObjectPlot &plot = *Main.ChildWindows().CreateMDIChild()->Plot;
        plot.AttachNewSerieToNewYAxis(std::move(series));
        // Without a history canvas the copy is freed at the end of the block, and the plot keeps
        // its series all the same.
        if (TfrmSerieCanvas *history = GetSerieCanvas())
            history->VeltrascanDataMotor1->AddSerie(std::move(copy), 0, true);
        // The series came with a new Y axis, so the ranges are worked out again before the axes
        // are arranged.
        plot.RecalcAllMaxAndMinsForTheAxes();
        plot.ArrangeAllAxis();
    } catch (const std::exception &) {
        // As the user sees it, the command did nothing.
    }
}

void OpenChosenFile(TfrmMain &Main)
{
    // A part of a file name carried over from an earlier request must not influence this one, so
    // it is dropped before the dialog opens.
    Main.DataRoad().ResetPartOfFileName();
    const std::optional<QString> name =
        DialogServices().OpenFileName(FileActionText("Open"), QString(), OpenFileFilter());
    if (name)
        // Reports a name that cannot be opened and forgets the carried part afterwards.
        Main.DataRoad().OpenFiles({*name});
    // Reached after a cancelled dialog too, so nothing carried is left behind on that path either.
    Main.DataRoad().ResetPartOfFileName();
}

// Offers the same file kinds as OpenChosenFile but hands the chosen file to the import wizard, and
// leaves the carried part of the file name alone. A cancelled dialog gives no name, and nothing
// happens.
void ImportChosenFile(TfrmMain &Main)
{
    const std::optional<QString> name =
        DialogServices().OpenFileName(FileActionText("Import file..."), QString(), OpenFileFilter());
    if (name)
        Main.DataRoad().RunImportWizard(*name, false);
}

void ExportActivePatient(TfrmMain &Main)
{
    // The patient comes from the patient manager's focus, not from the folder selected in the data
    // browser as in EnterDataOfSelectedPatient. It is checked before the file dialog, so the user
    // is not asked for a name in vain.
    const TStaticPatient *patient = Main.Bedside().PatientManager1().GetFocusedPatient();
    if (!patient) {
        UIServices().ShowMessage(FileActionText("Only active patients can be exported. Please activate a patient."),
                                 mtInformation);
        return;
    }
    const std::optional<QString> name =
        DialogServices().SaveFileName(FileActionText("Export active patient"), QString(),
                                      QtFileFilter(FileActionText("Exported files (*.xml)|*.xml|All files (*.*)|*.*")));
    if (!name)
        return;
    // The history canvas may not exist; the exporter is then made with a null category pool.
    TfrmSerieCanvas *history = GetSerieCanvas();
    // Made after the file dialog has closed, so that it covers the export and not the time the
    // user takes to choose a name.
    THourglass hourglass;
    TSimpleXmlExport exporter(history ? history->CategoryPool : nullptr);
    // Once-only and episodic care data are read from two separate folders below the user's data
    // folder, while the patient's own data location is passed on its own.
    exporter.ExportToFile(*name, UserDataFolder + QStringLiteral("Care/OnceOnly/"),
                          UserDataFolder + QStringLiteral("Care/Episodic/"), patient->GetDataLocation(),
                          *Main.DataBrowser().Readers().ReadQyv600QyxFiles1(), &Main.DataRoad().UnitConverter1(),
                          false);
    // A failure has raised by now: the user learns that the file is there, and where.
    UIServices().ShowMessage(
        FileActionText("The active patient was exported to %1").arg(QDir::toNativeSeparators(*name)), mtInformation);
}

void GenerateDemoDataFromPlot(TfrmMain &Main, TPlotMDIChild &Window)
{
    // Filling the form and running it share one handler, so a standard exception from either is
    // reported with the same message.
    try {
        TfrmGeneratePlexaDemoData form(&Main);
        const TSerieList &series = Window.Plot->GetSeries();
        for (int32_t i = 0; i < series.SerieCount(); ++i)
            form.AddSeries(series.Get(i));
        // The form must hold the plot's series before it runs, because RunModal returns only when
        // the dialog is finished.
        RunModal(form);
    } catch (const std::exception &) {
        UIServices().ShowMessage(FileActionText("Export Failed"), mtError);
    }
}

QString SaveStartPath(const TfrmMain &Main)
{
    // An unset documents folder is passed on as an empty text, not as a lone path delimiter.
    return Main.DataBrowser().GetPathFromActiveTreeNode(
        MyDocumentsFolder.isEmpty() ? QString() : IncludeTrailingPathDelimiter(MyDocumentsFolder));
}

void MakePictureOfActivePlot(TfrmMain &Main, TPlotMDIChild &Window)
{
    // One picture dialog at a time.
    if (TfrmMakePicture::Current())
        return;
    MakePictureOfPlot(Window.Plot, &Main);
}

// Points, series captions and series share one properties dialog; several of anything else do
// not.
bool PropertiesApplyToSelection(const TQyvObjectPlot &Plot)
{
    // A single selected object qualifies whatever its kind; the test of kinds below matters only
    // for several.
    const auto &selection = Plot.GetActivePlotObjectsList();
    if (selection.size() == 1)
        return true;
    // The kinds may be mixed: a point together with a series caption passes, while a point
    // together with an object of any fourth kind fails. An item without an object fails as well,
    // since every cast of a null pointer gives null.
    for (const std::unique_ptr<TActiveItem> &item : selection) {
        TObject *object = item->ActiveObject;
        if (!dynamic_cast<TXYPoint *>(object) && !dynamic_cast<TSerieCaption *>(object) &&
            !dynamic_cast<TSerieObject *>(object))
            return false;
    }
    // An empty selection also ends here with true. UpdateProperties therefore tests for an empty
    // list itself before it enables the action.
    return true;
}

// The separator that follows the action in the menu, or nullptr.
QAction *SeparatorAfter(const QMenu &Menu, const QAction &Action)
{
    // The cast only satisfies indexOf, which compares pointers of the list's non-const type; the
    // action is not changed through it.
    const QList<QAction *> entries = Menu.actions();
    const qsizetype at = entries.indexOf(const_cast<QAction *>(&Action));
    // indexOf gives -1 for an action that is not in the menu. The second test keeps the index in
    // range: in a menu of 5 entries an action at 4 has nothing after it, since 4 + 1 >= 5.
    if (at < 0 || at + 1 >= entries.size() || !entries[at + 1]->isSeparator())
        return nullptr;
    return entries[at + 1];
}

void UpdateProperties(const TCommandCall &Call)
{
    QAction &Action = Call.Action;
    TfrmMain &Main = Call.Main;
    if (TPlotMDIChild *child = Main.ChildWindows().GetActivePlotChild()) {
        // Two separate answers: any selection makes the entry visible, but it is enabled only if
        // the selected objects can share the dialog. Two objects of an unsuited kind therefore
        // leave it visible and grey.
        const bool any = !child->Plot->GetActivePlotObjectsList().empty();
        Action.setVisible(any);
        Action.setEnabled(any && PropertiesApplyToSelection(*child->Plot));
    } else {
        // A hidden action cannot be enabled: without a plot window it opens the options and shows.
        Action.setVisible(true);
        Action.setEnabled(true);
    }
    // The separator below the entry follows it, so that hiding the entry does not leave its
    // separator standing. This has to come last, because it reads the visibility set above.
    if (QAction *file = Main.Frame().Action(QStringLiteral("actionFile")); file && file->menu())
        if (QAction *separator = SeparatorAfter(*file->menu(), Action))
            separator->setVisible(Action.isVisible());
}

// Takes the same two ways as UpdateProperties: the plot window's own properties when one is
// active, otherwise the options dialog. A change to one of the two methods needs the matching
// change in the other.
void ShowProperties(const TCommandCall &Call)
{
    if (TPlotMDIChild *child = Call.Main.ChildWindows().GetActivePlotChild())
        child->Properties();
    else
        Call.Main.ChildWindows().ShowOptionsDlg(3);
}

bool ActiveChildSaves(const TfrmMain &Main)
{
    // Without an active child the pointer is null, both casts give null and the answer is false.
    QMdiSubWindow *active = Main.ChildWindows().GetActiveMDIChild();
    return dynamic_cast<TPlotMDIChild *>(active) || dynamic_cast<TRichEditMDIChild *>(active);
}

// Prints the active child as its kind prints: a plot window through the print dialog, a rich-text
// window or an image viewer itself; every kind of child that prints has its branch here.
void PrintActiveChild(TfrmMain &Main)
{
    // With no active child each cast fails and nothing is printed, so no separate test for null is
    // needed.
    QMdiSubWindow *active = Main.ChildWindows().GetActiveMDIChild();
    if (auto *plotWindow = dynamic_cast<TPlotMDIChild *>(active))
        ExecutePrintDialog(*plotWindow);
    else if (auto *richText = dynamic_cast<TRichEditMDIChild *>(active))
        richText->Print();
    else if (auto *viewer = dynamic_cast<TfrmImageViewer *>(active))
        viewer->Print();
}

// The export plug-ins' entries of the "Export" submenu, made afresh each time it opens; the
// controller frees the entries of the last time.
void FillExportSubmenu(const TCommandCall &Call)
{
    // The action is the "Export" heading, and its submenu is what gets filled. Without a submenu
    // there is nothing to do.
    QMenu *menu = Call.Action.menu();
    if (!menu)
        return;
    TExportMenuItemList items;
    // actions() returns a list of its own, so entries can be removed from the menu while the loop
    // runs. Entries of other types stay in place, and the new ones are added after them.
    for (QAction *entry : menu->actions())
        if (auto *item = dynamic_cast<TExportMenuItem *>(entry)) {
            // Removing only takes the entry off the menu and does not delete it. The pointer is
            // collected so that the controller can free it.
            menu->removeAction(entry);
            items.push_back(item);
        }
    TfrmMain &main = Call.Main;
    // The list works in both directions: it goes in with the entries of the last time and comes
    // back with those to show now.
    main.DataRoad().DataExportController1().GetExportMenuItems(items);
    for (TExportMenuItem *item : items) {
        // The item pointer is captured by value because the loop variable is gone when the click
        // comes. The main window is the context object, so the connection ends with it or with the
        // item, whichever goes first. Fresh items each time also mean that none is connected
        // twice.
        QObject::connect(item, &QAction::triggered, &main,
                         [&main, item] { RunGuarded([&] { main.DataBrowser().ExportMenuItemClick(*item); }); });
        menu->addAction(item);
    }
}

void EnterDataOfSelectedPatient(TfrmMain &Main, bool OnceOnly)
{
    // The patient is found through the folder selected in the data browser: the folder is looked
    // up in the patient key database, and a folder that gives no patient leads to the message.
    const QString folder = Main.DataBrowser().GetPathFromActiveTreeNode(QString());
    if (TStaticPatient *patient = Main.Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder))
        Main.Bedside().EnterCareEvents(*patient, OnceOnly);
    else
        UIServices().ShowMessage(FileActionText("Please select a patient."), mtInformation);
}

// Enabled while the active child is of a kind that can be saved; it has nothing to do with a save
// in progress.
void EnabledWhileSaving(const TCommandCall &Call) { Call.Action.setEnabled(ActiveChildSaves(Call.Main)); }

// Save and Save As both come here and differ only in AskForName. The start path is worked out for
// both.
void SaveActiveChild(const TCommandCall &Call, bool AskForName)
{
    Call.Main.DataRoad().Save(&Call.Action, AskForName, SaveStartPath(Call.Main));
}

// Lets commands that need a plot window take it as a reference: they are called only when one is
// active, and otherwise nothing happens. The command is a plain function pointer, so a lambda with
// captures cannot be passed.
void ActivePlotWindowIf(const TCommandCall &Call, void (*Command)(TfrmMain &, TPlotMDIChild &))
{
    if (TPlotMDIChild *child = Call.Main.ChildWindows().GetActivePlotChild())
        Command(Call.Main, *child);
}

void EnabledWhileOnline(const TCommandCall &Call)
{
    // The browser may be missing. The first test stops the expression then, and the action is
    // disabled.
    Call.Action.setEnabled(Call.Main.DataBrowser().ActivePatientsBrowser1() &&
                           Call.Main.DataBrowser().ActivePatientsBrowser1()->GetEnableOnline());
}

// The table is a constant, so its handlers are functions or lambdas without captures that take
// everything from the call. Designated initializers have to follow the order in which TCommandRow
// declares its fields, so a new entry in a row must go in its proper place, for example Hint
// before Shortcut and Execute before Update.
constexpr TCommandRow FileRows[] = {
    {.Name = "actionFile",
     .Caption = "File",
     .Kind = TActionKind::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionFileNewSeries",
     .Caption = "New Series",
     .ImageIndex = 28,
     .Execute =
         [](const TCommandCall &Call) { NewSeriesInNewPlotWindow<TSerie>(Call.Main, FileActionText("New Series")); },
     .Update = AlwaysEnabled},
    {.Name = "actionFileNewEventSeries",
     .Caption = "New Event Series",
     .Execute =
         [](const TCommandCall &Call) {
             NewSeriesInNewPlotWindow<TEventSerie>(Call.Main, FileActionText("New Event Series"));
         },
     .Update = AlwaysEnabled},
    {.Name = "actionFileNewCommentFile",
     .Caption = "New Comment File",
     .ImageIndex = 27,
     .Execute = [](const TCommandCall &Call) { Call.Main.ChildWindows().CreateRichEditChild(); },
     .Update = AlwaysEnabled},
    {.Name = "actionFileRegisterNewPatient",
     .Caption = "Activate Patient",
     .Hint = "Activate Patient",
     .ImageIndex = 39,
     .ShownWhen = TShownWhen::PatientSupportNotUS,
     .Execute = ActivatePatient,
     .Update = EnabledWhileOnline},
    {.Name = "actionFileOpen",
     .Caption = "Open",
     .Shortcut = "Ctrl+O",
     .ImageIndex = 43,
     .Execute = [](const TCommandCall &Call) { OpenChosenFile(Call.Main); },
     .Update = AlwaysEnabled},
    {.Name = "actionFileImportMain",
     .Caption = "Import",
     .Kind = TActionKind::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionFileImportQyv600Data",
     .Caption = "Import QYV600 Data",
     .ImageIndex = 41,
     .ShownWhen = TShownWhen::PatientSupport,
     .Execute = [](const TCommandCall &Call) { ImportQyv600Data(Call.Main); },
     .Update = [](const TCommandCall &Call) { Call.Action.setVisible(Call.Main.Bedside().GetPatientSupport()); }},
    {.Name = "actionFileImportFile",
     .Caption = "Import file...",
     .Hint = "Import a text file using a wizard",
     .ImageIndex = 43,
     .Execute = [](const TCommandCall &Call) { ImportChosenFile(Call.Main); },
     .Update = AlwaysEnabled},
    {.Name = "actionFileExportMain",
     .Caption = "Export",
     .ImageIndex = 42,
     .Kind = TActionKind::Heading,
     .Execute = FillExportSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionFileExportData",
     .Caption = "Export Active Plot...",
     .Execute = [](const TCommandCall &Call) { ActivePlotWindowIf(Call, ExportPlotAsTable); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionFileExportGeneralXML",
     .Caption = "Export active patient...",
     .ShownWhen = TShownWhen::IntensiveCare,
     .Execute = [](const TCommandCall &Call) { ExportActivePatient(Call.Main); },
     .Update = AlwaysEnabled},
    {.Name = "actionFileGeneratePLEXADemoData",
     .Caption = "Generate PLEXA Demo data from Active Plot...",
     .Hint = "Opens a dialog that let you generate PLEXA demo data from this plot",
     .ShownWhen = TShownWhen::DemoData,
     .Execute = [](const TCommandCall &Call) { ActivePlotWindowIf(Call, GenerateDemoDataFromPlot); },
     .Update = EnabledWithPlotWindow},
    {.Name = "actionFileSave",
     .Caption = "Save",
     .Shortcut = "Ctrl+S",
     .ImageIndex = 44,
     .Execute = [](const TCommandCall &Call) { SaveActiveChild(Call, false); },
     .Update = EnabledWhileSaving},
    {.Name = "actionFileSaveAs",
     .Caption = "Save As...",
     .Execute = [](const TCommandCall &Call) { SaveActiveChild(Call, true); },
     .Update = EnabledWhileSaving},
    {.Name = "actionFileClearAll",
     .Caption = "Clear All",
     .Execute =
         [](const TCommandCall &Call) {
             // The user's unsaved work is dealt with before anything is cleared; a refusal ends
             // the command with all data in place.
             if (!Call.Main.ChildWindows().ReleaseUnsavedWork())
                 return;
             // Begins after the question about unsaved work, so it covers only the clearing.
             THourglass hourglass;
             Call.Main.DataRoad().ClearAll(false);
         },
     .Update = AlwaysEnabled},
    {.Name = "actionFilePrint",
     .Caption = "Print",
     .Hint = "Print",
     .Shortcut = "Ctrl+P",
     .ImageIndex = 45,
     .Execute = [](const TCommandCall &Call) { PrintActiveChild(Call.Main); },
     .Update =
         [](const TCommandCall &Call) {
             // Asks only whether any window is open, not whether its kind prints; PrintActiveChild
             // makes that choice.
             Call.Action.setEnabled(!Call.Main.Frame().MDIArea().subWindowList().isEmpty());
         }},
    {.Name = "actionFileMakePicture",
     .Caption = "Make Picture",
     .Execute = [](const TCommandCall &Call) { ActivePlotWindowIf(Call, MakePictureOfActivePlot); },
     .Update = EnabledWithPlotWindow},
    // Its update decides whether it shows.
    {.Name = "actionFileProperties",
     .Caption = "Properties",
     .ImageIndex = 48,
     .Execute = ShowProperties,
     .Update = UpdateProperties,
     .Prepare = UpdatedWhileHidden},
    // The close query of the main window decides.
    {.Name = "actionFileExit",
     .Caption = "Exit",
     .Execute = [](const TCommandCall &Call) { Call.Main.close(); },
     .Update = KeepsItsState},
    {.Name = "actionFileEnterEpisodicData",
     .Caption = "Episodic Data",
     .Hint = "Enter episodic data",
     .ImageIndex = 34,
     .ShownWhen = TShownWhen::NotIntensiveCare,
     .Execute = [](const TCommandCall &Call) { EnterDataOfSelectedPatient(Call.Main, false); },
     .Update = KeepsItsState},
    {.Name = "actionFileEnterOnceOnlyData",
     .Caption = "Once-Only Data",
     .Hint = "Enter once-only data",
     .ImageIndex = 43,
     .ShownWhen = TShownWhen::NotIntensiveCare,
     .Execute = [](const TCommandCall &Call) { EnterDataOfSelectedPatient(Call.Main, true); },
     .Update = KeepsItsState},
};

} // namespace

// A const object at namespace scope is local to its source file unless it was declared extern
// before, so the included header's declaration has to match this name. "actionFile" is the heading
// row at the top of the table.
const TMenuTable FileMenuTable{"File", TActionListId::Main, "actionFile", TPlace::FileMenu, 0, FileRows};
