/*
 * Drives the commands of the data tree through a real main window and checks what they leave
 * behind. A typical test builds folders in the sandbox, shows them as branches or hangs its own
 * items in the tree, selects a node, lets the actions update and triggers one by name. The outcome
 * is then read from the tree, the list of disc browsers, the patient key store, the disk, the
 * recorded dialogs or the recorded messages. Tests whose commands depend on the focus skip
 * themselves where the platform gives none. Selection comes before the update pass and the update
 * pass before the checks, because the state of an action describes the node that was selected when
 * it was last updated.
 */
#include "core/browse/browse_patients.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "platform/base/path_helpers.h"
#include "plot/control/qyv_object_plot.h"
#include "shell/actions/action_updater.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/commands/explorer_menu.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/collect_program_messenger.h"
#include "sources/patients/data_collect_channel.h"
#include "sources/readers/disc/disc_browser.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/patient_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

namespace {

// Keeps every message sent to a collect program as "program message".
class ShownProgramsRecorder : public ICollectProgramMessenger
{
public:
    // The last argument is dropped, so a test can check the program and the message number but not
    // that value.
    void PostToCollectProgram(const QString &CollectProgram, uint32_t Msg, int32_t) override
    {
        Sent << QStringLiteral("%1 %2").arg(CollectProgram).arg(Msg);
    }
    // Grows in the order of sending; a test clears it between two triggers to see the later
    // messages alone.
    QStringList Sent;
};

// Keeps no nodes of its own: the helpers ask the adapter on each call, since the commands under
// test can build the tree afresh and make an earlier node pointer useless.
class ExplorerMenuTest : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as the lines below already use Main, which the base fixture provides.
        PatientWindowTest::SetUp();
        Dialogs = &InstallRecordingDialogServices();
        // A widget counts as visible, and can take the focus, only in a window that is shown. The
        // pass through the event loop lets the showing take effect before the test begins.
        Main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The tree's nodes may show items of this test.
        Main->DataBrowser().TreeViewAdapter()->Clear();
        // The dialog services and the messenger are set through free functions and not through the
        // fixture, so doubles left in place would still be there for the next test.
        SetDialogServices(nullptr);
        SetCollectProgramMessenger(nullptr);
        PatientWindowTest::TearDown();
    }
    QAction *ActionNamed(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    // Reports whether the focus really arrived instead of assuming it. Callers that get false skip
    // the test, except where an earlier call in the same test has already succeeded; there it is
    // asserted.
    bool FocusTree() const
    {
        Main->DataBrowser().TreeView1().setFocus();
        QApplication::processEvents();
        return Main->DataBrowser().TreeView1().hasFocus();
    }
    // Selects the node in the focused tree and lets the actions follow.
    void Select(TTreeNode *Node) const
    {
        Main->DataBrowser().TreeViewAdapter()->SetSelected(Node);
        // Run by hand so that the checks after Select read the state for this node and need not
        // wait for the next regular update.
        Main->Frame().RunActionUpdates();
    }
    // A null parent stands for the root, so Index counts the top nodes from 0.
    TTreeNode *TopNode(int Index) const { return Main->DataBrowser().TreeViewAdapter()->GetChild(nullptr, Index); }
    int TopNodeCount() const { return Main->DataBrowser().TreeViewAdapter()->GetCount(nullptr); }
    QStringList TopCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < TopNodeCount(); ++i)
            captions << Main->DataBrowser().TreeViewAdapter()->GetText(TopNode(i));
        return captions;
    }
    // False for a node whose data is null or not a disc item, as the cast then gives null.
    // Comparing as QDir and not as text makes "x/ward" and "x/ward/" the same folder. Index must
    // name an existing top node, because the node is dereferenced without a check.
    bool IsBranchNodeOf(int Index, const QString &Folder) const
    {
        const auto *item = dynamic_cast<const TDiscBrowseItem *>(TopNode(Index)->GetData());
        return item && QDir(item->GetPath()) == QDir(Folder);
    }
    // The first top node of the branch added for Folder.
    TTreeNode *BranchNode(const QString &Folder) const
    {
        // Ends in null when no top node matches, which the tests rely on to show that a branch is
        // gone.
        for (int i = 0; i < TopNodeCount(); ++i)
            if (IsBranchNodeOf(i, Folder))
                return TopNode(i);
        return nullptr;
    }
    // Finds duplicates, which BranchNode would hide because it stops at the first match.
    int BranchNodeCount(const QString &Folder) const
    {
        int count = 0;
        for (int i = 0; i < TopNodeCount(); ++i)
            count += IsBranchNodeOf(i, Folder) ? 1 : 0;
        return count;
    }
    // A node of the tree's own for an item of the test.
    TTreeNode *NodeFor(TBrowseItem &Item) const
    {
        // The node gets the address of an object that lives on the test's stack, so Item must stay
        // alive as long as the node can be selected or the actions updated for it.
        TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->AddChild(nullptr, Item.GetCaption());
        node->SetData(&Item);
        return node;
    }
    // The result ends in a slash: tests append file names to it directly and compare it with
    // GetStartPath, which ends in one too. An existing folder is no error for mkpath.
    QString DataFolder(const QString &Name) const
    {
        const QString folder = Sandbox.Path() + QStringLiteral("/") + Name + QStringLiteral("/");
        QDir().mkpath(folder);
        return folder;
    }

    // Borrowed: the fixture never deletes it, and it must not be used once TearDown has reset the
    // dialog services.
    TRecordingDialogServices *Dialogs = nullptr;
};

} // namespace

