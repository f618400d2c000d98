// The Explorer menu and the data browser's pop-up: adding and removing branches, copying,
// exporting, deleting and renaming items, and the patient folder's entries.

#include "shell/main/commands/explorer_menu.h"

#include "core/browse/browse_file_parts.h"
#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "core/environment/edition_switches.h"
#include "core/environment/file_routines.h"
#include "core/environment/settings_paths.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/menu_tables.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/reader_set.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The texts are looked up in the main form's translation context, so a literal passed here has to
// match its entry there exactly. One without a translation comes back unchanged.
QString BrowserActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The item as one with a place on disk; nullptr for an item elsewhere.
const TDiscBrowseItem *FileSystemItem(const TBrowseItem *Item) { return dynamic_cast<const TDiscBrowseItem *>(Item); }

// The cast of a null item gives null, so callers can hand over ItemOfNode's result untested and
// check once, on the patient.
const TPatient *PatientFolder(const TBrowseItem *Item) { return dynamic_cast<const TPatient *>(Item); }

// A null node becomes a null item, which fails the type tests of the handlers below in the same
// way as an item of the wrong kind.
TBrowseItem *ItemOfNode(const TTreeNode *Node) { return Node ? Node->GetData() : nullptr; }

// Cancelling the folder dialog returns before anything is touched, so neither the tree's
// visibility nor its branches change.
void AddBranch(const TCommandCall &Call)
{
    TfrmMain &main = Call.Main;
    const std::optional<QString> folder = DialogServices().Folder(
        BrowserActionText("Please specify the folder where your data is located."), QDir::homePath());
    if (!folder)
        return;
    // The tree is brought up by triggering its own action, so that action's handler does the work
    // and stays in step with what is shown. This comes before ShowBranch, so the branch appears in
    // a tree that is already up.
    if (main.DataBrowser().TreeView1().isHidden())
        main.Frame().Action(QStringLiteral("actionFileExplore"))->trigger();
    main.DataBrowser().ShowBranch(*folder);
}

// The branch of DiscBrowsers whose own node that is; nullptr for the built-in branches and for
// the items inside a branch, which removing it would not take away alone.
TTreeBranchBrowser *AddedBranchOf(const TfrmMain &Main, const TTreeNode *Node)
{
    const TBrowseItem *item = ItemOfNode(Node);
    // A node with a parent lies inside a branch and is turned away here, before the controller is
    // asked which browser its item belongs to.
    if (!item || Main.DataBrowser().TreeViewAdapter()->GetParent(Node))
        return nullptr;
    // The controller's answer may also be a built-in branch. The pointer is therefore returned
    // just when it is found among the DiscBrowsers, the list that holds the added ones.
    TTreeBranchBrowser *browser = Main.DataBrowser().TreeViewController1().GetBrowser(item);
    for (const std::unique_ptr<TDiscBrowser> &branch : Main.DataBrowser().DiscBrowsers())
        if (branch.get() == browser)
            return browser;
    return nullptr;
}

// The disk is asked on each call. The menu's update and its command both come through here, so a
// folder deleted while the menu is open makes the command do nothing.
const TDiscBrowseItem *ExistingFolderItem(const TTreeNode *Node)
{
    const TDiscBrowseItem *item = FileSystemItem(ItemOfNode(Node));
    return item && !item->GetPath().isEmpty() && DirExists(item->GetPath()) ? item : nullptr;
}

void ExportItem(const TCommandCall &Call)
{
    // The same item is held under two types: the browse item for the test of its kind, the disc
    // item for its path. Both must fit before the export goes on.
    const TBrowseItem *browsed = ItemOfNode(Call.Node);
    const TDiscBrowseItem *item = FileSystemItem(browsed);
    // These conditions repeat what the update checks, and add the place on disk, which
    // EnableForCopyableItem does not test. An item without one can thus have an enabled entry that
    // ends here.
    if (!item || ReaderOnly || !IsCopyableTreeItem(browsed))
        return;
    const std::optional<QString> file = DialogServices().SaveFileName(
        BrowserActionText("Export"), MyDocumentsFolder,
        QtFileFilter(BrowserActionText("Exported files (*.xml)|*.xml|All files (*.*)|*.*")));
    if (!file)
        return;
    // Any answer but Yes, a closed question included, returns before the exporter is made and
    // leaves the existing file as it was.
    if (QFileInfo::exists(*file) &&
        UIServices().Ask(BrowserActionText("%1 already exists.\nDo you want to replace it?").arg(*file), mtConfirmation,
                         Buttons({mbYes, mbNo})) != mrYes)
        return;
    THourglass hourglass;
    try {
        // The exporter takes its category pool from the history canvas and gets nullptr when there
        // is no canvas.
        TSimpleXmlExport exporter(GetSerieCanvas() ? GetSerieCanvas()->CategoryPool : nullptr);
        exporter.ExportToFile(*file, UserDataFolder + QStringLiteral("Care/DemographicsInputDef.xml"),
                              UserDataFolder + QStringLiteral("Care/CareInputDef.xml"), item->GetPath(),
                              *Call.Main.DataBrowser().Readers().ReadQyv600QyxFiles1(),
                              &Call.Main.DataRoad().UnitConverter1(), false);
    } catch (const std::exception &failure) {
        // The program's errors carry their message as UTF-8.
        UIServices().ShowMessage(
            BrowserActionText("Export Failed") + QLatin1Char('\n') + QString::fromUtf8(failure.what()), mtError);
    }
}

