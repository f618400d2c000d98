/*
 * Builds the tabbed options dialog from the program's live state and writes the edited values back
 * on OK or Apply. The constructor fills the pages, then ApplyAndStore checks the fields, runs one
 * apply step per page and has the settings stored. The steps for the lag, the line width and the
 * axis width leave a flag when their value changed, and Refresh reads these flags to decide which
 * extra work the open windows need. Apply refreshes at once, while OK only marks the dialog so
 * that its destructor refreshes. Pages are addressed by their tab index, so the order in which
 * they are added must match TOptionsPage.
 */
#include "shell/options/options_dialog.h"

#include "core/axis/axis.h"
#include "core/axis/axis_defaults.h"
#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_item.h"
#include "core/datasets/qyv_data_set.h"
#include "core/environment/edition_switches.h"
#include "core/environment/file_routines.h"
#include "core/environment/language_manager.h"
#include "core/environment/settings_paths.h"
#include "core/model/connection.h"
#include "core/series/serie_object.h"
#include "core/series/series_line_width.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/ui_services.h"
#include "platform/canvas/canvas_units.h"
#include "platform/shell/autostart.h"
#include "plot/control/axis_list.h"
#include "plot/control/plot_area.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/control/serie_colors.h"
#include "plot/math/serie_math.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/options/appearance_page.h"
#include "shell/options/edition_page.h"
#include "shell/options/external_devices_page.h"
#include "shell/options/network_page.h"
#include "shell/options/parameter_axis_scale.h"
#include "shell/options/paths_page.h"
#include "shell/options/zivazazaravaz_page.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/settings/general_hand_outs.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/disc/disc_browser.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Half a second in days: a lag that differs by less is the one the fields show.
constexpr double HalfSecondInDays = 0.5 / (24 * 60 * 60);

// The caption is read from the action once, so a later change of the action's text does not reach
// the button. A click triggers the action, which keeps the button and the action on the same path.
// Parent owns the button.
QPushButton *NewOptionsButton(QWidget &Parent, QAction &Action, const char *Name)
{
    auto *button = new QPushButton(Action.text(), &Parent);
    button->setObjectName(QString::fromLatin1(Name));
    QObject::connect(button, &QPushButton::clicked, &Action, &QAction::trigger);
    return button;
}

// Parent owns the action, so nobody has to delete it.
QAction *NewOptionsAction(QWidget &Parent, const char *Name, const QString &Caption)
{
    auto *action = new QAction(Caption, &Parent);
    action->setObjectName(QString::fromLatin1(Name));
    return action;
}

// Handed over by each run of the appearance step, whatever the pages hold.
constexpr double DefaultAxisPercentAfterOptions = 110;

// The program's full name, as autostart entries name it.
QString ProgramFile() { return QCoreApplication::applicationFilePath(); }

} // namespace

