/*
 * Handles the File menu's commands: new series, opening, importing, exporting, saving, clearing,
 * printing, pictures and properties. AttachFileActions walks a table that pairs each action's name
 * with a function that runs it and one that updates its state, and registers both with the action
 * list. Commands run inside RunGuarded, while updates are called directly. The functions share no
 * state of their own; they work on the main form and find the active child window anew at each
 * call. The export plug-ins' entries are the exception: an object owned by the action list keeps
 * them and rebuilds them in the submenu.
 */
#include "shell/main/commands/file_actions.h"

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
#include "shell/actions/action_updater.h"
#include "shell/app/guarded_call.h"
#include "shell/history/serie_canvas.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/plot_table_export.h"
#include "shell/main/data_road/qyv600_diskette_import.h"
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
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/bedside/generate_plexa_demo_data.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <exception>
#include <memory>

namespace {

// The context is that of the main form, so the literals must match its translation entries
// exactly.
QString FileActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The filter of "Open" and "Import file...".
QString OpenFileFilter()
{
    // The filter is a chain of caption and pattern pairs separated by bars, seven in all, and
    // QtFileFilter turns it into Qt's form. The edition's name is filled in before that
    // conversion. A bar too many or too few, in the literal or in a translation, would shift every
    // pair after it.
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
    try {
        auto series = std::make_unique<TSeriesClass>(nullptr);
        TQyvDataSet &data = *series->GetDataSet();
        data.SetVariable(std::make_unique<TCreatedData>());
        data.SetSupportedAxisFormats_X({sac1900DateTime, sacValue, sacOrdinal, sacElapsedTime});
        series->SetCaption(Caption);
        // The copy is made while the series is still held here; the move into the plot below
        // leaves the pointer empty. It gets the data set by pointer, so the variable and axis
        // formats are set first.
        std::unique_ptr<TSerieObject> copy = series->Clone(&data, true);
        TQyvObjectPlot &plot = *Main.CreateMDIChild()->Plot;
        plot.AttachNewSerieToNewYAxis(std::move(series));
        // With no history canvas the copy is not handed on and is freed at the end of the block;
        // the plot window gets its series all the same.
        if (TfrmSerieCanvas *history = GetSerieCanvas())
            history->VeltrascanDataMotor1->AddSerie(std::move(copy), 0, true);
        // The ranges are recomputed after the series is attached and before the axes are laid out,
        // since the layout follows the new axis.
        plot.RecalcAllMaxAndMinsForTheAxes();
        plot.ArrangeAllAxis();
    } catch (const std::exception &) {
        // As the user sees it, the command did nothing.
    }
}

void OpenChosenFile(TfrmMain &Main)
{
    // The carried part of a file name is cleared before the dialog, so nothing left from an
    // earlier opening applies to this one, and again at the end, which also covers a cancelled
    // dialog.
    Main.ResetPartOfFileName();
    const std::optional<QString> name =
        DialogServices().OpenFileName(FileActionText("Open"), QString(), OpenFileFilter());
    if (name)
        // Reports a name that cannot be opened and forgets the carried part afterwards.
        Main.OpenFiles({*name});
    Main.ResetPartOfFileName();
}

// The chosen name goes to the import wizard rather than to OpenFiles, though both dialogs offer
// the same filter. Cancelling does nothing.
void ImportChosenFile(TfrmMain &Main)
{
    const std::optional<QString> name =
        DialogServices().OpenFileName(FileActionText("Import file..."), QString(), OpenFileFilter());
    if (name)
        Main.RunImportWizard(*name, false);
}

void ExportActivePatient(TfrmMain &Main)
{
    // The patient is looked up before the file dialog, so the user is not asked for a name when
    // there is nothing to export.
    const TStaticPatient *patient = Main.Bedside().PatientManager1()->GetFocusedPatient();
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
    TfrmSerieCanvas *history = GetSerieCanvas();
    THourglass hourglass;
    // Nothing is caught here: an error leaves the function, skips the success message below and
    // reaches the RunGuarded call around the command.
    TSimpleXmlExport exporter(history ? history->CategoryPool : nullptr);
    exporter.ExportToFile(*name, UserDataFolder + QStringLiteral("Care/OnceOnly/"),
                          UserDataFolder + QStringLiteral("Care/Episodic/"), patient->GetDataLocation(),
                          *Main.ReadQyv600QyxFiles1, Main.UnitConverter1, false);
    // A failure has raised by now: the user learns that the file is there, and where.
    UIServices().ShowMessage(
        FileActionText("The active patient was exported to %1").arg(QDir::toNativeSeparators(*name)), mtInformation);
}

void GenerateDemoDataFromPlot(TfrmMain &Main, TPlotMDIChild &Window)
{
    try {
        // The form lives on the stack for as long as the modal dialog runs. It is given the plot's
        // series in their order before it opens; a plot without series opens it empty.
        TfrmGeneratePlexaDemoData form(&Main);
        const TSerieList &series = Window.Plot->GetSeries();
        for (int32_t i = 0; i < series.SerieCount(); ++i)
            form.AddSeries(series.Get(i));
        RunModal(form);
    } catch (const std::exception &) {
        UIServices().ShowMessage(FileActionText("Export Failed"), mtError);
    }
}

QString SaveStartPath(const TfrmMain &Main)
{
    // The folder of the active tree node is preferred and the documents folder is the fallback. An
    // empty documents folder is passed on empty instead of being given a delimiter, which would
    // turn it into a path.
    return Main.GetPathFromActiveTreeNode(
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
    // A single object passes whatever its type. Of several, each must be one of the three types:
    // two points and a series pass, two points and an object of another type do not. An empty
    // selection also gives true, so UpdateProperties tests for that itself.
    const auto &selection = Plot.GetActivePlotObjectsList();
    if (selection.size() == 1)
        return true;
    for (const std::unique_ptr<TActiveItem> &item : selection) {
        TObject *object = item->ActiveObject;
        if (!dynamic_cast<TXYPoint *>(object) && !dynamic_cast<TSerieCaption *>(object) &&
            !dynamic_cast<TSerieObject *>(object))
            return false;
    }
    return true;
}

// The separator that follows the action in the menu, or nullptr.
QAction *SeparatorAfter(const QMenu &Menu, const QAction &Action)
{
    const QList<QAction *> entries = Menu.actions();
    const qsizetype at = entries.indexOf(const_cast<QAction *>(&Action));
    // An action that is not in the menu has index -1, and the last entry has no successor: at
    // index 4 of 5 entries, 4 + 1 reaches the size and the result is nullptr.
    if (at < 0 || at + 1 >= entries.size() || !entries[at + 1]->isSeparator())
        return nullptr;
    return entries[at + 1];
}

void UpdateProperties(QAction &Action, TfrmMain &Main)
{
    // With a plot window in front the entry shows only while something is selected, and is enabled
    // only if the selection can share one dialog.
    if (TPlotMDIChild *child = Main.GetActivePlotChild()) {
        const bool any = !child->Plot->GetActivePlotObjectsList().empty();
        Action.setVisible(any);
        Action.setEnabled(any && PropertiesApplyToSelection(*child->Plot));
    } else {
        // A hidden action cannot be enabled: without a plot window it opens the options and shows.
        Action.setVisible(true);
        Action.setEnabled(true);
    }
    // The separator follows the entry's visibility, so hiding the entry does not leave its
    // separator behind. This runs last because it reads the visibility set above. The heading or
    // its menu may not exist yet, hence the tests.
    if (QAction *file = Main.ActionList->Action(QStringLiteral("actionFile")); file && file->menu())
        if (QAction *separator = SeparatorAfter(*file->menu(), Action))
            separator->setVisible(Action.isVisible());
}

// Makes the same choice as UpdateProperties: the plot window's own properties if one is active,
// otherwise the options dialog.
void ShowProperties(TfrmMain &Main)
{
    if (TPlotMDIChild *child = Main.GetActivePlotChild())
        child->Properties();
    else
        Main.ShowOptionsDlg(3);
}

bool ActiveChildSaves(const TfrmMain &Main)
{
    // With no active child the pointer is null, both casts fail and saving is disabled.
    QMdiSubWindow *active = Main.GetActiveMDIChild();
    return dynamic_cast<TPlotMDIChild *>(active) || dynamic_cast<TRichEditMDIChild *>(active);
}

using TFileExecute = void (*)(TfrmMain &Main, QAction &Action);
using TFileUpdate = void (*)(QAction &Action, TfrmMain &Main);

// Both members are plain function pointers, so the lambdas in the table must not capture anything;
// what they need comes in as arguments. The execute function receives the action because saving
// passes it on.
struct TFileActionRow
{
    const char *Name;
    TFileExecute Execute;
    TFileUpdate Update;
};

void FileActionAlwaysEnabled(QAction &Action, TfrmMain &) { Action.setEnabled(true); }
// The pointer to the active plot window serves as the condition: null disables the action.
void FileActionWithPlotWindow(QAction &Action, TfrmMain &Main) { Action.setEnabled(Main.GetActivePlotChild()); }

// Each name must be that of an action in the list, as AttachFileActions looks it up by this text.
// Commands that need a plot window ask for it again when they run, since the update's answer may
// be out of date by then.
const TFileActionRow FileActionRows[] = {
    {"actionFileNewSeries",
     [](TfrmMain &Main, QAction &) { NewSeriesInNewPlotWindow<TSerie>(Main, FileActionText("New Series")); },
     FileActionAlwaysEnabled},
    {"actionFileNewEventSeries",
     [](TfrmMain &Main, QAction &) { NewSeriesInNewPlotWindow<TEventSerie>(Main, FileActionText("New Event Series")); },
     FileActionAlwaysEnabled},
    {"actionFileNewCommentFile", [](TfrmMain &Main, QAction &) { Main.CreateRichEditChild(); },
     FileActionAlwaysEnabled},
    {"actionFileOpen", [](TfrmMain &Main, QAction &) { OpenChosenFile(Main); }, FileActionAlwaysEnabled},
    {"actionFileImportQyv600Data", [](TfrmMain &Main, QAction &) { ImportQyv600Data(Main); },
     [](QAction &Action, TfrmMain &Main) { Action.setVisible(Main.GetPatientSupport()); }},
    {"actionFileImportFile", [](TfrmMain &Main, QAction &) { ImportChosenFile(Main); }, FileActionAlwaysEnabled},
    {"actionFileExportData",
     [](TfrmMain &Main, QAction &) {
         if (TPlotMDIChild *child = Main.GetActivePlotChild())
             ExportPlotAsTable(Main, *child);
     },
     FileActionWithPlotWindow},
    {"actionFileExportGeneralXML", [](TfrmMain &Main, QAction &) { ExportActivePatient(Main); },
     FileActionAlwaysEnabled},
    {"actionFileGeneratePLEXADemoData",
     [](TfrmMain &Main, QAction &) {
         if (TPlotMDIChild *child = Main.GetActivePlotChild())
             GenerateDemoDataFromPlot(Main, *child);
     },
     FileActionWithPlotWindow},
    {"actionFileSave", [](TfrmMain &Main, QAction &Action) { Main.Save(&Action, false, SaveStartPath(Main)); },
     [](QAction &Action, TfrmMain &Main) { Action.setEnabled(ActiveChildSaves(Main)); }},
    {"actionFileSaveAs", [](TfrmMain &Main, QAction &Action) { Main.Save(&Action, true, SaveStartPath(Main)); },
     [](QAction &Action, TfrmMain &Main) { Action.setEnabled(ActiveChildSaves(Main)); }},
    {"actionFileClearAll",
     [](TfrmMain &Main, QAction &) {
         // If the user holds on to unsaved work, nothing is cleared. The hourglass is made after
         // this question, so it covers the clearing alone.
         if (!Main.ReleaseUnsavedWork())
             return;
         THourglass hourglass;
         Main.ClearAll(false);
     },
     FileActionAlwaysEnabled},
    {"actionFilePrint", [](TfrmMain &Main, QAction &) { PrintActiveChild(Main); },
     [](QAction &Action, TfrmMain &Main) { Action.setEnabled(!Main.MDIArea->subWindowList().isEmpty()); }},
    {"actionFileMakePicture",
     [](TfrmMain &Main, QAction &) {
         if (TPlotMDIChild *child = Main.GetActivePlotChild())
             MakePictureOfActivePlot(Main, *child);
     },
     FileActionWithPlotWindow},
    {"actionFileProperties", [](TfrmMain &Main, QAction &) { ShowProperties(Main); }, UpdateProperties},
};

// The export plug-ins' entries of the "Export" submenu, made afresh each time it opens.
class TExportPluginEntries : public QObject
{
public:
    // The owner becomes the QObject parent and deletes this object, so whoever creates it keeps no
    // ownership.
    TExportPluginEntries(TfrmMain &Main, QObject &Owner) : QObject(&Owner), FMain(Main) {}

    void Refresh(QMenu &Menu)
    {
        // The loop runs over the list that actions() returned by value, so removing entries from
        // the menu does not disturb it. The cast picks out the plug-ins' entries and leaves others
        // in place. They have to leave the menu before the controller is asked for new ones,
        // because that call frees them.
        for (QAction *entry : Menu.actions())
            if (dynamic_cast<TExportMenuItem *>(entry))
                Menu.removeAction(entry);
        // The controller frees the entries of the last time.
        FMain.DataExportController1->GetExportMenuItems(FItems);
        for (TExportMenuItem *item : FItems) {
            // The entries are new each time, so each gets one connection and a click runs once.
            // The lambda holds the entry's pointer, but the connection ends with the entry itself.
            connect(item, &QAction::triggered, this,
                    [this, item] { RunGuarded([&] { FMain.ExportMenuItemClick(*item); }); });
            Menu.addAction(item);
        }
    }

private:
    TfrmMain &FMain;
    TExportMenuItemList FItems;
};

} // namespace

void PrintActiveChild(TfrmMain &Main)
{
    // The menu entry is enabled while any child window is open, so the active one may be of a kind
    // not listed here; then nothing is printed. The same holds for a null pointer.
    QMdiSubWindow *active = Main.GetActiveMDIChild();
    if (auto *plotWindow = dynamic_cast<TPlotMDIChild *>(active))
        ExecutePrintDialog(*plotWindow);
    else if (auto *richText = dynamic_cast<TRichEditMDIChild *>(active))
        richText->Print();
    else if (auto *viewer = dynamic_cast<TfrmImageViewer *>(active))
        viewer->Print();
}

void AttachFileActions(TfrmMain &Main, TMainActions &Actions)
{
    for (const TFileActionRow &row : FileActionRows) {
        QAction *action = Actions.Action(QString::fromLatin1(row.Name));
        // Properties decides in its update whether it shows.
        if (row.Update == UpdateProperties)
            TActionUpdater::UpdateWhileHidden(*action);
        // The lambdas copy the function pointers and the action, as the loop's row reference is
        // gone when they run. The main form is held by reference and must outlive the actions.
        Actions.Handle(
            action, [&Main, action, execute = row.Execute] { RunGuarded([&] { execute(Main, *action); }); },
            [&Main, action, update = row.Update] { update(*action, Main); });
    }
    auto *exports = new TExportPluginEntries(Main, Actions);
    QAction *exportHeading = Actions.Action(QStringLiteral("actionFileExportMain"));
    Actions.Handle(
        exportHeading,
        [exports, exportHeading] {
            // The submenu is fetched at each call instead of once at the start, so it may be
            // attached to the heading after this function has run.
            if (QMenu *menu = exportHeading->menu())
                exports->Refresh(*menu);
        },
        nullptr);
}
