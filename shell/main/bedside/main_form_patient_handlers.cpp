// The patient store's key files, the bed location a patient is given, and the entry of care
// events for a patient.

#include "shell/main/main_form.h"

#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"

#include "care/browse/care_events_switch.h"
#include "care/dialogs/care_event_dlg_multi.h"
#include "care/dialogs/modal_runner.h"
#include "care/engine/care_input_engine.h"
#include "core/browse/tree_view_controller.h"
#include "core/model/connection.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "sources/patients/dialogs/patient_location_dialog.h"
#include "sources/patients/free_beds.h"
#include "sources/patients/patient_key_file.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <utility>

namespace {

// Loads what the patient's once-only files hold into the engine; false when the user would
// rather keep a damaged file than lose its data.
bool LoadOnceOnlyCareData(TCareInputEngine &Engine, const TStaticPatient &Patient)
{
    // Names without a file in the patient's folder are skipped, so a patient with none of these
    // files still gets true and an engine with nothing added.
    for (const QString &name : Engine.GetLocalFileNames()) {
        const QString file = Patient.GetDataLocation() + name;
        if (!QFileInfo(file).isFile())
            continue;
        try {
            // A file that cannot even say whose it is fails as its load would.
            const std::unique_ptr<TCareEventFileInfo> info = Engine.GetFileInfo(file);
            // A file that names another patient is passed over without a question. Case is
            // ignored, so "ab12" and "AB12" are the same patient. When the info is null the load
            // is still tried.
            if (info && info->PatientID.compare(Patient.GetPatientID(), Qt::CaseInsensitive) != 0)
                continue;
            Engine.LoadDataForPatient(file, Patient.GetPatientID());
        } catch (const Exception &) {
            // Only Yes goes on to the next file. No, Cancel or a closed box gives false, and
            // EnterCareEvents then returns before its dialog opens.
            if (UIServices().Ask(QStringLiteral("There was an error in the data file. If you continue, all data (of "
                                                "this kind) for this patient will be lost. Do you want to continue "
                                                "and loose this patients data?"),
                                 mtError, Buttons({mbYes, mbNo, mbCancel})) != mrYes)
                return false;
        }
    }
    return true;
}

} // namespace

void TfrmMain::InternalPatientKeyDB1FillStaticPatientWithInfo(const QString &DataLocation,
                                                              TStaticPatient &aStaticPatient, bool &boolValid)
{
    boolValid = FillStaticPatientFromFolder(DataBrowser().FileInterprenter1(), DataLocation, aStaticPatient);
}

bool TfrmMain::InternalPatientKeyDB1StoreStaticPatient(TStaticPatient &theStaticPatient)
{
    return StorePatientKeyFile(theStaticPatient);
}

// Location is left as it came on the early returns, holds the chosen entry after OK, and is
// emptied when the dialog is cancelled. A patient with a registration number above 0 is not asked
// about.
void TfrmMain::PatientManager1GetPatientLocation(TStaticPatient *aStaticPatient, QString &Location)
{
    if (!aStaticPatient || aStaticPatient->GetPatientRegistrationNo() > 0)
        return;
    // The dialog needs the history window; until it exists the patient keeps what it has.
    if (!GetSerieCanvas()) {
        // The code is kept instead of the pointer, so that ChooseAwaitedPatientLocations can look
        // the patient up again and notice one that is gone.
        Bedside().AwaitLocation(aStaticPatient->GetPatientCode());
        return;
    }
    if (!ChoosePatientLocation(aStaticPatient, Location))
        Location.clear();
}

void TfrmMain::ChooseAwaitedPatientLocations()
{
    if (!GetSerieCanvas())
        return;
    TPatientManager &patients = *Bedside().PatientManager1();
    // Taken only after the window check above: a call that comes too early leaves the waiting
    // codes where they are.
    const QStringList codes = Bedside().TakePatientsAwaitingLocation();
    for (const QString &code : codes) {
        // Deactivated meanwhile, or given a bed another way.
        TStaticPatient *patient = patients.GetPatientFromCode(code);
        if (!patient || !patient->GetPatientLocation().isEmpty())
            continue;
        QString location;
        // OK on the blank entry returns true with an empty location, so both tests are needed
        // before a bed is set.
        if (ChoosePatientLocation(patient, location) && !location.isEmpty())
            patients.SetLocationForPatient(code, location);
    }
}

// Location is written only when the dialog is accepted; on false the caller's value is unchanged.
bool TfrmMain::ChoosePatientLocation(TStaticPatient *Patient, QString &Location)
{
    if (!Patient || !GetSerieCanvas())
        return false;
    TPatientManager &patients = *Bedside().PatientManager1();
    TfrmPatientLocation dialog(this);
    dialog.GetlblPatient()->setText(Patient->GetSuitableName());
    QComboBox &locations = *dialog.GetcboxLocation();
    locations.addItem(QString());
    const QString current = Patient->GetPatientLocation();
    locations.addItems(FreeBedsFor(patients, *Patient));
    const QString last = current.isEmpty() ? patients.GetLastLocationOfPatient(*Patient) : current;
    // findText gives -1 for a bed that is not offered, and max turns that into 0, the blank entry.
    // With "", "B1" and "B2" in the list, a last bed "B2" selects 2 and "B9" selects 0.
    locations.setCurrentIndex(std::max(0, locations.findText(last)));
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    Location = locations.currentText();
    return true;
}

void TfrmMain::EnterCareEvents(const TStaticPatient &Patient, bool OnceOnly)
{
    // The recorder hears of the request before any check, so a call that returns early is recorded
    // too.
    if (RequestRecorder)
        RequestRecorder(QStringLiteral("EnterCareEvents"), OnceOnly);
    TfrmSerieCanvas *canvas = GetSerieCanvas();
    if (!GetCareEventsOn() || !canvas)
        return;
    TfrmCareEventDlgMulti &dialog = Bedside().CareEventDlg(*this);
    TCareInputEngine *engine = OnceOnly ? canvas->CareInputEngineOnceOnly : canvas->CareInputEngine;
    if (!engine)
        return;
    // The engine belongs to the history window and serves one patient after another, so earlier
    // selections go before this patient's files are loaded.
    engine->ClearAllSelections();
    if (OnceOnly && !LoadOnceOnlyCareData(*engine, Patient))
        return;
    dialog.BedName.clear();
    dialog.PatientID = Patient.GetPatientID();
    dialog.PatientLastName = Patient.GetLastName();
    dialog.PatientFirstName = Patient.GetFirstName();
    dialog.SetupDialog(engine, OnceOnly, Patient.GetDataLocation());
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // Once-only events are not entered into the history's data set; for them only the changed
    // files are refreshed below.
    if (!OnceOnly) {
        std::vector<std::unique_ptr<TCareEventOccurrencePoint>> points = dialog.TakeCopiedPoints();
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            // Read before the call below, because the order in which arguments are evaluated is
            // not fixed and the move could empty the pointer first.
            TCategorization *category = (*point)->Categorization;
            canvas->VeltrascanDataMotor1->EnterNewCareEventToDataSet(Patient.GetPatientID(), Patient.GetLastName(),
                                                                     category, std::move(*point));
        }
        // One update after the loop covers all the points entered.
        DoDelayedUpdateSeries(false, false);
    }
    for (const QString &file : dialog.changedFiles)
        DataBrowser().TreeViewController1()->TrueRefresh(file);
    // Comes last, because the loop above still reads changedFiles through the reference to this
    // dialog.
    Bedside().FreeCareEventDlg();
}
