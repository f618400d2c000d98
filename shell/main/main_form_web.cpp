// Web browser windows: pages opened from the data browser.

#include "shell/main/main_form.h"

#include "shell/web/inet_browser.h"

#include <QMdiArea>

// Returns null, with no window made, when no browser control is to be had.
TfrmINetBrowser *TfrmMain::CreateWebBrowserChild()
{
    TWebBrowserControl *control = TfrmINetBrowser::NewControl();
    if (!control)
        return nullptr;
    auto *child = new TfrmINetBrowser(*this, *control);
    MDIArea->addSubWindow(child);
    child->show();
    return child;
}

void TfrmMain::InternetPageBrowser1GetPage(TObject *, const QString &URL)
{
    // The page goes to the browser window whose control is the current drag-and-drop target;
    // without one a new window is made, and if that fails the request is dropped.
    TfrmINetBrowser *window = TfrmINetBrowser::OfControlWidget(DragAndDropTarget.data());
    if (!window)
        window = CreateWebBrowserChild();
    if (window)
        window->FindAddress(URL);
}