// Selects the top nodes one after the other and notes where the command is visible, then removes
// the ward branch and counts how often the tree's model is reset.
TEST_F(ExplorerMenuTest, RemoveBranchShowsOnlyOnTheConfiguredBranchesAndRemovesOneWithOneFreshTree)
{
    // Beside the branch the settings give: the active patients' online and database branches and
    // the web pages.
    Main->DataBrowser().ActivePatientsBrowser1()->SetEnableOnline(true);
    Main->DataBrowser().ActivePatientsBrowser1()->SetEnableDatabase(true);
    const QString ward = DataFolder(QStringLiteral("ward"));
    Main->AddBrowserPath(ward);
    Main->DataBrowser().RebuildTree();
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    // One start path from the settings and one for ward make 2. The paths are later compared with
    // the captions of the nodes, so the check also fixes that a branch shows its start path as its
    // caption, in the order of the browsers.
    QStringList configured;
    for (const std::unique_ptr<TDiscBrowser> &branch : Main->DataBrowser().DiscBrowsers())
        configured << branch->GetStartPath();
    ASSERT_EQ(configured.size(), 2);
    // The 2 configured branches, the active patients' online and database branches and the web
    // pages make at least 5. With fewer, the loop below would prove nothing about the nodes that
    // must not offer the command.
    ASSERT_GE(TopNodeCount(), 5) << TopCaptions().join(QLatin1Char('|')).toStdString();

    QAction *remove = ActionNamed("actionTreeViewRemoveBrowser");
    QStringList shownOn;
    for (int i = 0; i < TopNodeCount(); ++i) {
        Select(TopNode(i));
        if (remove->isVisible())
            shownOn << Main->DataBrowser().TreeViewAdapter()->GetText(TopNode(i));
    }
    EXPECT_EQ(shownOn, configured) << TopCaptions().join(QLatin1Char('|')).toStdString();

    const int before = TopNodeCount();
    Select(BranchNode(ward));
    ASSERT_TRUE(remove->isVisible() && remove->isEnabled());
    // The ward was added last, so its browser is at the back. A QPointer becomes null when its
    // object is destroyed, so it can be asked after the removal without touching freed memory.
    QPointer<TDiscBrowser> branch = Main->DataBrowser().DiscBrowsers().back().get();
    int freshTrees = 0;
    // The tree is reset again when the window goes, after this body: the count's context goes
    // with the body, so no reset reaches the count once its frame is gone.
    QObject freshTreesCounter;
    // Connected only now, after the rebuild and the selections above, so the count starts at 0
    // right before the trigger. Removing the browser and then rebuilding twice would give 2.
    QObject::connect(Main->DataBrowser().TreeView1().model(), &QAbstractItemModel::modelReset, &freshTreesCounter,
                     [&freshTrees] { ++freshTrees; });
    remove->trigger();
    EXPECT_TRUE(branch.isNull());
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().size(), 1u);
    EXPECT_EQ(freshTrees, 1);
    EXPECT_EQ(TopNodeCount(), before - 1);
    EXPECT_EQ(BranchNode(ward), nullptr);
}

