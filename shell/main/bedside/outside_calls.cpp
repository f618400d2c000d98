// The window's doors for other programs: file names handed over by a second start, and what the
// automation server reaches of the window. Both need the whole window, so they stay its own.

#include "shell/main/main_form.h"

#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/main_automation_host.h"

#include <memory>

void TfrmMain::WMCopyData(const QString &Text)
{
    // A bus call is a whole name: it continues nothing and nothing continues it, and one that
    // names nothing is said at once. A batch of the command line that is still carrying a part
    // gets it back.
    DataRoad().OpenWholeName(Text);
}

AutomationHost &TfrmMain::AsAutomationHost()
{
    if (!FAutomationHost)
        FAutomationHost = std::make_unique<TMainAutomationHost>(*this);
    return *FAutomationHost;
}
