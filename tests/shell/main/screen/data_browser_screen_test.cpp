// The data browser's pane, the Explorer menu and the tree's pop-up on a real (virtual) X screen.
// Runs under tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/browse/browse_patients.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "support/screen_capture.h"
#include "support/shell/patient_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// Drives the data browser through the shown main window, with the windows of two patients opened
// before it appears. One test triggers the Explore action twice and compares the panes' places in
// window coordinates; the other puts a patient node into the tree and reads the menus that open
// for it. Geometry, focus and visibility are read only after the screen has settled, since the
// window system handles those changes later than the call that asks for them.
class DataBrowserOnScreen : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        PatientWindowTest::SetUp();
        for (const char *name : {"Doe", "Roe"})
            Activate(QString::fromLatin1(name), 0);
        Main->show();
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        // TearDown runs even after a skip in SetUp, which comes before the base has made the
        // window, so Main can be null here.
        if (!Main)
            return;
        // A node can hold a bare pointer to Patient, a member that dies before the base class's
        // own members. The tree is emptied while Patient still exists.
        Main->DataBrowser().TreeViewAdapter()->Clear();
        PatientWindowTest::TearDown();
    }
    void Explore()
    {
        Main->Frame().Action(QStringLiteral("actionFileExplore"))->trigger();
        LetTheScreenSettle();
    }
    // The patient tabs at the left edge, the data browser right of them, the splitter's handle
    // right of the data browser.
    void ExpectThePanesInTheirOrder()
    {
        const QRect tabs = InWindow(*Main, Main->TemplatePages().TabControlPatients());
        const QRect tree = InWindow(*Main, Main->DataBrowser().TreeView1());
        // QSplitter keeps handle(0) hidden; handle(1) is the bar between its first and second
        // widget.
        const QRect handle = InWindow(*Main, *Main->Frame().SplitterTreeView().handle(1));
        EXPECT_EQ(tabs.left(), 0);
        EXPECT_GT(tabs.width(), 0);
        // QRect::right() is the last column inside the rectangle. Tabs 30 wide at 0 have right()
        // 29, so a tree at 30 passes, and so does one sharing column 29.
        EXPECT_GE(tree.left(), tabs.right());
        EXPECT_GE(handle.left(), tree.right());
        // The strip is 10 columns wide and starts just past the tree. With the tree ending at 229
        // it covers 230 to 239, so a handle that starts at 240 fails.
        EXPECT_TRUE(handle.intersects(QRect(tree.right() + 1, tree.top(), 10, tree.height())));
    }

    // A member and not a local, as the tree node still points at it when the test body has
    // returned.
    TPatient Patient;
};

TEST_F(DataBrowserOnScreen, ExploreHidesAndShowsTheBrowserBesideThePatientTabs)
{
    ASSERT_TRUE(Main->TemplatePages().TabControlPatients().isVisible());
    ASSERT_EQ(Main->TemplatePages().TabControlPatients().count(), 2);
    ExpectThePanesInTheirOrder();
    Screenshot(*Main, QStringLiteral("explore_shown.png"));

    Explore();
    EXPECT_FALSE(Main->DataBrowser().TreeView1().isVisible());
    EXPECT_FALSE(Main->Frame().SplitterTreeView().handle(1)->isVisible());
    EXPECT_EQ(InWindow(*Main, Main->TemplatePages().TabControlPatients()).left(), 0);
    // The work area takes the room next to the tabs.
    EXPECT_LE(InWindow(*Main, Main->Frame().MDIArea()).left(),
              InWindow(*Main, Main->TemplatePages().TabControlPatients()).right() + 1);
    Screenshot(*Main, QStringLiteral("explore_hidden.png"));

    // The same action must bring back both the tree and the handle, in the same order as at the
    // start.
    Explore();
    EXPECT_TRUE(Main->DataBrowser().TreeView1().isVisible());
    EXPECT_TRUE(Main->Frame().SplitterTreeView().handle(1)->isVisible());
    ExpectThePanesInTheirOrder();
    Screenshot(*Main, QStringLiteral("explore_shown_again.png"));
}

TEST_F(DataBrowserOnScreen, TheExplorerMenuAndThePopupOfAPatientFolder)
{
    Patient.SetCaption(QStringLiteral("Doe"));
    Patient.SetPath(PatientFolder(QStringLiteral("Doe")));
    TTreeNode *node = Main->DataBrowser().TreeViewAdapter()->AddChild(nullptr, Patient.GetCaption());
    node->SetData(&Patient);
    // Qt gives keyboard focus only inside the active window, so the window is activated before the
    // tree asks for it; the assertion on hasFocus() below depends on this.
    Main->activateWindow();
    Main->DataBrowser().TreeView1().setFocus();
    Main->DataBrowser().TreeViewAdapter()->SetSelected(node);
    LetTheScreenSettle();
    ASSERT_TRUE(Main->DataBrowser().TreeView1().hasFocus());

    QMenu &popup = *Main->Frame().PopupMenuTreeView();
    // popup() returns at once, where exec() would wait for the menu to close and block the test.
    popup.popup(Main->DataBrowser().TreeView1().mapToGlobal(QPoint(40, 40)));
    LetTheScreenSettle();
    ASSERT_TRUE(popup.isVisible());
    QStringList shown;
    // actions() also lists hidden entries, so they are filtered out; otherwise the check that
    // "Remove Branch" is absent could fail on an entry the user never sees.
    for (QAction *action : popup.actions())
        if (action->isVisible() && !action->isSeparator())
            shown << action->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Copy Doe to..."))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Stop collecting data for Patient")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Remove Branch")));
    for (QAction *action : popup.actions())
        EXPECT_LE(popup.fontMetrics().horizontalAdvance(action->text()), popup.width()) << action->text().toStdString();
    Screenshot(popup, QStringLiteral("data_browser_popup_patient.png"));
    popup.close();

    QMenu *explorer = Main->Frame().Action(QStringLiteral("actionTreeView"))->menu();
    ASSERT_NE(explorer, nullptr);
    explorer->popup(Main->mapToGlobal(QPoint(120, 30)));
    LetTheScreenSettle();
    ASSERT_TRUE(explorer->isVisible());
    Screenshot(*explorer, QStringLiteral("explorer_menu_patient.png"));
    explorer->close();
}

} // namespace
