#pragma once

#include "shell/main/frame/menu_merging.h"
#include "shell/web/web_browser_control.h"

#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolBar;
class TfrmMain;
struct TDragRecord;

// The web browser window: a browser control under a tool bar with the address field, and a
// status bar. Its "&Web" menu joins the main window's menu bar while it is active. Pages that
// open a new window open another of these windows.
class TfrmINetBrowser : public QMdiSubWindow, public IMenuMergingChild
{
public:
    // Control (made by NewControl) fills the window, which takes it over.
    TfrmINetBrowser(TfrmMain &Main, TWebBrowserControl &Control);
    ~TfrmINetBrowser() override;
    TfrmINetBrowser(const TfrmINetBrowser &) = delete;
    TfrmINetBrowser &operator=(const TfrmINetBrowser &) = delete;

    static constexpr int32_t HelpContext = 1052;
    // The private message that shows the home page, as "Home" does.
    static constexpr uint32_t WMShowHomePage = 1400;
    // How new windows get their control; an empty factory restores the web engine's.
    static void SetControlFactory(TWebBrowserControlFactory Factory);
    // A control for a new window, without a parent: the factory's, by default the web engine's
    // view from the media module. nullptr when that module cannot be loaded, which is then said.
    static TWebBrowserControl *NewControl();

    std::vector<QAction *> GetMergedMenus() const override;

    // The address field shows Address and the control goes there; an empty address is the home
    // page, a text that gives no valid address does nothing.
    void FindAddress(const QString &Address);
    // Every page of the control at that factor of its size.
    void Zoom(double newScaleFactor);
    // The browser window's share of the main window's Copy: available while the focused control
    // is a single-line edit, which then copies its selection.
    bool CanCopyFromFocusedEdit() const;
    void CopyFromFocusedEdit();

    // Whether the browser control takes the drag: a tree view's whose selected node carries a
    // browse item.
    static bool ControlAcceptsDrag(const TDragRecord &Drag);
    // The window whose browser control is Widget or holds it; else nullptr.
    static TfrmINetBrowser *OfControlWidget(QObject *Widget);

    TWebBrowserControl &WebBrowser;
    QToolBar *toolbarWeb = nullptr;
    QLineEdit *editURL = nullptr;
    QStatusBar *statusbar = nullptr;
    QMenu *WebMenu = nullptr;
    QMenu *popZoomLevel = nullptr;
    QAction *actionToolbar = nullptr;
    QAction *actionStatusBar = nullptr;
    QAction *actionBack = nullptr;
    QAction *actionForward = nullptr;
    QAction *actionStop = nullptr;
    QAction *actionRefresh = nullptr;
    QAction *actionSearch = nullptr;
    QAction *actionHome = nullptr;
    QAction *actionAddFavorite = nullptr;
    // "50 %" to "400 %", in that order.
    std::vector<QAction *> ZoomActions;
    int32_t HistoryIndex = -1;
    QStringList HistoryList;

    void actionBackExecute();
    void actionForwardExecute();
    void actionHomeExecute();
    void actionSearchExecute();
    void actionRefreshExecute();
    void actionStopExecute();
    // An internet shortcut named after the page's title in the user's "Favorites" folder.
    void actionAddFavoriteExecute();

protected:
    bool event(QEvent *Event) override;
    // Enter in the address field navigates (and goes no further).
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildActions();
    void BuildToolBar();
    void BuildMenus();
    void WireControl();
    // The engine could not start: said once, then the window closes.
    void EngineFailed();
    // Opens a new web window for a page's request and hands over its control, while the
    // windows that pages opened are fewer than their own bound.
    TWebBrowserControl *NewWindowRequested();
    // How many of the open windows beside this one a page opened.
    int32_t WindowsOpenedByPages() const;

    TfrmMain &FMain;
    bool FEngineFailureShown = false;
    bool FOpenedByPage = false;
};