// The lists must be copied before the pages that work on them are made. The pages are made without
// a parent; addTab in AddPage hands them to the tab control, which deletes them.
TfrmOptions::TfrmOptions(TfrmMain &Main) : QDialog(&Main), FMain(Main)
{
    setWindowTitle(tr("Options"));
    setProperty("HelpContext", DialogHelpContext);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    // The caption's size follows the label's own font: 10 points become 12.5, which is why the
    // fractional setter is used.
    QFont captionFont = lblCaption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.25);
    lblCaption->setFont(captionFont);
    pgctrlOptions = new QTabWidget(this);
    pgctrlOptions->setObjectName(QStringLiteral("pgctrlOptions"));
    // Every page's tab in sight: the dialog is as wide as they need.
    pgctrlOptions->setUsesScrollButtons(false);

    // The presets and the connections are copied; the other pages read their fields straight
    // from the main window's components.
    TVorelStateControl &store = *FMain.GetVorelStateControl();
    // Edits on the parameters page stay in these copies until ApplyParameterPresets hands them
    // over, so Cancel drops them with the dialog.
    for (const std::unique_ptr<TParameterAxisScale> &preset : store.GetListOfParameterAxisScale()) {
        auto copy = std::make_unique<TParameterAxisScale>();
        copy->Assign(*preset);
        InternalListOfParameterAxisScale.push_back(std::move(copy));
    }

    AppearancePage = new TOptionsAppearancePage;
    AppearancePage->Show({SeriesLineWidthInDeciMM, GetAxisWidthInDeciMM(), PlotColors[0], PlotColors[1], SerieColors,
                          FMain.Frame().AxisLabelsVisible(), GetDefaultAxisFontName(),
                          QString::number(GetDefaultAxisFontSize())});

    ZivazazaravazPage = new TOptionsZivazazaravazPage;
    ZivazazaravazPage->Show({FMain.DataBrowser().UndetectableValues(), FMain.DataBrowser().AnalysisDelay(),
                             FMain.GetCompatibility(), GetDeidentify()});
    ZivazazaravazPage->gboxTimeLag->setVisible(!USEdition);

    // Locations and connections are filled in here because the page below gets both lists as it is
    // made. ApplyExternalDevices writes them back.
    TPatientManager &patients = FMain.Bedside().PatientManager1();
    for (int32_t i = 0; i < patients.GetPatientLocationsCount(); ++i)
        LocalPatientLocations << patients.GetPatientLocations(i);
    for (const std::unique_ptr<TConnection> &connection : patients.GetMonitorConnections()) {
        auto copy = std::make_unique<TConnection>();
        copy->Assign(*connection);
        LocalMonitorConnections.push_back(std::move(copy));
    }
    // The last argument is true when the manager has at least one data collect channel.
    ExternalDevicesPage = new TOptionsExternalDevicesPage(LocalPatientLocations, LocalMonitorConnections,
                                                          !patients.GetDataCollectChannels().empty());

    EditionPage = new TOptionsEditionPage;
    EditionPage->SetLanguages(TLanguageManager::AvailableLanguages());
    // The history canvas can be absent; the choice about deleted series then shows as off. With a
    // canvas the choice is the inverse of the motor's switch: GetRemoveUnusedSeries false shows as
    // true.
    TfrmSerieCanvas *history = GetSerieCanvas();
    // The frame keeps the language as text. Text that is not a number becomes 0 here, which
    // ApplyEditionPage takes as no choice.
    EditionPage->Show({FMain.Frame().Language().toUInt(),
                       IsRegisteredForAutostart(ProgramFile(), RunOnceEntryFileName(EditionName)),
                       FMain.GetPatientSupport(), history && !history->VeltrascanDataMotor1->GetRemoveUnusedSeries(),
                       FMain.DataRoad().Interpolation(), store.GetDisplayDefaultTimeIntervalWhenAutoscaling(),
                       store.GetDefaultTimeInterval()});

    // The parameter list is filled as the page is made.
    ParametersPage = new TOptionsParametersPage(InternalListOfParameterAxisScale, &FMain.DataRoad().UnitConverter1());

    PathsPage = new TOptionsPathsPage;
    PathsPage->Show(CurrentPaths());
    // The patient branches' fields belong to patient support.
    for (QWidget *field : PathsPage->PatientSupportFields())
        field->setVisible(FMain.GetPatientSupport());
    PathsPage->cboxInternet->setVisible(!USEdition);

    NetworkPage = new TOptionsNetworkPage;
    // The page shows the export as it runs, so that OK on another page leaves it running.
    const TTcpExportManager &exporter = FMain.Bedside().TcpExportManager1();
    NetworkPage->Show(exporter.GetActive(), exporter.GetRemoteHost(), exporter.GetRemotePort());
    // The lambda holds a reference to the export manager, so the manager must outlive the page
    // that calls it.
    NetworkPage->FollowExportState([&exporter] { return exporter.StatusText(); });

    // These calls must keep the order of TOptionsPage. The fourth one gives the paths page index
    // 3, the value of opPaths that EnsureFolderExists switches to; a swapped pair would bring up
    // the wrong page and the wrong help.
    AddPage(ParametersPage, tr("Parameters"));
    AddPage(ZivazazaravazPage, tr("Zivazazaravaz"));
    AddPage(ExternalDevicesPage, tr("External Devices"));
    AddPage(PathsPage, tr("Paths"));
    AddPage(EditionPage, EditionName);
    AddPage(AppearancePage, tr("Appearance"));
    AddPage(NetworkPage, tr("Network"));
    // A hidden tab keeps its index, so the numbers of TOptionsPage hold in every edition. Its page
    // exists as well, and the apply steps can read it without asking whether it is shown.
    pgctrlOptions->setTabVisible(opExternalDevices, PatientSupportEdition && !USEdition);
    pgctrlOptions->setTabVisible(opNetwork, NetworkPageAndTcpExport);

    // The buttons must exist before the layout below takes them.
    BuildButtons();
    auto *form = new QVBoxLayout(this);
    form->addWidget(lblCaption);
    form->addWidget(pgctrlOptions, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnApply);
    form->addLayout(buttons);

    // Connected after the pages were added, so the change to the first tab has already passed
    // unheard. The caption is therefore set once by hand at the end.
    connect(pgctrlOptions, &QTabWidget::currentChanged, this,
            [this](int Index) { lblCaption->setText(pgctrlOptions->tabText(Index)); });
    adjustSize();
    lblCaption->setText(pgctrlOptions->tabText(pgctrlOptions->currentIndex()));
}

