#include "shell/main/bedside/bedside_part.h"

#include "care/dialogs/care_event_dlg_multi.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"

#include <utility>

void TBedsidePart::CreateInternalPatientKeyDB(QObject &Owner)
{
    FInternalPatientKeyDB1 = new TInternalPatientKeyDB(&Owner);
}

void TBedsidePart::CreatePatientManagers(QObject &Owner, TFileInterprenter *Interpreter)
{
    for (TPatientManager **manager : {&FPatientManager1, &FPatientManagerArchive}) {
        *manager = new TPatientManager(&Owner);
        (*manager)->SetInternalPatientKeyDB(FInternalPatientKeyDB1);
        (*manager)->SetFileInterpreter(Interpreter);
    }
    FPatientManager1->setObjectName(QStringLiteral("PatientManager1"));
    FPatientManagerArchive->setObjectName(QStringLiteral("PatientManagerArchive"));
}

void TBedsidePart::CreateTcpExportManager(QObject &Owner) { FTcpExportManager1 = new TTcpExportManager(&Owner); }

void TBedsidePart::CreateCollectChannelsVisualizer(QObject &Owner)
{
    FCollectChannelsVisualizer1 = new TCollectChannelsVisualizer(&Owner);
    FCollectChannelsVisualizer1->setObjectName(QStringLiteral("CollectChannelsVisualizer1"));
}

void TBedsidePart::AwaitLocation(const QString &PatientCode)
{
    if (!FPatientsAwaitingLocation.contains(PatientCode))
        FPatientsAwaitingLocation << PatientCode;
}

QStringList TBedsidePart::TakePatientsAwaitingLocation() { return std::exchange(FPatientsAwaitingLocation, {}); }

TfrmCareEventDlgMulti &TBedsidePart::CareEventDlg(QWidget &Parent)
{
    // A dialog that fails while it is made is never kept: the error reaches the caller.
    if (!FCareEventDlg)
        FCareEventDlg = new TfrmCareEventDlgMulti(&Parent);
    return *FCareEventDlg;
}

void TBedsidePart::FreeCareEventDlg() { delete FCareEventDlg.data(); }