// The collect programs of the folder's patient come to the front, where the user stops them.
std::vector<const TDataCollectChannel *> ChannelsOf(const TfrmMain &Main, const TPatient &Patient)
{
    // Id, name and folder must all agree. A channel with the same id and name but another folder
    // is left out, so two folders of one patient keep their collect programs apart. The pointers
    // are borrowed from the patient manager's list and are meant for use at once, not for keeping.
    std::vector<const TDataCollectChannel *> channels;
    for (const std::unique_ptr<TDataCollectChannel> &channel :
         Main.Bedside().PatientManager1().GetDataCollectChannels())
        if (channel->GetPatientId() == Patient.GetPatientID() &&
            channel->GetPatientName() == Patient.GetPatientLastName() && channel->GetPatientPath() == Patient.GetPath())
            channels.push_back(channel.get());
    return channels;
}

// Each matching channel is sent its own message, addressed by channel index: a patient with two
// channels gets two. A node that is no patient folder, or a patient without channels, sends none.
void ShowCollectPrograms(const TCommandCall &Call)
{
    if (const TPatient *patient = PatientFolder(ItemOfNode(Call.Node)))
        for (const TDataCollectChannel *channel : ChannelsOf(Call.Main, *patient))
            Call.Main.Bedside().PatientManager1().SendShowMessage(channel->GetChannelIndex());
}

// Visibility depends on the edition and on the node being a patient folder; whether the entry is
// enabled also depends on the running programs. The test for a patient stands before the calls on
// it, so a null patient ends the condition early.
void UpdateStopCollecting(const TCommandCall &Call)
{
    const TPatient *patient = PatientFolder(ItemOfNode(Call.Node));
    QAction &action = Call.Action;
    action.setVisible(!USEdition && patient);
    // Offered while a collect program runs for the patient, not after it has left.
    action.setEnabled(action.isEnabled() && patient && patient->GetPatientShowState().Contains(pssExternalCollect) &&
                      std::ranges::any_of(ChannelsOf(Call.Main, *patient), [](const TDataCollectChannel *channel) {
                          // One channel whose program has not left is enough: with two channels,
                          // one of them gone, the entry stays enabled.
                          return !channel->GetCollectProgramLeft();
                      }));
}

// One checkable entry both activates and deactivates. The tick, as the click left it, says which
// is wanted, and each path that fails or is refused puts it back.
void ActivatePatientFolder(const TCommandCall &Call)
{
    const TPatient *patient = PatientFolder(ItemOfNode(Call.Node));
    if (!patient)
        return;
    // Saving the work may refill the tree, and the item with it.
    const QString folder = patient->GetPath();
    // Read before anything else runs, because the calls below may lead to an update that sets the
    // tick anew.
    const bool activate = Call.Action.isChecked();
    // The menu has toggled the tick already; the patient's page replaces every window.
    TPatientManager &patients = Call.Main.Bedside().PatientManager1();
    if (!activate) {
        // A refused deactivation leaves the patient active, so the tick that the click removed is
        // set again.
        if (!patients.DeactivatePatient(folder))
            Call.Action.setChecked(true);
        return;
    }
    // Unsaved work is settled before the activation, since that replaces the windows holding it.
    // If the user keeps the work, the activation is dropped and the tick taken back.
    if (!Call.Main.ChildWindows().ReleaseUnsavedWork()) {
        Call.Action.setChecked(false);
        return;
    }
    patients.PatientActivation(folder, true, -1);
}