// The recorder's FileAnswer plays the user: unset it is a cancelled dialog, set it is the chosen
// folder.
TEST_F(ExplorerMenuTest, AddBranchAsksForAFolderShowsTheHiddenBrowserAndStartsTheTreeAfresh)
{
    const QString ward = DataFolder(QStringLiteral("ward"));
    QAction *explore = ActionNamed("actionFileExplore");
    // The action toggles the browser, which is visible at the start, so one trigger hides it. The
    // assertion makes sure that the later check for a visible tree has something to prove.
    explore->trigger();
    ASSERT_TRUE(Main->DataBrowser().TreeView1().isHidden());

    const size_t configured = Main->DataBrowser().DiscBrowsers().size();

    // Cancelled: nothing changes.
    ActionNamed("actionTreeViewAddPath")->trigger();
    EXPECT_EQ(Dialogs->FileDialogs, QStringList{"Please specify the folder where your data is located."});
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured);
    EXPECT_TRUE(Main->DataBrowser().TreeView1().isHidden());

    // Handed over without its last slash, while the start path is expected with one: ".../ward"
    // has to become ".../ward/".
    Dialogs->FileAnswer = ExcludeTrailingPathDelimiter(ward);
    ActionNamed("actionTreeViewAddPath")->trigger();
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured + 1);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().back()->GetStartPath(), ward);
    EXPECT_TRUE(Main->DataBrowser().TreeView1().isVisible());
    // The tick of the explore action follows the tree in an update pass, hence the pass before
    // reading it.
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(explore->isChecked());
    EXPECT_NE(BranchNode(ward), nullptr) << TopCaptions().join(QLatin1Char('|')).toStdString();

    // The same folder again, however written, is the branch there already, which is selected;
    // one that vanished before OK is an empty branch.
    for (const QString &again : {ward, ward + QStringLiteral("./"), ward + QStringLiteral("../ward")}) {
        // Without this the branch could still be selected from the round before, and the check
        // below would pass even if the command selected nothing.
        Main->DataBrowser().TreeViewAdapter()->SetSelected(nullptr);
        Dialogs->FileAnswer = again;
        ActionNamed("actionTreeViewAddPath")->trigger();
        EXPECT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured + 1) << again.toStdString();
        EXPECT_EQ(BranchNodeCount(ward), 1) << again.toStdString();
        EXPECT_EQ(Main->DataBrowser().TreeViewAdapter()->GetSelected(), BranchNode(ward)) << again.toStdString();
    }
    // This folder is never created. It still counts as a branch, so the list grows by 2 in all:
    // one for ward, none for its three other spellings, one for this.
    Dialogs->FileAnswer = Sandbox.Path() + QStringLiteral("/gone");
    ActionNamed("actionTreeViewAddPath")->trigger();
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured + 2);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().back()->GetStartPath(), Sandbox.Path() + QStringLiteral("/gone/"));
    EXPECT_EQ(BranchNodeCount(ward), 1);
    // Neither the cancelled dialog, the repeated folder nor the missing one may bring up a
    // message.
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}

