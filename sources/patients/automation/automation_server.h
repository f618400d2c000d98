#pragma once

#include "platform/ipc/session_bus.h"
#include "sources/patients/automation/automation_names.h"

#include <QString>
#include <cstdint>
#include <memory>

class TAutomationClients;
class TVeltrascanAutoObject;

// The automation object published on the session bus under a well-known name, with its client
// count; while published, messages to collect programs go out as its signals.
class TAutomationServer
{
public:
    explicit TAutomationServer(const QString &BusName = QString::fromLatin1(kAutomationBusName));
    ~TAutomationServer();
    TAutomationServer(const TAutomationServer &) = delete;
    TAutomationServer &operator=(const TAutomationServer &) = delete;

    // Registers the object and claims the name; on failure the server stays unpublished.
    TBusPublishResult Start();
    bool IsPublished() const { return FPublication.IsPublished(); }
    const QString &GetBusName() const { return FPublication.GetName(); }
    TAutomationClients &GetClients() const { return *FClients; }
    TVeltrascanAutoObject &GetAutoObject() const { return *FAutoObject; }

private:
    std::unique_ptr<TAutomationClients> FClients;
    std::unique_ptr<TVeltrascanAutoObject> FAutoObject;
    // Last, so that the name and the object are withdrawn before they go away.
    TBusPublication FPublication;
};

// With enabled, publishes the program's automation object under "IVorel.VeltrascanAutoObject".
// Without a session bus, or when another program owns the name, that is logged once and the
// program runs on alone. A second call changes nothing.
void RegisterAutomationFactory(bool enabled);
// The published server, or null.
TAutomationServer *GetAutomationServer();
// The clients that called and are still on the bus (0 without a server).
int32_t AutomationClientCount();
// Withdraws the server so that a test can register again.
void ResetAutomationFactory();
