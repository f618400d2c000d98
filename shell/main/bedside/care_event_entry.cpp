// The entry of care events for a patient: episodic points into the open plots, once-only data
// into the patient's files.

#include "shell/main/bedside/bedside_part.h"

#include "care/browse/care_events_switch.h"
#include "care/dialogs/care_event_dlg_multi.h"
#include "care/dialogs/modal_runner.h"
#include "care/engine/care_input_engine.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_window.h"
#include "sources/patients/static_patient.h"
#include "sources/patients/veltrascan_data_motor.h"

#include <QFileInfo>
#include <QVariant>
#include <QWidget>
#include <utility>

namespace {

// Loads what the patient's once-only files hold into the engine; false when the user would
// rather keep a damaged file than lose its data.
bool LoadOnceOnlyCareData(TCareInputEngine &Engine, const TStaticPatient &Patient)
{
    for (const QString &name : Engine.GetLocalFileNames()) {
        const QString file = Patient.GetDataLocation() + name;
        if (!QFileInfo(file).isFile())
            continue;
        try {
            // A file that cannot even say whose it is fails as its load would.
            const std::unique_ptr<TCareEventFileInfo> info = Engine.GetFileInfo(file);
            if (info && info->PatientID.compare(Patient.GetPatientID(), Qt::CaseInsensitive) != 0)
                continue;
            Engine.LoadDataForPatient(file, Patient.GetPatientID());
        } catch (const Exception &) {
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

TfrmCareEventDlgMulti &TBedsidePart::CareEventDlg()
{
    // A dialog that fails while it is made is never kept: the error reaches the caller.
    if (!FCareEventDlg)
        FCareEventDlg = new TfrmCareEventDlgMulti(&FWindow->Widget());
    return *FCareEventDlg;
}

void TBedsidePart::EnterCareEvents(const TStaticPatient &Patient, bool OnceOnly)
{
    FWindow->RecordRequest(QStringLiteral("EnterCareEvents"), OnceOnly);
    TfrmSerieCanvas *canvas = GetSerieCanvas();
    if (!GetCareEventsOn() || !canvas)
        return;
    TfrmCareEventDlgMulti &dialog = CareEventDlg();
    TCareInputEngine *engine = OnceOnly ? canvas->CareInputEngineOnceOnly : canvas->CareInputEngine;
    if (!engine)
        return;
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
    if (!OnceOnly) {
        std::vector<std::unique_ptr<TCareEventOccurrencePoint>> points = dialog.TakeCopiedPoints();
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            TCategorization *category = (*point)->Categorization;
            canvas->VeltrascanDataMotor1->EnterNewCareEventToDataSet(Patient.GetPatientID(), Patient.GetLastName(),
                                                                     category, std::move(*point));
        }
        FWindow->UpdateSeriesLater();
    }
    for (const QString &file : dialog.changedFiles)
        FWindow->RefreshTreeFile(file);
    delete FCareEventDlg.data();
}
