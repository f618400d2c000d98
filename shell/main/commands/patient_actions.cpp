/*
 * Connects patient, event and monitor actions of the main window to handlers that work on the
 * focused, selected or active patients. One object, made by AttachPatientActions, registers the
 * handlers as it is built and reaches patients, connections and dialogs through the main window.
 * Where a handler runs a dialog or asks a question, it acts only on acceptance. New events go one
 * of two ways, by the care events switch: to the care events entry, or to an events file and the
 * online data set.
 */
#include "shell/main/commands/patient_actions.h"

#include "care/browse/care_events_switch.h"
#include "care/dialogs/modal_runner.h"
#include "core/browse/tree_view_controller.h"
#include "core/model/connection.h"
#include "platform/base/ui_services.h"
#include "platform/shell/image_list.h"
#include "shell/dialogs/event_dialog.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/bedside/monitor_connections.h"
#include "shell/main/bedside/monitor_menus.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_road/events_file.h"
#include "shell/main/main_form.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/dialogs/icon_dialog.h"
#include "sources/patients/dialogs/new_patient_dialog.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"
#include "sources/saved_files/patient_events_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidgetItem>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <vector>

namespace {

constexpr int32_t CareEventsHelpContext = 1072;
constexpr int32_t EventDialogHelpContext = 1071;
// The picture of a patient this program activated.
constexpr int32_t PatientImage = 35;
constexpr int RegistrationImageSide = 32;

QString PatientActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

QString NoFocusedPatientText()
{
    return PatientActionText("Events can only be added to active patients. Please activate a patient.");
}

// The picture of an analyzer's registration number: the number on a plain card.
QIcon RegistrationNumberImage(int32_t RegistrationNo)
{
    QPixmap picture(RegistrationImageSide, RegistrationImageSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::darkBlue);
    painter.setBrush(QColor(230, 238, 250));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // Numbers from 100 up get smaller type to fit the card: 42 is drawn at 16 pixels, 142 at 11.
    font.setPixelSize(RegistrationNo < 100 ? 16 : 11);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(RegistrationNo));
    return QIcon(picture);
}

