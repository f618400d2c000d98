#pragma once

#include <QChar>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QObject;
class QSplitter;
class TActivePatientsBrowser;
class TBrowseItem;
class TCategoryPool;
class TDataBrowserTree;
class TDiscBrowser;
class TExportMenuItem;
class TFileInterprenter;
class TImageList;
class TInternalPatientKeyDB;
class TInternetPageBrowser;
class TMenuItem;
class TObject;
class TPatientManager;
class TReaderSet;
class TTreeBranchBrowser;
class TTreeNode;
class TTreeViewController;
class TTreeWidgetAdapter;
class TUnitConverter;
class TfrmImageViewer;
class TfrmMain;
enum TCompatibility : uint8_t;
enum TUndetectableValues : uint8_t;

// The data browser: the tree on the window's left, its browsers and the readers behind them, and
// what the window does when the person works in the tree or a browser or reader asks. The
// components are the window's (Qt parents); the part names them, and owns the tree's adapter and
// the added branches.
class TDataBrowserPart
{
public:
    explicit TDataBrowserPart(TfrmMain &Window);
    ~TDataBrowserPart();
    TDataBrowserPart(const TDataBrowserPart &) = delete;
    TDataBrowserPart &operator=(const TDataBrowserPart &) = delete;

    // The window makes the part's components in these steps, each at its place among its own.
    // The tree in Splitter, with its adapter and its pictures (a component of the window).
    void BuildTree(QSplitter &Splitter);
    void CreateReaders();
    // Off and writable until the settings say.
    void CreateGeneralPurposeBrowser();
    // The patients branch (database and online on, archive off until the settings say) and the
    // internet pages' branch.
    void CreatePatientAndPageBrowsers(TInternalPatientKeyDB *KeyDB, TPatientManager *Manager, TPatientManager *Archive);
    // Made after the browsers, so that it lists them all.
    void CreateTreeViewController(TUnitConverter *UnitConverter);
    // The browsers' and readers' events to the part's handlers; before the settings add the
    // branches, which take the general browser's handlers.
    void WireHandlers();
    // The tree's, its controller's and its menus' events, once the window's menus exist.
    void WireTree();
    // The window goes: an in-place edit still open commits with nothing to rename.
    void IgnoreTreeEdits();
    // The tree's nodes refer to the browsers' items: the controller lets go of the tree first,
    // then the added branches go.
    void ReleaseBranches();
    // The adapter's hold on the tree goes before the tree does.
    void ReleaseTreeViewAdapter();

    TDataBrowserTree &TreeView1() const { return *FTreeView1; }
    TTreeWidgetAdapter *TreeViewAdapter() const { return FTreeViewAdapter.get(); }
    TTreeViewController &TreeViewController1() const { return *FTreeViewController1; }
    TReaderSet &Readers() const { return *FReaders; }
    TFileInterprenter *FileInterprenter1() const;
    TDiscBrowser &DiscBrowserGeneralPurpose() const { return *FDiscBrowserGeneralPurpose; }
    TActivePatientsBrowser *ActivePatientsBrowser1() const { return FActivePatientsBrowser1; }
    TInternetPageBrowser &InternetPageBrowser1() const { return *FInternetPageBrowser1; }

    // The tree built afresh from the browsers.
    void RebuildTree();
    // The tree's repaints held back while several branches change at once, and let go again.
    void HoldTreeUpdates(bool Held);

    // The branches added to the tree by the settings and the user, each wired like the
    // general-purpose browser.
    const std::vector<std::unique_ptr<TDiscBrowser>> &DiscBrowsers() const { return FDiscBrowsers; }
    // Frees the added branch browsers (the first first) and refreshes the tree.
    void FreeDiscBrowsers();
    // Adds a disc branch for Path (a "/" appended when missing), wired like the general-purpose
    // browser; false, adding nothing, when a branch shows that folder already. The tree is not
    // rebuilt; callers start it afresh.
    bool AddBrowserPath(QString Path);
    // The added branch that shows that folder, else nullptr.
    TDiscBrowser *BranchAt(const QString &Path) const;
    // The branch for that folder, added when there is none, selected in the tree. Path is a
    // copy: the tree's rebuild frees the item it may come from.
    void ShowBranch(QString Path);
    // Takes that branch out of DiscBrowsers and frees it, the tree started afresh without it;
    // false when it is none of them.
    bool RemoveDiscBrowser(const TTreeBranchBrowser *Browser);