// Refresh still needs the main window and the change flags, so it runs first. The tab control is
// deleted by hand because the member lists are destroyed before the base class deletes child
// widgets; left to Qt, the pages would outlive the lists they work on.
TfrmOptions::~TfrmOptions()
{
    if (FRefreshWhenDestroyed)
        Refresh();
    // The pages work on the copies below: they go first.
    delete pgctrlOptions;
}

// Each button triggers its action and the action calls the Execute method, so anything else that
// triggers the action has the same effect as the click.
void TfrmOptions::BuildButtons()
{
    actionOK = NewOptionsAction(*this, "actionOK", tr("OK"));
    actionCancel = NewOptionsAction(*this, "actionCancel", tr("Cancel"));
    actionApply = NewOptionsAction(*this, "actionApply", tr("Apply"));
    connect(actionOK, &QAction::triggered, this, [this] { actionOKExecute(); });
    connect(actionCancel, &QAction::triggered, this, [this] { actionCancelExecute(); });
    connect(actionApply, &QAction::triggered, this, [this] { actionApplyExecute(); });
    btnOK = NewOptionsButton(*this, *actionOK, "btnOK");
    btnCancel = NewOptionsButton(*this, *actionCancel, "btnCancel");
    btnApply = NewOptionsButton(*this, *actionApply, "btnApply");
    // Enter is OK; Escape is the dialog's Cancel.
    btnOK->setDefault(true);
}

void TfrmOptions::AddPage(QWidget *Page, const QString &Caption)
{
    // Before addTab, count() is the index this page is about to get: the first page is named
    // tsPage0, the paths page tsPage3. Adding the tab earlier would shift both the name and the
    // help context by one.
    Page->setObjectName(QStringLiteral("tsPage%1").arg(pgctrlOptions->count()));
    // F1 inside a page gives the page's help, elsewhere in the dialog the dialog's.
    if (const int index = pgctrlOptions->count(); index < OptionsPageCount)
        Page->setProperty("HelpContext", PageHelpContexts[static_cast<size_t>(index)]);
    pgctrlOptions->addTab(Page, Caption);
}

// A negative number, one past the last tab or a tab hidden in this edition is dropped without a
// message, and the current page stays.
void TfrmOptions::SetActivePage(int32_t Page)
{
    if (Page >= 0 && Page < pgctrlOptions->count() && pgctrlOptions->isTabVisible(Page))
        pgctrlOptions->setCurrentIndex(Page);
}

