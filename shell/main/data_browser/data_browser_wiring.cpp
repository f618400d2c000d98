// Every event of the data browser's components to its handlers, in one place: the tree's, its
// controller's and menus', the browsers' and the readers'.

#include "shell/main/data_browser/data_browser_part.h"

#include "core/browse/disc_browse_item.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/files/image_reader.h"
#include "sources/readers/files/rich_text_reader.h"
#include "sources/readers/instruments/scgm_reader.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/monitoring/ulvar_reader.h"
#include "sources/readers/own_files/veltrascan_reader.h"
#include "sources/readers/reader_set.h"
#include "sources/saved_files/save_it.h"

#include <QAction>
#include <QMenu>

// Sets the events of the two disc browsers, the internet browser and the readers. The handler for
// unread data is written once, on the general-purpose browser, and must be in place before the
// assignments below hand it to the other two. The lambdas keep a pointer to this part, so it has
// to live as long as the browsers can raise events.
void TDataBrowserPart::WireHandlers()
{
    // A file no reader delivers data for goes to the import wizard, unless it is a damaged own file.
    FDiscBrowserGeneralPurpose->OnCouldNotGetData = [this](TBrowseItem *Item, TGetDataResultList &, TGetDataResultType,
                                                           bool &SkipDefaultHandling) {
        const auto *disc = dynamic_cast<const TDiscBrowseItem *>(Item);
        // Leaving here does not touch SkipDefaultHandling, so the browser's own handling still
        // applies to items that are not on disc and to files that no longer exist. Path and name
        // are joined without a separator, which means GetPath has to end with one.
        if (!disc || !FileSystem().FileExists(disc->GetPath() + disc->GetFileName()))
            return;
        FWindow.DataRoad().ImportUnreadFile(disc->GetPath() + disc->GetFileName());
        // Set only once the file has been passed on, so that the browser does not handle the same
        // failure a second time.
        SkipDefaultHandling = true;
    };
    WireDiscBrowserHandlers(*FDiscBrowserGeneralPurpose);
    WireDiscBrowserHandlers(*FActivePatientsBrowser1);
    FActivePatientsBrowser1->OnCouldNotGetData = FDiscBrowserGeneralPurpose->OnCouldNotGetData;
    FInternetPageBrowser1->OnCouldNotGetData = FDiscBrowserGeneralPurpose->OnCouldNotGetData;
    // Only the internet browser has this event, and it goes straight to the child windows, not
    // through a method of this part.
    FInternetPageBrowser1->OnGetPage = [this](TObject *Sender, const QString &URL) {
        FWindow.ChildWindows().InternetPageBrowser1GetPage(Sender, URL);
    };
    WireReaderHandlers();
}

