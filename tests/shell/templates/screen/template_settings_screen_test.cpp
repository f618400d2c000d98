// The template settings dialog on a real (virtual) X screen, over the main window with a template
// of three tabs, and shrunk to the templates tool bar. Runs under tests/support/run_on_screen; the
// pictures go to the build folder's screenshots/.

#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/templates/jux_template_settings.h"
#include "support/screen_capture.h"
#include "support/shell/template_window_fixture.h"
#include "support/x_screen.h"

#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

namespace {

class TemplateSettingsScreenTest : public TemplateWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_AN_X_SCREEN();
        TemplateWindowTest::SetUp();
    }
};

} // namespace

TEST_F(TemplateSettingsScreenTest, TheDialogShowsTheTabsAndTheirWindowsAndShrinksToTheToolBar)
{
    Controller().SetFileName(Main->GetTemplatePath() + QStringLiteral("Ward.jux"));
    AddTemplatePages({QStringLiteral("Overview"), QStringLiteral("Circulation"), QStringLiteral("Lab")});
    AddMotorSeries(QStringLiteral("HR"));
    for (int32_t page = 0; page < 3; ++page) {
        Controller().Get(page)->Add(TemplateGraphPart(1, {0}, {0}, QRect(10, 10, 360, 260), QStringLiteral("Vitals")));
        Controller().Get(page)->Add(TemplateGraphPart(1, {0}, {0}, QRect(380, 10, 360, 260)));
    }
    ASSERT_TRUE(Controller().WritePages());
    Main->resize(1000, 680);
    Main->move(0, 0);
    Main->show();
    Main->UpdateTemplatePage(0);
    Main->Frame().Action(QStringLiteral("actionJuxSetup"))->trigger();
    auto *dialog = Main->TemplatePages().TemplateSettingsDialog();
    ASSERT_NE(dialog, nullptr);
    LetTheScreenSettle();
    WholeScreenScreenshot(QStringLiteral("template_settings.png"));
    const QTreeWidget &tree = *dialog->treeviewTemplate;
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Circulation");
    ASSERT_EQ(tree.topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), "Vitals");
    EXPECT_EQ(tree.topLevelItem(1)->child(1)->text(0), "(Graph)");
    // Every node is drawn: the last one lies inside the tree's viewport.
    const QRect last = tree.visualItemRect(tree.topLevelItem(2)->child(1));
    EXPECT_TRUE(tree.viewport()->rect().contains(last)) << last.y();
    // Over the main window, in its middle.
    EXPECT_LT((dialog->frameGeometry().center() - Main->frameGeometry().center()).manhattanLength(), 60);

    dialog->actionMoreLess->trigger();
    LetTheScreenSettle();
    WholeScreenScreenshot(QStringLiteral("template_settings_minimised.png"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Main->Frame().toolbarTemplates()->isVisible());
    EXPECT_EQ(Main->Frame().toolbarTemplates()->geometry().top(), Main->Frame().toolbarJUX()->geometry().top());
    dialog->actionMoreLess->trigger();
    dialog->HasChanged = false;
}
