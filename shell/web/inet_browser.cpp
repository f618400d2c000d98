/*
 * Wraps a web control in an MDI child window with a tool bar, an address field, a status bar and a
 * menu for the main window. NewControl supplies the control first, and the constructor builds the
 * widgets around it before WireControl connects its callbacks, since these write to the widgets.
 * Typed addresses, Home and Search all pass through FindAddress to the control, which reports
 * locations, titles and status texts back through the callbacks. A page's request for a window
 * comes in the same way and is answered with the control of a new window, or with nullptr.
 */
#include "shell/web/inet_browser.h"

#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/base/windows1252.h"
#include "platform/messages/messages.h"
#include "shell/app/guarded_call.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/main_form.h"
#include "shell/media/media_module.h"
#include "shell/media/media_module_loader.h"
#include "sources/readers/internet/internet_page_browser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <unistd.h>
#include <utility>

namespace {

// Merged into the main window's menu bar between the View and the Monitors menus.
constexpr int WebMenuGroup = 7;

// Windows that pages open, all pages together: a page's pop-up or two (a sign-in, a printable
// view) fits well; each web window costs some ten megabytes, and a page that opens windows
// without end (or a chain of pages each opening the next) stops here, long before the limit of
// all windows.
constexpr int32_t PageWindowLimit = 10;

// One entry of the zoom menu: the caption is shown, the factor goes to the control.
struct TWebZoomLevel
{
    const char *Caption;
    double Factor;
};

// ZoomActions is filled in this order and Zoom uses one index for both, so entries may move only
// here. The factors are compared with ==, which works because each is exact in binary.
constexpr TWebZoomLevel WebZoomLevels[] = {{"50 %", 0.5},  {"75 %", 0.75}, {"100 %", 1.0}, {"125 %", 1.25},
                                           {"150 %", 1.5}, {"200 %", 2.0}, {"400 %", 4.0}};

// Built on first use and empty until SetControlFactory fills it; NewControl takes empty to mean
// the web engine.
TWebBrowserControlFactory &WebControlFactory()
{
    static TWebBrowserControlFactory factory;
    return factory;
}

// What a typed address names: a text with a scheme and "//" as it is written, which must then
// name a host or a local file; anything else as a browser's address bar reads it (a host name, a
// path). An invalid URL when it names nothing.
QUrl UrlOfAddress(const QString &Address)
{
    if (!Address.contains(QLatin1String("://")))
        return QUrl::fromUserInput(Address);
    const QUrl url(Address, QUrl::StrictMode);
    return url.isValid() && (url.isLocalFile() || !url.host().isEmpty()) ? url : QUrl();
}

} // namespace

void TfrmINetBrowser::SetControlFactory(TWebBrowserControlFactory Factory) { WebControlFactory() = std::move(Factory); }

TWebBrowserControl *TfrmINetBrowser::NewControl()
{
    // Asked before the root check and the module load, so a control from a factory depends on
    // neither.
    if (const TWebBrowserControlFactory &factory = WebControlFactory())
        return factory(nullptr);
    // The engine refuses its sandbox to root, and a page shown without it could reach everything
    // root can: no web window then, and the engine is not even loaded (it brings in a hundred
    // libraries and their memory for a window that is never shown).
    if (::geteuid() == 0) {
        UIServices().ShowMessage(tr("Web pages are not shown while the program runs as the system administrator "
                                    "(root): the web engine would show them without its sandbox."),
                                 mtError);
        return nullptr;
    }
    QString error;
    IMediaModule *module = LoadMediaModule(error);
    if (!module) {
        UIServices().ShowMessage(tr("The web browser could not be started: its module \"%1\" could not be loaded (%2).")
                                     .arg(MediaModuleFile(), error),
                                 mtError);
        return nullptr;
    }
    return module->NewWebBrowser(nullptr);
}

// The order of the build steps matters: the tool bar and the menus take the actions, and the zoom
// button takes popZoomLevel, all made by BuildActions.
TfrmINetBrowser::TfrmINetBrowser(TfrmMain &Main, TWebBrowserControl &Control) : WebBrowser(Control), FMain(Main)
{
    setObjectName(QStringLiteral("frmINetBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Web Browser"));
    setProperty("HelpContext", HelpContext);
    BuildActions();
    BuildToolBar();
    BuildMenus();

    // Adding to the layout makes client the parent of the tool bar and of the control's view, so
    // both are destroyed with this window. The stretch of 1 gives the view all spare height.
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbarWeb);
    QWidget &view = WebBrowser.Widget();
    view.setObjectName(QStringLiteral("WebBrowser"));
    layout->addWidget(&view, 1);
    statusbar = new QStatusBar(client);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    statusbar->setSizeGripEnabled(false);
    layout->addWidget(statusbar);
    setWidget(client);
    resize(640, 480);
    WireControl();
}

