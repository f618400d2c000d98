#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TActionUpdater;
class TDropDispatcher;
class TFileDropTarget;
class TImageList;
class TMainActions;
class TVorelStateControl;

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
// with the window's own state (help, cursor, language, how the close came). The components are
// the window's Qt children, made where the window's construction makes them and handed over
// here; the settings store, a child too, is freed by the part before the other children go.
class TFramePart
{
public:
    TFramePart() = default;
    TFramePart(const TFramePart &) = delete;
    TFramePart &operator=(const TFramePart &) = delete;

    QSplitter *SplitterTreeView() const { return FSplitterTreeView; }
    void SetSplitterTreeView(QSplitter *Value) { FSplitterTreeView = Value; }
    QMdiArea *MDIArea() const { return FMDIArea; }
    void SetMDIArea(QMdiArea *Value) { FMDIArea = Value; }
    QStatusBar *StatusBar1() const { return FStatusBar1; }
    void SetStatusBar1(QStatusBar *Value) { FStatusBar1 = Value; }
    const std::vector<QLabel *> &StatusBar1Panels() const { return FStatusBar1Panels; }
    void AddStatusBar1Panel(QLabel *Panel) { FStatusBar1Panels.push_back(Panel); }

    // The tool bars, handed over once made; ControlBar1 lists them in that order.
    void SetToolBars(const TFrameToolBars &Bars);
    const std::vector<QToolBar *> &ControlBar1() const { return FControlBar1; }
    QToolBar *toolbarGeneral() const { return FToolBars.toolbarGeneral; }
    QToolBar *toolbarPlotTools() const { return FToolBars.toolbarPlotTools; }
    QToolBar *toolbarPlot() const { return FToolBars.toolbarPlot; }
    QToolBar *toolbarRichText() const { return FToolBars.toolbarRichText; }
    QToolBar *toolbarXScale() const { return FToolBars.toolbarXScale; }
    QToolBar *toolbarJUX() const { return FToolBars.toolbarJUX; }
    QToolBar *toolbarTemplates() const { return FToolBars.toolbarTemplates; }
    void SetWasteBaskets(const TFrameWasteBaskets &Buttons) { FWasteBaskets = Buttons; }
    QToolButton *tbtnWasteBasket() const { return FWasteBaskets.tbtnWasteBasket; }
    QToolButton *tbtnWasteBasketJUX() const { return FWasteBaskets.tbtnWasteBasketJUX; }

    // The headings of the menu bar of this window's own; an active child's menus merge into them.
    std::vector<QAction *> &MainMenuHeadings() { return FMainMenuHeadings; }
    // The pictures of the menus and tool bars, at the actions' image numbers.
    TImageList *imgMenu() const { return FimgMenu; }
    void SetimgMenu(TImageList *Value) { FimgMenu = Value; }
    void SetPopupMenus(const TFramePopupMenus &Menus) { FPopupMenus = Menus; }
    const TFramePopupMenus &PopupMenus() const { return FPopupMenus; }
    QMenu *PopupMenuWorkArea() const { return FPopupMenus.PopupMenuWorkArea; }
    QMenu *PopupMenuTreeView() const { return FPopupMenus.PopupMenuTreeView; }
    QMenu *PopupMenuMonitors() const { return FPopupMenus.PopupMenuMonitors; }
    QMenu *popupCalculations() const { return FPopupMenus.popupCalculations; }
    QMenu *PopupMenuXScale() const { return FPopupMenus.PopupMenuXScale; }
    QMenu *PopupMenuActiveConnections() const { return FPopupMenus.PopupMenuActiveConnections; }

    // The caption timer and its state (see TfrmMain::Timer1Timer).
    QTimer *Timer1() const { return FTimer1; }
    void SetTimer1(QTimer *Value) { FTimer1 = Value; }
    int32_t Timer1Tag() const { return FTimer1Tag; }
    void SetTimer1Tag(int32_t Value) { FTimer1Tag = Value; }
    // The actions and the idle updates that keep their state.
    TActionUpdater *ActionUpdater() const { return FActionUpdater; }
    void SetActionUpdater(TActionUpdater *Value) { FActionUpdater = Value; }
    TMainActions *ActionList() const { return FActionList; }
    void SetActionList(TMainActions *Value) { FActionList = Value; }
    // The settings store: made at the window's start, freed before the window's other children
    // go; whoever asks for it while it goes finds none.
    TVorelStateControl *VorelStateControl() const { return FVorelStateControl; }
    void SetVorelStateControl(TVorelStateControl *Value) { FVorelStateControl = Value; }
    void FreeVorelStateControl();
    // Drags over the work area, and files dropped from the desktop.
    TDropDispatcher *DropDispatcher() const { return FDropDispatcher; }
    void SetDropDispatcher(TDropDispatcher *Value) { FDropDispatcher = Value; }
    TFileDropTarget *FileDropTarget() const { return FFileDropTarget; }
    void SetFileDropTarget(TFileDropTarget *Value) { FFileDropTarget = Value; }

    int32_t CursorInside() const { return FCursorInside; }
    void SetCursorInside(int32_t Value) { FCursorInside = Value; }
    bool AxisLabelsVisible() const { return FAxisLabelsVisible; }
    void SetAxisLabelsVisible(bool Value) { FAxisLabelsVisible = Value; }
    const QString &Language() const { return FLanguage; }
    void SetLanguage(const QString &Value) { FLanguage = Value; }
    // The session ended, or SIGTERM came: the close asks nothing.
    bool WMEndSessionMessageHasArrived() const { return FWMEndSessionMessageHasArrived; }
    void SetWMEndSessionMessageHasArrived(bool Value) { FWMEndSessionMessageHasArrived = Value; }
    bool TerminationRequested() const { return FTerminationRequested; }
    void SetTerminationRequested(bool Value) { FTerminationRequested = Value; }
    // The help file and the window's help context.
    const QString &HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString &Value) { FHelpFile = Value; }
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }

private:
    QSplitter *FSplitterTreeView = nullptr;
    QMdiArea *FMDIArea = nullptr;
    QStatusBar *FStatusBar1 = nullptr;
    std::vector<QLabel *> FStatusBar1Panels;
    TFrameToolBars FToolBars;
    std::vector<QToolBar *> FControlBar1;
    TFrameWasteBaskets FWasteBaskets;
    std::vector<QAction *> FMainMenuHeadings;
    TImageList *FimgMenu = nullptr;
    TFramePopupMenus FPopupMenus;
    QTimer *FTimer1 = nullptr;
    int32_t FTimer1Tag = 0;
    TActionUpdater *FActionUpdater = nullptr;
    TMainActions *FActionList = nullptr;
    TVorelStateControl *FVorelStateControl = nullptr;
    TDropDispatcher *FDropDispatcher = nullptr;
    TFileDropTarget *FFileDropTarget = nullptr;
    int32_t FCursorInside = 0;
    bool FAxisLabelsVisible = false;
    QString FLanguage;
    bool FWMEndSessionMessageHasArrived = false;
    bool FTerminationRequested = false;
    QString FHelpFile;
    int32_t FHelpContext = 0;
};
