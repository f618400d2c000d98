#pragma once

// The main window in its parts; each folder of shell/main holds one of them:
//
//   +-- TfrmMain: the frame (frame/), holding the parts ----------------------------------+
//   | menu bar and tool bars: one table per menu in commands/ (its entries and handlers)  |
//   +---+----------------------+----------------------------------------------------------+
//   | p | data browser         | work area: the child windows                             |
//   | a | (data_browser/):     |   plot windows, filled by the data road (data_road/):    |
//   | t | the tree, its        |   opening, import, paste, save, undo, the series'        |
//   | i | browsers and the     |   updates                                                |
//   | e | readers behind them  |   rich-text, web and video windows (children/)           |
//   | n |                      |                                                          |
//   | t |                      |                                                          |
//   | s |                      |                                                          |
//   +---+----------------------+----------------------------------------------------------+
//   | template tabs (template_pages/): the template's pages and the idle return           |
//   +-------------------------------------------------------------------------------------+
//   | status bar                                                                          |
//   +-------------------------------------------------------------------------------------+
//   The patient tabs on the left are template_pages/ too; behind them, without a window of
//   their own, the bedside (bedside/): the patients, their collection channels and collect
//   programs, and the values they send. The frame's own are the menus, tool bars, pop-ups and
//   actions, the splitter, the work area's MDI area, the status bar, the caption timer and the
//   settings store.

#include "core/browse/get_data_result.h"
#include "core/environment/compatibility.h"
#include "platform/base/tdatetime.h"
#include "shell/main/children/video_state.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_window_parts.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QTreeWidgetItem;
class THistogramSerie;
class TMenuItem;
class TMonitorMenuItem;
class TMessageEvent;
class TObject;
class TTreeNode;
class TfrmImportWizard;
class QCloseEvent;
class TRichEditMDIChild;
class TfrmImageViewer;
class QMenu;
class QSessionManager;
class QToolButton;
class QMdiSubWindow;
class QTabBar;
class QTreeWidget;
class TBrowseItem;
class TExportMenuItem;
class TDiscBrowser;
struct TDragRecord;
class TPlotMDIChild;
class TPluginFunctionMenuItem;
class TQyvObjectPlot;
class TTemplateMenuItem;
class TTreeBranchBrowser;
class TStaticPatient;
class TConnection;
class TVorelStateControl;
class TVideoMenuItem;
class TfrmINetBrowser;

// The program's main window: an MDI frame of plot windows with the data browser on its left,
// the tabs of patients and template pages, the tool bars, and the non-visual components that
// the rest of the program reaches through it.
class TfrmMain : private TMainWindowParts, public QMainWindow
{
public:
    explicit TfrmMain(QWidget *Parent = nullptr);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    // The message that updates the series (wParam: re-read, lParam: only changed series).
    static constexpr uint32_t WMUpdateSeriesMessage = 1128;
    // The template's active page changed (wParam: the page before) / its page list changed.
    static constexpr uint32_t WMTemplatePageChangedMessage = 1130;
    static constexpr uint32_t WMTemplateChangedMessage = 1131;

    // The parts ------------------------------------------------------------------------------------
    TFramePart &Frame() const { return *FFrame; }
    TDataBrowserPart &DataBrowser() const { return *FDataBrowser; }
    TDataRoadPart &DataRoad() const { return *FDataRoad; }
    TBedsidePart &Bedside() const { return *FBedside; }
    TTemplatePagesPart &TemplatePages() const { return *FTemplatePages; }
    TChildWindowsPart &ChildWindows() const { return *FChildWindows; }

    // The frame (frame/): its events, outside messages, drops, the session's end, closing ---------
    // The frame holds these and the window's own state (the close's, the paste availability, the
    // automation host, the end of the session and SIGTERM); here what other folders call by the
    // window's name.
    bool tbtnWasteBasketDragOver(QToolButton &Sender, const TDragRecord *Drag)
    {
        return Frame().tbtnWasteBasketDragOver(Sender, Drag);
    }
    void ApplicationHint(const QString &Hint) { Frame().ApplicationHint(Hint); }
    void FillMathPluginMenus() { Frame().FillMathPluginMenus(); }
    void MathFunctionClick(const TPluginFunctionMenuItem &Item) { Frame().MathFunctionClick(Item); }
    void ExternalMonitorStateChanged(int32_t Channel, bool IsCollecting)
    {
        Frame().ExternalMonitorStateChanged(Channel, IsCollecting);
    }
    void WMEndSession(QSessionManager *Manager) { Frame().WMEndSession(Manager); }
    bool UpdatePasteAvailability() { return Frame().UpdatePasteAvailability(); }
    void Timer1Timer() { Frame().Timer1Timer(); }
    bool FormCloseQuery() { return Frame().FormCloseQuery(); }
    TVorelStateControl *GetVorelStateControl() const { return Frame().VorelStateControl(); }
    bool GetPatientSupport() const;
    // Keeps the edition's patient support, whatever is given.
    void SetPatientSupport(bool Value);
    // The tool-bar area's pop-up.
    QMenu *createPopupMenu() override;