TfrmINetBrowser::~TfrmINetBrowser()
{
    // The control goes with the window's children, after this: nothing of it may call back.
    WebBrowser.OnBeforeNavigate = nullptr;
    WebBrowser.OnNavigateComplete = nullptr;
    WebBrowser.OnStatusTextChange = nullptr;
    WebBrowser.OnTitleChange = nullptr;
    WebBrowser.OnNewWindow = nullptr;
    WebBrowser.OnEngineFailed = nullptr;
    // The address field is a child too and outlives this destructor's body, so its filter is taken
    // off along with the callbacks.
    editURL->removeEventFilter(this);
}

void TfrmINetBrowser::BuildActions()
{
    // Makes an action whose handler runs inside RunGuarded. The shortcut works only while the
    // focus is in this window or a child of it, and addAction ties the action to the window for
    // that purpose.
    const auto action = [this](const QString &Caption, const char *Name, QStyle::StandardPixmap Icon,
                               void (TfrmINetBrowser::*Handler)()) {
        auto *made = new QAction(style()->standardIcon(Icon), Caption, this);
        made->setObjectName(QString::fromLatin1(Name));
        made->setToolTip(Caption);
        made->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(made, &QAction::triggered, this, [this, Handler] { RunGuarded([&] { (this->*Handler)(); }); });
        addAction(made);
        return made;
    };
    actionBack = action(tr("Back"), "actionBack", QStyle::SP_ArrowBack, &TfrmINetBrowser::actionBackExecute);
    actionBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    actionForward =
        action(tr("Forward"), "actionForward", QStyle::SP_ArrowForward, &TfrmINetBrowser::actionForwardExecute);
    actionForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    // Forward waits for a successful step back. Back starts enabled and is switched off by the
    // first GoBack that returns false.
    actionForward->setEnabled(false);
    actionStop = action(tr("Stop"), "actionStop", QStyle::SP_BrowserStop, &TfrmINetBrowser::actionStopExecute);
    actionRefresh =
        action(tr("Refresh"), "actionRefresh", QStyle::SP_BrowserReload, &TfrmINetBrowser::actionRefreshExecute);
    actionSearch =
        action(tr("Search"), "actionSearch", QStyle::SP_FileDialogContentsView, &TfrmINetBrowser::actionSearchExecute);
    actionHome = action(tr("Home"), "actionHome", QStyle::SP_DirHomeIcon, &TfrmINetBrowser::actionHomeExecute);
    actionAddFavorite = action(tr("Add Favorite"), "actionAddFavorite", QStyle::SP_DialogSaveButton,
                               &TfrmINetBrowser::actionAddFavoriteExecute);
    actionAddFavorite->setVisible(false);

    popZoomLevel = new QMenu(tr("Zoom"), this);
    popZoomLevel->setObjectName(QStringLiteral("popZoomLevel"));
    // An action group is exclusive by default, so checking one level unchecks the one before.
    auto *levels = new QActionGroup(this);
    for (const TWebZoomLevel &level : WebZoomLevels) {
        QAction *zoom = popZoomLevel->addAction(QString::fromLatin1(level.Caption));
        zoom->setCheckable(true);
        zoom->setChecked(level.Factor == 1.0);
        levels->addAction(zoom);
        const double factor = level.Factor;
        connect(zoom, &QAction::triggered, this, [this, factor] { Zoom(factor); });
        ZoomActions.push_back(zoom);
    }
}

void TfrmINetBrowser::BuildToolBar()
{
    toolbarWeb = new QToolBar(this);
    toolbarWeb->setObjectName(QStringLiteral("toolbarWeb"));
    toolbarWeb->setIconSize(QSize(16, 16));
    for (QAction *action :
         {actionBack, actionForward, actionStop, actionRefresh, actionHome, actionSearch, actionAddFavorite})
        toolbarWeb->addAction(action);
    auto *zoom = new QToolButton(toolbarWeb);
    zoom->setObjectName(QStringLiteral("tbtnZoom"));
    zoom->setText(tr("Zoom"));
    zoom->setToolTip(tr("Zoom"));
    zoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    zoom->setMenu(popZoomLevel);
    zoom->setPopupMode(QToolButton::InstantPopup);
    toolbarWeb->addWidget(zoom);
    toolbarWeb->addSeparator();
    editURL = new QLineEdit(toolbarWeb);
    editURL->setObjectName(QStringLiteral("editURL"));
    // Sends the field's key presses through eventFilter, which picks out Enter.
    editURL->installEventFilter(this);
    toolbarWeb->addWidget(editURL);
}

