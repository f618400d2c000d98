#pragma once

#include <QDBusContext>
#include <QObject>
#include <QPointer>
#include <QString>

class AutomationHost;
class TAutomationClients;
class TPatientManager;

// The automation object that collect programs call on the session bus: a thin dispatcher that
// hands every call at once, on the main thread, to the main window's patient manager or to the
// main window itself. One object serves every client; the caller's unique bus name is its
// identity. What a call raises comes back to the caller as the error "IVorel.Error.Failed" with
// the message; nothing escapes into the event loop. The adaptor generated from the interface
// description calls these slots.
class TVeltrascanAutoObject : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    // Clients (may be null) counts the callers.
    explicit TVeltrascanAutoObject(TAutomationClients *Clients, QObject *Parent = nullptr);

public Q_SLOTS:
    void Update();
    void ExternalData(int Channel, const QString &Parameter, const QString &ParameterUnit, double Time, double Value);
    void ExternalMonitorAlive(int Channel, int WindowHandle);
    void ExternalMonitorClosing(int Channel);
    void SaveFileName(int Channel, const QString &FileNameBase, int Extra);
    void ExternalMonitorStateChange(int Channel, int NewState);
    void RemoteDataEntry(const QString &PatientID, const QString &Parameter, const QString &ParameterUnit, double Time,
                         double Value);
    void RecordDelimiter(int Channel, const QString &Parameter, const QString &ParameterUnit, double Time, int Level);
    void RemoteDataEntrySpec(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                             const QString &ParameterUnit, double Time, double Value);

private:
    // The caller's unique bus name; empty for a call made in-process.
    QString Caller() const;
    // The process the bus names for the caller, 0 when it cannot tell.
    qint64 CallerProcessId() const;
    // Runs Work for the host, answering its failure as the call's error.
    template <typename Work>
    void ForHost(Work work);
    // Runs Work for the patient manager when the caller may act on the channel; another
    // program's call is refused and changes nothing.
    template <typename Work>
    void ForChannel(int Channel, Work work);
    // A value by patient ID, entered when the patient manager lets it pass.
    void RemoteValue(const QString &PatientID, const QString &Parameter, const QString &MeasurementPlace,
                     const QString &ParameterUnit, double Time, double Value);
    // Answers the call with an error (the log takes it for a call made in-process).
    void Refuse(const QString &ErrorName, const QString &Message);
    void Failed(const QString &Message);

    QPointer<TAutomationClients> FClients;
};
