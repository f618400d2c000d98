/*
 * Creates the patient components and connects their callbacks to this object and to the window.
 * The key store comes first, because CreatePatientManagers hands its pointer to both managers;
 * WireKeyStoreAndBedHandlers then needs the store and the managers to exist. The remaining methods
 * are short passages to the managers and use their pointers unchecked, so they too may be called
 * only after the making. The callbacks capture this object, which must stay alive as long as the
 * components can call them.
 */
#include "shell/main/bedside/bedside_part.h"

#include "core/environment/edition_switches.h"
#include "shell/main/bedside/bedside_window.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/collect_channels_visualizer.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"

#include <utility>

TBedsidePart::TBedsidePart(std::unique_ptr<TBedsideWindow> Window) : FWindow(std::move(Window)) {}

// Only the window interface is deleted here, which needs its complete type. The components are
// held by plain pointers and belong to the Owner they were created with.
TBedsidePart::~TBedsidePart() = default;

void TBedsidePart::CreateInternalPatientKeyDB(QObject &Owner)
{
    FInternalPatientKeyDB1 = new TInternalPatientKeyDB(&Owner);
}

void TBedsidePart::CreatePatientManagers(QObject &Owner, TFileInterprenter *Interpreter)
{
    FFileInterprenter = Interpreter;
    // The loop runs over the addresses of the two fields because it assigns them; the later loop
    // needs only their values.
    for (TPatientManager **manager : {&FPatientManager1, &FPatientManagerArchive}) {
        *manager = new TPatientManager(&Owner);
        (*manager)->SetInternalPatientKeyDB(FInternalPatientKeyDB1);
        (*manager)->SetFileInterpreter(Interpreter);
    }
    FPatientManager1->setObjectName(QStringLiteral("PatientManager1"));
    FPatientManagerArchive->setObjectName(QStringLiteral("PatientManagerArchive"));
    for (TPatientManager *manager : {FPatientManager1, FPatientManagerArchive}) {
        manager->OnExternalData = [this](TObject *Sender, TStaticPatient *aPatient, const QString &Parameter,
                                         const QString &ParameterUnit, TDateTime Time, double Value, bool IsDelimiter) {
            PatientManager1ExternalData(Sender, aPatient, Parameter, ParameterUnit, Time, Value, IsDelimiter);
        };
    }
    // Every road that takes a patient off the beds asks about the windows' work first.
    FPatientManager1->OnDeactivationAsked = [this](const QString &, bool Outside) {
        return FWindow->ReleaseUnsavedWork(Outside);
    };
    // Only the main manager gets this handler and the one above, so a move reported by the
    // archive's manager does not reach this object.
    FPatientManager1->OnPatientLocationChanged = [this](TObject *Sender, TStaticPatient *Patient,
                                                        const QString &OldLocation) {
        PatientManager1PatientLocationChanged(Sender, Patient, OldLocation);
    };
}

void TBedsidePart::CreateTcpExportManager(QObject &Owner) { FTcpExportManager1 = new TTcpExportManager(&Owner); }

void TBedsidePart::WireKeyStoreAndBedHandlers()
{
    FInternalPatientKeyDB1->OnFillStaticPatientWithInfo = [this](TInternalPatientKeyDB *, const QString &DataLocation,
                                                                 TStaticPatient *aStaticPatient, bool &boolValid) {
        // The answer starts as invalid, so a call without a patient reports failure instead of
        // leaving the caller's value standing.
        boolValid = false;
        if (aStaticPatient)
            InternalPatientKeyDB1FillStaticPatientWithInfo(DataLocation, *aStaticPatient, boolValid);
    };
    FInternalPatientKeyDB1->OnStoreStaticPatient = [this](TInternalPatientKeyDB *, TStaticPatient *theStaticPatient) {
        if (theStaticPatient)
            InternalPatientKeyDB1StoreStaticPatient(*theStaticPatient);
    };
    // The sender is ignored: a patient of the archive is asked for a bed in the same way as one of
    // the database.
    for (TPatientManager *manager : {FPatientManager1, FPatientManagerArchive})
        manager->OnGetPatientLocation = [this](TObject *, TStaticPatient *aStaticPatient, QString &Location) {
            PatientManager1GetPatientLocation(aStaticPatient, Location);
        };
}

TStaticPatient *TBedsidePart::PatientOfFolder(const QString &DataLocation) const
{
    return FInternalPatientKeyDB1->GetPatientFromDataLocation(DataLocation);
}

void TBedsidePart::StoreActivePatients() { FPatientManager1->StoreActivePatients(); }

void TBedsidePart::SetPatientPaths(const QString &Ini, const QString &Database, const QString &Archive)
{
    FPatientManager1->SetGoxDataIniFullFileName(Ini);
    FPatientManager1->SetDatabasePath(Database);
    FPatientManagerArchive->SetGoxDataIniFullFileName(Ini);
    FPatientManagerArchive->SetDatabasePath(Archive);
}

// SetPatientPaths gives both managers the same settings file, so asking the main one is enough.
QString TBedsidePart::PatientSettingsFile() const { return FPatientManager1->GetGoxDataIniFullFileName(); }

QString TBedsidePart::DatabasePath() const { return FPatientManager1->GetDatabasePath(); }

QString TBedsidePart::ArchivePath() const { return FPatientManagerArchive->GetDatabasePath(); }

// The argument is ignored on purpose of the edition switch: any call sets the field to
// PatientSupportEdition, and before the first call it holds its default, true.
void TBedsidePart::SetPatientSupport(bool) { FPatientSupport = PatientSupportEdition; }

// The null pointer stands for no particular patient. The archive's manager is not asked.
void TBedsidePart::AbortAllCollecting() { FPatientManager1->AbortConnections(nullptr); }
