// The main window driven as a person drives it: presses and keys delivered to its screen window,
// which Qt routes to the widget under the mouse or with the focus, to the menus and shortcuts.

#include "core/browse/disc_browse_item.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "sources/patients/active_patients_browser.h"
#include "support/file_bytes.h"
#include "support/shell/patient_window_fixture.h"
#include "support/shell/recording_dialog_services.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <string>

namespace {

// Lets a test work on a shown and active main window through mouse and key events. SetUp has to
// reach the active state first, since focus and keys depend on it; the helpers find tree nodes and
// translate widget positions into the main window's coordinates, which Press expects.
class MainWindowInputTest : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        PatientWindowTest::SetUp();
        InstallRecordingDialogServices();
        Main->show();
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    }
    void TearDown() override
    {
        // A test that stops early may leave a menu open, and an open popup would take the input of
        // whatever comes next.
        if (QWidget *popUp = QApplication::activePopupWidget())
            popUp->close();
        // The tree's nodes may show items of this test.
        Main->DataBrowser().TreeViewAdapter()->Clear();
        SetDialogServices(nullptr);
        PatientWindowTest::TearDown();
    }
    // windowHandle is null until the native window has been created, so this is of use only after
    // SetUp has shown Main.
    QWindow *Screen() const { return Main->windowHandle(); }
    // The name has to be that of an existing action, as the pointer is dereferenced here.
    QAction &Act(const char *Name) const { return *Main->Frame().Action(QString::fromLatin1(Name)); }
    QString DataFolder(const QString &Name) const
    {
        const QString folder = Sandbox.Path() + QStringLiteral("/") + Name + QStringLiteral("/");
        QDir().mkpath(folder);
        return folder;
    }
    TTreeNode *BranchNode(const QString &Folder) const
    {
        for (int i = 0; i < Main->DataBrowser().TreeViewAdapter()->GetCount(nullptr); ++i) {
            TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->GetChild(nullptr, i);
            const auto *item = dynamic_cast<const TDiscBrowseItem *>(node->GetData());
            // Compared as QDir, so a path with and without its closing slash counts as the same
            // folder. Nodes whose data is no disc item are passed over.
            if (item && QDir(item->GetPath()) == QDir(Folder))
                return node;
        }
        return nullptr;
    }
    // Matches the start of the caption and returns the first hit, so "notes" finds the file
    // whether or not its caption shows the extension.
    TTreeNode *ChildCaptioned(TTreeNode *Father, const QString &Caption) const
    {
        for (int i = 0; i < Main->DataBrowser().TreeViewAdapter()->GetCount(Father); ++i)
            if (TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->GetChild(Father, i);
                Main->DataBrowser().TreeViewAdapter()->GetText(node).startsWith(Caption))
                return node;
        return nullptr;
    }
    // The node's row in the tree, in the main window's coordinates.
    QPoint OnScreen(const TTreeNode *Node) const
    {
        QTreeWidgetItem *item = TTreeWidgetAdapter::ItemOf(Node);
        // Scrolling comes first because visualItemRect gives the row's present place in the
        // viewport, which is of no use for a row scrolled out of sight.
        Main->DataBrowser().TreeView1().scrollToItem(item);
        const QRect row = Main->DataBrowser().TreeView1().visualItemRect(item);
        return Main->DataBrowser().TreeView1().viewport()->mapTo(Main.get(), row.center());
    }
    void Press(Qt::MouseButton Button, QPoint At)
    {
        QTest::mouseClick(Screen(), Button, Qt::NoModifier, At);
        QApplication::processEvents();
    }
    // Opens the heading's menu from the menu bar as a click does.
    QMenu *OpenFromMenuBar(const char *Heading)
    {
        // Null comes back when the heading has no place in the bar, which shows as an empty
        // rectangle, or when the click opened no menu.
        QAction &heading = Act(Heading);
        QMenuBar &bar = *Main->menuBar();
        const QRect at = bar.actionGeometry(&heading);
        if (at.isEmpty())
            return nullptr;
        Press(Qt::LeftButton, bar.mapTo(Main.get(), at.center()));
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
};

} // namespace

