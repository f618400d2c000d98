#pragma once

#include <QList>
#include <QMetaObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AutomationHost;
class QAction;
class QCloseEvent;
class QIcon;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QObject;
class QSessionManager;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TActionUpdater;
class TDropDispatcher;
class TFileDropTarget;
class TImageList;
class TMainActions;
class TMainAutomationHost;
class TMessageEvent;
class TPluginFunctionMenuItem;
class TTerminationRequest;
class TUnansweredDialogs;
class TVorelStateControl;
class TfrmMain;
struct TDragRecord;

// The tool bars of the window, in the order they are made and stored.
struct TFrameToolBars
{
    QToolBar *toolbarGeneral = nullptr;
    QToolBar *toolbarPlotTools = nullptr;
    QToolBar *toolbarPlot = nullptr;
    QToolBar *toolbarRichText = nullptr;
    QToolBar *toolbarXScale = nullptr;
    QToolBar *toolbarJUX = nullptr;
    QToolBar *toolbarTemplates = nullptr;
};

// The pop-ups of the window, as the tables build them.
struct TFramePopupMenus
{
    QMenu *PopupMenuWorkArea = nullptr;
    QMenu *PopupMenuTreeView = nullptr;
    QMenu *PopupMenuMonitors = nullptr;
    QMenu *popupCalculations = nullptr;
    QMenu *PopupMenuXScale = nullptr;
    QMenu *PopupMenuActiveConnections = nullptr;
};

// The waste-basket buttons of the plot bar and the JUX bar.
struct TFrameWasteBaskets
{
    QToolButton *tbtnWasteBasket = nullptr;
    QToolButton *tbtnWasteBasketJUX = nullptr;
};

// The frame of the main window: the splitter and the work area, the status bar, the tool bars,
// menus and pop-ups, the actions, the caption timer, the settings store and the drop targets,
// which it makes as the window's Qt children while the window is built; and the window's own
// work and state: its start and its close with the questions, the end of the session and
// SIGTERM, the messages from other programs, the drops from the desktop, the clipboard's paste
// availability, the automation host, help, cursor, language and axis labels. The settings
// store, a child too, is freed by the part before the other children go.
class TFramePart
{
public:
    explicit TFramePart(TfrmMain &Window);
    ~TFramePart();
    TFramePart(const TFramePart &) = delete;
    TFramePart &operator=(const TFramePart &) = delete;

    // From other programs: a patient's data changed (wParam: registration number or 0, lParam: the
    // reload rule), bring a window to the front (lParam: its native id), collecting started
    // (wParam: the channel).
    static constexpr uint32_t WMPatientDataChangedMessage = 1025;
    static constexpr uint32_t WMBringToFrontMessage = 1032;
    static constexpr uint32_t WMCollectingStartedMessage = 1034;

    // The window's construction, step by step in its order ---------------------------------------
    // The splitter of the central widget; the data browser's tree goes into it next.
    QSplitter &CreateSplitterTreeView(QWidget &Central);
    // The work area, right of Tree in the splitter.
    void CreateMDIArea(QWidget &Tree);
    // The status bar and its two panels.
    void CreateStatusBar1();
    // Drags over the work area; Accepts decides for the widget under the point.
    void CreateDropDispatcher(std::function<bool(QObject *Target, const TDragRecord &Drag)> Accepts);
    void BuildToolBars();
    // The pictures of the menus and tool bars, the idle updates and the actions.
    void CreateActions();
    // The menu bar, the pop-ups and the tool bars' buttons, from the command tables.
    void BuildMenus();
    void CreateTimer1();
    // Title, caption timer, help, settings store, colours, cursors, undo, settings, tree, outside
    // world, patients, plug-ins and status bar, in that order.
    void FormCreate();
    // What the window's destruction does first: plug-ins, clipboard, drops, undo list, settings
    // store.
    void FormDestroy();