int32_t TfrmOptions::GetHelpContext() const
{
    // With no tab the index is -1 and the dialog's own context is the answer. Index 3 gives 1020;
    // index 6 gives 1054, the dialog's number again.
    const int index = pgctrlOptions->currentIndex();
    return index >= 0 && index < OptionsPageCount ? PageHelpContexts[static_cast<size_t>(index)] : DialogHelpContext;
}

void TfrmOptions::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Centres on the primary screen at each show event, whichever screen the main window is on.
    // With 1920 by 1040 available from 0,0 and a dialog of 600 by 400, the centres are 959,519 and
    // 299,199, so it moves to 660,320.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmOptions::actionOKExecute()
{
    if (!ApplyAndStore())
        return;
    // Set before accept, so that the destructor finds it however soon the caller deletes the
    // dialog.
    FRefreshWhenDestroyed = true;
    accept();
}

// A failed run leaves its change flags set, and the next successful one refreshes for them too.
// After a success the flags are cleared, so a later OK does the extra work only for newer changes.
void TfrmOptions::actionApplyExecute()
{
    if (ApplyAndStore())
        Refresh();
}

// FRefreshWhenDestroyed stays false here, so the destructor does not refresh the windows.
void TfrmOptions::actionCancelExecute() { reject(); }

bool TfrmOptions::ApplyAndStore()
{
    try {
        // Runs before the first apply step: a missing folder or a bad font size then stops the run
        // with the settings untouched, though a folder the user agreed to may already have been
        // made.
        ValidateFields();
        ApplyParameterPresets();
        ApplyZivazazaravazPage();
        ApplyExternalDevices();
        ApplyEditionPage();
        ApplyPathsPage();
        ApplyAppearancePage();
        ApplyNetworkPage();
        // Comes last so that the store writes the values the steps above have just set.
        FMain.GetVorelStateControl()->StoreAllSettings(true);
        return true;
    } catch (const std::exception &) {
        // What was applied before the failure stays applied.
        UIServices().ShowMessage(tr("Please check that all fields are valid."), mtError);
        return false;
    }
}

// Reads the live browsers and managers, not the page. The constructor gives the result to the
// paths page as its starting state.
TPathsChoices TfrmOptions::CurrentPaths() const
{
    TPathsChoices paths;
    // cleanPath takes off a trailing slash and resolves dots: "/data/x/../a/" is listed as
    // "/data/a".
    for (const std::unique_ptr<TDiscBrowser> &browser : FMain.DataBrowser().DiscBrowsers())
        paths.StartPaths << QDir::cleanPath(browser->GetStartPath());
    paths.Internet = FMain.DataBrowser().InternetEnabled();
    const TActivePatientsBrowser &patients = *FMain.DataBrowser().ActivePatientsBrowser1();
    paths.Database = patients.GetEnableDatabase();
    paths.Online = patients.GetEnableOnline();
    paths.Archive = patients.GetEnableArchive();
    paths.DatabasePath = FMain.Bedside().DatabasePath();
    paths.ArchivePath = FMain.Bedside().ArchivePath();
    paths.TemplatePath = FMain.GetTemplatePath();
    return paths;
}

// Checks run in a fixed order and the first failure raises, so the user deals with one field at a
// time.
void TfrmOptions::ValidateFields()
{
    const TPathsChoices paths = PathsPage->Choices();
    if (paths.Database || paths.Online)
        EnsureFolderExists(AdjustDataFolderPath(paths.DatabasePath, true, false), PathsPage->editDatabasePath);
    if (paths.Archive)
        EnsureFolderExists(AdjustDataFolderPath(paths.ArchivePath, false, false), PathsPage->editDatabasePath);
    for (const QString &path : paths.StartPaths)
        EnsureFolderExists(path, PathsPage->lboxStartPaths);
    bool isNumber = false;
    // Read the same way as in ApplyAppearancePage, which can then convert without a check of its
    // own. " 12 " passes as 12, while "12.5" and an empty field fail.
    AppearancePage->Choices().FontSizeText.trimmed().toInt(&isNumber);
    if (!isNumber) {
        // The page is brought up first so that the focused field is in view.
        pgctrlOptions->setCurrentIndex(opAppearance);
        AppearancePage->editFontSize->setFocus();
        throw Exception(tr("The font size must be a whole number."));
    }
}

