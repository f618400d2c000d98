#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TCollectChannelsVisualizer;
class TFileInterprenter;
class TInternalPatientKeyDB;
class TPatientManager;
class TTcpExportManager;
class TfrmCareEventDlgMulti;

// The bedside: the patients, their collection channels and collect programs, and the values they send.
// Its components are children of the main window, made where the window's construction asks
// for them, so that they keep their place among the window's other components.
class TBedsidePart
{
public:
    TBedsidePart() = default;
    TBedsidePart(const TBedsidePart &) = delete;
    TBedsidePart &operator=(const TBedsidePart &) = delete;

    // The key files of the patients, which the managers and the readers look patients up in.
    void CreateInternalPatientKeyDB(QObject &Owner);
    // The patients of the database and of the archive, both on the key files and Interpreter.
    void CreatePatientManagers(QObject &Owner, TFileInterprenter *Interpreter);
    void CreateTcpExportManager(QObject &Owner);
    // The channels' status, following the main manager's channels.
    void CreateCollectChannelsVisualizer(QObject &Owner);

    TInternalPatientKeyDB *InternalPatientKeyDB1() const { return FInternalPatientKeyDB1; }
    TPatientManager *PatientManager1() const { return FPatientManager1; }
    TPatientManager *PatientManagerArchive() const { return FPatientManagerArchive; }
    TTcpExportManager *TcpExportManager1() const { return FTcpExportManager1; }
    TCollectChannelsVisualizer *CollectChannelsVisualizer1() const { return FCollectChannelsVisualizer1; }

    // The patients whose bed waits for the history window: each code once, in the order they came.
    void AwaitLocation(const QString &PatientCode);
    QStringList TakePatientsAwaitingLocation();

    // The care-event dialog, made in Parent when missing; kept after Cancel for the next entry.
    TfrmCareEventDlgMulti &CareEventDlg(QWidget &Parent);
    void FreeCareEventDlg();

private:
    TInternalPatientKeyDB *FInternalPatientKeyDB1 = nullptr;
    TPatientManager *FPatientManager1 = nullptr;
    TPatientManager *FPatientManagerArchive = nullptr;
    TTcpExportManager *FTcpExportManager1 = nullptr;
    TCollectChannelsVisualizer *FCollectChannelsVisualizer1 = nullptr;
    QStringList FPatientsAwaitingLocation;
    QPointer<TfrmCareEventDlgMulti> FCareEventDlg;
};