// Gives one browser the handlers that the general-purpose and the active-patients browser share.
// Both end in the same methods, so a method can tell the browsers apart only where the event
// passes a Sender. OnCouldNotGetData is not among them; WireHandlers sets it separately.
void TDataBrowserPart::WireDiscBrowserHandlers(TDiscBrowser &Browser)
{
    Browser.OnCreateNewCommentFile = [this](const QString &Path, QString &NewCommentFileName) {
        DiscBrowserGeneralPurposeCreateNewCommentFile(Path, NewCommentFileName);
    };
    Browser.OnCreateNewPatient = [this](const QString &Path, QString &NewPatientFileName) {
        DiscBrowserGeneralPurposeCreateNewPatient(Path, NewPatientFileName);
    };
    Browser.OnGetCanFileBeDeidentified = [this](TObject *Sender, const QString &FullFileName, bool &Can) {
        DiscBrowserGeneralPurposeGetCanFileBeDeidentified(Sender, FullFileName, Can);
    };
    // The non-const reference parameters carry the answers back to the browser: the new ID and
    // names, the two choices on copy and history, and whether to continue. They have to be passed
    // on as references, or the answers would be lost.
    Browser.OnGetNewPersonalInformation = [this](const QString &FullFileName, bool EntireFolder, bool LastNameOnly,
                                                 QString &PersonalID, QString &LastName, QString &FirstName,
                                                 bool &MakeCopy, bool &KeepHistory, bool &Continue) {
        DiscBrowserGeneralPurposeGetNewPersonalInformation(FullFileName, EntireFolder, LastNameOnly, PersonalID,
                                                           LastName, FirstName, MakeCopy, KeepHistory, Continue);
    };
    Browser.OnGetRenameEntireFolder = [this](TObject *Sender, const QString &FullFileName, bool &EntireFolder) {
        DiscBrowserGeneralPurposeGetRenameEntireFolder(Sender, FullFileName, EntireFolder);
    };
    // OverrideDefault is the only answer here; the new ID and names are already decided and come
    // in as constants.
    Browser.OnDeidentifyFile = [this](bool CreateCopy, bool KeepHistory, const QString &FullFileName,
                                      const QString &NewID, const QString &NewLastName, const QString &NewFirstName,
                                      bool &OverrideDefault) {
        DiscBrowserGeneralPurposeDeidentifyFile(CreateCopy, KeepHistory, FullFileName, NewID, NewLastName, NewFirstName,
                                                OverrideDefault);
    };
    Browser.OnNewIDsHaveBeenSet = [this](TObject *Sender, bool EntireFolder, int32_t IdsFound, bool Sucess) {
        DiscBrowserGeneralPurposeNewIDsHaveBeenSet(Sender, EntireFolder, IdsFound, Sucess);
    };
    // The item is dropped because the handler works from the path alone, but the flag is kept: the
    // same event asks for registering and for the reverse.
    Browser.OnRegisterPatient = [this](const QString &FullPath, TBrowseItem *, bool DoRegister) {
        DiscBrowserGeneralPurposeRegisterPatient(FullPath, DoRegister);
    };
    // Here the flag is dropped along with the item, as in the move to the database below, so the
    // handler runs in the same way for either value.
    Browser.OnArchivePatient = [this](const QString &FullPath, TBrowseItem *, bool) {
        DiscBrowserGeneralPurposeArchivePatient(FullPath);
    };
    Browser.OnMovePatientToDatabase = [this](const QString &FullPath, TBrowseItem *, bool) {
        DiscBrowserGeneralPurposeMovePatientToDatabase(FullPath);
    };
    Browser.OnRenameFileEvent = [this](const QString &OldFullFileName, const QString &NewFullFileName) {
        DiscBrowserGeneralPurposeRenameFileEvent(OldFullFileName, NewFullFileName);
    };
}

// Gives a further browser the handlers the general-purpose one holds now, so WireHandlers has to
// run first; before it, there is nothing to take over. The list is OnCouldNotGetData plus each
// event set in WireDiscBrowserHandlers. An event added there must be added here too, or branches
// will stay silent on it.
void TDataBrowserPart::WireLikeGeneralPurpose(TDiscBrowser &Branch) const
{
    const TDiscBrowser &general = *FDiscBrowserGeneralPurpose;
    Branch.OnCouldNotGetData = general.OnCouldNotGetData;
    Branch.OnCreateNewCommentFile = general.OnCreateNewCommentFile;
    Branch.OnCreateNewPatient = general.OnCreateNewPatient;
    Branch.OnGetCanFileBeDeidentified = general.OnGetCanFileBeDeidentified;
    Branch.OnDeidentifyFile = general.OnDeidentifyFile;
    Branch.OnGetNewPersonalInformation = general.OnGetNewPersonalInformation;
    Branch.OnGetRenameEntireFolder = general.OnGetRenameEntireFolder;
    Branch.OnNewIDsHaveBeenSet = general.OnNewIDsHaveBeenSet;
    Branch.OnRegisterPatient = general.OnRegisterPatient;
    Branch.OnArchivePatient = general.OnArchivePatient;
    Branch.OnMovePatientToDatabase = general.OnMovePatientToDatabase;
    Branch.OnRenameFileEvent = general.OnRenameFileEvent;
}

