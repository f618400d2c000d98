/*
 * Holds the switch in a function-local static that reader and setter both reach by reference.
 */
#include "core/environment/developer_mode.h"

namespace {

bool &DeveloperModeFlag()
{
    static bool flag = false;
    return flag;
}

} // namespace

bool DeveloperMode() { return DeveloperModeFlag(); }

void SetDeveloperMode(bool Value) { DeveloperModeFlag() = Value; }