    // The data browser (data_browser/) ------------------------------------------------------------
    // A node carrying a variable opens as if dragged onto the main window.
    void TreeView1DblClick();
    // The end of a drag from the tree: onto the tree a move of nodes; onto the work area, a plot
    // window, a plot control or a web page the item's data are shown there; elsewhere nothing.
    void TreeView1EndDrag(QObject *Sender, QObject *Target, int32_t X, int32_t Y);
    // A drag from Source over the tree point (X, Y): accepted on a node that takes it.
    bool TreeView1DragOver(QObject *Source, int32_t X, int32_t Y);
    void TreeView1Expanding(TTreeNode *Node);
    void TreeView1Collapsing(TTreeNode *Node);
    // The tree's order: by level, then by caption (ordinal, case-sensitive); top folders keep
    // theirs; nodes without an item compare equal.
    int32_t TreeView1Compare(const TTreeNode *Node1, const TTreeNode *Node2) const;
    bool TreeView1Editing(TTreeNode *Node);
    // The node's new text S: renamed through its browser, or S set back when refused; answers
    // whether the rename took.
    bool TreeView1Edited(TTreeNode *Node, QString &S);
    void TreeView1KeyDown(int Key);
    void TreeView1MouseDown(Qt::MouseButton Button, int32_t X, int32_t Y);
    // The tree view controller asks about the parameters it reads.
    void TreeViewController1Parameter(const QString &ParameterSourceName, const QString &ParameterID,
                                      const QString &ParameterSourceUnit);
    void TreeViewController1GetPreferredUnit(const QString &ParameterName, const QString &ParameterID,
                                             const QString &ParameterUnit, QString &UnitToUse);
    void TreeViewController1GetParameterNameFromParameterID(const QString &ParameterID, QString &ParameterName);
    static QString GetNameFromParameterID(const QString &ParameterID);
    // The folder of the selected node's item (a top folder's with "/"), else DefaultPath.
    QString GetPathFromActiveTreeNode(const QString &DefaultPath) const;
    // The menus of the tree: the item's actions and its "New" entries, rebuilt as they open.
    void popupmenuTreeViewPopup();
    void mmTreeViewClick();
    void AddTreeItemActionEntries();
    void AddNewObjectEntries();
    void PerformItemActionClick(TObject *Sender);
    void CreateNewObjectClick(TObject *Sender);
    // The general-purpose browser's handlers, shared by the active-patients browser and every
    // added branch.
    void DiscBrowserGeneralPurposeCreateNewCommentFile(const QString &Path, QString &NewCommentFileName);
    void DiscBrowserGeneralPurposeCreateNewPatient(const QString &Path, QString &NewPatientFileName);
    void DiscBrowserGeneralPurposeGetCanFileBeDeidentified(TObject *Sender, const QString &fullFileName,
                                                           bool &CanFileBeDeidentified);
    void DiscBrowserGeneralPurposeGetNewPersonalInformation(const QString &fullFileName, bool DeIdentifyEntireFolder,
                                                            bool LastNameOnly, QString &PersonalID, QString &LastName,
                                                            QString &FirstName, bool &makeCopy, bool &keepHistory,
                                                            bool &Continue);
    void DiscBrowserGeneralPurposeGetRenameEntireFolder(TObject *Sender, const QString &fullFileName,
                                                        bool &EntireFolderShouldGetNewID);
    // Raises when the key file of a kept history cannot be written, so the change counts as failed.
    void DiscBrowserGeneralPurposeDeidentifyFile(bool createCopy, bool keepHistory, const QString &fullFileName,
                                                 const QString &newPersonalID, const QString &newLastName,
                                                 const QString &newFirstName, bool &overrideDefault);
    void DiscBrowserGeneralPurposeNewIDsHaveBeenSet(TObject *Sender, bool EntireFolderHasBeenChanged, int32_t IdsFound,
                                                    bool Sucess);
    void DiscBrowserGeneralPurposeRegisterPatient(const QString &PatientFullFileName, bool DoRegister);
    // Moves the patient's folder into the archive's, or the database's, folder; a folder of that
    // name there is never merged with it.
    void DiscBrowserGeneralPurposeArchivePatient(const QString &PatientFullFileName);
    void DiscBrowserGeneralPurposeMovePatientToDatabase(const QString &PatientFullFileName);
    void DiscBrowserGeneralPurposeRenameFileEvent(const QString &OldFullFileName, const QString &NewFullFileName);
    void VeltrascanReader1GetFileName(QString &fullFileName, TObject *SaveObject, bool &Cancel);
    void SCGMReader1DisplaySection(const QString &FileName, const QString &Section, const QString &Text);
    void UlvarReader1DisplayTextData(const QString &Text);
    // A new image viewer, following the current tool, opens the file.
    TfrmImageViewer *ImageReader1OpenImageFileEvent(TObject *Sender, const QString &fullFileName);
    void ExportMenuItemClick(const TExportMenuItem &Item);
    // Mode 0 copies the item's files into a folder the user chooses; mode 1 answers them.
    QStringList SaveTreeItem(const TBrowseItem &Item, int32_t Mode);
    const std::vector<std::unique_ptr<TDiscBrowser>> &GetDiscBrowsers() const;