// The readers live in sources/, which cannot call the window.
void TDataBrowserPart::WireReaderHandlers()
{
    const TReaderSet &readers = *FReaders;
    // The handler answers through FullFileName and Cancel, both references; SaveObject only tells
    // it what is being saved.
    readers.VeltrascanReader1()->OnGetFileName = [this](QString &FullFileName, TObject *SaveObject, bool &Cancel) {
        VeltrascanReader1GetFileName(FullFileName, SaveObject, Cancel);
    };
    readers.SCGMReader1()->OnDisplaySection = [this](const QString &FileName, const QString &Section,
                                                     const QString &Text) {
        SCGMReader1DisplaySection(FileName, Section, Text);
    };
    readers.UlvarReader1()->OnDisplayTextData = [this](const QString &Text) { UlvarReader1DisplayTextData(Text); };
    // This event and the file structure change below go directly to another part of the window,
    // while the other readers' events end in methods of this part.
    readers.RichTextReader1()->OnOpenRichTextFile = [this](const QString &FullFileName) {
        FWindow.ChildWindows().OpenRichTextFile(FullFileName);
    };
    readers.ImageReader1()->OnOpenImageFileEvent = [this](TObject *Sender, const QString &FullFileName) {
        ImageReader1OpenImageFileEvent(Sender, FullFileName);
    };
    readers.SaveIt1()->OnFileStructureChanged = [this](const QString &FileName) {
        FWindow.DataRoad().RefreshTreeView(FileName);
    };
}

// Connects the tree's adapter, widget and controller, then the two menus that are filled when they
// open. The frame must already have its popup menu and the tree view action, because both are used
// here without a check.
void TDataBrowserPart::WireTree()
{
    // No this is captured: the comparison depends on the two nodes alone and is called without an
    // object.
    FTreeViewAdapter->OnCompare = [](const TTreeNode *A, const TTreeNode *B) { return TreeView1Compare(A, B); };
    FTreeViewAdapter->OnExpanding = [this](TTreeNode *Node) { TreeView1Expanding(Node); };
    FTreeViewAdapter->OnCollapsing = [this](TTreeNode *Node) { TreeView1Collapsing(Node); };
    // The event does not name its source, so the tree adds itself as the sender.
    FTreeView1->OnEndDrag = [this](QObject *Target, int32_t X, int32_t Y) {
        TreeView1EndDrag(FTreeView1, Target, X, Y);
    };
    FTreeView1->OnDragOver = [this](QObject *Source, int32_t X, int32_t Y) { return TreeView1DragOver(Source, X, Y); };
    FTreeView1->OnEditing = [this](TTreeNode *Node) { return TreeView1Editing(Node); };
    // S stays a reference all the way, since the tree stores whatever the handler leaves in it.
    FTreeView1->OnEdited = [this](TTreeNode *Node, QString &S) { TreeView1Edited(Node, S); };
    FTreeView1->OnKeyDown = [this](int Key) { TreeView1KeyDown(Key); };
    FTreeView1->OnMouseDown = [this](Qt::MouseButton Button, int32_t X, int32_t Y) {
        TreeView1MouseDown(Button, X, Y);
    };
    // With the window as context object, Qt drops the connection when the window is destroyed. The
    // clicked item and column are ignored; the handler takes no arguments.
    QObject::connect(FTreeView1, &QTreeWidget::itemDoubleClicked, &FWindow, [this] { TreeView1DblClick(); });
    FTreeViewController1->OnParameter = [this](const QString &Name, const QString &ID, const QString &Unit) {
        TreeViewController1Parameter(Name, ID, Unit);
    };
    // The preferred unit comes back through UnitToUse, as the name does through Name in the next
    // handler.
    FTreeViewController1->OnGetPreferredUnit = [this](const QString &Name, const QString &ID, const QString &Unit,
                                                      QString &UnitToUse) {
        TreeViewController1GetPreferredUnit(Name, ID, Unit, UnitToUse);
    };
    FTreeViewController1->OnGetParameterNameFromParameterID = [this](const QString &ID, QString &Name) {
        TreeViewController1GetParameterNameFromParameterID(ID, Name);
    };
    QObject::connect(FWindow.Frame().PopupMenuTreeView(), &QMenu::aboutToShow, &FWindow,
                     [this] { popupmenuTreeViewPopup(); });
    // The action may have no menu, in which case only the popup menu is filled on opening.
    if (QMenu *explorer = FWindow.Frame().Action(QStringLiteral("actionTreeView"))->menu())
        QObject::connect(explorer, &QMenu::aboutToShow, &FWindow, [this] { mmTreeViewClick(); });
}