// Puts items with chosen paths into the tree, so that the command can be tried on a folder that
// exists and on one that does not without reading either from disk.
TEST_F(ExplorerMenuTest, BrowseFromHereAddsTheFolderOfAnItemWhoseFolderExists)
{
    const QString ward = DataFolder(QStringLiteral("ward"));
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QAction *browse = ActionNamed("actionTreeViewBrowseFromHere");
    TFolder gone;
    gone.SetCaption(QStringLiteral("gone"));
    // No such folder is made in the sandbox; the command has to stay hidden for it although the
    // path is well formed.
    gone.SetPath(Sandbox.Path() + QStringLiteral("/gone/"));
    Select(NodeFor(gone));
    EXPECT_FALSE(browse->isVisible());
    TFolder here;
    here.SetCaption(QStringLiteral("ward"));
    here.SetPath(ward);
    Select(NodeFor(here));
    ASSERT_TRUE(browse->isVisible() && browse->isEnabled());
    const size_t configured = Main->DataBrowser().DiscBrowsers().size();
    // Builds the tree afresh, so the nodes made for the two items above are gone afterwards and
    // must not be used again.
    browse->trigger();
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured + 1);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().back()->GetStartPath(), ward);
    // The fresh tree shows the new branch, and no longer the nodes made here.
    EXPECT_NE(BranchNode(ward), nullptr) << TopCaptions().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(TopCaptions().contains(QStringLiteral("gone")));

    // From an item of that folder again: the branch there is selected, none added.
    TFolder again;
    again.SetCaption(QStringLiteral("ward again"));
    again.SetPath(ward);
    Select(NodeFor(again));
    browse->trigger();
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().size(), configured + 1);
    // The branch is looked up after the trigger, so the comparison holds whether or not the
    // command has rebuilt the tree.
    EXPECT_EQ(Main->DataBrowser().TreeViewAdapter()->GetSelected(), BranchNode(ward));
}