TEST_F(MainWindowInputTest, ExplorerDeleteAndRenameFollowTheControllerForTheNodeClicked)
{
    const QString ward = DataFolder(QStringLiteral("ward"));
    WriteFileBytes(ward + QStringLiteral("notes.txt"), "notes");
    QDir().mkpath(ward + QStringLiteral("bed 4"));
    Main->AddBrowserPath(ward);
    // AddBrowserPath leaves the tree's nodes as they are; the branch gets its node only with this
    // rebuild.
    Main->DataBrowser().RebuildTree();
    TTreeNode *branch = BranchNode(ward);
    ASSERT_NE(branch, nullptr);
    Main->DataBrowser().TreeViewAdapter()->Expand(branch);
    struct Case
    {
        TTreeNode *Node;
        bool Deletable;
    };
    TTreeNode *file = ChildCaptioned(branch, QStringLiteral("notes"));
    TTreeNode *folder = ChildCaptioned(branch, QStringLiteral("bed 4"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(folder, nullptr);
    // The branch, marked false, is checked only for agreement with the controller. The file and
    // the folder must also be really deletable and renamable, so that two answers of false cannot
    // pass for agreement.
    for (const Case &c : {Case{file, true}, Case{folder, true}, Case{branch, false}}) {
        SCOPED_TRACE(Main->DataBrowser().TreeViewAdapter()->GetText(c.Node).toStdString());
        Press(Qt::LeftButton, OnScreen(c.Node));
        ASSERT_EQ(Main->DataBrowser().TreeViewAdapter()->GetSelected(), c.Node);
        ASSERT_TRUE(Main->DataBrowser().TreeView1().hasFocus());
        QMenu *explorer = OpenFromMenuBar("actionTreeView");
        ASSERT_NE(explorer, nullptr);
        EXPECT_EQ(Act("actionTreeViewDeleteItem").isEnabled(),
                  Main->DataBrowser().TreeViewController1().CanThisNodeBeDeleted(c.Node));
        EXPECT_EQ(Act("actionTreeViewRenameItem").isEnabled(),
                  Main->DataBrowser().TreeViewController1().CanThisNodeBeRenamed(c.Node));
        if (c.Deletable) {
            EXPECT_TRUE(Act("actionTreeViewDeleteItem").isEnabled());
            EXPECT_TRUE(Act("actionTreeViewRenameItem").isEnabled());
        }
        // An open popup grabs the mouse, so it has to go before the next round clicks on the tree.
        explorer->close();
        QApplication::processEvents();
    }

    // Rename item from the menu opens the node's editor; the typed name renames the file.
    Press(Qt::LeftButton, OnScreen(file));
    QMenu *explorer = OpenFromMenuBar("actionTreeView");
    ASSERT_NE(explorer, nullptr);
    // The menu is a window of its own, so the click is given to it directly, in its own
    // coordinates, rather than through Screen().
    QTest::mouseClick(explorer, Qt::LeftButton, Qt::NoModifier,
                      explorer->actionGeometry(&Act("actionTreeViewRenameItem")).center());
    QApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // With everything selected the first key replaces the old name, so notes.txt becomes
    // report.txt; Return then commits the edit.
    editor->selectAll();
    for (const char typed : std::string("report.txt"))
        QTest::keyClick(Screen(), typed);
    QTest::keyClick(Screen(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(ward + QStringLiteral("report.txt")));
    EXPECT_FALSE(QFileInfo::exists(ward + QStringLiteral("notes.txt")));
}

// The File menu's and the tool bar's Activate Patient are two actions with rules of their own:
// the menu's follows the online branch of the browser, the tool bar's is always there.
TEST_F(MainWindowInputTest, TheMenusAndTheToolBarsActivatePatientFollowTheirOwnRules)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online);
        Main->DataBrowser().ActivePatientsBrowser1()->SetEnableOnline(online);
        // Applies the actions' rules at once, so the states read below belong to the value just
        // set.
        Main->Frame().RunActionUpdates();
        QAction &menuEntry = Act("actionFileRegisterNewPatient");
        QAction &button = Act("actionJuxRegisterPatient");
        ASSERT_NE(Main->Frame().toolbarJUX()->widgetForAction(&button), nullptr);
        EXPECT_TRUE(menuEntry.isVisible());
        EXPECT_EQ(menuEntry.isEnabled(), online);
        EXPECT_TRUE(button.isEnabled());
    }
}

TEST_F(MainWindowInputTest, APressOnTheEmptyWorkAreaFocusesTheTree)
{
    ASSERT_TRUE(Main->Frame().Children().isEmpty());
    // Takes the focus away from the tree first; otherwise the check after the press could pass
    // with nothing having happened.
    Main->Frame().MDIArea().setFocus();
    ASSERT_FALSE(Main->DataBrowser().TreeView1().hasFocus());
    const QPoint empty =
        Main->Frame().MDIArea().viewport()->mapTo(Main.get(), Main->Frame().MDIArea().viewport()->rect().center());
    Press(Qt::LeftButton, empty);
    EXPECT_TRUE(Main->DataBrowser().TreeView1().hasFocus());
}
