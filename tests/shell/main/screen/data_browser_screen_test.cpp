// The data browser's pane, the Explorer menu and the tree's pop-up on a real (virtual) X screen.
// Runs under tests/support/run_on_screen; the pictures go to the build's screenshots/.

#include "core/browse/browse_patients.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "support/screen_capture.h"
#include "support/shell/patient_window_fixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTreeWidget>

namespace {

class DataBrowserOnScreen : public PatientWindowTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: CTest runs this program under xvfb-run (tests/support/run_on_screen)";
        PatientWindowTest::SetUp();
        for (const char *name : {"Doe", "Roe"})
            Activate(QString::fromLatin1(name), 0);
        Main->show();
        LetTheScreenSettle();
    }
    void TearDown() override
    {
        if (!Main)
            return;
        Main->TreeViewAdapter->Clear();
        PatientWindowTest::TearDown();
    }
    // The widget's bounds in the main window's coordinates.
    QRect InMain(const QWidget &Widget) const { return QRect(Widget.mapTo(Main.get(), QPoint(0, 0)), Widget.size()); }
    void Explore()
    {
        Main->ActionList->Action(QStringLiteral("actionFileExplore"))->trigger();
        LetTheScreenSettle();
    }
    // The patient tabs at the left edge, the data browser right of them, the splitter's handle
    // right of the data browser.
    void ExpectThePanesInTheirOrder()
    {
        const QRect tabs = InMain(*Main->TemplatePages().TabControlPatients());
        const QRect tree = InMain(*Main->TreeView1);
        const QRect handle = InMain(*Main->SplitterTreeView->handle(1));
        EXPECT_EQ(tabs.left(), 0);
        EXPECT_GT(tabs.width(), 0);
        EXPECT_GE(tree.left(), tabs.right());
        EXPECT_GE(handle.left(), tree.right());
        EXPECT_TRUE(handle.intersects(QRect(tree.right() + 1, tree.top(), 10, tree.height())));
    }

    TPatient Patient;
};

TEST_F(DataBrowserOnScreen, ExploreHidesAndShowsTheBrowserBesideThePatientTabs)
{
    ASSERT_TRUE(Main->TemplatePages().TabControlPatients()->isVisible());
    ASSERT_EQ(Main->TemplatePages().TabControlPatients()->count(), 2);
    ExpectThePanesInTheirOrder();
    Screenshot(*Main, QStringLiteral("explore_shown.png"));

    Explore();
    EXPECT_FALSE(Main->TreeView1->isVisible());
    EXPECT_FALSE(Main->SplitterTreeView->handle(1)->isVisible());
    EXPECT_EQ(InMain(*Main->TemplatePages().TabControlPatients()).left(), 0);
    // The work area takes the room next to the tabs.
    EXPECT_LE(InMain(*Main->MDIArea).left(), InMain(*Main->TemplatePages().TabControlPatients()).right() + 1);
    Screenshot(*Main, QStringLiteral("explore_hidden.png"));

    Explore();
    EXPECT_TRUE(Main->TreeView1->isVisible());
    EXPECT_TRUE(Main->SplitterTreeView->handle(1)->isVisible());
    ExpectThePanesInTheirOrder();
    Screenshot(*Main, QStringLiteral("explore_shown_again.png"));
}

TEST_F(DataBrowserOnScreen, TheExplorerMenuAndThePopupOfAPatientFolder)
{
    Patient.SetCaption(QStringLiteral("Doe"));
    Patient.SetPath(PatientFolder(QStringLiteral("Doe")));
    TTreeNode *node = Main->TreeViewAdapter->AddChild(nullptr, Patient.GetCaption());
    node->SetData(&Patient);
    Main->activateWindow();
    Main->TreeView1->setFocus();
    Main->TreeViewAdapter->SetSelected(node);
    LetTheScreenSettle();
    ASSERT_TRUE(Main->TreeView1->hasFocus());

    QMenu &popup = *Main->PopupMenuTreeView;
    popup.popup(Main->TreeView1->mapToGlobal(QPoint(40, 40)));
    LetTheScreenSettle();
    ASSERT_TRUE(popup.isVisible());
    QStringList shown;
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

    QMenu *explorer = Main->ActionList->Action(QStringLiteral("actionTreeView"))->menu();
    ASSERT_NE(explorer, nullptr);
    explorer->popup(Main->mapToGlobal(QPoint(120, 30)));
    LetTheScreenSettle();
    ASSERT_TRUE(explorer->isVisible());
    Screenshot(*explorer, QStringLiteral("explorer_menu_patient.png"));
    explorer->close();
}

} // namespace