void TfrmINetBrowser::BuildMenus()
{
    WebMenu = new QMenu(tr("&Web"), this);
    WebMenu->setObjectName(QStringLiteral("WebMenu"));
    // The group number is a property of the menu's action, the same action GetMergedMenus hands
    // out.
    WebMenu->menuAction()->setProperty("GroupIndex", WebMenuGroup);
    // Bar is a function and not a pointer because the constructor creates statusbar only after
    // BuildMenus; the member is read when the user toggles the entry.
    const auto toggle = [this](const QString &Caption, const char *Name, const std::function<QWidget *()> &Bar) {
        QAction *made = WebMenu->addAction(Caption);
        made->setObjectName(QString::fromLatin1(Name));
        made->setCheckable(true);
        // Checked before the connection is made: otherwise toggled would fire at once and use a
        // status bar that is still null.
        made->setChecked(true);
        connect(made, &QAction::toggled, this, [Bar](bool On) { Bar()->setVisible(On); });
        return made;
    };
    actionToolbar = toggle(tr("&Toolbar"), "Toolbar1", [this] { return toolbarWeb; });
    actionStatusBar = toggle(tr("Status &Bar"), "StatusBar1", [this] { return statusbar; });
    WebMenu->addSeparator();
    // These are the tool bar's own action objects, so enabling or disabling one shows in both
    // places.
    WebMenu->addAction(actionForward);
    WebMenu->addAction(actionBack);
    WebMenu->addAction(actionStop);
    WebMenu->addSeparator();
    WebMenu->addAction(actionRefresh);
}

void TfrmINetBrowser::WireControl()
{
    // Any navigation switches Back on again, also after a failed GoBack had switched it off.
    WebBrowser.OnBeforeNavigate = [this] { actionBack->setEnabled(true); };
    // Replaces the typed text with the location the control reports.
    WebBrowser.OnNavigateComplete = [this] { editURL->setText(WebBrowser.LocationURL().toString()); };
    WebBrowser.OnStatusTextChange = [this](const QString &Text) { statusbar->showMessage(Text); };
    WebBrowser.OnTitleChange = [this](const QString &Title) { setWindowTitle(Title); };
    WebBrowser.OnNewWindow = [this] { return NewWindowRequested(); };
    WebBrowser.OnEngineFailed = [this] { EngineFailed(); };
    auto *drops = new TDropDispatcher(&WebBrowser.Widget());
    drops->Accepts = [](QObject *, const TDragRecord &Drag) { return ControlAcceptsDrag(Drag); };
}

std::vector<QAction *> TfrmINetBrowser::GetMergedMenus() const { return {WebMenu->menuAction()}; }

bool TfrmINetBrowser::ControlAcceptsDrag(const TDragRecord &Drag)
{
    // A cast of a null source gives null, so a drag without a source object is refused as well.
    return qobject_cast<QAbstractItemView *>(Drag.Source.data()) && Drag.Payload.isValid();
}

// Climbs the parents to the nearest browser window, then asks whether Widget lies in its control.
// The address field is inside such a window but outside the control, so it gives nullptr, as does
// an object that is no widget.
TfrmINetBrowser *TfrmINetBrowser::OfControlWidget(QObject *Widget)
{
    auto *widget = qobject_cast<QWidget *>(Widget);
    for (QObject *at = Widget; at; at = at->parent())
        if (auto *window = dynamic_cast<TfrmINetBrowser *>(at)) {
            const QWidget &control = window->WebBrowser.Widget();
            return widget && (widget == &control || control.isAncestorOf(widget)) ? window : nullptr;
        }
    return nullptr;
}

void TfrmINetBrowser::FindAddress(const QString &Address)
{
    // Text of blanks only counts as empty and leads to the home page.
    const QString address = Address.trimmed().isEmpty() ? DefaultHomePage().URL : Address.trimmed();
    // Shown before the check, so a text that names nothing stays in the field while the page
    // remains as it was.
    editURL->setText(address);
    const QUrl url = UrlOfAddress(address);
    if (url.isValid())
        WebBrowser.Navigate(url);
}

// A factor outside the table still reaches the control but leaves the check mark where it was. For
// 1.5 the entry at index 4, "150 %", is checked; setChecked does not emit triggered, so Zoom is
// not called again.
void TfrmINetBrowser::Zoom(double newScaleFactor)
{
    WebBrowser.SetZoomFactor(newScaleFactor);
    for (size_t i = 0; i < ZoomActions.size(); ++i)
        if (WebZoomLevels[i].Factor == newScaleFactor)
            ZoomActions[i]->setChecked(true);
}

// focusWidget is this window's own focus child, which it remembers even while the keyboard focus
// is elsewhere.
bool TfrmINetBrowser::CanCopyFromFocusedEdit() const { return qobject_cast<QLineEdit *>(focusWidget()) != nullptr; }

void TfrmINetBrowser::CopyFromFocusedEdit()
{
    // Looked up again, as the focus may have moved since CanCopyFromFocusedEdit was asked.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        edit->copy();
}

