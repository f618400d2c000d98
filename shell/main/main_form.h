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
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/plot_tools.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_window_parts.h"
#include "shell/main/template_pages/template_pages_part.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <utility>

class TMessageEvent;
class QEvent;
class THistogramSerie;
class TObject;
class TTreeNode;
class QCloseEvent;
class TRichEditMDIChild;
class TfrmImageViewer;
class QMenu;
class QSessionManager;
class QToolButton;
class QTabBar;
class TBrowseItem;
class TExportMenuItem;
struct TDragRecord;
class TPlotMDIChild;
class TPluginFunctionMenuItem;
class TQyvObjectPlot;
class TVorelStateControl;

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
    // A message that would close windows or rebuild the page while a modal dialog is open is
    // posted again once the last one has closed (true: it waits).
    bool WaitForModalDialogs(const TMessageEvent &Message);

    // The data browser (data_browser/) ------------------------------------------------------------
    // The names other folders call on the window; the part does the work.
    void TreeView1DblClick() { DataBrowser().TreeView1DblClick(); }
    void TreeView1EndDrag(QObject *Sender, QObject *Target, int32_t X, int32_t Y)
    {
        DataBrowser().TreeView1EndDrag(Sender, Target, X, Y);
    }
    int32_t TreeView1Compare(const TTreeNode *Node1, const TTreeNode *Node2) const
    {
        return TDataBrowserPart::TreeView1Compare(Node1, Node2);
    }
    bool TreeView1Edited(TTreeNode *Node, QString &S) { return DataBrowser().TreeView1Edited(Node, S); }
    void TreeViewController1Parameter(const QString &ParameterSourceName, const QString &ParameterID,
                                      const QString &ParameterSourceUnit)
    {
        DataBrowser().TreeViewController1Parameter(ParameterSourceName, ParameterID, ParameterSourceUnit);
    }
    void TreeViewController1GetPreferredUnit(const QString &ParameterName, const QString &ParameterID,
                                             const QString &ParameterUnit, QString &UnitToUse)
    {
        DataBrowser().TreeViewController1GetPreferredUnit(ParameterName, ParameterID, ParameterUnit, UnitToUse);
    }
    void TreeViewController1GetParameterNameFromParameterID(const QString &ParameterID, QString &ParameterName)
    {
        DataBrowser().TreeViewController1GetParameterNameFromParameterID(ParameterID, ParameterName);
    }
    static QString GetNameFromParameterID(const QString &ParameterID)
    {
        return TDataBrowserPart::GetNameFromParameterID(ParameterID);
    }
    QString GetPathFromActiveTreeNode(const QString &DefaultPath) const
    {
        return DataBrowser().GetPathFromActiveTreeNode(DefaultPath);
    }
    void popupmenuTreeViewPopup() { DataBrowser().popupmenuTreeViewPopup(); }
    void mmTreeViewClick() { DataBrowser().mmTreeViewClick(); }
    void DiscBrowserGeneralPurposeGetNewPersonalInformation(const QString &fullFileName, bool DeIdentifyEntireFolder,
                                                            bool LastNameOnly, QString &PersonalID, QString &LastName,
                                                            QString &FirstName, bool &makeCopy, bool &keepHistory,
                                                            bool &Continue)
    {
        DataBrowser().DiscBrowserGeneralPurposeGetNewPersonalInformation(fullFileName, DeIdentifyEntireFolder,
                                                                         LastNameOnly, PersonalID, LastName, FirstName,
                                                                         makeCopy, keepHistory, Continue);
    }
    void DiscBrowserGeneralPurposeNewIDsHaveBeenSet(TObject *Sender, bool EntireFolderHasBeenChanged, int32_t IdsFound,
                                                    bool Sucess)
    {
        DataBrowser().DiscBrowserGeneralPurposeNewIDsHaveBeenSet(Sender, EntireFolderHasBeenChanged, IdsFound, Sucess);
    }
    void VeltrascanReader1GetFileName(QString &fullFileName, TObject *SaveObject, bool &Cancel)
    {
        DataBrowser().VeltrascanReader1GetFileName(fullFileName, SaveObject, Cancel);
    }
    void SCGMReader1DisplaySection(const QString &FileName, const QString &Section, const QString &Text)
    {
        DataBrowser().SCGMReader1DisplaySection(FileName, Section, Text);
    }
    void UlvarReader1DisplayTextData(const QString &Text) { DataBrowser().UlvarReader1DisplayTextData(Text); }
    TfrmImageViewer *ImageReader1OpenImageFileEvent(TObject *Sender, const QString &fullFileName)
    {
        return DataBrowser().ImageReader1OpenImageFileEvent(Sender, fullFileName);
    }
    void ExportMenuItemClick(const TExportMenuItem &Item) { DataBrowser().ExportMenuItemClick(Item); }
    QStringList SaveTreeItem(const TBrowseItem &Item, int32_t Mode) { return DataBrowser().SaveTreeItem(Item, Mode); }
    void FreeDiscBrowsers() { DataBrowser().FreeDiscBrowsers(); }
    void AddBrowserPath(const QString &Path) { DataBrowser().AddBrowserPath(Path); }

    // The road of data into plot windows (data_road/) ---------------------------------------------
    // The road's services that other folders ask of the window; the part does the work.
    void UpdateAllMDIChildPlots(bool UpdateOnlySeriesWithChangedParam)
    {
        DataRoad().UpdateAllMDIChildPlots(UpdateOnlySeriesWithChangedParam);
    }
    void OpenFile(QString AFileName, bool OpenAccordingToExtension)
    {
        DataRoad().OpenFile(std::move(AFileName), OpenAccordingToExtension);
    }
    void ResetPartOfFileName() { DataRoad().ResetPartOfFileName(); }
    void ShowDataObjects(const QString &Caption, TGetDataResultList &List, QObject *Target,
                         TGetDataResultType ResultType)
    {
        DataRoad().ShowDataObjects(Caption, List, Target, ResultType);
    }
    void RunImportWizard(const QString &FileName, bool UseClipboard)
    {
        DataRoad().RunImportWizard(FileName, UseClipboard);
    }
    void Save(QObject *SaveObject, bool SaveAs, const QString &StartPath)
    {
        DataRoad().Save(SaveObject, SaveAs, StartPath);
    }
    void ClearAll(bool ShuttingDown) { DataRoad().ClearAll(ShuttingDown); }
    void UpdateDependentHistograms(THistogramSerie *HistogramSerie, double CurrentLimitValue)
    {
        DataRoad().UpdateDependentHistograms(HistogramSerie, CurrentLimitValue);
    }
    void DoDelayedUpdateSeries(bool ReadAgain, bool UpdateOnlySeriesWithChangedParam)
    {
        DataRoad().DoDelayedUpdateSeries(ReadAgain, UpdateOnlySeriesWithChangedParam);
    }
    void RefreshTreeView(const QString &FullFileName) { DataRoad().RefreshTreeView(FullFileName); }

    // The bedside (bedside/): patients, collect programs and their values, in TBedsidePart; the
    // window keeps its doors for other programs (bedside/outside_calls.cpp) ----------------------
    // A file name handed over by a second start or another program: opened as a whole name;
    // one that names nothing, or is longer than any path, is said at once; a failure is shown
    // and changes nothing else.
    void WMCopyData(const QString &Text);

    // Template pages and patient tabs (template_pages/): what other folders ask of them ------------
    void UpdateTemplatePage(int32_t PageNo) { TemplatePages().UpdateTemplatePage(PageNo); }
    void SaveCurrentTab() { TemplatePages().SaveCurrentTab(); }
    void CreateNewTab() { TemplatePages().CreateNewTab(); }
    void DeleteCurrentTab() { TemplatePages().DeleteCurrentTab(); }
    void UpdateJuxParameters() { TemplatePages().UpdateJuxParameters(); }
    void IdleDetector1IdleTimeout() { TemplatePages().IdleDetector1IdleTimeout(); }
    void TabControlPatientsPageChange(const QTabBar &Sender, int Index)
    {
        TemplatePages().TabControlPatientsPageChange(Sender, Index);
    }
    void PatientManager1ActivePatientsChanged() { TemplatePages().PatientManager1ActivePatientsChanged(); }
    void FillTemplateMenu() { TemplatePages().FillTemplateMenu(); }
    void popupJUXPopup() { TemplatePages().popupJUXPopup(); }
    void ReloadCurrent1Click() { TemplatePages().ReloadCurrent1Click(); }
    const QString &GetTemplatePath() const { return TemplatePages().TemplatePath(); }
    // Appends a missing trailing "/".
    void SetTemplatePath(const QString &Value) { TemplatePages().SetTemplatePath(Value); }
    // The window's own, which the patient folders' names follow (the data browser's dialogs,
    // the settings).
    TCompatibility GetCompatibility() const { return FCompatibility; }
    void SetCompatibility(TCompatibility Value) { FCompatibility = Value; }

    // The child windows (children/): what the plot windows, rich-text windows and web pages ask --
    TPlotMDIChild *CreateMDIChild(int32_t PlotUndoHandle = 0) { return ChildWindows().CreateMDIChild(PlotUndoHandle); }
    TPlotMDIChild *GetActivePlotChild() const { return ChildWindows().GetActivePlotChild(); }
    void BroadCastAllSimple(uint32_t TheMsg, intptr_t WParam, intptr_t LParam)
    {
        ChildWindows().BroadCastAllSimple(TheMsg, WParam, LParam);
    }
    void SetCurrentTool(TPlotTools Value) { ChildWindows().SetCurrentTool(Value); }
    TPlotTools GetCurrentTool() const { return ChildWindows().GetCurrentTool(); }
    void ShowOptionsDlg(int32_t Page) { ChildWindows().ShowOptionsDlg(Page); }
    void SyncAllMarkings(QObject *Sender, double FirstXValue, double LastXValue, bool IsMarked)
    {
        ChildWindows().SyncAllMarkings(Sender, FirstXValue, LastXValue, IsMarked);
    }
    void actionPlotDeleteSeriesExecutePlotTarget(QObject *Sender, TQyvObjectPlot *Plot)
    {
        ChildWindows().actionPlotDeleteSeriesExecutePlotTarget(Sender, Plot);
    }
    void actionPlotDeletePointsExecute() { ChildWindows().actionPlotDeletePointsExecute(); }
    TRichEditMDIChild *OpenRichTextFile(const QString &FileName) { return ChildWindows().OpenRichTextFile(FileName); }
    void btnRTFSaveClick(QObject *Sender) { ChildWindows().btnRTFSaveClick(Sender); }
    void comboRTFFontNameChange(QObject *Sender) { ChildWindows().comboRTFFontNameChange(Sender); }
    void UpdateToolbarRichTextVisibility() { ChildWindows().UpdateToolbarRichTextVisibility(); }
    void Notification(QObject *AComponent, TChildWindowsPart::TOperation Operation)
    {
        ChildWindows().Notification(AComponent, Operation);
    }
    void InternetPageBrowser1GetPage(TObject *Sender, const QString &URL)
    {
        ChildWindows().InternetPageBrowser1GetPage(Sender, URL);
    }
    bool ChangeAVIFile(const QString &FileName, int32_t NewFrame)
    {
        return ChildWindows().ChangeAVIFile(FileName, NewFrame);
    }
    void ShowVideoFrameNo(const QString &Caption, const QString &FileName, int32_t Frame)
    {
        ChildWindows().ShowVideoFrameNo(Caption, FileName, Frame);
    }
    // Tests see what was asked of this window, by request name and argument, before the work
    // is done; the program leaves it empty.
    std::function<void(const QString &Request, const QVariant &Argument)> RequestRecorder;
    // A drag from the tree whose selected node carries data, or from a plot control.
    bool FormDragOver(QObject *Source) const;

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    // Runs the close query and the close once; a request while they run is ignored.
    void closeEvent(QCloseEvent *Event) override;
    // Status tips go through ApplicationHint.
    bool event(QEvent *Event) override;

private:
    void BuildFrame();
    void BuildActions();
    void CreateComponents();

    TCompatibility FCompatibility = compPLEXA;
};
