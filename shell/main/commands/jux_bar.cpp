// The JUX tool bar's bedside buttons: activating and deactivating patients, events, the
// demographics and the active monitor connections.

#include "shell/main/commands/jux_bar.h"

#include "care/browse/care_events_switch.h"
#include "care/dialogs/modal_runner.h"
#include "core/browse/tree_view_controller.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/shell/image_list.h"
#include "shell/dialogs/event_dialog.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/data_road/events_file.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/patient_events_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidgetItem>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <optional>
#include <vector>

namespace {

// Runs the bedside buttons of the JUX tool bar and supplies the ActivatePatient handler that the
// File menu uses too. The handlers take the focused or the active patients from the patient
// manager, ask the user through a modal dialog where needed, and pass the result to the bedside
// part, the events file or the online data. The care events switch decides two of them: with it
// off, AddEvent writes to the patient's events file instead, and EnterPatientDemographics does
// nothing. Nothing is kept between two clicks.
constexpr int32_t CareEventsHelpContext = 1072;
constexpr int32_t EventDialogHelpContext = 1071;
// The picture of a patient this program activated.
constexpr int32_t PatientImage = 35;
// Used for the number cards and for the enlarged patient picture, so the rows of one dialog show
// pictures of the same size.
constexpr int RegistrationImageSide = 32;

QString PatientActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// One wording for the three places that need a focused patient and find none.
QString NoFocusedPatientText()
{
    return PatientActionText("Events can only be added to active patients. Please activate a patient.");
}

// The picture of an analyzer's registration number: the number on a plain card.
QIcon RegistrationNumberImage(int32_t RegistrationNo)
{
    QPixmap picture(RegistrationImageSide, RegistrationImageSide);
    // A new pixmap has undefined contents, so it is cleared before the card is drawn; the corners
    // outside the card stay transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::darkBlue);
    painter.setBrush(QColor(230, 238, 250));
    // The card leaves 1.5 pixels free on each side: 1.5 + 29 = 30.5 of 32. These figures are
    // written for a side of 32 and have to change together with RegistrationImageSide.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // Three digits need smaller type to fit the card: 42 is drawn at 16 pixels, 100 at 11.
    font.setPixelSize(RegistrationNo < 100 ? 16 : 11);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(RegistrationNo));
    return QIcon(picture);
}

