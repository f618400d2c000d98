#pragma once

#include "platform/ipc/session_bus.h"
#include "sources/patients/automation/automation_factory.h"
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

// The published server, or null.
TAutomationServer *GetAutomationServer();