    // The components --------------------------------------------------------------------------------
    QSplitter &SplitterTreeView() const { return *FSplitterTreeView; }
    QMdiArea &MDIArea() const { return *FMDIArea; }
    QStatusBar &StatusBar1() const { return *FStatusBar1; }
    const std::vector<QLabel *> &StatusBar1Panels() const { return FStatusBar1Panels; }
    // The tool bars in the order they were made.
    const std::vector<QToolBar *> &ControlBar1() const { return FControlBar1; }
    QToolBar *toolbarGeneral() const { return FToolBars.toolbarGeneral; }
    QToolBar *toolbarPlotTools() const { return FToolBars.toolbarPlotTools; }
    QToolBar *toolbarPlot() const { return FToolBars.toolbarPlot; }
    QToolBar *toolbarRichText() const { return FToolBars.toolbarRichText; }
    QToolBar *toolbarXScale() const { return FToolBars.toolbarXScale; }
    QToolBar *toolbarJUX() const { return FToolBars.toolbarJUX; }
    QToolBar *toolbarTemplates() const { return FToolBars.toolbarTemplates; }
    QToolButton *tbtnWasteBasket() const { return FWasteBaskets.tbtnWasteBasket; }
    QToolButton *tbtnWasteBasketJUX() const { return FWasteBaskets.tbtnWasteBasketJUX; }
    // The pictures of the menus and tool bars, at the actions' image numbers.
    TImageList *imgMenu() const { return FimgMenu; }
    const TFramePopupMenus &PopupMenus() const { return FPopupMenus; }
    QMenu *PopupMenuWorkArea() const { return FPopupMenus.PopupMenuWorkArea; }
    QMenu *PopupMenuTreeView() const { return FPopupMenus.PopupMenuTreeView; }
    QMenu *PopupMenuMonitors() const { return FPopupMenus.PopupMenuMonitors; }
    QMenu *popupCalculations() const { return FPopupMenus.popupCalculations; }
    QMenu *PopupMenuXScale() const { return FPopupMenus.PopupMenuXScale; }
    QMenu *PopupMenuActiveConnections() const { return FPopupMenus.PopupMenuActiveConnections; }
    QTimer *Timer1() const { return FTimer1; }
    TMainActions &ActionList() const { return *FActionList; }
    // The idle updates that keep the actions' state.
    TActionUpdater *ActionUpdater() const { return FActionUpdater; }
    // The settings store: made at the window's start, freed before the window's other children
    // go; whoever asks for it while it goes finds none.
    TVorelStateControl *VorelStateControl() const { return FVorelStateControl; }

    // What the rest of the program asks of the frame -------------------------------------------
    // The action of that name; nullptr for none.
    QAction *Action(const QString &Name) const;
    // One pass of the idle updates over every action now.
    void RunActionUpdates() const;
    // The actions of Menu are updated as it opens.
    void WatchMenu(QMenu &Menu) const;
    // The picture of the menus' image number Index.
    QIcon MenuIcon(int Index) const;
    // The children of the work area in the order they were made, and making one the active one
    // (the current child is the child windows part's GetActiveMDIChild).
    QList<QMdiSubWindow *> Children() const;
    void ActivateChild(QMdiSubWindow *Child) const;
    // Whether a drop on Target is one on the empty work area, or on a waste-basket button.
    bool IsWorkArea(const QObject *Target) const;
    bool IsWasteBasket(const QObject *Target) const;

    // The window's settings: the axis labels of plot windows, the user-interface language (a
    // locale number as text, empty while none was chosen), the cursor plot windows show inside
    // their plot area (a screen cursor number, see screen_cursors.h), the help context F1 opens.
    bool AxisLabelsVisible() const { return FAxisLabelsVisible; }
    void ShowAxisLabels(bool Visible) { FAxisLabelsVisible = Visible; }
    const QString &Language() const { return FLanguage; }
    void NoteLanguage(uint32_t Locale) { FLanguage = QString::number(Locale); }
    int32_t CursorInside() const { return FCursorInside; }
    void UseCursorInside(int32_t Cursor) { FCursorInside = Cursor; }
    const QString &HelpFile() const { return FHelpFile; }
    void UseHelpFile(const QString &File) { FHelpFile = File; }
    int32_t HelpContext() const { return FHelpContext; }
    void UseHelpContext(int32_t Context) { FHelpContext = Context; }

    // Events of the window ---------------------------------------------------------------------------
    // Focuses the tree when visible.
    void FormClick();
    // A drag over a waste-basket button (nullptr: it left): pressed while one is over it;
    // accepts a plot control's drag or a list view's item that carries data.
    bool tbtnWasteBasketDragOver(QToolButton &Sender, const TDragRecord *Drag);
    // The long part of the hint (after "|", else all of it) in panel 1 of the status bar.
    void ApplicationHint(const QString &Hint);
    // Reloads the math plug-ins and lists them in the calculations pop-up.
    void FillMathPluginMenus();
    // With a plot window active: the series math is set to the entry's plug-in function.
    void MathFunctionClick(const TPluginFunctionMenuItem &Item);
    // The caption's rotation between the disclaimer and the edition name.
    void Timer1Timer();
    // The steps left of the edition name's turn in the caption: at 0 the disclaimer comes next,
    // -1 while it shows.
    int32_t Timer1Tag() const { return FTimer1Tag; }
    // Replaces the caption timer's random number from 1 to 60, as a test does.
    void ReplaceCaptionRandom(std::function<int32_t()> Random) { FCaptionRandom = std::move(Random); }

