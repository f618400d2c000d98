/*
 * Copies the settings of one connection into another through its setters, leaving any other target
 * to the base class.
 */
#include "core/model/connection.h"

void TConnection::AssignTo(TPersistent &Dest) const
{
    auto *target = dynamic_cast<TConnection *>(&Dest);
    if (!target) {
        TPersistent::AssignTo(Dest);
        return;
    }
    target->SetCOMport(FCOMport);
    target->SetMonitorID(FMonitorID);
    target->SetMonitorLocation(FMonitorLocation);
    target->SetVisualWarning(FVisualWarning);
}
