#include "sources/patients/automation/automation_server.h"

#include "sources/patients/automation/automation_clients.h"
#include "sources/patients/automation/automation_host.h"
#include "sources/patients/automation/dbus_collect_program_messenger.h"
#include "sources/patients/automation/earlier_collect_programs.h"
#include "sources/patients/automation/veltrascan_auto_object.h"
#include "sources/patients/patient_manager.h"
#include "sources/sources_log.h"
#include "veltrascan_auto_object_adaptor.h"

TAutomationServer::TAutomationServer(const QString &BusName)
    : FClients(std::make_unique<TAutomationClients>(SessionBus())),
      FAutoObject(std::make_unique<TVeltrascanAutoObject>(FClients.get())),
      FPublication(BusName, QString::fromLatin1(kAutomationObjectPath))
{
    new TVeltrascanAutoObjectAdaptor(FAutoObject.get());
    // A collect program that dies says nothing; its leaving the bus is the only word of it.
    FClients->OnClientLeft = [](const QString &Caller) {
        if (AutomationHost *host = GetAutomationHost())
            if (TPatientManager *manager = host->PatientManager1())
                manager->CollectProgramLeft(Caller);
    };
}

TAutomationServer::~TAutomationServer()
{
    if (FPublication.IsPublished())
        SetCollectProgramMessenger(nullptr);
}

TBusPublishResult TAutomationServer::Start()
{
    const TBusPublishResult result = FPublication.Publish(FAutoObject.get(), QDBusConnection::ExportAdaptors);
    if (result == bprPublished)
        SetCollectProgramMessenger(std::make_unique<TDBusCollectProgramMessenger>(SessionBus()));
    return result;
}

namespace {

// How long the start waits for the collect programs of a crashed run to end.
constexpr std::chrono::seconds EarlierCollectProgramsWait{5};

std::unique_ptr<TAutomationServer> &Registered()
{
    static std::unique_ptr<TAutomationServer> server;
    return server;
}

bool &Attempted()
{
    static bool attempted = false;
    return attempted;
}

} // namespace

void RegisterAutomationFactory(bool enabled)
{
    if (!enabled || Attempted())
        return;
    Attempted() = true;
    // The session-bus layer logs a missing bus itself, once.
    if (!SessionBusAvailable())
        return;
    auto server = std::make_unique<TAutomationServer>();
    switch (server->Start()) {
    case bprPublished:
        Registered() = std::move(server);
        // Their calls now come here: they are ended before this run starts collectors of its own.
        EndCollectProgramsOfEarlierRuns(SessionBus(), EarlierCollectProgramsWait);
        return;
    case bprNoBus:
        return;
    case bprNameTaken:
        qCWarning(lcSources) << "Another program owns" << kAutomationBusName
                             << "on the session bus; collect programs cannot reach this one";
        return;
    case bprPathTaken:
        qCWarning(lcSources) << "The automation object's path" << kAutomationObjectPath << "is taken";
        return;
    }
}

TAutomationServer *GetAutomationServer() { return Registered().get(); }

int32_t AutomationClientCount() { return Registered() ? Registered()->GetClients().Count() : 0; }

void ResetAutomationFactory()
{
    Registered().reset();
    Attempted() = false;
}