// The menus' patient picture at the size of the registration numbers'.
QIcon OwnPatientImage(const TImageList &Images)
{
    return QIcon(
        Images.GetIcon(PatientImage)
            .pixmap(16)
            .scaled(RegistrationImageSide, RegistrationImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The folder of the patient the new-patient dialog made; nothing while the dialog is open already
// (a second request does nothing) or when it is cancelled.
std::optional<QString> AskNewPatientFolder(TfrmMain &Main)
{
    // The dialog below is made with the main window as its parent, so one that is already open is
    // found among the window's children.
    for (const QObject *child : Main.children())
        if (dynamic_cast<const TfrmNewPatient *>(child))
            return std::nullopt;
    // Lives on the stack: leaving the method destroys it and takes it off the window's children,
    // so the next request passes the test above.
    TfrmNewPatient dialog(&Main);
    dialog.SetCompatibility(Main.GetCompatibility());
    dialog.SetBasePath(Main.Bedside().PatientManager1().GetDatabasePath());
    dialog.SetPatientManager(&Main.Bedside().PatientManager1());
    if (RunModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetNewFolder();
}

// Care events are off: the event goes into the patient's events file and the online data.
void AddEventWithoutCareEvents(TfrmMain &Main)
{
    TStaticPatient *patient = Main.Bedside().PatientManager1().GetFocusedPatient();
    if (!patient) {
        UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
        return;
    }
    // The patient list may be loaded again while the dialog waits: nothing of it is used after.
    const QString dataLocation = patient->GetDataLocation();
    TfrmEvent dialog(&Main);
    // The dialog's fields work in both directions: they are filled here and read again after it
    // was accepted, so the values stored are the ones the dialog ends with.
    dialog.Time = Clock().Now();
    dialog.PatientID = patient->GetPatientID();
    dialog.PatientLastName = patient->GetLastName();
    dialog.PatientFirstName = patient->GetFirstName();
    dialog.TemplatePath = Main.TemplatePages().TemplatePath();
    dialog.WhereKept = PatientActionText("The event is kept in \"%1\" of the patient's folder. To see the "
                                         "patient's events in a plot, drag \"Events\" from the patient's folder "
                                         "in the data browser onto the plot.")
                           .arg(PatientEventsFileName);
    // F1 takes the help context from the focused widget, so the dialog carries its own number as a
    // property.
    dialog.setProperty("HelpContext", EventDialogHelpContext);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const TEventsFileEntry entry{dataLocation, dialog.PatientLastName, dialog.PatientID, dialog.Time, dialog.EventText};
    QString fileName;
    // fileName is filled by this call; the messages and the refresh of the tree below depend on
    // it.
    const TEventsFileOutcome outcome = AddEventToEventsFile(*Main.DataBrowser().Readers().SaveIt1(), entry, fileName);
    if (outcome == TEventsFileOutcome::NotAnEventsFile) {
        UIServices().ShowMessage(
            PatientActionText("%1 is not an events file that can be read. It was left unchanged and the event "
                              "was not added.")
                .arg(fileName),
            mtError);
        return;
    }
    // Unlike an unreadable events file, this failure and the next one do not end the method: the
    // event still goes into the online data below.
    if (outcome == TEventsFileOutcome::NotSaved)
        UIServices().ShowMessage(PatientActionText("Could not save"), mtError);
    if (outcome == TEventsFileOutcome::LinkOutOfItsFolder)
        UIServices().ShowMessage(LinkOutOfItsFolderText(fileName), mtError);
    if (TfrmSerieCanvas *history = GetSerieCanvas())
        history->VeltrascanDataMotor1->EnterNewEventToDataSet(
            dialog.Time, dialog.EventText, QString(), dialog.PatientLastName, dialog.PatientID, QString(), QString());
    Main.DataRoad().DoDelayedUpdateSeries(false, false);
    // Only a new file changes what the tree has to list; an event added to an existing file needs
    // no refresh.
    if (outcome == TEventsFileOutcome::AddedToNewFile)
        Main.DataBrowser().TreeViewController1().TrueRefresh(fileName);
}

void DeactivatePatient(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    TfrmIconDialog dialog(&main);
    // The registration number of each row, for the rows' patients may go meanwhile.
    std::vector<std::pair<QListWidgetItem *, int32_t>> rows;
    for (const TStaticPatient *patient : main.Bedside().PatientManager1().GetActivePatients()) {
        const int32_t number = patient->GetPatientRegistrationNo();
        // The sign of the number tells who registered the patient: positive for QYV 600, negative
        // for this program, and 0 gives no row. Numbers 12, 0 and -3 thus give a card showing 12,
        // nothing, and the patient picture.
        if (number == 0)
            continue;
        const QIcon image = number > 0 ? RegistrationNumberImage(number) : OwnPatientImage(*main.Frame().imgMenu());
        // The data location travels with the row and is read back from its Qt::UserRole data when
        // the patient is deactivated.
        rows.emplace_back(dialog.AddItem(patient->GetSuitableName(), image, patient->GetDataLocation()), number);
    }
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    QListWidgetItem *selected = dialog.GetSelectedItem();
    // The choice is matched by row pointer and answered from the stored number, without going back
    // to a patient object. If no row matches, nothing happens.
    for (const auto &[item, number] : rows) {
        if (item != selected)
            continue;
        if (number > 0)
            UIServices().ShowMessage(
                PatientActionText("This patient can not be deactivated in JUXvorel. This must be done in QYV 600."),
                mtInformation);
        else
            main.Bedside().PatientManager1().DeactivatePatient(item->data(Qt::UserRole).toString());
        return;
    }
}

void AddEvent(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    if (!GetCareEventsOn()) {
        AddEventWithoutCareEvents(main);
        return;
    }
    TStaticPatient *patient = main.Bedside().PatientManager1().GetFocusedPatient();
    if (!patient) {
        UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
        return;
    }
    // Set before the care events open, so that help asked for from there finds the right topic.
    main.Frame().UseHelpContext(CareEventsHelpContext);
    // The false asks for episodic data; EnterPatientDemographics passes true for once-only data.
    main.Bedside().EnterCareEvents(*patient, false);
}

void EnterPatientDemographics(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    // Once-only data has no events file to fall back on as AddEvent does, so the button has no
    // effect while care events are off.
    if (!GetCareEventsOn())
        return;
    if (TStaticPatient *patient = main.Bedside().PatientManager1().GetFocusedPatient())
        main.Bedside().EnterCareEvents(*patient, true);
    else
        UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
}

void DropDownActiveConnections(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    // The menu drops down from a button on the tool bar, so without a visible bar there is nowhere
    // to show it.
    if (!main.Frame().toolbarJUX() || !main.Frame().toolbarJUX()->isVisible())
        return;
    QAction *action = &Call.Action;
    // The action does not know its buttons, so the bar is searched for the one that has it as
    // default action and also owns a menu.
    for (auto *button : main.Frame().toolbarJUX()->findChildren<QToolButton *>())
        if (button->defaultAction() == action && button->menu()) {
            // Returns only after the menu has closed, and the loop is left at once afterwards.
            button->showMenu();
            return;
        }
}

// Every row keeps its state on update, so a button is not disabled for want of a patient; the
// handlers check for one themselves.
constexpr TCommandRow JuxBarRows[] = {
    {.Name = "actionJuxRegisterPatient",
     .Caption = "Activate Patient",
     .ImageIndex = 35,
     .Execute = ActivatePatient,
     .Update = KeepsItsState},
    {.Name = "actionJuxUnregisterPatient",
     .Caption = "Deactivate Patient",
     .ImageIndex = 36,
     .Execute = DeactivatePatient,
     .Update = KeepsItsState},
    {.Name = "actionJuxEvent", .Caption = "Add Event", .ImageIndex = 34, .Execute = AddEvent, .Update = KeepsItsState},
    {.Name = "actionJuxPatientDemographics",
     .Caption = "Patient Demographics",
     .Hint = "Data entered only once per patient",
     .ImageIndex = 43,
     .Execute = EnterPatientDemographics,
     .Update = KeepsItsState},
    // Off at the start; the channels' visualizer turns it on and off.
    {.Name = "actionJuxActiveMonitorConnections",
     .Caption = "Active Connections",
     .ImageIndex = 37,
     .Execute = DropDownActiveConnections,
     .Update = KeepsItsState,
     .Prepare = Disable},
};

} // namespace

// The order matters: the question about unsaved work comes only after a folder was obtained,
// because the || skips it when the dialog was cancelled. Nothing is activated until both have
// succeeded.
void ActivatePatient(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    const std::optional<QString> folder = AskNewPatientFolder(main);
    // The new patient's page replaces every window: work kept by the user stops it here.
    if (!folder || !main.ChildWindows().ReleaseUnsavedWork())
        return;
    // The folder is passed with a closing slash, so "Data/P1" goes on as "Data/P1/".
    main.Bedside().ActivatePatientOnABed(*folder + QLatin1Char('/'));
    main.DataRoad().RefreshTreeView(QString());
}

// Has no heading action and no place in a menu, unlike the File table; its actions belong to the
// Jux list.
const TMenuTable JuxBarTable{"JUX", TActionListId::Jux, nullptr, TPlace::None, 0, JuxBarRows};