    // The road of data into plot windows (data_road/) ---------------------------------------------
    // With true, the plot windows whose series need redrawing recalculate their axes and repaint
    // series and axes only, and the marks are cleared; with false, every plot window
    // recalculates and repaints.
    void UpdateAllMDIChildPlots(bool UpdateOnlySeriesWithChangedParam);
    // After a write to FileName: every plot that shows a series of it reads it again now.
    void ShowFileInEveryPlot(const QString &FileName);
    // Opens a file or folder given by name; a name that exists neither whole nor joined to the
    // part carried from the last call is carried to the next one. A carried part that a name
    // existing by itself or an absolute path does not continue names nothing and is reported.
    // Errors reach the caller with the readers' switches reset.
    void OpenFile(QString AFileName, bool OpenAccordingToExtension);
    void ResetPartOfFileName();
    // The names of one batch (the command line) in order, each failure reported on its own; a
    // part that no later name completed is reported once at the end.
    void OpenFiles(const QStringList &Names);
    // Shows what a data request delivered on Target (a plot control, a plot window, or else a
    // new plot window); the objects are taken out of List.
    void ShowDataObjects(const QString &Caption, TGetDataResultList &List, QObject *Target,
                         TGetDataResultType ResultType);
    // A comment that no plot window takes: a file in its rich-text window, bytes without a file
    // and a text summary (read-only) in new ones.
    void ShowCommentInRichTextWindow(const TObject &Comment);
    // A whole saved plot in a new plot window.
    void ShowSavedPlot(const QString &Caption, TGetDataResultList &List);
    // The import wizard for a file or the clipboard; its series go into a new plot window.
    void RunImportWizard(const QString &FileName, bool UseClipboard);
    // Saves SaveObject when it is a rich-text window, else the active child: a rich-text window
    // saves itself, a plot window the series chosen from it or the entire plot, the save dialog
    // starting at StartPath. Nothing while the series chooser is open; failures: "Could not save".
    void Save(QObject *SaveObject, bool SaveAs, const QString &StartPath);
    // Closes every child, empties the history as far as the template allows and the analyzer's
    // caches, and (unless shutting down) rebuilds the data browser. A child that stays open (it
    // refused, or holds unsaved work while not shutting down) keeps the history as it is.
    void ClearAll(bool ShuttingDown);
    void UpdateDependentHistograms(THistogramSerie *HistogramSerie, double CurrentLimitValue);
    // Asks for an update of the series through the message queue; a burst does the work once.
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam);
    void RefreshTreeView(const QString &FullFileName);
    // The open import wizard, or nullptr.
    TfrmImportWizard *GetImportWizard() const;

    // The bedside (bedside/): patients, collect programs and their values -------------------------
    // Enters a value for the patient with that ID into the history window's online data; does
    // not redraw (callers ask for DoDelayedUpdateSeries).
    void NewRemoteDataPoint(const QString &PatientID, const QString &parameter, const QString &MeasurementPlace,
                            const QString &parameterUnit, TDateTime time, double YValue);
    // A record delimiter at Level for the patient with that ID; does not redraw either.
    void NewRemoteDataDelimiterPoint(const QString &PatientID, const QString &parameter, const QString &parameterUnit,
                                     TDateTime time, int32_t Level);
    // Values of a collection channel, entered for its patient; a value of an unknown channel is
    // dropped.
    void NewDataPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit, TDateTime time,
                      double YValue);
    void NewDataDelimiterPoint(int32_t ChannelIndex, const QString &parameter, const QString &parameterUnit,
                               TDateTime time, int32_t Level);
    // A collect program's value through either patient manager: entered for the patient (a
    // delimiter at its value rounded half to even), then handed to the TCP export; dropped
    // without a patient.
    void PatientManager1ExternalData(TObject *Sender, TStaticPatient *aPatient, const QString &parameter,
                                     const QString &parameterUnit, TDateTime time, double Value, bool IsDelimiter);
    // Starts the collect program registered for the connection's monitor on a new channel of the
    // patient; a failure is shown, the channel freed and the options opened on the external
    // devices. Whether the program was started.
    bool StartExternalCollect(TStaticPatient *Patient, const TConnection &Connection, bool AutostartHidden);
    // A monitor entry: its collect program starts for the patient, or, when it collects already,
    // the program is asked to show itself; then every monitor entry leaves the pop-up.
    void MonitorMenuItemClick(TMonitorMenuItem &Item);
    // A patient moved: its collect programs are aborted, and at a new location every connection
    // there with a port and a monitor starts its program hidden.
    void PatientManager1PatientLocationChanged(TObject *Sender, TStaticPatient *Patient, const QString &OldLocation);
    // The "Active Connections" action follows the channels: off without one (image 37), else on
    // with image 37 while all is well and 38 otherwise; a problem flashes 38 and 39 in turn.
    void CollectChannelsVisualizer1SystemOKChanged(TObject *Sender);
    void CollectChannelsVisualizer1ProblemFlash(TObject *Sender);
    // A file name handed over by a second start or another program: opened as a whole name;
    // one that names nothing, or is longer than any path, is said at once; a failure is shown
    // and changes nothing else.
    void WMCopyData(const QString &Text);
    void InternalPatientKeyDB1FillStaticPatientWithInfo(const QString &DataLocation, TStaticPatient &aStaticPatient,
                                                        bool &boolValid);
    // Whether the key file was written.
    bool InternalPatientKeyDB1StoreStaticPatient(TStaticPatient &theStaticPatient);
    void PatientManager1GetPatientLocation(TStaticPatient *aStaticPatient, QString &Location);
    // The location dialog over the locations that are free; whether one was chosen.
    bool ChoosePatientLocation(TStaticPatient *Patient, QString &Location);
    // The patients activated before the history window existed (those of the last run, at the
    // start) choose their beds now, which starts their monitors' collect programs.
    void ChooseAwaitedPatientLocations();
    // The care-event dialog for the patient, its episodic points then entered into the open plots.
    void EnterCareEvents(const TStaticPatient &Patient, bool OnceOnly);

    // Template pages and patient tabs (template_pages/) -------------------------------------------
    // The template's page list (1131) or active page (1130) changed; both wait for the motor and
    // the undo list, and give way to a later one of the other kind.
    void WMUpdateTemplateTabs(const TMessageEvent &Message);
    void WMUpdateTemplatePage(const TMessageEvent &Message);
    // One template tab per page, captioned with the page's name.
    void UpdateTabsForJux();
    // The tab's colours and font: blue with black text in the window's serif type, one size up.
    void SetDefaultFormatForTab(QTabBar &Bar, int Index);
    // The motor's series from the recipes, and the idle return as the template asks.
    void UpdateJuxParameters();
    // The revert window counts down; its OK asks about unsaved work (unanswered, it is kept
    // beside the page) and reloads the template.
    void IdleDetector1IdleTimeout();
    // Every child closed, then the page's plot windows made (-1 stands for page 0).
    void UpdateTemplatePage(int32_t PageNo);
    // The plot windows replace the parts of the active page.
    void SaveCurrentTab();
    void CreateNewTab();
    void DeleteCurrentTab();
    // Before a tab of either bar takes over: the page is saved when it is left.
    void TabControlPatientsPageChange(const QTabBar &Sender, int Index);
    void TabSetTemplatePageChanged(int Index);
    void TabControlPatientsPageChanged(int Index);
    // One patient tab per active patient of the main manager, the focused one selected.
    void PatientManager1ActivePatientsChanged();
    void PatientManager1FocusedPatientChanged();
    void PatientManager1PatientRegistrationNoChanged(const TStaticPatient *Patient);
    // One entry per ".jux" file of the template folder in the Templates menu and in popupJUX.
    void FillTemplateMenu();
    void popupJUXPopup();
    void TemplateMenuItemClick(const TTemplateMenuItem &Item);
    void ReloadCurrent1Click();
    // The pages read again from the file (not while the template settings dialog exists, nor
    // when the user keeps unsaved work); then the default page, or the one shown before.
    void actionJuxReloadCurrentExecute();
    void ReloadTemplatePages();
    // The tree's width and the splitter follow the tree's visibility.
    void SplitterTreeViewMoved();
    const QString &GetTemplatePath() const;
    // Appends a missing trailing "/".
    void SetTemplatePath(const QString &Value);
    TCompatibility GetCompatibility() const { return FCompatibility; }
    void SetCompatibility(TCompatibility Value) { FCompatibility = Value; }

    // The child windows (children/): making and finding them, rich text, web and video ------------
    // A new plot window, empty: the axes and series its plot was made with are removed. A
    // PlotUndoHandle above 0 is the one the window carries (see TPlotMDIChild).
    TPlotMDIChild *CreateMDIChild(int32_t PlotUndoHandle = 0);
    // The work area's current child: the one last active, also while another window of the
    // program (the history window, a dialog) is in front; nullptr without one.
    QMdiSubWindow *GetActiveMDIChild() const;
    // The active child when it is a plot window, else nullptr.
    TPlotMDIChild *GetActivePlotChild() const;
    // Sends the message to every control of every child window, at once.
    void BroadCastAllSimple(uint32_t TheMsg, intptr_t WParam, intptr_t LParam);
    // Choosing the current tool again gives the pointer; every follower then applies the tool.
    void SetCurrentTool(TPlotTools Value);
    TPlotTools GetCurrentTool() const { return FCurrentTool; }
    // Opens the options dialog at page Page: the one way into it.
    void ShowOptionsDlg(int32_t Page);
    // Every plot window but Sender marks [FirstXValue, LastXValue] when IsMarked, else unmarks.
    void SyncAllMarkings(QObject *Sender, double FirstXValue, double LastXValue, bool IsMarked);
    // Deleting the selected series of Plot, and the points inside the marking rectangle of the
    // active plot.
    void actionPlotDeleteSeriesExecutePlotTarget(QObject *Sender, TQyvObjectPlot *Plot);
    void actionPlotDeletePointsExecute();
    // Tests see what was asked of this window, by request name and argument, before the work
    // is done; the program leaves it empty.
    std::function<void(const QString &Request, const QVariant &Argument)> RequestRecorder;
    // Frees the added branch browsers (the first first) and refreshes the tree.
    void FreeDiscBrowsers();
    // Adds a disc branch for Path (a "/" appended when missing), wired like the general-purpose
    // browser. The tree is not rebuilt; callers start it afresh.
    void AddBrowserPath(QString Path);
    // Takes that branch out of DiscBrowsers and frees it, the tree started afresh without it;
    // false when it is none of them.
    bool RemoveDiscBrowser(const TTreeBranchBrowser *Browser);
    // A drag from the tree whose selected node carries data, or from a plot control.
    bool FormDragOver(QObject *Source) const;
    // Work that exists nowhere else: plot windows with their marks, text windows with a changed
    // text, in the window list's order, and the name a question gives each.
    std::vector<QMdiSubWindow *> WindowsWithUnsavedWork() const;
    static QString UnsavedWorkName(const QMdiSubWindow &Child);
    // Asked once, before a step that closes every window: "Save changes to …?" naming each
    // window with such work. Yes saves each (a plot whole, through the save dialog), No drops
    // the work, Cancel keeps it; false when the work is kept (Cancel, or a save not made) and
    // the step must stop. Unanswered for TimeoutMs (0: no limit), the question counts as Cancel.
    bool ReleaseUnsavedWork(int TimeoutMs = 0);
    // The rich-text window that shows exactly that file comes to the front; else a new one opens
    // it. A file that cannot be read raises its error and leaves no window.
    TRichEditMDIChild *OpenRichTextFile(const QString &FileName);
    // A new, empty rich-text window.
    TRichEditMDIChild *CreateRichEditChild();
    // Every button of the rich-text tool bar: the active child does what Sender stands for.
    void btnRTFSaveClick(QObject *Sender);
    // The font name, size and colour fields of the rich-text tool bar.
    void comboRTFFontNameChange(QObject *Sender);
    // The bar shows while its view action is checked and a rich-text window exists or a plot
    // window's comment editor is open.
    void UpdateToolbarRichTextVisibility();
    // Whether some child other than Leaving is a rich-text window or a plot window with its
    // comment editor open.
    bool RichTextBarWanted(const QObject *Leaving) const;
    enum TOperation : uint8_t { opInsert, opRemove };
    // A child window was made or is going.
    void Notification(QObject *AComponent, TOperation Operation);
    // A new, empty web browser window; nullptr when the web engine's module cannot be loaded
    // or no more windows can be made, which the user is told unless a page asked for the window
    // (Quiet: a page may ask any number of times).
    TfrmINetBrowser *CreateWebBrowserChild(bool Quiet = false);
    // A page item opened: the web window whose control is the current drop target goes to URL,
    // else a new one.
    void InternetPageBrowser1GetPage(TObject *Sender, const QString &URL);
    // The player's file closed, then FileName opened at NewFrame in the video viewer, which is
    // sized to the video until the user sizes it; a missing file repaints the viewer, an empty
    // name closes it. Whether the file exists and the media module could be loaded (the user is
    // told when not); failures of the player are ignored.
    bool ChangeAVIFile(const QString &FileName, int32_t NewFrame);
    // Frame of FileName in the video viewer (made when missing), captioned Caption.
    void ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame);
    TVideoState GetVideoState() const;
    void SetVideoState(TVideoState Value);
    // A patient's video camera in the monitors menus: nothing happens.
    void VideoCameraMenuItemClick(TVideoMenuItem &) {}

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    // Runs the close query and the close once; a request while they run is ignored.
    void closeEvent(QCloseEvent *Event) override;
    // Status tips go through ApplicationHint.
    bool event(QEvent *Event) override;

