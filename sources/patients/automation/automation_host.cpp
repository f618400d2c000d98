/*
 * Holds the one installed host pointer, which setter and getter reach through the same static.
 */
#include "sources/patients/automation/automation_host.h"

namespace {

AutomationHost *&Installed()
{
    static AutomationHost *host = nullptr;
    return host;
}

} // namespace

void SetAutomationHost(AutomationHost *Host) { Installed() = Host; }

AutomationHost *GetAutomationHost() { return Installed(); }