// The pop-up of each kind of node, opened as a right click opens it: its separators are
// separators, and it offers nothing that cannot apply to the node.
TEST_F(ExplorerMenuTest, TheItemMenusOfABranchAFileAFolderAndAPatientHoldOnlyWhatApplies)
{
    // Only the folders under patients/ hold a patient here.
    const QString patients = Sandbox.Path() + QStringLiteral("/patients/");
    // The folder name is captured by value because the hook stays installed after this body has
    // ended, when a reference to the local string would dangle.
    Main->Bedside().InternalPatientKeyDB1().OnFillStaticPatientWithInfo =
        [patients](TInternalPatientKeyDB *, const QString &DataLocation, TStaticPatient *Patient, bool &Valid) {
            // Returning early leaves Valid as the caller set it. A file below patients/ is refused
            // as well as any path outside it, so the ward and its subfolder are not filled in as
            // patients here.
            if (!DataLocation.startsWith(patients) || !QFileInfo(DataLocation).isDir())
                return;
            FillPatientNamedAfterFolder(DataLocation, *Patient);
            Valid = true;
        };
    ASSERT_NE(Activate(QStringLiteral("Doe"), 0), nullptr);
    Main->DataBrowser().ActivePatientsBrowser1()->SetEnableOnline(true);
    Main->DataBrowser().ActivePatientsBrowser1()->SetEnableDatabase(true);
    const QString ward = DataFolder(QStringLiteral("ward"));
    WriteFileBytes(ward + QStringLiteral("note1.rtf"), "{\\rtf1 note}");
    QDir().mkpath(ward + QStringLiteral("sub"));
    Main->DataBrowser().ShowBranch(ward);
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QTreeWidget &tree = Main->DataBrowser().TreeView1();
    QTreeWidgetItem *branch = TTreeWidgetAdapter::ItemOf(BranchNode(ward));
    ASSERT_NE(branch, nullptr);
    // The children are looked up by caption and clicked by position below; an item has a rectangle
    // in the view only while its parent is expanded.
    branch->setExpanded(true);
    QApplication::processEvents();
    // Matches the beginning of the caption, so whatever follows "note1" or "sub" does not matter.
    // A missing child gives null, which is caught in the loop over the cases before the item is
    // used.
    const auto child = [branch](const QString &Start) -> QTreeWidgetItem * {
        for (int i = 0; i < branch->childCount(); ++i)
            if (branch->child(i)->text(0).startsWith(Start))
                return branch->child(i);
        return nullptr;
    };
    // The active patient's folder, as the active patients' branch shows it.
    TPatient patient;
    patient.SetCaption(QStringLiteral("Doe"));
    patient.SetPath(PatientFolder(QStringLiteral("Doe")));
    // NodeFor hangs the patient directly under the root, so the browser type is what ties it to
    // the active patients' browser.
    patient.SetBrowserType(Main->DataBrowser().ActivePatientsBrowser1()->GetBrowserType());
    QTreeWidgetItem *patientItem = TTreeWidgetAdapter::ItemOf(NodeFor(patient));

    // Selects the item with a left click, then sends the context menu event to the viewport and
    // lists the visible entries, greyed ones marked. The event is delivered synchronously, and the
    // lines after it run only because opening the pop-up does not block until it is closed.
    const auto popupOf = [&](QTreeWidgetItem *Item) {
        QStringList shown;
        // The rectangle of an item scrolled out of view lies outside the viewport, and the click
        // would miss it.
        tree.scrollToItem(Item);
        const QPoint at = tree.visualItemRect(Item).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree.viewport(), &rightClick);
        QMenu &popup = *Main->Frame().PopupMenuTreeView();
        EXPECT_TRUE(popup.isVisible());
        for (QAction *action : popup.actions()) {
            if (!action->isVisible())
                continue;
            // A separator shows its text too where the style draws it.
            if (action->isSeparator())
                shown << QStringLiteral("--") + action->text();
            else
                shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
        }
        // Closed so that the visibility check for the next item proves a new opening and not a
        // leftover of this one.
        popup.close();
        return shown;
    };
    const struct
    {
        const char *Name;
        QTreeWidgetItem *Item;
        bool RemoveBranch;
    } cases[] = {
        {"the branch", branch, true},
        {"a file", child(QStringLiteral("note1")), false},
        {"a folder", child(QStringLiteral("sub")), false},
        {"a patient", patientItem, false},
    };
    for (const auto &c : cases) {
        ASSERT_NE(c.Item, nullptr) << c.Name;
        const QStringList shown = popupOf(c.Item);
        const std::string listed = shown.join(QLatin1Char('|')).toStdString();
        // Three ways a separator can go wrong: as an ordinary entry it would be listed as "-" or
        // "- (greyed)", and as a real separator that still carries the text "-" it would be listed
        // as "--" plus "-", which is "---".
        EXPECT_FALSE(shown.contains(QStringLiteral("-"))) << c.Name << ": " << listed;
        EXPECT_FALSE(shown.contains(QStringLiteral("- (greyed)"))) << c.Name << ": " << listed;
        EXPECT_FALSE(shown.contains(QStringLiteral("---"))) << c.Name << ": " << listed;
        EXPECT_EQ(shown.contains(QStringLiteral("Remove Branch")), c.RemoveBranch) << c.Name << ": " << listed;
        // Compares the beginning, so an entry that is merely greyed is found too: the command must
        // be absent, not disabled.
        for (const QString &entry : shown)
            EXPECT_FALSE(entry.startsWith(QStringLiteral("Change patient information"))) << c.Name << ": " << listed;
        // The whole text is compared, so a greyed entry, listed with " (greyed)" at its end, would
        // not satisfy this.
        EXPECT_TRUE(shown.contains(QStringLiteral("Windows explorer"))) << c.Name << ": " << listed;
        // The patients' own entries only for a patient.
        EXPECT_EQ(shown.contains(QStringLiteral("Activate")), c.Item == patientItem) << c.Name << ": " << listed;
    }
}