    // Other programs, the desktop and the clipboard ------------------------------------------------
    // The messages from other programs; answers whether Message was one.
    bool HandleOutsideMessage(const TMessageEvent &Message);
    // The file of a patient's data in its folder: "Patient", else "Patient.qyx"; empty for neither.
    static QString PatientDataFileOf(const QString &DataLocation);
    // Posts 1034 for the channel when it collects.
    void ExternalMonitorStateChanged(int32_t Channel, bool IsCollecting);
    // Whether Paste could take what the clipboard holds; answers and keeps it, and sets the
    // Paste action's state when it changed.
    bool UpdatePasteAvailability();
    bool GetPasteAvailable() const { return FPasteAvailable; }
    // What the automation server reaches of the window; the program installs it while the
    // window lives, and the window withdraws it as it goes.
    AutomationHost &AsAutomationHost();
    void WithdrawAutomationHost();

    // The close ----------------------------------------------------------------------------------------
    // The window's close event: the close query and the close run once; a request while they
    // run is ignored.
    void CloseEvent(QCloseEvent &Event);
    void AbortAllCollecting();
    // Whether the window may close; asks where the rules say.
    bool FormCloseQuery();
    // Whether the close sequence has run; whether it has begun (its question may be open).
    bool GetCloseDone() const { return FCloseDone; }
    bool CloseHasBegun() const { return FCloseRunning || FCloseDone; }
    // The end of the user's session: Manager is the session manager's commit request (nullptr
    // where there is none to tell). The window closes without a question unless collection goes
    // on, and the next login starts the program again.
    void WMEndSession(QSessionManager *Manager);
    // SIGTERM: the same close without a question, and no start at the next login.
    void TerminationRequest();
    // Whether the session's end has let the close pass unasked; a test notes it to ask the close
    // query as the session's end does.
    bool WMEndSessionMessageHasArrived() const { return FWMEndSessionMessageHasArrived; }
    void NoteSessionEnded(bool Ended) { FWMEndSessionMessageHasArrived = Ended; }
    // Cancels every open modal dialog, the last opened first.
    static void CancelModalDialogs();

private:
    // The frame's colour on the work area, both tab bars and the splitter's handles.
    void ApplyWindowColour();
    // Files dropped from the desktop at a point of the main window: onto a node of the data
    // browser they are added under it, elsewhere they are opened in order.
    void WMDropFiles(const QStringList &FileNames, QPoint At);
    // The text windows' own close queries, asked before the window's: a text kept open by the
    // user keeps the program running. Forgotten again when the close is refused.
    bool ChildrenAgreeToClose();
    void ForgetChildrenCloseAgreements();
    // The close: collection aborted, children closed and every setting stored.
    void FormClose();
    void WMPatientDataChanged(const TMessageEvent &Message);
    void WMCollectingStarted(const TMessageEvent &Message);
    // Drops from the desktop, the clipboard's changes, the caption timer and the session's end.
    void ConnectOutsideWorld();
    // The close of WMEndSession and TerminationRequest; Reason is the flag that lets the close
    // query pass.
    void CloseWithoutQuestion(QSessionManager *Manager, bool &Reason);
    // Whether the close asks nobody: the session ended, or SIGTERM came.
    bool Unattended() const { return FWMEndSessionMessageHasArrived || FTerminationRequested; }

    TfrmMain &FWindow;
    QSplitter *FSplitterTreeView = nullptr;
    QMdiArea *FMDIArea = nullptr;
    QStatusBar *FStatusBar1 = nullptr;
    std::vector<QLabel *> FStatusBar1Panels;
    TFrameToolBars FToolBars;
    std::vector<QToolBar *> FControlBar1;
    TFrameWasteBaskets FWasteBaskets;
    TImageList *FimgMenu = nullptr;
    TFramePopupMenus FPopupMenus;
    QTimer *FTimer1 = nullptr;
    int32_t FTimer1Tag = 0;
    std::function<int32_t()> FCaptionRandom;
    TActionUpdater *FActionUpdater = nullptr;
    TMainActions *FActionList = nullptr;
    TVorelStateControl *FVorelStateControl = nullptr;
    TDropDispatcher *FDropDispatcher = nullptr;
    TFileDropTarget *FFileDropTarget = nullptr;
    int32_t FCursorInside = 0;
    bool FAxisLabelsVisible = false;
    QString FLanguage;
    QString FHelpFile;
    int32_t FHelpContext = 0;
    std::unique_ptr<TMainAutomationHost> FAutomationHost;
    std::unique_ptr<TTerminationRequest> FTerminationRequest;
    // While the close runs without a person, the dialogs that still open are cancelled.
    std::unique_ptr<TUnansweredDialogs> FUnansweredDialogs;
    QMetaObject::Connection FClipboardConnection;
    bool FPasteAvailable = false;
    // The close: its question is open or its sequence runs; the sequence has run.
    bool FCloseRunning = false;
    bool FCloseDone = false;
    // The session ended, or SIGTERM came: the close asks nothing.
    bool FWMEndSessionMessageHasArrived = false;
    bool FTerminationRequested = false;
};