void TfrmOptions::EnsureFolderExists(QString Folder, QWidget *Field)
{
    // Takes off trailing slashes but leaves the last character, so "/data//" becomes "/data" and
    // the root "/" stays as it is.
    while (Folder.size() > 1 && Folder.endsWith(QLatin1Char('/')))
        Folder.chop(1);
    if (!QFileInfo(Folder).isDir() &&
        UIServices().Ask(tr("%1 does not exist. Do you want to create a new folder?").arg(Folder), mtWarning,
                         Buttons({mbYes, mbNo})) == mrYes)
        MakeOwnerOnlyFolder(Folder);
    // Looks at the disk again instead of at the answer. One test thus covers a folder that was
    // there, one just made, one that could not be made and a question answered with no.
    if (QFileInfo(Folder).isDir())
        return;
    pgctrlOptions->setCurrentIndex(opPaths);
    Field->setFocus();
    const QString failure = tr("Exception: Directory %1 does not exist.").arg(Folder);
    UIServices().ShowMessage(failure, mtError);
    // Ends the run in ApplyAndStore's catch before any apply step has started, so the dialog stays
    // open at the field.
    throw Exception(failure);
}

void TfrmOptions::ApplyParameterPresets()
{
    std::vector<std::unique_ptr<TParameterAxisScale>> &stored =
        FMain.GetVorelStateControl()->GetListOfParameterAxisScale();
    // The stored presets are destroyed and made anew, so pointers to the old ones do not survive
    // an OK or Apply. The dialog hands over copies and keeps its own list, because Apply leaves it
    // open for more edits.
    stored.clear();
    for (const std::unique_ptr<TParameterAxisScale> &preset : InternalListOfParameterAxisScale) {
        auto copy = std::make_unique<TParameterAxisScale>();
        copy->Assign(*preset);
        stored.push_back(std::move(copy));
    }
}

void TfrmOptions::ApplyZivazazaravazPage()
{
    const TZivazazaravazChoices choices = ZivazazaravazPage->Choices();
    TDataBrowserPart &browser = FMain.DataBrowser();
    // Lags are in days and half a second is about 0.0000058 of one. A difference of 0.3 seconds,
    // as rounding in the fields can give, is no change; a difference of one second is, and sets
    // the flag that makes Refresh recompute the series.
    if (std::abs(choices.AnalysisDelay - browser.AnalysisDelay()) >= HalfSecondInDays) {
        browser.SetAnalysisDelay(choices.AnalysisDelay);
        FAnalysisDelayChanged = true;
    }
    if (choices.UndetectableValues != browser.UndetectableValues())
        browser.SetUndetectableValues(choices.UndetectableValues);
    if (choices.Compatibility != FMain.GetCompatibility())
        HandOutCompatibility(FMain, choices.Compatibility);
    if (choices.Deidentify != GetDeidentify())
        SetDeidentify(choices.Deidentify);
}

void TfrmOptions::ApplyExternalDevices()
{
    TPatientManager &patients = FMain.Bedside().PatientManager1();
    // Emptied first, so that locations deleted on the page disappear from the manager too; the
    // rest go in again in the order of the page's list.
    patients.PatientLocationsClear();
    for (const QString &location : LocalPatientLocations)
        patients.SetPatientLocations(-1, location);
    std::vector<std::unique_ptr<TConnection>> &connections = patients.GetMonitorConnections();
    // Frees the manager's connection objects, so a pointer to one of them must not be kept across
    // this step. The dialog's own copies stay for further edits.
    connections.clear();
    for (const std::unique_ptr<TConnection> &connection : LocalMonitorConnections) {
        auto copy = std::make_unique<TConnection>();
        copy->Assign(*connection);
        connections.push_back(std::move(copy));
    }
}

