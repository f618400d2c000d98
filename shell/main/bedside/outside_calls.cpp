// A file name handed over by a second start or another program: the window's door for them.

#include "shell/main/main_form.h"

#include "shell/main/data_road/data_road_part.h"

void TfrmMain::WMCopyData(const QString &Text)
{
    // A bus call is a whole name: it continues nothing and nothing continues it, and one that
    // names nothing is said at once. A batch of the command line that is still carrying a part
    // gets it back.
    DataRoad().OpenWholeName(Text);
}