private:
    // The frame's close forgets the children's unsaved work it names in the log.
    friend class TFramePart;
    void BuildFrame();
    void BuildActions();
    void CreateComponents();
    void WireDataBrowser();
    // The browsers', readers' and patient components' events to this window's handlers.
    void WireComponentHandlers();
    // Moves the patient's folder into Folder under its own name, then rebuilds the data browser.
    void MovePatientFolderInto(const QString &PatientFullFileName, const QString &Folder);
    // The plot control, plot window or main window a drop on Widget stands for; else nullptr.
    QObject *DropTargetOf(QObject *Widget);
    void WMUpdateSeries(const TMessageEvent &Message);
    // The template tabs, the patient tabs, the idle return and the template menus.
    void WireTemplateTabs();
    // Every child closed and released, the last first; a child that refuses stays, and so,
    // with KeepUnsavedWork, does one holding unsaved work. The children that stayed.
    std::vector<QMdiSubWindow *> CloseAndReleaseChildren(bool KeepUnsavedWork);
    // Saves one child's unsaved work; false when it was not saved (said, unless cancelled).
    bool SaveUnsavedWork(QMdiSubWindow &Child);
    // A close nobody answers: the log names each window whose work goes, which then closes.
    void LogAndForgetUnsavedWork(const QString &Why);
    // Whether the template controller has been given its motor and undo list.
    bool TemplateReady() const;
    // The channels' status on the "Active Connections" action and its pop-up.
    void SetUpCollectChannelsVisualizer();
    // The readers' and the general-purpose browser's switches while a file opens by name.
    void SetOpenFileSwitches(bool Opening, bool OpenAccordingToExtension);
    // A file no reader delivered data for: an own file is damaged and said to be, any other goes
    // to the import wizard.
    void ImportUnreadFile(const QString &FullFileName);
    // "No such file" for a carried name part, which is then forgotten.
    void ReportLeftoverPartOfFileName();
    // A browser's menu entry as one action shown in Menu and in PopupMenu.
    void AddBrowserMenuEntry(std::unique_ptr<TMenuItem> Item, QMenu *Menu, QMenu *PopupMenu,
                             const std::function<void(TObject *)> &Click);
    // The plot window's splitter and end tell the rich-text tool bar.
    void WireRichTextBarTo(TPlotMDIChild &Child);
    // Every plot window and image viewer applies the current tool.
    void UpdateFollowersTool();

    TPlotTools FCurrentTool = ptPointer;
    TCompatibility FCompatibility = compPLEXA;
    bool FPatientSupport = true;
};