void TfrmOptions::ApplyEditionPage()
{
    const TEditionChoices choices = EditionPage->Choices();
    // The store writes both under "Parameter Settings" as it stores every setting.
    TVorelStateControl &store = *FMain.GetVorelStateControl();
    store.SetDisplayDefaultTimeIntervalWhenAutoscaling(choices.FixedInterval);
    store.SetDefaultTimeInterval(choices.DefaultTimeInterval);
    ApplyAutostart(choices.Autostart);
    FMain.SetPatientSupport(choices.PatientSupport);
    FMain.DataRoad().SetInterpolation(choices.UseInterpolatedValues);
    // Without a history canvas these two settings are skipped. Both switches are the inverse of
    // the user's choice: storing deleted series means not removing unused ones, and interpolation
    // on the data road means DoNotInterpolate is false here.
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        history->VeltrascanDataMotor1->SetRemoveUnusedSeries(!choices.StoreDeletedSeries);
        history->SerieMath1->DoNotInterpolate = !choices.UseInterpolatedValues;
    }
    // A choice of 0 or the language already in use switches nothing, so an ordinary Apply does not
    // reload the language.
    if (choices.Language != 0 && choices.Language != FMain.Frame().Language().toUInt()) {
        FMain.Frame().NoteLanguage(choices.Language);
        TLanguageManager::SwitchLanguage(choices.Language);
    }
}

void TfrmOptions::ApplyAutostart(bool Wanted)
{
    const QString program = ProgramFile();
    // The present entry is looked up first, so the desktop's files change only when they differ
    // from the wish. Wanted with no entry writes one, unwanted with an entry deletes that one, and
    // the other two cases do nothing. A failure is shown but not raised, so the remaining pages
    // are still applied and stored.
    const QString entry = AutostartEntryStarting(program, RunOnceEntryFileName(EditionName));
    if (Wanted && entry.isEmpty()) {
        if (!WriteAutostartEntry(EditionName + QStringLiteral(".desktop"), EditionName, program))
            UIServices().ShowMessage(tr("Could not write the autostart entry in %1.").arg(AutostartFolder()), mtError);
    } else if (!Wanted && !entry.isEmpty()) {
        if (!RemoveAutostartEntry(entry))
            UIServices().ShowMessage(tr("Could not delete the autostart entry %1.").arg(AutostartFolder() + entry),
                                     mtError);
    }
}

void TfrmOptions::ApplyPathsPage()
{
    const TPathsChoices paths = PathsPage->Choices();
    // A patient branch needs both its own tick and patient support. With the archive ticked and
    // support off, the branch is disabled and the archive block below is skipped.
    const bool patientSupport = EditionPage->Choices().PatientSupport;
    // Held while the branches are taken apart and put together, and released after the last
    // rebuild. Each path through this method that returns must reach the release.
    FMain.DataBrowser().HoldTreeUpdates(true);
    // The old disc browsers go before the listed paths are added; otherwise another Apply would
    // add the same paths a second time.
    FMain.FreeDiscBrowsers();
    FMain.DataBrowser().SetInternetEnabled(paths.Internet);
    TActivePatientsBrowser &patientBranches = *FMain.DataBrowser().ActivePatientsBrowser1();
    patientBranches.SetEnableDatabase(paths.Database && patientSupport);
    patientBranches.SetEnableOnline(paths.Online && patientSupport);
    patientBranches.SetEnableArchive(paths.Archive && patientSupport);
    for (const QString &path : paths.StartPaths)
        FMain.AddBrowserPath(path);
    FMain.DataBrowser().RebuildTree();
    if ((paths.Database || paths.Online) && patientSupport) {
        TPatientManager &patients = FMain.Bedside().PatientManager1();
        // Both paths must be in place before LoadActivePatients, and the tree is rebuilt after it
        // so that it can show what was loaded.
        patients.SetDatabasePath(AdjustDataFolderPath(paths.DatabasePath, true, true));
        patients.SetGoxDataIniFullFileName(AdjustDataFolderPath(paths.DatabasePath, false, true) +
                                           QStringLiteral("GOXDATA.INI"));
        // The person's own step: keeping the windows' work keeps their patients active.
        patients.LoadActivePatients(false, false);
        FMain.DataBrowser().RebuildTree();
    }
    // The archive has a patient manager of its own, so its path and its load are kept apart from
    // the database's.
    if (paths.Archive && patientSupport) {
        TPatientManager &archive = FMain.Bedside().PatientManagerArchive();
        archive.SetDatabasePath(AdjustDataFolderPath(paths.ArchivePath, false, true));
        archive.LoadActivePatients(false, false);
        FMain.DataBrowser().RebuildTree();
    }
    FMain.DataBrowser().HoldTreeUpdates(false);
    // The template folder is taken as typed: a folder named "DATA" is a template folder too.
    if (paths.TemplatePath != FMain.GetTemplatePath()) {
        // An empty or blank field means the default, the Template folder under the user's data
        // folder.
        if (paths.TemplatePath.trimmed().isEmpty())
            FMain.SetTemplatePath(UserDataFolder + QStringLiteral("Template/"));
        else
            FMain.SetTemplatePath(paths.TemplatePath);
    }
}

