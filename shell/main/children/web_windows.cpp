// Web browser windows: pages opened from the data browser.

#include "shell/main/children/child_windows_part.h"

#include "platform/base/ui_services.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/window_limit.h"
#include "shell/main/main_form.h"
#include "shell/web/inet_browser.h"

#include <QMdiArea>

TfrmINetBrowser *TChildWindowsPart::CreateWebBrowserChild(bool Quiet)
{
    // A web window counts against the limit as every other child does: a page that opens
    // windows without end meets it.
    try {
        RequireRoomForAWindow(int32_t(FWindow.Frame().MDIArea().subWindowList().size()));
    } catch (const ENoMoreWindows &failure) {
        if (!Quiet)
            UIServices().ShowMessage(failure.Message(), mtWarning);
        return nullptr;
    }
    TWebBrowserControl *control = TfrmINetBrowser::NewControl();
    if (!control)
        return nullptr;
    auto *child = new TfrmINetBrowser(FWindow, *control);
    FWindow.Frame().MDIArea().addSubWindow(child);
    child->show();
    return child;
}

void TChildWindowsPart::InternetPageBrowser1GetPage(TObject *, const QString &URL)
{
    TfrmINetBrowser *window = TfrmINetBrowser::OfControlWidget(FWindow.DataBrowser().DragAndDropTarget());
    if (!window)
        window = CreateWebBrowserChild();
    if (window)
        window->FindAddress(URL);
}