// The tick mirrors the patient database and not the last click: it is recomputed from the folder's
// path on every update.
void UpdateActivatePatientFolder(const TCommandCall &Call)
{
    const TPatient *patient = PatientFolder(ItemOfNode(Call.Node));
    Call.Action.setVisible(patient && Call.Main.Bedside().GetPatientSupport() && !USEdition);
    // Without a patient the entry has just been hidden, so its tick is left as it is and no lookup
    // is made.
    if (!patient)
        return;
    const TStaticPatient *key =
        Call.Main.Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(patient->GetPath());
    // A folder unknown to the database, or one whose patient has registration number 0, shows as
    // not active.
    Call.Action.setChecked(key && key->GetPatientRegistrationNo() != 0);
}

// Copy (0) or mail (1) the item's files.
template <int32_t CopyMode>
void CopyItem(const TCommandCall &Call)
{
    // The mode is a template argument so that each instance is a plain function the table can
    // point to. The conditions are tested again here, as the item may differ from the one the last
    // update saw.
    if (TBrowseItem *item = ItemOfNode(Call.Node); !ReaderOnly && IsCopyableTreeItem(item))
        Call.Main.DataBrowser().SaveTreeItem(*item, CopyMode);
}

void EnableForCopyableItem(const TCommandCall &Call)
{
    // The action's present state is part of the condition, so this can take the enabling away but
    // cannot give it to an action that came in disabled.
    Call.Action.setEnabled(Call.Action.isEnabled() && !ReaderOnly && IsCopyableTreeItem(ItemOfNode(Call.Node)));
}

void UpdateItemCopy(const TCommandCall &Call, const char *Caption)
{
    // The caption is translated with its placeholder first and the node's text put in afterwards:
    // for a node "Trend", "Copy %1 to..." becomes "Copy Trend to...".
    Call.Action.setText(BrowserActionText(Caption).arg(Call.Main.DataBrowser().TreeViewAdapter()->GetText(Call.Node)));
    EnableForCopyableItem(Call);
}

using K = TActionKind;