// The buttons learn from the result: a step back proves there is a page to go forward to, a
// refusal that nothing lies behind. Forward mirrors this.
void TfrmINetBrowser::actionBackExecute()
{
    if (WebBrowser.GoBack())
        actionForward->setEnabled(true);
    else
        actionBack->setEnabled(false);
}

void TfrmINetBrowser::actionForwardExecute()
{
    if (WebBrowser.GoForward())
        actionBack->setEnabled(true);
    else
        actionForward->setEnabled(false);
}

void TfrmINetBrowser::actionHomeExecute()
{
    editURL->setText(DefaultHomePage().URL);
    // If the default address is empty too, FindAddress ends with an invalid URL and does not
    // navigate.
    FindAddress(editURL->text());
}

// An empty search address falls back to the home page inside FindAddress.
void TfrmINetBrowser::actionSearchExecute() { FindAddress(DefaultSearchPage()); }

void TfrmINetBrowser::actionRefreshExecute() { WebBrowser.Refresh(); }

void TfrmINetBrowser::actionStopExecute() { WebBrowser.Stop(); }

void TfrmINetBrowser::actionAddFavoriteExecute()
{
    const QUrl url = WebBrowser.LocationURL();
    if (url.isEmpty() || UserDataFolder.isEmpty())
        return;
    // The file name comes from the page's title, then the host, then a fixed word; a local file's
    // URL has no host, so the last step is needed.
    QString name = CleanFileName(WebBrowser.LocationName());
    if (name.isEmpty())
        name = CleanFileName(url.host());
    if (name.isEmpty())
        name = tr("Favorite");
    // Joined without a separator, so UserDataFolder must end in a slash.
    const QString folder = UserDataFolder + QStringLiteral("Favorites/");
    QDir().mkpath(folder);
    const QString fileName = folder + name + QStringLiteral(".url");
    // The result tests true on failure and then holds the reason, which is added to the message;
    // the tree is refreshed only after a successful save.
    if (const auto failure = SaveWholeFile(
            fileName, StringToWindows1252(QStringLiteral("[InternetShortcut]\r\nURL=%1\r\n").arg(url.toString()))))
    {
        UIServices().ShowMessage(tr("Could not save the favorite \"%1\".").arg(fileName) + u' ' + *failure, mtError);
        return;
    }
    FMain.RefreshTreeView(fileName);
}

bool TfrmINetBrowser::event(QEvent *Event)
{
    if (Event->type() == TMessageEvent::EventType()) {
        auto *message = static_cast<TMessageEvent *>(Event);
        // Messages with another number go on to the base class, like other events.
        if (message->Msg == WMShowHomePage) {
            RunGuarded([this] { actionHomeExecute(); });
            return true;
        }
    }
    return QMdiSubWindow::event(Event);
}

bool TfrmINetBrowser::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == editURL && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        // Key_Return is the main key and Key_Enter the keypad's. Returning true keeps the press
        // from the field itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([this] { FindAddress(editURL->text()); });
            return true;
        }
    }
    // QMdiSubWindow has an event filter of its own, so everything else must be passed on.
    return QMdiSubWindow::eventFilter(Watched, Event);
}

void TfrmINetBrowser::EngineFailed()
{
    if (FEngineFailureShown)
        return;
    // Set before the message, so that a further report arriving while it is shown returns at once.
    // The close then also deletes the window, through WA_DeleteOnClose.
    FEngineFailureShown = true;
    UIServices().ShowMessage(tr("The web browser could not be started."), mtError);
    close();
}

// The control returned stays the property of the new window. With 9 windows opened by pages a
// tenth is still made; with 10 the request is refused, as it is when CreateWebBrowserChild gives
// nullptr.
TWebBrowserControl *TfrmINetBrowser::NewWindowRequested()
{
    // Refused in a word on the status bar: a box for each refusal would let the page hold the
    // program with boxes instead of windows.
    TfrmINetBrowser *window =
        WindowsOpenedByPages() < PageWindowLimit ? FMain.ChildWindows().CreateWebBrowserChild(true) : nullptr;
    if (!window) {
        statusbar->showMessage(tr("The page's new window was not opened: no more windows can be made."));
        return nullptr;
    }
    // Marks the new window, not the one that asked, so a chain of windows opening each other
    // shares a single count.
    window->FOpenedByPage = true;
    return &window->WebBrowser;
}

// Counted afresh from the MDI area's list, so a window that has left it frees its place. This
// window is included if a page opened it; outside an MDI area the count is 0.
int32_t TfrmINetBrowser::WindowsOpenedByPages() const
{
    int32_t opened = 0;
    if (QMdiArea *area = mdiArea())
        for (QMdiSubWindow *child : area->subWindowList())
            if (const auto *web = dynamic_cast<const TfrmINetBrowser *>(child); web && web->FOpenedByPage)
                ++opened;
    return opened;
}