// Triggers the same action twice, once with the focus elsewhere and once on a file that has
// vanished, and tells the two apart by the message: none in the first case, one in the second.
TEST_F(ExplorerMenuTest, DeleteWorksOnlyFromTheFocusedTreeAndSaysWhenItFails)
{
    const QString ward = DataFolder(QStringLiteral("ward"));
    WriteFileBytes(ward + QStringLiteral("notes.txt"), "notes");
    Main->AddBrowserPath(ward);
    Main->DataBrowser().RebuildTree();
    TTreeNode *branch = BranchNode(ward);
    ASSERT_NE(branch, nullptr);
    // Expanding reads the folder, which holds one file, so the branch has exactly one child.
    Main->DataBrowser().TreeViewAdapter()->Expand(branch);
    ASSERT_EQ(Main->DataBrowser().TreeViewAdapter()->GetCount(branch), 1);
    TTreeNode *file = Main->DataBrowser().TreeViewAdapter()->GetChild(branch, 0);
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QAction *remove = ActionNamed("actionTreeViewDeleteItem");
    Select(file);
    const QString text = Main->DataBrowser().TreeViewAdapter()->GetText(file);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(remove->text(), QStringLiteral("Delete \"%1\"").arg(text));
    EXPECT_TRUE(remove->isEnabled());

    // The focus in a plot window: the tree is left alone.
    TPlotMDIChild *child = Main->CreateMDIChild();
    Main->Frame().ActivateChild(child);
    child->Plot->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(child->Plot->hasFocus());
    // Whether the action is disabled or its handler looks at the focus makes no difference here;
    // what counts is that the file stays and that no message appears.
    remove->trigger();
    EXPECT_TRUE(QFileInfo::exists(ward + QStringLiteral("notes.txt")));
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();

    // Back in the tree, a file gone meanwhile cannot be deleted.
    ASSERT_TRUE(FocusTree());
    Select(file);
    // Removed after the selection and behind the tree's back, so the node still exists and the
    // command is still offered when it runs.
    ASSERT_TRUE(QFile::remove(ward + QStringLiteral("notes.txt")));
    remove->trigger();
    EXPECT_EQ(UI->Texts(), QStringList{"Could not delete"});
    // The count stays at 1: a failed deletion must not take the node out of the tree.
    EXPECT_EQ(Main->DataBrowser().TreeViewAdapter()->GetCount(branch), 1);
}

// Checks the rule for copyable items and the state of the actions side by side, so that the two
// cannot drift apart unnoticed.
TEST_F(ExplorerMenuTest, CopyMailAndExportFollowTheItemsKind)
{
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QAction *copy = ActionNamed("actionTreeViewSaveTreeItem");
    QAction *mail = ActionNamed("actionTreeViewMailTreeItemTo");
    QAction *exportItem = ActionNamed("actionTreeViewExport");
    EXPECT_FALSE(mail->isVisible()) << "hidden in this edition";
    TPatient patient;
    patient.SetCaption(QStringLiteral("Smith"));
    TTopFolder top;
    top.SetCaption(QStringLiteral("Data"));
    const struct
    {
        TBrowseItem *Item;
        bool Copyable;
    } cases[] = {{&patient, true}, {&top, false}};
    for (const auto &c : cases) {
        Select(NodeFor(*c.Item));
        EXPECT_EQ(IsCopyableTreeItem(c.Item), c.Copyable) << c.Item->GetCaption().toStdString();
        // The caption goes into the text even when the command is disabled: "Copy Smith to..." and
        // "Copy Data to...".
        EXPECT_EQ(copy->text(), QStringLiteral("Copy %1 to...").arg(c.Item->GetCaption()));
        EXPECT_EQ(copy->isEnabled(), c.Copyable) << c.Item->GetCaption().toStdString();
        EXPECT_EQ(exportItem->isEnabled(), c.Copyable) << c.Item->GetCaption().toStdString();
    }
}

