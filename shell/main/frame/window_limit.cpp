#include "shell/main/frame/window_limit.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Far beyond what a person can look at, well within what the window system holds.
int32_t ChildWindowLimitValue = 1000;

} // namespace

int32_t ChildWindowLimit() { return ChildWindowLimitValue; }

void SetChildWindowLimit(int32_t Limit) { ChildWindowLimitValue = std::max<int32_t>(Limit, 1); }

ENoMoreWindows::ENoMoreWindows(int32_t OpenWindows)
    : Exception(QCoreApplication::translate("ChildWindows",
                                            "No more windows can be opened: %1 windows are open. Close some of "
                                            "them and try again.")
                    .arg(OpenWindows))
{
}

void RequireRoomForAWindow(int32_t OpenWindows)
{
    if (OpenWindows >= ChildWindowLimit())
        throw ENoMoreWindows(OpenWindows);
}
