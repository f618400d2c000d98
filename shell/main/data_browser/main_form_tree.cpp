// The main window's data browser: the tree's handlers, the parameter presets it consults and
// the item-action and "New" entries of its menus.

#include "shell/main/main_form.h"

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/browse_variables.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/motor/undo_objects_list.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_browser/parameter_presets.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/rich_text/rich_edit_mdi_child.h"
#include "shell/settings/vorel_state_control.h"
#include "shell/web/inet_browser.h"
#include "sources/readers/disc/disc_browser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

namespace {

// Menu entries offered by the browsers, as actions that keep their entry.
class TBrowserMenuAction : public QAction
{
public:
    // The caption is read for the base class before the item is moved into FItem; bases are
    // initialised before members, so the order holds. From then on the action owns the entry, and
    // deleting the action frees both.
    TBrowserMenuAction(std::unique_ptr<TMenuItem> Item, QObject *Parent)
        : QAction(Item->Caption, Parent), FItem(std::move(Item))
    {
        setEnabled(FItem->Enabled);
        // Qt ignores setChecked on an action that is not checkable, so this comes first. Only an
        // entry that starts out checked is made checkable at all.
        setCheckable(FItem->Checked);
        setChecked(FItem->Checked);
    }
    TMenuItem &Item() const { return *FItem; }

private:
    std::unique_ptr<TMenuItem> FItem;
};

// Frees the entries of that kind: each shows in both menus, and freeing it takes it out of both.
template <typename TItem>
void RemoveEntriesOf(const QObject &Owner)
{
    // findChildren returns a finished list of its own, so deleting actions during the loop does
    // not disturb it. Only direct children are searched, which is where AddBrowserMenuEntry puts
    // its actions; others fail the cast and stay.
    for (QAction *action : Owner.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (auto *entry = dynamic_cast<TBrowserMenuAction *>(action); entry && dynamic_cast<TItem *>(&entry->Item()))
            delete entry;
}

// Whether the path names the folder part only ("/data/" rather than "/data/file").
QString FolderPartWithSeparator(const QString &Path)
{
    // "/data/" stays as it is and "/data/file" becomes "/data/". For "/file" the path is "/",
    // which already ends with the separator, so the check below avoids "//".
    QString folder = Path.endsWith(QLatin1Char('/')) ? Path : QFileInfo(Path).path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Climbs from the item through its fathers to the first variable, folder, patient or top folder
// and gives that one's folder. A top folder may name a file, so its path is cut back to the folder
// part. Without such an ancestor, or for a null item, the result is empty.
QString PathOfItem(const TBrowseItem *Item)
{
    for (; Item; Item = Item->GetFather()) {
        if (dynamic_cast<const TVariable *>(Item) || dynamic_cast<const TFolder *>(Item) ||
            dynamic_cast<const TPatient *>(Item))
            return static_cast<const TDiscBrowseItem *>(Item)->GetPath();
        if (const auto *top = dynamic_cast<const TTopFolder *>(Item))
            return FolderPartWithSeparator(top->GetPath());
    }
    return {};
}

// Why a rename left the name as it was, or nothing when the person changed nothing.
QString WhyNotRenamed(const TBrowseItem *Item, const QString &Old, const QString &Typed)
{
    if (Typed == Old)
        return QString();
    // For a patient, a typed name of one character or none gives no message; a longer one is
    // explained by the folder that could not be written.
    if (const auto *patient = dynamic_cast<const TPatient *>(Item))
        return Typed.size() > 1 ? TfrmMain::tr("The new name could not be written into the patient's folder %1.")
                                      .arg(QDir::toNativeSeparators(patient->GetPath()))
                                : QString();
    const auto *disc = dynamic_cast<const TDiscBrowseItem *>(Item);
    if (!disc)
        return TfrmMain::tr("\"%1\" cannot be renamed.").arg(Old);
    const bool folder = dynamic_cast<const TFolder *>(Item) != nullptr;
    // A folder's own path includes its name, so the parent is taken: "/data/run/" gives the path
    // "/data/" and the old name "run". For a file, GetPath is already the containing folder.
    const QString path =
        folder ? QFileInfo(ExcludeTrailingPathDelimiter(disc->GetPath())).path() + QLatin1Char('/') : disc->GetPath();
    const QString oldName = folder ? QDir(disc->GetPath()).dirName() : disc->GetFileName();
    // A file keeps its extension, whatever follows the last dot typed.
    const QString stem = folder ? Typed : RenamedFileName(QString(), Typed);
    const QString newName = folder ? Typed : RenamedFileName(oldName, Typed);
    if (!IsPlainEntryName(stem))
        return TfrmMain::tr("\"%1\" is not a name a file or folder can have.").arg(Typed);
    // With "a.txt" and "a.doc" typed, the stem is "a" and the new name is "a.txt" again. The text
    // after the stem, ".txt", is the extension shown in the message.
    if (newName == oldName)
        return TfrmMain::tr("The name stays \"%1\": a file keeps its extension \"%2\".")
            .arg(oldName, newName.mid(stem.size()));
    if (QFileInfo::exists(path + newName))
        return TfrmMain::tr("\"%1\" could not be renamed: \"%2\" exists already in %3.")
            .arg(oldName, newName, QDir::toNativeSeparators(path));
    return TfrmMain::tr("\"%1\" could not be renamed to \"%2\".").arg(oldName, newName);
}

} // namespace

// Connects the tree, its adapter and controller, and the opening of both menus to the methods
// below. The data browser and the frame, with its menus and actions, must exist before this runs.
void TfrmMain::WireDataBrowser()
{
    DataBrowser().TreeViewAdapter()->OnCompare = [this](const TTreeNode *A, const TTreeNode *B) {
        return TreeView1Compare(A, B);
    };
    DataBrowser().TreeViewAdapter()->OnExpanding = [this](TTreeNode *Node) { TreeView1Expanding(Node); };
    DataBrowser().TreeViewAdapter()->OnCollapsing = [this](TTreeNode *Node) { TreeView1Collapsing(Node); };
    DataBrowser().TreeView1()->OnEndDrag = [this](QObject *Target, int32_t X, int32_t Y) {
        TreeView1EndDrag(DataBrowser().TreeView1(), Target, X, Y);
    };
    DataBrowser().TreeView1()->OnDragOver = [this](QObject *Source, int32_t X, int32_t Y) {
        return TreeView1DragOver(Source, X, Y);
    };
    DataBrowser().TreeView1()->OnEditing = [this](TTreeNode *Node) { return TreeView1Editing(Node); };
    DataBrowser().TreeView1()->OnEdited = [this](TTreeNode *Node, QString &S) { TreeView1Edited(Node, S); };
    DataBrowser().TreeView1()->OnKeyDown = [this](int Key) { TreeView1KeyDown(Key); };
    DataBrowser().TreeView1()->OnMouseDown = [this](Qt::MouseButton Button, int32_t X, int32_t Y) {
        TreeView1MouseDown(Button, X, Y);
    };
    QObject::connect(DataBrowser().TreeView1(), &QTreeWidget::itemDoubleClicked, this, [this] { TreeView1DblClick(); });
    DataBrowser().TreeViewController1()->OnParameter = [this](const QString &Name, const QString &ID,
                                                              const QString &Unit) {
        TreeViewController1Parameter(Name, ID, Unit);
    };
    DataBrowser().TreeViewController1()->OnGetPreferredUnit = [this](const QString &Name, const QString &ID,
                                                                     const QString &Unit, QString &UnitToUse) {
        TreeViewController1GetPreferredUnit(Name, ID, Unit, UnitToUse);
    };
    DataBrowser().TreeViewController1()->OnGetParameterNameFromParameterID = [this](const QString &ID, QString &Name) {
        TreeViewController1GetParameterNameFromParameterID(ID, Name);
    };
    QObject::connect(Frame().PopupMenuTreeView(), &QMenu::aboutToShow, this, [this] { popupmenuTreeViewPopup(); });
    if (QMenu *explorer = Frame().ActionList()->Action(QStringLiteral("actionTreeView"))->menu())
        QObject::connect(explorer, &QMenu::aboutToShow, this, [this] { mmTreeViewClick(); });
}

// A double click on a variable acts as if it had been dragged onto the main window. The point 0, 0
// has no effect, since it is used only when the target is the tree itself.
void TfrmMain::TreeView1DblClick()
{
    const TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
    if (node && dynamic_cast<TVariable *>(node->GetData()))
        TreeView1EndDrag(DataBrowser().TreeView1(), this, 0, 0);
}

// Maps the widget under a drop to the object that receives the data, or nullptr where nothing can
// be dropped.
QObject *TfrmMain::DropTargetOf(QObject *Widget)
{
    if (Widget == this)
        return this;
    if (TfrmINetBrowser *web = TfrmINetBrowser::OfControlWidget(Widget))
        return &web->WebBrowser.Widget();
    // Within the work area: the plot control, else its plot window, else the work area itself.
    for (QObject *at = Widget; at && at != this; at = at->parent()) {
        // Walking up from the innermost widget makes the plot control win over the window around
        // it. A widget outside the work area, such as one in a toolbar, reaches the main window
        // without meeting either and ends in nullptr.
        if (dynamic_cast<TQyvObjectPlot *>(at) || dynamic_cast<TPlotMDIChild *>(at))
            return at;
        if (at == Frame().MDIArea())
            return this;
    }
    return nullptr;
}

// Ends a drag in one of two ways: a drop on the tree itself moves within the tree through the
// controller, and a drop elsewhere loads the item's data and shows it at the target. A null
// target, or a sender other than the tree, does nothing.
void TfrmMain::TreeView1EndDrag(QObject *Sender, QObject *Target, int32_t X, int32_t Y)
{
    THourglass hourglass;
    if (Sender != DataBrowser().TreeView1() || !Target)
        return;
    TTreeNode *dragged = DataBrowser().TreeViewAdapter()->GetSelected();
    // The drop may be reported for the tree or for its viewport, so both count. NodeAt gives
    // nullptr for a point below the last node, and that is passed on.
    if (Target == DataBrowser().TreeView1() || Target == DataBrowser().TreeView1()->viewport()) {
        DataBrowser().TreeViewController1()->DragDropNode(dragged, DataBrowser().TreeView1()->NodeAt(X, Y));
        return;
    }
    QObject *target = DropTargetOf(Target);
    if (!target || !dragged || !dragged->GetData())
        return;
    TBrowseItem *item = dragged->GetData();
    // The transaction and the drop target cover both the loading and the showing. A standard
    // exception is caught below so that the two lines after the block still end the transaction
    // and clear the target.
    DataRoad().UndoList().SetInTransaction(true);
    DataBrowser().DragAndDropTarget() = target;
    try {
        TGetDataResultList list;
        TGetDataResultType resultType = gdrtSeries;
        if (DataBrowser().TreeViewController1()->GetData(item, list, false, resultType)) {
            QString caption;
            // Only a disc item that yields a whole plot gives a caption: "run.1.dat" becomes
            // "run.1", as just the last suffix is cut. The type is tested after GetData, which can
            // change it from the initial gdrtSeries.
            if (const auto *disc = dynamic_cast<const TDiscBrowseItem *>(item); disc && resultType == gdrtPlot)
                caption = QFileInfo(disc->GetFileName()).completeBaseName();
            ShowDataObjects(caption, list, target, resultType);
        }
    } catch (const std::exception &) {
        UIServices().ShowMessage(QCoreApplication::translate("TfrmMain", "Could not open"), mtCustom);
    }
    DataRoad().UndoList().SetInTransaction(false);
    DataBrowser().DragAndDropTarget() = nullptr;
}

// Asked again for each point the drag moves over. Empty space has no node and refuses the drop
// before the controller is asked.
bool TfrmMain::TreeView1DragOver(QObject *Source, int32_t X, int32_t Y)
{
    TTreeNode *node = DataBrowser().TreeView1()->NodeAt(X, Y);
    return node && DataBrowser().TreeViewController1()->DropAccept(Source, node);
}

void TfrmMain::TreeView1Expanding(TTreeNode *Node)
{
    THourglass hourglass;
    // The children must be there before they can be sorted, so the level is read first.
    DataBrowser().TreeViewController1()->ExpandOneLevel(Node);
    DataBrowser().TreeViewAdapter()->SortChildren(Node);
}

void TfrmMain::TreeView1Collapsing(TTreeNode *Node)
{
    THourglass hourglass;
    DataBrowser().TreeViewController1()->CollapseUnderThisLevel(Node);
}

// Orders siblings for the adapter: a negative result puts Node1 first, zero treats them as equal.
// Nodes without an item compare as equal to anything.
int32_t TfrmMain::TreeView1Compare(const TTreeNode *Node1, const TTreeNode *Node2) const
{
    const TBrowseItem *item1 = Node1 ? Node1->GetData() : nullptr;
    const TBrowseItem *item2 = Node2 ? Node2->GetData() : nullptr;
    if (!item1 || !item2)
        return 0;
    // The lower level comes first: levels 1 and 3 give -2.
    if (const int32_t levels = item1->GetLevel() - item2->GetLevel(); levels != 0)
        return levels;
    // Top folders are not sorted by caption but count as equal to each other.
    if (dynamic_cast<const TTopFolder *>(item1) && dynamic_cast<const TTopFolder *>(item2))
        return 0;
    // The comparison goes by character code, so "B" comes before "a".
    return item1->GetCaption().compare(item2->GetCaption(), Qt::CaseSensitive);
}

bool TfrmMain::TreeView1Editing(TTreeNode *Node)
{
    return DataBrowser().TreeViewController1()->CanThisNodeBeRenamed(Node);
}

// Tries the rename and, if it fails, puts the old text back into S, because the tree's delegate
// stores whatever S holds afterwards. The tree's wiring ignores the return value, so S is what
// counts.
bool TfrmMain::TreeView1Edited(TTreeNode *Node, QString &S)
{
    // The old caption and, for a rich text file, its old full name are taken before the rename;
    // afterwards the item already answers with the new ones, and open windows could no longer be
    // matched.
    const QString old = DataBrowser().TreeViewAdapter()->GetText(Node);
    const auto *richText = Node ? dynamic_cast<const TRichTextFile *>(Node->GetData()) : nullptr;
    const QString oldFile = richText ? richText->GetPath() + richText->GetFileName() : QString();
    if (DataBrowser().TreeViewController1()->RenameNode(Node, S)) {
        // The windows showing the file follow it to its new name.
        if (richText)
            for (QMdiSubWindow *window : Frame().MDIArea()->subWindowList())
                if (auto *shown = dynamic_cast<TRichEditMDIChild *>(window); shown && shown->FileName == oldFile)
                    shown->SetFileName(richText->GetPath() + richText->GetFileName());
        return true;
    }
    // The reason is worked out while S still holds the typed name, so this has to come before S is
    // reset. The message is captured by value because it is shown after this method has returned.
    const QString why = WhyNotRenamed(Node ? Node->GetData() : nullptr, old, S);
    S = old;
    // After the edit has ended: a message box inside it would end it once more.
    if (!why.isEmpty())
        QTimer::singleShot(0, this, [why] { UIServices().ShowMessage(why, mtInformation); });
    return false;
}

void TfrmMain::TreeView1KeyDown(int Key)
{
    if (Key != Qt::Key_F2)
        return;
    if (TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected())
        DataBrowser().TreeViewAdapter()->EditText(node);
}

// A right click selects the node under it before the tree handles the press, so that the menu
// entries, which are built from the selection, fit that node. A click on empty space keeps the
// selection.
void TfrmMain::TreeView1MouseDown(Qt::MouseButton Button, int32_t X, int32_t Y)
{
    if (Button != Qt::RightButton)
        return;
    if (TTreeNode *node = DataBrowser().TreeView1()->NodeAt(X, Y))
        DataBrowser().TreeViewAdapter()->SetSelected(node);
}

// The controller's three parameter events read or update one list, the axis scales held by the
// state control, so what is noted here is what the next two methods look up.
void TfrmMain::TreeViewController1Parameter(const QString &ParameterSourceName, const QString &ParameterID,
                                            const QString &ParameterSourceUnit)
{
    NoteParameterInPresets(Frame().VorelStateControl()->GetListOfParameterAxisScale(), DataRoad().UnitConverter1(),
                           ParameterSourceName, ParameterID, ParameterSourceUnit);
}

void TfrmMain::TreeViewController1GetPreferredUnit(const QString &ParameterName, const QString &ParameterID,
                                                   const QString &, QString &UnitToUse)
{
    PreferredUnitFromPresets(Frame().VorelStateControl()->GetListOfParameterAxisScale(), ParameterName, ParameterID,
                             UnitToUse);
}

void TfrmMain::TreeViewController1GetParameterNameFromParameterID(const QString &ParameterID, QString &ParameterName)
{
    DisplayNameFromPresets(Frame().VorelStateControl()->GetListOfParameterAxisScale(), ParameterID, ParameterName);
}

QString TfrmMain::GetNameFromParameterID(const QString &ParameterID) { return AnalyzerSubstanceName(ParameterID); }

// The default is used only when no node with an item is selected. A selected item with no folder
// of its own or above it gives an empty path, not the default.
QString TfrmMain::GetPathFromActiveTreeNode(const QString &DefaultPath) const
{
    const TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
    if (!node || !node->GetData())
        return DefaultPath;
    return PathOfItem(node->GetData());
}

// Runs each time either menu is about to open, so the entries follow the current selection.
void TfrmMain::popupmenuTreeViewPopup()
{
    AddTreeItemActionEntries();
    AddNewObjectEntries();
}

void TfrmMain::mmTreeViewClick() { popupmenuTreeViewPopup(); }

void TfrmMain::AddTreeItemActionEntries()
{
    // The old entries go first, even if nothing is selected, so a menu never keeps actions meant
    // for an earlier node.
    RemoveEntriesOf<TItemActionMenuItem>(*this);
    TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
    TMenuItemList items;
    if (!node || !DataBrowser().TreeViewController1()->GetItemActions(node, items))
        return;
    QMenu *explorer = Frame().ActionList()->Action(QStringLiteral("actionTreeView"))->menu();
    for (std::unique_ptr<TMenuItem> &item : items)
        AddBrowserMenuEntry(std::move(item), explorer, Frame().PopupMenuTreeView(),
                            [this](TObject *Sender) { PerformItemActionClick(Sender); });
}

// Rebuilds the "New" entries for the selected node in both menus. The placeholder action is
// visible only when the node offers nothing to create.
void TfrmMain::AddNewObjectEntries()
{
    RemoveEntriesOf<TNewMenuItem>(*this);
    TTreeNode *node = DataBrowser().TreeViewAdapter()->GetSelected();
    TMenuItemList items;
    const bool any = node && DataBrowser().TreeViewController1()->GetCreatableNewObjects(node, items) && !items.empty();
    Frame().ActionList()->Action(QStringLiteral("actionTreeViewEmpty"))->setVisible(!any);
    QMenu *explorerNew = Frame().ActionList()->Action(QStringLiteral("actionTreeViewNew"))->menu();
    // The popup's submenu is looked up by object name and may be missing; AddBrowserMenuEntry
    // skips a null menu.
    QMenu *popupNew = findChild<QMenu *>(QStringLiteral("actionTreeViewNewPopup"));
    for (std::unique_ptr<TMenuItem> &item : items)
        AddBrowserMenuEntry(std::move(item), explorerNew, popupNew,
                            [this](TObject *Sender) { CreateNewObjectClick(Sender); });
}

// Makes one action for the entry and puts it into both menus. The window is its parent, which is
// where RemoveEntriesOf looks for it when the menus are rebuilt.
void TfrmMain::AddBrowserMenuEntry(std::unique_ptr<TMenuItem> Item, QMenu *Menu, QMenu *PopupMenu,
                                   const std::function<void(TObject *)> &Click)
{
    Item->OnClick = Click;
    auto *action = new TBrowserMenuAction(std::move(Item), this);
    // The entry passes itself as the sender, so the click handlers can cast it back to its kind
    // and hand it to the controller.
    QObject::connect(action, &QAction::triggered, this, [action] {
        TMenuItem &entry = action->Item();
        entry.OnClick(&entry);
    });
    for (QMenu *menu : {Menu, PopupMenu})
        if (menu)
            menu->addAction(action);
}

// Acts on the node selected at the moment of the click, not on one remembered when the menu was
// built. A sender of another kind is ignored, as it is in CreateNewObjectClick.
void TfrmMain::PerformItemActionClick(TObject *Sender)
{
    if (auto *item = dynamic_cast<TItemActionMenuItem *>(Sender))
        DataBrowser().TreeViewController1()->PerformItemAction(DataBrowser().TreeViewAdapter()->GetSelected(), item);
}

void TfrmMain::CreateNewObjectClick(TObject *Sender)
{
    if (auto *item = dynamic_cast<TNewMenuItem *>(Sender))
        DataBrowser().TreeViewController1()->CreateNewObject(DataBrowser().TreeViewAdapter()->GetSelected(), item);
}

const std::vector<std::unique_ptr<TDiscBrowser>> &TfrmMain::GetDiscBrowsers() const
{
    return DataBrowser().DiscBrowsers();
}