TEST_F(ExplorerMenuTest, ExportOfAFolderThatIsGoneFailsAndLeavesNoFile)
{
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    TPatient patient;
    patient.SetCaption(QStringLiteral("Smith"));
    patient.SetPath(Sandbox.Path() + QStringLiteral("/gone/Smith/"));
    Select(NodeFor(patient));
    const QString target = Sandbox.Path() + QStringLiteral("/Smith.xml");
    Dialogs->FileAnswer = target;
    ActionNamed("actionTreeViewExport")->trigger();
    // One recorded filter shows that the file dialog did come up, so the failure belongs to the
    // export and not to a missing target.
    EXPECT_EQ(Dialogs->FileFilters.size(), 1);
    // Asserted and not just expected, because the next line reads the first entry.
    ASSERT_EQ(UI->Entries.size(), 1) << UI->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(UI->Entries[0].Text.startsWith(QStringLiteral("Export Failed\n"))) << UI->Entries[0].Text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ExplorerMenuTest, StopCollectingShowsOnlyTheProgramsOfTheFoldersPatient)
{
    auto owned = std::make_unique<ShownProgramsRecorder>();
    // The reference is taken before ownership moves to the messenger setting. It stays good until
    // TearDown resets that setting.
    ShownProgramsRecorder &shown = *owned;
    SetCollectProgramMessenger(std::move(owned));
    const QString folder = PatientFolder(QStringLiteral("19"));
    TStaticPatient *doe = Activate(QStringLiteral("19"), 0);
    doe->SetPatientID(QStringLiteral("19"));
    doe->SetLastName(QStringLiteral("Doe"));
    // A channel of the folder's patient, and three that differ in one of the three fields.
    const struct
    {
        const char *Program;
        QString ID;
        QString Name;
        QString Path;
    } channels[] = {{"match", "19", "Doe", folder},
                    {"other-id", "20", "Doe", folder},
                    {"other-name", "19", "Roe", folder},
                    {"other-path", "19", "Doe", PatientFolder(QStringLiteral("Roe"))}};
    int32_t port = 1;
    // The channels all start from the same patient and get their own ID, name and path afterwards;
    // ports 1 to 4 give each its own connection. The program name is attached last, through the
    // channel's index, and is what the recorder shows.
    for (const auto &c : channels) {
        TDataCollectChannel *channel =
            Main->Bedside().PatientManager1().GetNewDataCollectChannel(doe, Connection(port++, "M"));
        channel->SetPatientId(c.ID);
        channel->SetPatientName(c.Name);
        channel->SetPatientPath(c.Path);
        Main->Bedside().PatientManager1().ExternalMonitorAlive(channel->GetChannelIndex(), 0,
                                                               QString::fromLatin1(c.Program));
    }
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QAction *stop = ActionNamed("actionTreeViewStopCollectingDataForPatient");
    TFolder plain;
    plain.SetCaption(QStringLiteral("plain"));
    Select(NodeFor(plain));
    EXPECT_FALSE(stop->isVisible());

    TPatient patient;
    patient.SetCaption(QStringLiteral("Doe"));
    patient.SetPath(folder);
    patient.SetPatientID(QStringLiteral("19"));
    patient.SetPatientLastName(QStringLiteral("Doe"));
    Select(NodeFor(patient));
    EXPECT_TRUE(stop->isVisible());
    EXPECT_FALSE(stop->isEnabled()) << "not collecting";
    // The node holds the address of the item, so changing the item and running an update is
    // enough; it need not be selected again.
    patient.SetPatientShowState(TPatientShowStates{pssExternalCollect});
    Main->Frame().RunActionUpdates();
    ASSERT_TRUE(stop->isEnabled());
    stop->trigger();
    // Exactly one message: the other three rows agree with the patient in two fields out of three,
    // and that must not be enough.
    EXPECT_EQ(shown.Sent, QStringList{QStringLiteral("match %1").arg(kMsgCollectProgramShow)});

    // A folder whose patient has no channel: nothing is sent.
    shown.Sent.clear();
    // None of the channels has the ID 77. The item is changed without an update pass, so the
    // handler has to read the item when it is triggered.
    patient.SetPatientID(QStringLiteral("77"));
    stop->trigger();
    EXPECT_TRUE(shown.Sent.isEmpty()) << shown.Sent.join(QLatin1Char('|')).toStdString();
}