// The menus' patient picture at the size of the registration numbers'.
QIcon OwnPatientImage(const TImageList &Images)
{
    // Takes the picture at 16 pixels and enlarges it to 32, so that both kinds of row have images
    // of one size.
    return QIcon(
        Images.GetIcon(PatientImage)
            .pixmap(16)
            .scaled(RegistrationImageSide, RegistrationImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Holds the handlers and the flag that guards the new patient dialog. It is a child of the
// TMainActions, which deletes it. The handlers capture this object, and it keeps references to the
// window and the actions, so both must still exist whenever a handler runs.
class TPatientActions : public QObject
{
public:
    TPatientActions(TfrmMain &Main, TMainActions &Actions) : QObject(&Actions), FMain(Main), FActions(Actions)
    {
        Attach();
    }

private:
    void Attach()
    {
        QAction *registerNew = FActions.Action(QStringLiteral("actionFileRegisterNewPatient"));
        // The second function sets the enabled state: the action is on only when the patients
        // browser exists and has online enabled.
        FActions.Handle(
            registerNew, [this] { ActivatePatient(); },
            [this, registerNew] {
                registerNew->setEnabled(FMain.ActivePatientsBrowser1 &&
                                        FMain.ActivePatientsBrowser1->GetEnableOnline());
            });
        Execute("actionJuxRegisterPatient", [this] { ActivatePatient(); });
        Execute("actionJuxUnregisterPatient", [this] { DeactivatePatient(); });
        Execute("actionJuxEvent", [this] { AddEvent(); });
        Execute("actionJuxPatientDemographics", [this] { EnterPatientDemographics(); });
        Execute("actionFileEnterEpisodicData", [this] { EnterDataOfSelectedPatient(false); });
        Execute("actionFileEnterOnceOnlyData", [this] { EnterDataOfSelectedPatient(true); });
        Execute("actionMonitors", [this] { RebuildMonitorMenus(FMain); });
        Execute("actionMonitorsSetUp", [this] { FMain.ShowOptionsDlg(ExternalDevicesOptionsPage); });
        Execute("actionMonitorsStartAll", [this] { StartAll(); });
        QAction *abortAll = FActions.Action(QStringLiteral("actionMonitorsStopCollectingAllData"));
        FActions.Handle(
            abortAll, [this] { AbortAll(); },
            [this, abortAll] {
                abortAll->setEnabled(!FMain.Bedside().PatientManager1()->GetDataCollectChannels().empty());
            });
        // Off at the start; the channels' visualizer turns it on and off.
        Execute("actionJuxActiveMonitorConnections", [this] { DropDownActiveConnections(); });
        FActions.Action(QStringLiteral("actionJuxActiveMonitorConnections"))->setEnabled(false);
        for (const char *idle : {"actionMonitorsButton", "actionJuxCategory", "actionJuxTemplates"})
            FActions.Handle(FActions.Action(QString::fromLatin1(idle)), nullptr, nullptr);
    }

    // For actions whose enabled state is not worked out here: the null third argument stands where
    // other calls pass a state function.
    void Execute(const char *Name, const std::function<void()> &Handler)
    {
        FActions.Handle(FActions.Action(QString::fromLatin1(Name)), Handler, nullptr);
    }

    void ActivatePatient()
    {
        // The dialog's event loop can trigger activation again, from the menu or the tool bar; the
        // flag turns such a second call away.
        if (FNewPatientDialogOpen)
            return;
        FNewPatientDialogOpen = true;
        TfrmNewPatient dialog(&FMain);
        dialog.SetCompatibility(FMain.GetCompatibility());
        dialog.SetBasePath(FMain.Bedside().PatientManager1()->GetDatabasePath());
        dialog.SetPatientManager(FMain.Bedside().PatientManager1());
        const bool accepted = RunModal(dialog) == QDialog::Accepted;
        // Cleared before the early return below, so that a cancelled dialog does not block the
        // next one.
        FNewPatientDialogOpen = false;
        // The new patient's page replaces every window: work kept by the user stops it here.
        if (!accepted || !FMain.ReleaseUnsavedWork())
            return;
        // The manager gets the folder with a closing slash; true activates, where
        // DeactivatePatient passes false.
        FMain.Bedside().PatientManager1()->PatientActivation(dialog.GetNewFolder() + QLatin1Char('/'), true, -1);
        FMain.RefreshTreeView(QString());
    }

    void DeactivatePatient()
    {
        TfrmIconDialog dialog(&FMain);
        // The registration number of each row, for the rows' patients may go meanwhile.
        std::vector<std::pair<QListWidgetItem *, int32_t>> rows;
        for (const TStaticPatient *patient : FMain.Bedside().PatientManager1()->GetActivePatients()) {
            // The number sorts the patients: 0 is left out, 12 gets a card showing 12, and -1 gets
            // the picture of this program's own patients.
            const int32_t number = patient->GetPatientRegistrationNo();
            if (number == 0)
                continue;
            const QIcon image = number > 0 ? RegistrationNumberImage(number) : OwnPatientImage(*FMain.imgMenu);
            rows.emplace_back(dialog.AddItem(patient->GetSuitableName(), image, patient->GetDataLocation()), number);
        }
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        QListWidgetItem *selected = dialog.GetSelectedItem();
        // Looks up the chosen row by its item pointer; when no row matches, nothing happens. The
        // number kept at listing time decides, not the patient's present one.
        for (const auto &[item, number] : rows) {
            if (item != selected)
                continue;
            // A positive number only brings the message. With a negative one the patient is
            // deactivated, unless the unsaved work is not released.
            if (number > 0)
                UIServices().ShowMessage(
                    PatientActionText("This patient can not be deactivated in JUXvorel. This must be done in QYV 600."),
                    mtInformation);
            else if (FMain.ReleaseUnsavedWork())
                FMain.Bedside().PatientManager1()->PatientActivation(item->data(Qt::UserRole).toString(), false, -1);
            return;
        }
    }

    void AddEvent()
    {
        // Without care events the event goes the other way, which looks up the focused patient
        // itself.
        if (!GetCareEventsOn()) {
            AddEventWithoutCareEvents();
            return;
        }
        TStaticPatient *patient = FMain.Bedside().PatientManager1()->GetFocusedPatient();
        if (!patient) {
            UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
            return;
        }
        FMain.HelpContext = CareEventsHelpContext;
        FMain.EnterCareEvents(*patient, false);
    }

    void EnterPatientDemographics()
    {
        // Without care events the action does nothing and shows no message.
        if (!GetCareEventsOn())
            return;
        // True asks for the once-only data, the same flag that EnterDataOfSelectedPatient hands
        // on.
        if (TStaticPatient *patient = FMain.Bedside().PatientManager1()->GetFocusedPatient())
            FMain.EnterCareEvents(*patient, true);
        else
            UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
    }

    void EnterDataOfSelectedPatient(bool OnceOnly)
    {
        // The patient comes from the folder of the active tree node, not from the focus, so it may
        // be another than the one AddEvent takes.
        const QString folder = FMain.GetPathFromActiveTreeNode(QString());
        if (TStaticPatient *patient = FMain.Bedside().InternalPatientKeyDB1()->GetPatientFromDataLocation(folder))
            FMain.EnterCareEvents(*patient, OnceOnly);
        else
            UIServices().ShowMessage(PatientActionText("Please select a patient."), mtInformation);
    }

    // Care events are off: the event goes into the patient's events file and the online data.
    void AddEventWithoutCareEvents()
    {
        TStaticPatient *patient = FMain.Bedside().PatientManager1()->GetFocusedPatient();
        if (!patient) {
            UIServices().ShowMessage(NoFocusedPatientText(), mtInformation);
            return;
        }
        TfrmEvent dialog(&FMain);
        // These are starting values. The file entry and the data set take time, name and ID back
        // from the dialog after acceptance, so a change made there counts.
        dialog.Time = Clock().Now();
        dialog.PatientID = patient->GetPatientID();
        dialog.PatientLastName = patient->GetLastName();
        dialog.PatientFirstName = patient->GetFirstName();
        dialog.TemplatePath = FMain.GetTemplatePath();
        dialog.WhereKept = PatientActionText("The event is kept in \"%1\" of the patient's folder. To see the "
                                             "patient's events in a plot, drag \"Events\" from the patient's folder "
                                             "in the data browser onto the plot.")
                               .arg(PatientEventsFileName);
        dialog.setProperty("HelpContext", EventDialogHelpContext);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        const TEventsFileEntry entry{patient->GetDataLocation(), dialog.PatientLastName, dialog.PatientID, dialog.Time,
                                     dialog.EventText};
        QString fileName;
        // The outcome steers the rest: a file that is no events file ends the work, a failed save
        // is reported but the event still goes on to the online data, and a new file also has the
        // tree refreshed.
        const TEventsFileOutcome outcome = AddEventToEventsFile(*FMain.SaveIt1, entry, fileName);
        if (outcome == TEventsFileOutcome::NotAnEventsFile) {
            UIServices().ShowMessage(
                PatientActionText("%1 is not an events file that can be read. It was left unchanged and the event "
                                  "was not added.")
                    .arg(fileName),
                mtError);
            return;
        }
        if (outcome == TEventsFileOutcome::NotSaved)
            UIServices().ShowMessage(PatientActionText("Could not save"), mtError);
        // With no history canvas this step is skipped, while the series update below still runs.
        if (TfrmSerieCanvas *history = GetSerieCanvas())
            history->VeltrascanDataMotor1->EnterNewEventToDataSet(dialog.Time, dialog.EventText, QString(),
                                                                  dialog.PatientLastName, dialog.PatientID, QString(),
                                                                  QString());
        FMain.DoDelayedUpdateSeries(false, false);
        if (outcome == TEventsFileOutcome::AddedToNewFile)
            FMain.TreeViewController1->TrueRefresh(fileName);
    }

    void StartAll()
    {
        // Starting a program processes events: the lists are copied first.
        const std::vector<TStaticPatient *> patients = FMain.Bedside().PatientManager1()->GetActivePatients();
        std::vector<TConnection> connections;
        // The connections are copied by value, so the loop over them holds no pointers into the
        // manager's list.
        for (const auto &connection : FMain.Bedside().PatientManager1()->GetMonitorConnections())
            connections.push_back(*connection);
        // Goes through each pair: two patients and three connections make six.
        // CheckExternalCollect is asked only about a connection that serves the patient's
        // location, and a program is started only when it answers true.
        for (TStaticPatient *patient : patients)
            for (const TConnection &connection : connections)
                if (ConnectionServesLocation(connection, patient->GetPatientLocation()) &&
                    FMain.Bedside().PatientManager1()->CheckExternalCollect(patient->GetPatientID(), connection, true))
                    FMain.StartExternalCollect(patient, connection, true);
    }

    void AbortAll()
    {
        // Any answer but Yes leaves the collecting as it is.
        if (UIServices().Ask(PatientActionText("Are You sure that you want to abort all monitor connections?"),
                             mtConfirmation, Buttons({mbYes, mbCancel})) == mrYes)
            FMain.AbortAllCollecting();
    }

    void DropDownActiveConnections()
    {
        // The menu drops down from a tool button, so without a visible bar there is nothing to
        // open it from.
        if (!FMain.toolbarJUX || !FMain.toolbarJUX->isVisible())
            return;
        QAction *action = FActions.Action(QStringLiteral("actionJuxActiveMonitorConnections"));
        // The button is found by its default action, and one without a menu is passed over.
        // showMenu() comes back only when the menu has closed.
        for (auto *button : FMain.toolbarJUX->findChildren<QToolButton *>())
            if (button->defaultAction() == action && button->menu()) {
                button->showMenu();
                return;
            }
    }

    TfrmMain &FMain;
    TMainActions &FActions;
    bool FNewPatientDialogOpen = false;
};

} // namespace

// The pointer is not kept: the constructor makes Actions the parent, which deletes the object.
void AttachPatientActions(TfrmMain &Main, TMainActions &Actions) { new TPatientActions(Main, Actions); }