    // The settings the browsers and readers share.
    // Every reader of measured values and the saved files' writer treat undetectable values
    // alike; the analyzer's files tell what they are set to.
    void SetUndetectableValues(TUndetectableValues Value);
    TUndetectableValues UndetectableValues() const;
    // The analyzer's delay before its results count (in days).
    double AnalysisDelay() const;
    void SetAnalysisDelay(double Days);
    // The care events' reader reads its events into the categories of Pool.
    void SetCareEventCategoryPool(TCategoryPool *Pool);
    // The folder of the analyzer's settings file.
    void SetAnalyzerSettingsFolder(const QString &Folder);
    // The general-purpose browser and every added branch read files as Value says.
    void SetCompatibility(TCompatibility Value);
    // The patients branch's database and archive folders.
    void SetPatientFolders(const QString &Database, const QString &Archive);
    // The internet pages' branch and the CD drive it reads.
    bool InternetEnabled() const;
    void SetInternetEnabled(bool Enabled);
    QChar CDLetter() const;
    void SetCDLetter(QChar Letter);

    // Where the last drag from the tree ended, while its data are shown there (Show runs with
    // Target as that place).
    QObject *DragAndDropTarget() const { return FDragAndDropTarget; }
    void WhileDroppedOn(QObject *Target, const std::function<void()> &Show);
    // The plot control, plot window or main window a drop on Widget stands for; else nullptr.
    QObject *DropTargetOf(QObject *Widget) const;

    // The tree's events ----------------------------------------------------------------------------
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
    static int32_t TreeView1Compare(const TTreeNode *Node1, const TTreeNode *Node2);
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

    // The readers' questions and the export menu --------------------------------------------------
    void VeltrascanReader1GetFileName(QString &fullFileName, TObject *SaveObject, bool &Cancel);
    void SCGMReader1DisplaySection(const QString &FileName, const QString &Section, const QString &Text);
    void UlvarReader1DisplayTextData(const QString &Text);
    // A new image viewer, following the current tool, opens the file.
    TfrmImageViewer *ImageReader1OpenImageFileEvent(TObject *Sender, const QString &fullFileName);
    void ExportMenuItemClick(const TExportMenuItem &Item);
    // Mode 0 copies the item's files into a folder the user chooses; mode 1 answers them.
    QStringList SaveTreeItem(const TBrowseItem &Item, int32_t Mode);

private:
    // A browser's menu entry as one action shown in Menu and in PopupMenu.
    void AddBrowserMenuEntry(std::unique_ptr<TMenuItem> Item, QMenu *Menu, QMenu *PopupMenu,
                             const std::function<void(TObject *)> &Click);
    void AddTreeItemActionEntries();
    void AddNewObjectEntries();
    void PerformItemActionClick(TObject *Sender);
    void CreateNewObjectClick(TObject *Sender);
    // Moves the patient's folder into Folder under its own name, then rebuilds the data browser.
    void MovePatientFolderInto(const QString &PatientFullFileName, const QString &Folder);
    // The handlers the general-purpose and the active-patients browser take.
    void WireDiscBrowserHandlers(TDiscBrowser &Browser);
    void WireReaderHandlers();
    // An added branch takes the general-purpose browser's handlers.
    void WireLikeGeneralPurpose(TDiscBrowser &Branch) const;

    TfrmMain &FWindow;
    TDataBrowserTree *FTreeView1 = nullptr;
    std::unique_ptr<TTreeWidgetAdapter> FTreeViewAdapter;
    TImageList *FTreeViewImages = nullptr;
    TTreeViewController *FTreeViewController1 = nullptr;
    std::unique_ptr<TReaderSet> FReaders;
    TDiscBrowser *FDiscBrowserGeneralPurpose = nullptr;
    TActivePatientsBrowser *FActivePatientsBrowser1 = nullptr;
    TInternetPageBrowser *FInternetPageBrowser1 = nullptr;
    std::vector<std::unique_ptr<TDiscBrowser>> FDiscBrowsers;
    QPointer<QObject> FDragAndDropTarget;
};