void TfrmOptions::ApplyAppearancePage()
{
    const TAppearanceChoices choices = AppearancePage->Choices();
    // Compared before it is assigned, since afterwards the old width is gone. The flag tells
    // Refresh to work out the pixel width and repaint; the axis width below works the same way.
    if (choices.LineWidth != SeriesLineWidthInDeciMM) {
        SeriesLineWidthInDeciMM = choices.LineWidth;
        FLineWidthChanged = true;
    }
    // Index 0 is the chart and index 1 the plot area, the order the constructor and Refresh also
    // rely on. No flag is needed, as Refresh sets the colours on every plot window anyway.
    PlotColors = {choices.ChartColor, choices.PlotAreaColor};
    SerieColors = choices.SerieColors;
    FMain.Frame().ShowAxisLabels(choices.AxisLabels);
    if (choices.AxisWidth != GetAxisWidthInDeciMM()) {
        SetAxisWidthInDeciMM(choices.AxisWidth);
        FAxisWidthChanged = true;
    }
    // toInt would give 0 for text that is not a number; ValidateFields has already turned such
    // text away.
    SetDefaultAxisFontSize(choices.FontSizeText.trimmed().toInt());
    // An empty font name keeps the present default.
    if (!choices.FontName.isEmpty())
        SetDefaultAxisFontName(choices.FontName);
    // New axes scale as the program starts them again.
    SetDefaultAxisPercent(DefaultAxisPercentAfterOptions);
}

void TfrmOptions::ApplyNetworkPage()
{
    TTcpExportManager &exporter = FMain.Bedside().TcpExportManager1();
    const TDataExportChoice choice = NetworkPage->Choice();
    // Tested before the peer, so that unticking the export stops it without a message even when
    // the host or port field is unusable.
    if (!NetworkPageAndTcpExport || !choice.ExportData) {
        exporter.SetActive(false);
        return;
    }
    // A peer that cannot be is said so; the export goes on as it was.
    if (choice.RemoteHost.isEmpty() || !choice.RemotePort) {
        // A typed port of 70000 leaves RemotePort empty but is still named in the message, as in
        // localhost:70000; text without a number shows 0. This returns without raising, so the
        // settings are stored and OK still closes the dialog.
        UIServices().ShowMessage(tr("Could not connect to %1:%2").arg(choice.RemoteHost).arg(choice.PortAsTyped),
                                 mtError);
        return;
    }
    // The sending thread makes the connection on its next pass.
    exporter.SetActive(true);
    // The port can be dereferenced here because the test above returned when it was empty.
    exporter.Connect(choice.RemoteHost, *choice.RemotePort);
}