// Rows whose update sets the visibility are prepared with UpdatedWhileHidden: once hidden, such an
// action can come back only if its update still runs. A new row that hides itself needs the same.
constexpr TCommandRow ExplorerRows[] = {
    {.Name = "actionTreeView",
     .Caption = "Explorer",
     .Hint = "Explorer",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    // No command yet: the action stays disabled.
    {.Name = "actionTreeViewAddTreeItemActions",
     .Caption = "New",
     .Kind = K::TreeItem,
     .Execute = DoesNothing,
     .Update = Disable,
     .Prepare = Disable},
    {.Name = "actionTreeViewNew",
     .Caption = "New",
     .Kind = K::Heading,
     .Execute = OpensItsSubmenu,
     .Update = KeepsItsState},
    {.Name = "actionTreeViewEmpty", .Caption = "(Empty)", .Execute = DoesNothing, .Update = Disable},
    {.Name = "actionTreeViewAddPath",
     .Caption = "Add Branch",
     .Hint = "Add Branch",
     .ImageIndex = 54,
     .Execute = AddBranch,
     .Update = KeepsItsState},
    {.Name = "actionTreeViewRemoveBrowser",
     .Caption = "Remove Branch",
     .Hint = "Remove Branch",
     .ImageIndex = 55,
     .Kind = K::TreeItem,
     .Execute =
         [](const TCommandCall &Call) {
             // The branch is looked up again from the node instead of being remembered from the
             // update, so one removed in the meantime yields nullptr and nothing happens.
             if (TTreeBranchBrowser *branch = AddedBranchOf(Call.Main, Call.Node))
                 Call.Main.DataBrowser().RemoveDiscBrowser(branch);
         },
     .Update = [](const TCommandCall &Call) { Call.Action.setVisible(AddedBranchOf(Call.Main, Call.Node) != nullptr); },
     .Prepare = UpdatedWhileHidden},
    {.Name = "actionTreeViewBrowseFromHere",
     .Caption = "Browse From Here...",
     .Kind = K::TreeItem,
     .Execute =
         [](const TCommandCall &Call) {
             if (const TDiscBrowseItem *item = ExistingFolderItem(Call.Node))
                 Call.Main.DataBrowser().ShowBranch(item->GetPath());
         },
     .Update = [](const TCommandCall &Call) { Call.Action.setVisible(ExistingFolderItem(Call.Node) != nullptr); },
     .Prepare = UpdatedWhileHidden},
    {.Name = "actionTreeViewSaveTreeItem",
     .Caption = "Save tree item as...",
     .Kind = K::TreeItem,
     .Execute = CopyItem<0>,
     .Update = [](const TCommandCall &Call) { UpdateItemCopy(Call, "Copy %1 to..."); }},
    {.Name = "actionTreeViewMailTreeItemTo",
     .Caption = "Mail tree item to",
     .ImageIndex = 56,
     .Kind = K::TreeItem,
     .ShownWhen = TShownWhen::NotIntensiveCare,
     .Execute = CopyItem<1>,
     .Update = [](const TCommandCall &Call) { UpdateItemCopy(Call, "Mail %1 to..."); }},
    {.Name = "actionTreeViewExport",
     .Caption = "Export...",
     .Kind = K::TreeItem,
     .Execute = ExportItem,
     .Update = EnableForCopyableItem},
    {.Name = "actionTreeViewDeleteItem",
     .Caption = "Delete item",
     .Kind = K::TreeItem,
     .Execute =
         [](const TCommandCall &Call) {
             // A key or menu choice meant for another window leaves the tree alone.
             if (!Call.Main.DataBrowser().TreeView1().hasFocus())
                 return;
             // The focus test above returns silently; the message is for a deletion that was tried
             // and that the controller reports as failed.
             if (!Call.Main.DataBrowser().TreeViewController1().DeleteNode(Call.Node))
                 UIServices().ShowMessage(BrowserActionText("Could not delete"), mtError);
         },
     .Update =
         [](const TCommandCall &Call) {
             Call.Action.setText(
                 BrowserActionText("Delete \"%1\"").arg(Call.Main.DataBrowser().TreeViewAdapter()->GetText(Call.Node)));
             // The controller decides for the single node. As with the copy entries, an action
             // that is already disabled stays so.
             Call.Action.setEnabled(Call.Action.isEnabled() &&
                                    Call.Main.DataBrowser().TreeViewController1().CanThisNodeBeDeleted(Call.Node));
         }},
    {.Name = "actionTreeViewRenameItem",
     .Caption = "Rename item",
     .Kind = K::TreeItem,
     .Execute = [](const TCommandCall &Call) { Call.Main.DataBrowser().TreeViewAdapter()->EditText(Call.Node); },
     .Update =
         [](const TCommandCall &Call) {
             // This has to agree with what the tree lets the user edit, because the command opens
             // the node's text for editing without a test of its own.
             Call.Action.setEnabled(Call.Action.isEnabled() &&
                                    Call.Main.DataBrowser().TreeViewController1().CanThisNodeBeRenamed(Call.Node));
         }},
    {.Name = "actionTreeViewStopCollectingDataForPatient",
     .Caption = "Stop collecting data for Patient",
     .Kind = K::TreeItem,
     .ShownWhen = TShownWhen::NotUS,
     .Execute = ShowCollectPrograms,
     .Update = UpdateStopCollecting,
     .Prepare = UpdatedWhileHidden},
    {.Name = "actionTreeViewRegisterPatient",
     .Caption = "Activate Patient",
     .Kind = K::TreeItem,
     .Checkable = true,
     .Execute = ActivatePatientFolder,
     .Update = UpdateActivatePatientFolder,
     .Prepare = UpdatedWhileHidden},
    // The tick of a patient folder's Archive is all it has; Depersonalize does nothing in this
    // edition.
    {.Name = "actionTreeViewArchivePatient",
     .Caption = "Archive",
     .Kind = K::TreeItem,
     .Checkable = true,
     .Execute =
         [](const TCommandCall &Call) {
             // A checkable action has changed its tick before the handler runs. For a node that is
             // no patient folder the change is undone by a second one: unticked, ticked by the
             // click, unticked here.
             if (!PatientFolder(ItemOfNode(Call.Node)))
                 Call.Action.setChecked(!Call.Action.isChecked());
         },
     .Update = KeepsItsState},
    {.Name = "actionTreeViewDepersonalize",
     .Caption = "Depersonalize",
     .Kind = K::TreeItem,
     .Execute = DoesNothing,
     .Update = KeepsItsState},
};

} // namespace

bool IsCopyableTreeItem(const TBrowseItem *Item)
{
    // A null item fails every cast and gives false, so callers need no test of their own. A new
    // kind of item stays without copy, mail and export until it is added here.
    return dynamic_cast<const TSingleFileVariable *>(Item) || dynamic_cast<const TFolder *>(Item) ||
           dynamic_cast<const TMonitorDataGroup *>(Item) || dynamic_cast<const TPatient *>(Item) ||
           dynamic_cast<const TZivazazaravazData *>(Item) || dynamic_cast<const T600EventSerie *>(Item);
}

// The external definition ties the rows to their heading "actionTreeView", which must remain the
// name of a row in the table.
const TMenuTable ExplorerMenuTable{"Tree View", TActionListId::Main, "actionTreeView", TPlace::ExplorerMenu,
                                   6,           ExplorerRows};
