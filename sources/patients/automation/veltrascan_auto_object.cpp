/*
 * Turns bus calls into calls on the automation host or its patient manager through two nested
 * wrappers. ForHost notes the caller, finds the host and turns exceptions into error replies;
 * ForChannel runs inside it and lets the work go on only once the caller's claim on the channel is
 * granted. Values by patient ID go through RemoteValue instead, where the manager may drop them.
 * The slots keep nothing between calls: what lasts lies in FClients, the host and the manager.
 */
#include "sources/patients/automation/veltrascan_auto_object.h"

#include "platform/base/exception.h"
#include "sources/patients/automation/automation_clients.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/automation_names.h"
#include "sources/patients/patient_manager.h"
#include "sources/sources_log.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

TVeltrascanAutoObject::TVeltrascanAutoObject(TAutomationClients *Clients, QObject *Parent)
    : QObject(Parent), FClients(Clients)
{
}

QString TVeltrascanAutoObject::Caller() const { return calledFromDBus() ? message().service() : QString(); }

qint64 TVeltrascanAutoObject::CallerProcessId() const
{
    // The message and connection of the bus context are valid only while a bus call is being
    // handled, so an in-process call answers 0 before either is touched.
    if (!calledFromDBus())
        return 0;
    // Blocks until the bus answers; a caller that has left the bus meanwhile gives an invalid
    // reply and so 0.
    const QDBusReply<uint> pid = connection().interface()->servicePid(message().service());
    return pid.isValid() ? static_cast<qint64>(pid.value()) : 0;
}

void TVeltrascanAutoObject::Refuse(const QString &ErrorName, const QString &Message)
{
    // sendErrorReply also holds back the ordinary reply, so the slot can simply return afterwards.
    if (calledFromDBus())
        sendErrorReply(ErrorName, Message);
    else
        qCWarning(lcSources) << "Automation call refused:" << Message;
}

void TVeltrascanAutoObject::Failed(const QString &Message)
{
    Refuse(QString::fromLatin1(kAutomationFailedError), Message);
}

template <typename Work>
void TVeltrascanAutoObject::ForHost(Work work)
{
    // Noted before the host is looked up, so the caller is passed on even when there is no host;
    // the call then ends without an error.
    if (FClients)
        FClients->NoteCaller(Caller());
    AutomationHost *host = GetAutomationHost();
    if (!host)
        return;
    try {
        // Runs to its end inside the try, which is why the slots' lambdas may capture their
        // parameters by reference.
        work(*host);
    } catch (const Exception &e) {
        Failed(e.Message());
    } catch (const std::exception &e) {
        Failed(QString::fromUtf8(e.what()));
    } catch (...) {
        Failed(QStringLiteral("Unknown failure"));
    }
}

template <typename Work>
void TVeltrascanAutoObject::ForChannel(int Channel, Work work)
{
    ForHost([&](AutomationHost &host) {
        TPatientManager *manager = host.PatientManager1();
        if (!manager)
            return;
        // The process ID is handed over as a function, so the bus is asked only if ClaimChannel
        // calls it. An exception from the claim is answered by the surrounding ForHost.
        if (!manager->ClaimChannel(Channel, Caller(), [this] { return CallerProcessId(); })) {
            Refuse(QDBusError::errorString(QDBusError::AccessDenied),
                   QStringLiteral("Channel %1 belongs to another collect program").arg(Channel));
            return;
        }
        work(*manager);
    });
}

void TVeltrascanAutoObject::RemoteValue(const QString &PatientID, const QString &Parameter,
                                        const QString &MeasurementPlace, const QString &ParameterUnit, double Time,
                                        double Value)
{
    ForHost([&](AutomationHost &host) {
        TPatientManager *manager = host.PatientManager1();
        // A value the manager turns down is dropped without an error to the caller; with no
        // manager there is no check and the value goes straight to the host.
        if (manager && !manager->AcceptRemoteValue(Caller(), PatientID, Parameter, Time, Value))
            return;
        host.NewRemoteDataPoint(PatientID, Parameter, MeasurementPlace, ParameterUnit, Time, Value);
    });
}

void TVeltrascanAutoObject::Update()
{
    ForHost([](AutomationHost &host) { host.DoDelayedUpdateSeries(true, false); });
}

void TVeltrascanAutoObject::ExternalData(int Channel, const QString &Parameter, const QString &ParameterUnit,
                                         double Time, double Value)
{
    ForChannel(Channel, [&](TPatientManager &manager) {
        manager.ExternalDataPoint(Channel, Parameter, ParameterUnit, Time, Value);
    });
}

void TVeltrascanAutoObject::ExternalMonitorAlive(int Channel, int WindowHandle)
{
    ForChannel(Channel, [&](TPatientManager &manager) {
        manager.ExternalMonitorAlive(Channel, WindowHandle, Caller(), CallerProcessId());
    });
}

void TVeltrascanAutoObject::ExternalMonitorClosing(int Channel)
{
    ForChannel(Channel, [&](TPatientManager &manager) { manager.ExternalMonitorClosing(Channel); });
}

void TVeltrascanAutoObject::SaveFileName(int Channel, const QString &FileNameBase, int Extra)
{
    Q_UNUSED(Channel);
    Q_UNUSED(FileNameBase);
    Q_UNUSED(Extra);
    // The empty work still makes ForHost note the caller; no channel is claimed.
    ForHost([](AutomationHost &) {});
}

void TVeltrascanAutoObject::ExternalMonitorStateChange(int Channel, int NewState)
{
    // The claim comes before the range test, so another program is refused whatever state it
    // sends, while an accepted caller's unknown state is ignored without an error. The test is
    // made on the int, before the cast to the enumeration.
    ForChannel(Channel, [&](TPatientManager &manager) {
        // The interface's enumeration: Closed, RunningButNotCollecting, RunningAndCollecting.
        if (NewState < emsClosed || NewState > emsRunningAndCollecting)
            return;
        manager.ExternalMonitorStateChange(Channel, static_cast<TExtMonState>(NewState));
    });
}

void TVeltrascanAutoObject::RemoteDataEntry(const QString &PatientID, const QString &Parameter,
                                            const QString &ParameterUnit, double Time, double Value)
{
    RemoteValue(PatientID, Parameter, QString(), ParameterUnit, Time, Value);
}

void TVeltrascanAutoObject::RecordDelimiter(int Channel, const QString &Parameter, const QString &ParameterUnit,
                                            double Time, int Level)
{
    ForChannel(Channel, [&](TPatientManager &manager) {
        manager.ExternalRecordDelimiter(Channel, Parameter, ParameterUnit, Time, Level);
    });
}

void TVeltrascanAutoObject::RemoteDataEntrySpec(const QString &PatientID, const QString &Parameter,
                                                const QString &MeasurementPlace, const QString &ParameterUnit,
                                                double Time, double Value)
{
    RemoteValue(PatientID, Parameter, MeasurementPlace, ParameterUnit, Time, Value);
}
