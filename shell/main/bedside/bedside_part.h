#pragma once

#include "platform/base/tdatetime.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QMenu;
class QObject;
class TBedsideWindow;
class TCollectChannelsVisualizer;
class TConnection;
class TFileInterprenter;
class TImageList;
class TInternalPatientKeyDB;
class TMonitorMenuItem;
class TObject;
class TPatientManager;
class TStaticPatient;
class TTcpExportManager;
class TfrmCareEventDlgMulti;

// The bedside: the patients, their collection channels and collect programs, and the values they send.
// Its components are children of the main window, made where the window's construction asks
// for them, so that they keep their place among the window's other components; what it needs
// of the rest of the window it asks of its TBedsideWindow.
class TBedsidePart
{
public:
    explicit TBedsidePart(std::unique_ptr<TBedsideWindow> Window);
    ~TBedsidePart();
    TBedsidePart(const TBedsidePart &) = delete;
    TBedsidePart &operator=(const TBedsidePart &) = delete;

    // The making, in the window's order ------------------------------------------------------------
    // The key files of the patients, which the managers and the readers look patients up in.
    void CreateInternalPatientKeyDB(QObject &Owner);
    // The patients of the database and of the archive, both on the key files and Interpreter;
    // the values of both managers' collect programs take the same road.
    void CreatePatientManagers(QObject &Owner, TFileInterprenter *Interpreter);
    void CreateTcpExportManager(QObject &Owner);
    // The channels' status on the "Active Connections" action (its images from Images) and on
    // Popup, following the main manager's channels.
    void SetUpCollectChannelsVisualizer(QObject &Owner, TImageList &Images, QMenu *Popup);
    // The key store fills and stores its keys here, and both managers ask here for a bed.
    void WireKeyStoreAndBedHandlers();

    // The components, for callers that work with them ------------------------------------------
    TInternalPatientKeyDB &InternalPatientKeyDB1() const { return *FInternalPatientKeyDB1; }
    TPatientManager &PatientManager1() const { return *FPatientManager1; }
    TPatientManager &PatientManagerArchive() const { return *FPatientManagerArchive; }
    TTcpExportManager &TcpExportManager1() const { return *FTcpExportManager1; }
    TCollectChannelsVisualizer &CollectChannelsVisualizer1() const { return *FCollectChannelsVisualizer1; }

    // The patients -----------------------------------------------------------------------------
    // The key store's patient of that folder, or nullptr.
    TStaticPatient *PatientOfFolder(const QString &DataLocation) const;
    // The main manager's active patients are written for the next start.
    void StoreActivePatients();
    // Both managers read the patients' settings from Ini; the database and the archive are
    // the folders of their patients.
    void SetPatientPaths(const QString &Ini, const QString &Database, const QString &Archive);
    QString PatientSettingsFile() const;
    QString DatabasePath() const;
    QString ArchivePath() const;
    bool GetPatientSupport() const { return FPatientSupport; }
    // Keeps the edition's patient support, whatever is given.
    void SetPatientSupport(bool Value);
    // Whether the key file was written.
    bool InternalPatientKeyDB1StoreStaticPatient(TStaticPatient &theStaticPatient);
    // The location dialog over the locations that are free; whether one was chosen.
    bool ChoosePatientLocation(TStaticPatient *Patient, QString &Location);
    // The patients activated before the history window existed (those of the last run, at the
    // start) choose their beds now, which starts their monitors' collect programs.
    void ChooseAwaitedPatientLocations();
    // Activates the patient of Folder; one who is active already without a bed is asked for a
    // bed instead, since activating again is how a person gives such a patient one.
    void ActivatePatientOnABed(const QString &Folder);
    // The care-event dialog for the patient, its episodic points then entered into the open plots.
    void EnterCareEvents(const TStaticPatient &Patient, bool OnceOnly);

    // The values collect programs send -------------------------------------------------------------
    // Enters a value for the patient with that ID into the history window's online data; does
    // not redraw (callers ask for the series' update).
    void NewRemoteDataPoint(const QString &PatientID, const QString &parameter, const QString &MeasurementPlace,
                            const QString &parameterUnit, TDateTime time, double YValue);
    // A record delimiter at Level for the patient with that ID; does not redraw either.
    void NewRemoteDataDelimiterPoint(const QString &PatientID, const QString &parameter, const QString &parameterUnit,
                                     TDateTime time, int32_t Level);
    // Values of a collection channel, entered for its patient; a value of an unknown channel is
    // dropped.
    void NewDataPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit, TDateTime time,
                      double YValue);
    void NewDataDelimiterPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                               TDateTime time, int32_t Level);
    // A collect program's value through either patient manager: entered for the patient (a
    // delimiter at its value rounded half to even), then handed to the TCP export; dropped
    // without a patient.
    void PatientManager1ExternalData(TObject *Sender, TStaticPatient *aPatient, const QString &parameter,
                                     const QString &parameterUnit, TDateTime time, double Value, bool IsDelimiter);

    // The collect programs ---------------------------------------------------------------------
    // Starts the collect program registered for the connection's monitor on a new channel of the
    // patient; a failure is shown, the channel freed and the options opened on the external
    // devices. Whether the program was started.
    bool StartExternalCollect(TStaticPatient *Patient, const TConnection &Connection, bool AutostartHidden);
    // Every active patient's monitors at its bed that are free start, hidden; when none is, why.
    void StartAllCollecting();
    // The collect programs of every patient are aborted.
    void AbortAllCollecting();
    // A monitor entry: its collect program starts for the patient, or, when it collects already,
    // the program is asked to show itself; then every monitor entry leaves the pop-up.
    void MonitorMenuItemClick(TMonitorMenuItem &Item);
    // A patient moved: its collect programs are aborted, and at a new location every connection
    // there with a port and a monitor starts its program hidden.
    void PatientManager1PatientLocationChanged(TObject *Sender, TStaticPatient *Patient, const QString &OldLocation);
    // The "Active Connections" action follows the channels: off without one (image 37), else on
    // with image 37 while all is well and 38 otherwise; a problem flashes 38 and 39 in turn.
    void CollectChannelsVisualizer1SystemOKChanged(TObject *Sender);
    void CollectChannelsVisualizer1ProblemFlash(TObject *Sender);

private:
    void InternalPatientKeyDB1FillStaticPatientWithInfo(const QString &DataLocation, TStaticPatient &aStaticPatient,
                                                        bool &boolValid);
    // A patient without a registration number chooses a bed; before the history window exists
    // it waits for one.
    void PatientManager1GetPatientLocation(TStaticPatient *aStaticPatient, QString &Location);
    // The care-event dialog, made when missing; kept after Cancel for the next entry.
    TfrmCareEventDlgMulti &CareEventDlg();

    std::unique_ptr<TBedsideWindow> FWindow;
    TInternalPatientKeyDB *FInternalPatientKeyDB1 = nullptr;
    TPatientManager *FPatientManager1 = nullptr;
    TPatientManager *FPatientManagerArchive = nullptr;
    TTcpExportManager *FTcpExportManager1 = nullptr;
    TCollectChannelsVisualizer *FCollectChannelsVisualizer1 = nullptr;
    TFileInterprenter *FFileInterprenter = nullptr;
    TImageList *FMenuImages = nullptr;
    // The patients whose bed waits for the history window: each code once, in the order they came.
    QStringList FPatientsAwaitingLocation;
    QPointer<TfrmCareEventDlgMulti> FCareEventDlg;
    bool FPatientSupport = true;
};