// Called after a successful run, from Apply directly or from the destructor after OK. The width
// flags spare the windows needless work; the axis options, labels and colours are sent out each
// time.
void TfrmOptions::Refresh()
{
    if (FLineWidthChanged) {
        // The pixel width must be worked out before the broadcast, or the windows would repaint
        // with the old one. The axis width below follows the same order.
        UpdateSeriesLineWidthInPixels();
        FMain.BroadCastAllSimple(WM_PLOT_REPAINT, 0, 0);
    }
    if (FAxisWidthChanged) {
        UpdateAxisWidthInPixels(ScreenPixelsPerInch());
        FMain.BroadCastAllSimple(WM_AXIS_WIDTH_CHANGED, 0, 0);
    }
    // Cleared so that a second Refresh, for example OK after Apply, does not repeat the work. The
    // lag's flag is cleared in RefreshAnalysisDelay.
    FLineWidthChanged = FAxisWidthChanged = false;
    FMain.BroadCastAllSimple(WM_AXIS_OPTIONS_CHANGED, 0, 0);
    AdjustAxisLabelsVisible();
    for (TPlotMDIChild *child : PlotWindows()) {
        TQyvObjectPlot &plot = *child->Plot;
        plot.SetColor(PlotColors[0]);
        plot.GetPlotArea().SetColor(PlotColors[1]);
        plot.DoStandardColorSeries();
        // Get(0) needs at least one X axis. A plot without one gets its colours but is neither
        // rescaled nor invalidated here.
        if (plot.GetXAxis().Count() > 0) {
            plot.GetXAxis().Get(0)->ChangeScaleAccordingToTheAutomaticScaleSettings();
            plot.Invalidate();
        }
    }
    if (FAnalysisDelayChanged)
        RefreshAnalysisDelay();
}

// The frame's children can be windows of other kinds, which the cast leaves out. The pointers
// belong to the frame's windows, so the list is made afresh for each pass and not kept.
std::vector<TPlotMDIChild *> TfrmOptions::PlotWindows() const
{
    std::vector<TPlotMDIChild *> windows;
    for (QMdiSubWindow *window : FMain.Frame().Children())
        if (auto *child = dynamic_cast<TPlotMDIChild *>(window))
            windows.push_back(child);
    return windows;
}

void TfrmOptions::AdjustAxisLabelsVisible()
{
    for (TPlotMDIChild *child : PlotWindows()) {
        // Set before the test below, so that the panel is also brought up to date in windows whose
        // labels already match.
        child->panelXInterval->setVisible(child->ScrollBarTime->isEnabled());
        // Skips arranging the axes again where nothing changed. ApplyAppearancePage has already
        // given the frame the new switch.
        if (child->Plot->GetShowAxisLabel() == FMain.Frame().AxisLabelsVisible())
            continue;
        child->Plot->SetShowAxisLabel(FMain.Frame().AxisLabelsVisible());
        child->Plot->ArrangeAllAxis();
    }
}

void TfrmOptions::RefreshAnalysisDelay()
{
    // Cleared first, so the change counts as handled even when there is no history canvas.
    FAnalysisDelayChanged = false;
    if (TfrmSerieCanvas *history = GetSerieCanvas()) {
        TVeltrascanDataMotor &motor = *history->VeltrascanDataMotor1;
        const double delay = FMain.DataBrowser().AnalysisDelay();
        for (TSerieObject *serie : motor.GetSerieList()) {
            TQyvDataSet *dataSet = serie->GetDataSet();
            // A series may have no data set, and the lag concerns just those whose variable is a
            // TZivazazaravazData; the others keep their values and stay off the work list.
            if (dataSet && dynamic_cast<const TZivazazaravazData *>(dataSet->GetVariable())) {
                dataSet->SetAnalysisDelay(delay);
                motor.AddSerieToWorkList(serie);
            }
        }
    }
    // Asked for once after the loop, so that the queued series are updated together; it also runs
    // when there is no canvas.
    FMain.DoDelayedUpdateSeries(false, true);
}
