// The data browser's actions: the Explorer menu and the tree's pop-up.

#include "shell/main/commands/data_browser_actions.h"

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
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/main_form.h"
#include "shell/services/dialog_services.h"
#include "shell/services/file_filter.h"
#include "sources/exchange/research_export/simple_xml_export.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/patients/internal_patient_key_db.h"
#include "sources/patients/patient_manager.h"
#include "sources/patients/static_patient.h"
#include "sources/readers/disc/disc_browser.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

// The context is fixed to TfrmMain, so translations of these texts must be filed under that name;
// without one, Qt returns the English text.
QString BrowserActionText(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The item as one with a place on disk; nullptr for an item elsewhere.
const TDiscBrowseItem *FileSystemItem(const TBrowseItem *Item) { return dynamic_cast<const TDiscBrowseItem *>(Item); }

// A null item gives nullptr, as dynamic_cast passes null through, so the result of ItemOfNode can
// be handed over unchecked.
const TPatient *PatientFolder(const TBrowseItem *Item) { return dynamic_cast<const TPatient *>(Item); }

TBrowseItem *ItemOfNode(const TTreeNode *Node) { return Node ? Node->GetData() : nullptr; }

// Connects the named actions to what they do on the tree. The handlers capture this object, so it
// has to live as long as they can run; being a QObject child of the TMainActions, it is deleted
// together with it. Execute handlers mostly repeat the condition of their update, because the
// selection or the disk may have changed since the action was last updated.
class TDataBrowserActions : public QObject
{
public:
    TDataBrowserActions(TfrmMain &Main, TMainActions &Actions) : QObject(&Actions), FMain(Main), FActions(Actions)
    {
        // The Attach methods use FMain and FActions, both already set by the initializer list.
        AttachRefreshAndBranches();
        AttachItemCopies();
        AttachItemEdits();
        AttachPatientFolderEntries();
    }

private:
    using TUpdate = std::function<void(TTreeItemAction &Action, TTreeNode *Node)>;

    // A tree-item action: its execute works on the node selected in the focused tree, its update
    // refines the state the action class gave it.
    void TreeItem(const char *Name, const std::function<void(TTreeNode *Node)> &Execute, const TUpdate &Update,
                  bool DecidesItsVisibility = false)
    {
        TTreeItemAction *action = FActions.TreeItemAction(QString::fromLatin1(Name));
        FActions.Handle(
            action,
            [action, Execute] {
                // The node is looked up when the action runs rather than remembered from the last
                // update; without one nothing happens.
                if (TTreeNode *node = action->GetTreeItem(TActionUpdater::CurrentTarget()))
                    Execute(node);
            },
            nullptr);
        // The update starts from the state the action class has just set. That is why the updates
        // below combine their own condition with isEnabled() instead of replacing it: they can
        // turn an action off, but not back on.
        if (Update)
            action->OnUpdateTarget = [Update](TTreeItemAction *Sender) { Update(*Sender, Sender->TreeItem()); };
        // An update that hides its action must also run while the action is hidden, or the action
        // could never show itself again.
        if (DecidesItsVisibility)
            TActionUpdater::UpdateWhileHidden(*action);
        // Added to the updater last, when its update and its visibility mark are complete.
        FMain.ActionUpdater->Add(action);
    }

    void AttachRefreshAndBranches()
    {
        // Refresh and adding a path need no selected node, so these two go straight to Handle and
        // get no update.
        FActions.Handle(
            FActions.Action(QStringLiteral("actionViewRefresh")), [this] { Refresh(); }, nullptr);
        FActions.Handle(
            FActions.Action(QStringLiteral("actionTreeViewAddPath")), [this] { AddBranch(); }, nullptr);
        // Shown just on nodes of branches the user added; the built-in ones cannot be removed from
        // here.
        TreeItem(
            "actionTreeViewRemoveBrowser",
            [this](TTreeNode *Node) {
                if (TTreeBranchBrowser *branch = AddedBranchOf(Node))
                    FMain.RemoveDiscBrowser(branch);
            },
            [this](TTreeItemAction &Action, TTreeNode *Node) { Action.setVisible(AddedBranchOf(Node) != nullptr); },
            true);
        TreeItem(
            "actionTreeViewBrowseFromHere",
            [this](TTreeNode *Node) {
                if (const TDiscBrowseItem *item = ExistingFolderItem(Node)) {
                    // The path is read from the item and added before the tree starts afresh; the
                    // item should not be used after StartFresh.
                    FMain.AddBrowserPath(item->GetPath());
                    FMain.TreeViewController1->StartFresh();
                }
            },
            [](TTreeItemAction &Action, TTreeNode *Node) { Action.setVisible(ExistingFolderItem(Node) != nullptr); },
            true);
    }

    void AttachItemCopies()
    {
        // Copy and mail share one handler and differ in the mode passed to SaveTreeItem and in the
        // caption.
        for (const auto &[name, mode, caption] : {std::tuple{"actionTreeViewSaveTreeItem", 0, "Copy %1 to..."},
                                                  std::tuple{"actionTreeViewMailTreeItemTo", 1, "Mail %1 to..."}})
        {
            // Copies with names of their own, which the lambdas capture by value: they run long
            // after the loop and its list are gone.
            const int32_t copyMode = mode;
            const char *format = caption;
            TreeItem(
                name,
                [this, copyMode](TTreeNode *Node) {
                    if (TBrowseItem *item = ItemOfNode(Node); !ReaderOnly && IsCopyableTreeItem(item))
                        FMain.SaveTreeItem(*item, copyMode);
                },
                [this, format](TTreeItemAction &Action, TTreeNode *Node) {
                    // The caption names the selected node: for a node called "Trends" it reads
                    // "Copy Trends to...". It is set even when the next line turns the action off.
                    Action.setText(BrowserActionText(format).arg(FMain.TreeViewAdapter->GetText(Node)));
                    Action.setEnabled(Action.isEnabled() && !ReaderOnly && IsCopyableTreeItem(ItemOfNode(Node)));
                });
        }
        // The update tests what can be copied; ExportItem also demands a place on disk, so an
        // enabled export can still end without doing anything.
        TreeItem(
            "actionTreeViewExport", [this](TTreeNode *Node) { ExportItem(ItemOfNode(Node)); },
            [](TTreeItemAction &Action, TTreeNode *Node) {
                Action.setEnabled(Action.isEnabled() && !ReaderOnly && IsCopyableTreeItem(ItemOfNode(Node)));
            });
    }

    void AttachItemEdits()
    {
        TreeItem(
            "actionTreeViewDeleteItem",
            [this](TTreeNode *Node) {
                // A key or menu choice meant for another window leaves the tree alone.
                if (!FMain.TreeView1->hasFocus())
                    return;
                if (!FMain.TreeViewController1->DeleteNode(Node))
                    UIServices().ShowMessage(BrowserActionText("Could not delete"), mtError);
            },
            [this](TTreeItemAction &Action, TTreeNode *Node) {
                // The caption names the node about to be deleted, so the user sees what the
                // command will hit.
                Action.setText(BrowserActionText("Delete \"%1\"").arg(FMain.TreeViewAdapter->GetText(Node)));
                Action.setEnabled(Action.isEnabled() && FMain.TreeViewController1->CanThisNodeBeDeleted(Node));
            });
        // Execute does no more than hand the node to the adapter's EditText; whether renaming is
        // allowed is decided in the update alone.
        TreeItem(
            "actionTreeViewRenameItem", [this](TTreeNode *Node) { FMain.TreeViewAdapter->EditText(Node); },
            [this](TTreeItemAction &Action, TTreeNode *Node) {
                Action.setEnabled(Action.isEnabled() && FMain.TreeViewController1->CanThisNodeBeRenamed(Node));
            });
    }

    void AttachPatientFolderEntries()
    {
        // Despite its name the action stops nothing itself: it brings the patient's collect
        // programs forward.
        TreeItem(
            "actionTreeViewStopCollectingDataForPatient",
            [this](TTreeNode *Node) {
                if (const TPatient *patient = PatientFolder(ItemOfNode(Node)))
                    ShowCollectPrograms(*patient);
            },
            [this](TTreeItemAction &Action, TTreeNode *Node) {
                const TPatient *patient = PatientFolder(ItemOfNode(Node));
                Action.setVisible(!USEdition && patient);
                // Offered while a collect program runs for the patient, not after it has left.
                Action.setEnabled(Action.isEnabled() && patient &&
                                  patient->GetPatientShowState().Contains(pssExternalCollect) &&
                                  std::ranges::any_of(ChannelsOf(*patient), [](const TDataCollectChannel *channel) {
                                      // One running program is enough. With two channels of which
                                      // one has left, the action stays on; when both have left, or
                                      // the patient has no channel, it is off.
                                      return !channel->GetCollectProgramLeft();
                                  }));
            },
            true);
        TreeItem(
            "actionTreeViewRegisterPatient",
            [this](TTreeNode *Node) {
                if (const TPatient *patient = PatientFolder(ItemOfNode(Node))) {
                    // The menu has toggled the tick already.
                    const bool activate = FActions.Action(QStringLiteral("actionTreeViewRegisterPatient"))->isChecked();
                    // A tick just set activates the patient, a tick just removed deactivates it.
                    FMain.Bedside().PatientManager1()->PatientActivation(patient->GetPath(), activate, -1);
                }
            },
            [this](TTreeItemAction &Action, TTreeNode *Node) {
                const TPatient *patient = PatientFolder(ItemOfNode(Node));
                Action.setVisible(patient && FMain.GetPatientSupport() && !USEdition);
                // Hidden by the line above; the lookup below needs the patient's path.
                if (!patient)
                    return;
                const TStaticPatient *key =
                    FMain.Bedside().InternalPatientKeyDB1()->GetPatientFromDataLocation(patient->GetPath());
                // The tick mirrors the key store: a folder without a key there, or with
                // registration number 0, shows as not registered.
                Action.setChecked(key && key->GetPatientRegistrationNo() != 0);
            },
            true);
        // The tick of a patient folder's Archive is all it has; Depersonalize does nothing in this
        // edition.
        QAction *archive = FActions.Action(QStringLiteral("actionTreeViewArchivePatient"));
        TreeItem(
            "actionTreeViewArchivePatient",
            [archive](TTreeNode *Node) {
                // On a node that is not a patient folder the tick is turned back, undoing the
                // toggle that came with the click.
                if (!PatientFolder(ItemOfNode(Node)))
                    archive->setChecked(!archive->isChecked());
            },
            nullptr);
        // The empty execute still goes through TreeItem, so the action is registered with the
        // updater like the others.
        TreeItem(
            "actionTreeViewDepersonalize", [](TTreeNode *) {}, nullptr);
    }

    // The tree is renewed first, then the plots of the open windows; the hourglass object lives to
    // the end of the function and covers both.
    void Refresh()
    {
        THourglass hourglass;
        FMain.TreeViewController1->Refresh();
        FMain.UpdateAllMDIChildPlots(false);
    }

    void AddBranch()
    {
        const std::optional<QString> folder = DialogServices().Folder(
            BrowserActionText("Please specify the folder where your data is located."), QDir::homePath());
        // No folder chosen: neither the tree nor the list of paths is touched.
        if (!folder)
            return;
        FMain.AddBrowserPath(*folder);
        // isHidden asks about the tree widget itself; a tree that is out of sight only because its
        // parent is hidden does not count and triggers nothing.
        if (FMain.TreeView1->isHidden())
            FActions.Action(QStringLiteral("actionFileExplore"))->trigger();
        FMain.TreeViewController1->StartFresh();
    }

    // The branch of DiscBrowsers that holds the node's item; nullptr for the built-in branches.
    TTreeBranchBrowser *AddedBranchOf(const TTreeNode *Node) const
    {
        const TBrowseItem *item = ItemOfNode(Node);
        if (!item)
            return nullptr;
        // The controller finds the branch the item belongs to, and the loop then looks for that
        // same object among the main window's added branches. Comparing addresses is enough, since
        // the question is identity and not equal paths.
        TTreeBranchBrowser *browser = FMain.TreeViewController1->GetBrowser(item);
        for (const std::unique_ptr<TDiscBrowser> &branch : FMain.GetDiscBrowsers())
            if (branch.get() == browser)
                return browser;
        return nullptr;
    }

    // Gives the node's item if its path is a folder that exists right now. As it also runs in an
    // update, the disk is asked again and again, not just on a click.
    static const TDiscBrowseItem *ExistingFolderItem(const TTreeNode *Node)
    {
        const TDiscBrowseItem *item = FileSystemItem(ItemOfNode(Node));
        // The cheap tests come first, so the disk is not asked for an item without a path.
        return item && !item->GetPath().isEmpty() && DirExists(item->GetPath()) ? item : nullptr;
    }

    // Writes the item's data to an XML file the user picks. Each early return leaves the disk
    // untouched; from the export on, a failure ends in a message and not in an exception leaving
    // the handler.
    void ExportItem(const TBrowseItem *Item)
    {
        const TDiscBrowseItem *item = FileSystemItem(Item);
        if (!item || ReaderOnly || !IsCopyableTreeItem(Item))
            return;
        const std::optional<QString> file = DialogServices().SaveFileName(
            BrowserActionText("Export"), MyDocumentsFolder,
            QtFileFilter(BrowserActionText("Exported files (*.xml)|*.xml|All files (*.*)|*.*")));
        if (!file)
            return;
        // Anything but a clear Yes keeps the existing file.
        if (QFileInfo::exists(*file) &&
            UIServices().Ask(BrowserActionText("%1 already exists.\nDo you want to replace it?").arg(*file),
                             mtConfirmation, Buttons({mbYes, mbNo})) != mrYes)
            return;
        THourglass hourglass;
        try {
            // Without a serie canvas the exporter gets no category pool, hence the null check
            // before reading it.
            TSimpleXmlExport exporter(GetSerieCanvas() ? GetSerieCanvas()->CategoryPool : nullptr);
            exporter.ExportToFile(*file, UserDataFolder + QStringLiteral("Care/DemographicsInputDef.xml"),
                                  UserDataFolder + QStringLiteral("Care/CareInputDef.xml"), item->GetPath(),
                                  *FMain.ReadQyv600QyxFiles1, FMain.UnitConverter1, false);
        } catch (const std::exception &failure) {
            // The program's errors carry their message as UTF-8.
            UIServices().ShowMessage(
                BrowserActionText("Export Failed") + QLatin1Char('\n') + QString::fromUtf8(failure.what()), mtError);
        }
    }

    // The collect programs of the folder's patient come to the front, where the user stops them.
    std::vector<const TDataCollectChannel *> ChannelsOf(const TPatient &Patient) const
    {
        // Id, last name and path must all agree, so a channel with the same id that collects into
        // another folder is left out. The pointers are borrowed from the patient manager and are
        // meant for use at once.
        std::vector<const TDataCollectChannel *> channels;
        for (const std::unique_ptr<TDataCollectChannel> &channel :
             FMain.Bedside().PatientManager1()->GetDataCollectChannels())
            if (channel->GetPatientId() == Patient.GetPatientID() &&
                channel->GetPatientName() == Patient.GetPatientLastName() &&
                channel->GetPatientPath() == Patient.GetPath())
                channels.push_back(channel.get());
        return channels;
    }

    // Programs are addressed by channel index. For a patient without channels the loop does
    // nothing.
    void ShowCollectPrograms(const TPatient &Patient)
    {
        for (const TDataCollectChannel *channel : ChannelsOf(Patient))
            FMain.Bedside().PatientManager1()->SendShowMessage(channel->GetChannelIndex());
    }

    TfrmMain &FMain;
    TMainActions &FActions;
};

} // namespace

// The one rule shared by copy, mail and export, in their updates as well as their execution; a new
// kind of item that should allow them is added here. Derived classes pass too, and a null item
// gives false.
bool IsCopyableTreeItem(const TBrowseItem *Item)
{
    return dynamic_cast<const TSingleFileVariable *>(Item) || dynamic_cast<const TFolder *>(Item) ||
           dynamic_cast<const TMonitorDataGroup *>(Item) || dynamic_cast<const TPatient *>(Item) ||
           dynamic_cast<const TZivazazaravazData *>(Item) || dynamic_cast<const T600EventSerie *>(Item);
}

// The pointer is not kept because the constructor does all the work and Actions, as the parent,
// deletes the object. Meant to be called once: a second call would attach every handler again.
void AttachDataBrowserActions(TfrmMain &Main, TMainActions &Actions) { new TDataBrowserActions(Main, Actions); }