// Activates and deactivates one patient and compares the tick of the action with the registration
// number in the key store, where 0 means not activated.
TEST_F(ExplorerMenuTest, ActivatePatientIsTickedByTheKeyStoreAndTogglesTheActivation)
{
    const QString folder = PatientFolder(QStringLiteral("Doe"));
    if (!FocusTree())
        GTEST_SKIP() << "the platform gives no focus";
    QAction *activate = ActionNamed("actionTreeViewRegisterPatient");
    TFolder plain;
    plain.SetCaption(QStringLiteral("plain"));
    Select(NodeFor(plain));
    EXPECT_FALSE(activate->isVisible());

    TPatient patient;
    patient.SetCaption(QStringLiteral("Doe"));
    patient.SetPath(folder);
    Select(NodeFor(patient));
    ASSERT_TRUE(activate->isVisible());
    EXPECT_FALSE(activate->isChecked());
    activate->trigger();
    const TStaticPatient *key = Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder);
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key->GetPatientRegistrationNo(), 0);
    // Triggering a checkable action flips its tick by itself. The update pass sets it again, so
    // the check afterwards shows what the update makes of the stored state.
    Main->Frame().RunActionUpdates();
    EXPECT_TRUE(activate->isChecked());
    activate->trigger();
    // Deactivating keeps the patient in the key store: it is still found by its folder, now with
    // the number 0.
    EXPECT_EQ(Main->Bedside().InternalPatientKeyDB1().GetPatientFromDataLocation(folder)->GetPatientRegistrationNo(),
              0);
    Main->Frame().RunActionUpdates();
    EXPECT_FALSE(activate->isChecked());
}

TEST_F(ExplorerMenuTest, RefreshReadsTheOpenBranchesAgainUnderTheHourglass)
{
    const QString ward = DataFolder(QStringLiteral("ward"));
    WriteFileBytes(ward + QStringLiteral("notes.txt"), "notes");
    Main->AddBrowserPath(ward);
    Main->DataBrowser().RebuildTree();
    TTreeNode *branch = BranchNode(ward);
    ASSERT_NE(branch, nullptr);
    Main->DataBrowser().TreeViewAdapter()->Expand(branch);
    ASSERT_EQ(Main->DataBrowser().TreeViewAdapter()->GetCount(branch), 1);
    // Written after the branch was read, so the tree does not know it until it is refreshed.
    WriteFileBytes(ward + QStringLiteral("report.txt"), "report");
    ASSERT_EQ(ActionNamed("actionViewRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
    ActionNamed("actionViewRefresh")->trigger();
    // Looked up again because a refresh may replace the nodes; the old pointer is not used after
    // it.
    branch = BranchNode(ward);
    ASSERT_NE(branch, nullptr);
    // The notes file read before and the report added since make 2.
    EXPECT_EQ(Main->DataBrowser().TreeViewAdapter()->GetCount(branch), 2);
    EXPECT_GE(UI->HourglassCount, 1);
    // A depth of 0 means that every hourglass that was begun has also ended.
    EXPECT_EQ(UI->HourglassDepth, 0);
}
