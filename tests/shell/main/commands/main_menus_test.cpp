/*
 * Pins down the contents of the main window's menus, pop-ups and tool bars by comparing their
 * captions, in order, with written-out lists. The two Captions helpers turn a menu or a bar into
 * such a list, and MenuOf finds a menu through the action that carries it. The remaining tests
 * deal with parts that change while the program runs: the list of open windows, the wastebasket
 * buttons under a drag, and the calculation entries made from plug-in modules. An entry that is
 * added, renamed or moved needs the same change in the lists here.
 */
#include "platform/plugins/math_plugin_library.h"
#include "plot/control/qyv_object_plot.h"
#include "plot/math/serie_math.h"
#include "shell/drag/internal_drag.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/math_plugin_menus.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {

// The captions of a menu's entries, "-" for a separator.
QStringList Captions(const QMenu &Menu)
{
    QStringList captions;
    // Hidden and disabled entries are listed too, so a match says nothing about whether an entry
    // can be seen or chosen. Tests that care check that separately.
    for (QAction *action : Menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// The captions of a tool bar's buttons, "-" for a separator.
QStringList Captions(const QToolBar &Bar)
{
    QStringList captions;
    for (QAction *action : Bar.actions()) {
        // A button put into the bar as a widget sits behind an action whose own text can be empty,
        // so the caption is taken from the button's default action. For an ordinary action the two
        // are the same. Widgets that are no tool button fall back to the action's text.
        const auto *button = qobject_cast<QToolButton *>(Bar.widgetForAction(action));
        if (action->isSeparator())
            captions << QStringLiteral("-");
        else if (button && button->defaultAction())
            captions << button->defaultAction()->text();
        else
            captions << action->text();
    }
    return captions;
}

class MainMenusTest : public MainWindowTest
{
protected:
    // Heading is the name the frame knows the action by, such as "actionFile", not the caption on
    // screen. An action without a menu gives null, so callers check before they use it.
    QMenu *MenuOf(const char *Heading) const { return Main->Frame().Action(QString::fromLatin1(Heading))->menu(); }
};

} // namespace

TEST_F(MainMenusTest, TheMenuBarHoldsTheMenusInOrderWithTheirGroups)
{
    QStringList headings;
    QList<int> groups;
    // Both lists are filled in the same pass, so equal positions belong to the same menu: "Tools"
    // is fifth and has the fifth number, 6. The numbers never fall from left to right, and menus
    // of one group share theirs.
    for (QAction *action : Main->menuBar()->actions()) {
        headings << action->text();
        groups << action->property("GroupIndex").toInt();
    }
    EXPECT_EQ(headings,
              (QStringList{"File", "Edit", "View", "Explorer", "Tools", "Monitors", "Templates", "Window", "Help"}));
    EXPECT_EQ(groups, (QList<int>{0, 1, 6, 6, 6, 8, 8, 8, 9}));
}

TEST_F(MainMenusTest, EachMenuHoldsItsEntriesInOrder)
{
    // Submenus have rows of their own, because Captions does not go down into them: the View row
    // holds "Toolbars" as one caption, and its entries stand under "actionViewToolbars".
    // Separators count as entries, so moving one fails the test as well.
    const std::pair<const char *, QStringList> menus[] = {
        {"actionFile",
         {"New Series", "New Event Series", "New Comment File", "Activate Patient", "-", "Open", "Import", "Export",
          "Save", "Save As...", "Clear All", "-", "Print", "Make Picture", "-", "Properties", "-", "Exit"}},
        {"actionFileImportMain", {"Import QYV600 Data", "Import file..."}},
        {"actionFileExportMain",
         {"Export Active Plot...", "Export active patient...", "Generate PLEXA Demo data from Active Plot..."}},
        {"actionEdit", {"Undo", "-", "Copy", "Paste", "Paste Wizard..."}},
        {"actionView",
         {"Explore", "Toolbars", "Animation Control", "History", "-", "Zoom Out", "Zoom In", "Zoom In Marked Area",
          "Options"}},
        {"actionViewToolbars", {"Explore", "Scale", "Tools", "Plot", "JUX", "Rich Text"}},
        {"actionTreeView",
         {"Refresh", "Stop collecting data for Patient", "Activate Patient", "-", "Add Branch", "Remove Branch",
          "Browse From Here...", "-", "Save tree item as...", "Mail tree item to", "-", "Delete item", "Rename item",
          "-", "New"}},
        {"actionTreeViewNew", {"(Empty)"}},
        {"actionTools",
         {"Pointer", "Display Value", "Move Curve", "Scale Curve", "Select", "Add Event", "Add/Edit Point", "Zoom In",
          "Zoom Out"}},
        {"actionMonitors", {"Setup", "-", "Start All", "Abort All", "-", "(Empty)"}},
        {"actionJuxTemplatesMainMenu", {"Templates...", "-", "Reload Template", "JUX Templates Setup"}},
        {"actionWindow", {"Cascade", "Tile Horizontal", "Tile Vertical", "-", "Minimize All", "Arrange", "-", "Close"}},
        {"actionHelp", {"Contents", "Search", "How to use Help", "Tutorial", "-", "Vorel on the Web", "-", "About"}},
    };
    for (const auto &[heading, entries] : menus) {
        QMenu *menu = MenuOf(heading);
        // Stops the test before a missing menu is dereferenced; the heading in the message tells
        // which row it was.
        ASSERT_NE(menu, nullptr) << heading;
        EXPECT_EQ(Captions(*menu), entries) << heading;
    }
    // The last entry is the "(Empty)" placeholder, which is there to be read and must not be open
    // to choice.
    EXPECT_FALSE(MenuOf("actionMonitors")->actions().last()->isEnabled());
}

TEST_F(MainMenusTest, ThePopUpsHoldTheirEntriesInOrder)
{
    // The tree's pop-up repeats the entries of the Explorer menu and adds "Export...", and the
    // work area's pop-up mixes entries of several menus. A change in a main menu may therefore
    // need one here too.
    const std::pair<QMenu *, QStringList> popups[] = {
        {Main->Frame().PopupMenuWorkArea(),
         {"History", "New Series", "New Comment File", "Paste", "-", "Arrange", "Cascade", "Tile Horizontal",
          "Tile Vertical", "Minimize All", "-", "Contents", "Properties"}},
        {Main->Frame().PopupMenuTreeView(),
         {"Refresh", "Stop collecting data for Patient", "Activate Patient", "-", "Add Branch", "Remove Branch",
          "Browse From Here...", "-", "Save tree item as...", "Mail tree item to", "Export...", "-", "Delete item",
          "Rename item", "-", "New"}},
        {Main->Frame().PopupMenuMonitors(), {"Abort All", "-", "(Empty)"}},
        {Main->Frame().popupCalculations(),
         {"Add Series",
          "Subtract Series",
          "Divide Series",
          "Multiply Series",
          "-",
          "Add Constant",
          "Multiply with Constant",
          "-",
          "Median",
          "Mean",
          "SEM",
          "Std Deviation",
          "Anova",
          "-",
          "Regression",
          "Histogram",
          "Dependent Histograms",
          "-",
          "Cluster Series",
          "Merge Series",
          "Adverse Event",
          "Adverse Event Summary"}},
        {Main->Frame().PopupMenuXScale(), {"Date-Time", "Elapsed Time", "Ordinal", "Value"}},
        {Main->Frame().PopupMenuActiveConnections(), {"No connection active"}},
    };
    for (const auto &[popup, entries] : popups) {
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Captions(*popup), entries) << popup->objectName().toStdString();
    }
    // The entry is in the list above although it is hidden, since Captions does not look at
    // visibility.
    EXPECT_FALSE(Main->Frame().PopupMenuActiveConnections()->actions().first()->isVisible());
    // The pop-up's "New" is a menu of its own with its own placeholder.
    QMenu *popupNew = Main->Frame().PopupMenuTreeView()->actions().last()->menu();
    ASSERT_NE(popupNew, nullptr);
    // Equal captions would not show whether the two "New" entries share a single menu, so the
    // pointers are compared as well.
    EXPECT_NE(popupNew, MenuOf("actionTreeViewNew"));
    EXPECT_EQ(Captions(*popupNew), QStringList{"(Empty)"});

    // createPopupMenu() hands its menu over to the caller, so the unique_ptr has to delete it.
    std::unique_ptr<QMenu> toolbars(Main->createPopupMenu());
    EXPECT_EQ(Captions(*toolbars), (QStringList{"Explore", "Scale", "Tools", "Plot", "JUX", "Rich Text"}));
}

TEST_F(MainMenusTest, TheToolBarsHoldTheirButtonsInOrder)
{
    EXPECT_EQ(Captions(*Main->Frame().toolbarGeneral()),
              (QStringList{"New Series", "New Comment File", "Copy", "Paste", "Episodic Data", "Once-Only Data"}));
    EXPECT_EQ(Captions(*Main->Frame().toolbarPlot()),
              (QStringList{"Auto Scale", "Wastebasket", "Normalization", "No Normalization", "Synchronize",
                           "No Synchronize", "Calculate"}));
    EXPECT_EQ(Captions(*Main->Frame().toolbarXScale()), QStringList{"Scale"});
    // Several buttons here also stand on the other bars, such as "Auto Scale", "Wastebasket" and
    // "Calculate"; the order and the separators are the bar's own.
    EXPECT_EQ(Captions(*Main->Frame().toolbarJUX()), (QStringList{"Explore",
                                                                  "Activate Patient",
                                                                  "Deactivate Patient",
                                                                  "-",
                                                                  "Pointer",
                                                                  "Display Value",
                                                                  "Scale Curve",
                                                                  "Move Curve",
                                                                  "Zoom In",
                                                                  "Zoom Out",
                                                                  "-",
                                                                  "Auto Scale",
                                                                  "Wastebasket",
                                                                  "Calculate",
                                                                  "-",
                                                                  "Reload Template",
                                                                  "Add Event",
                                                                  "-",
                                                                  "Active Connections",
                                                                  "Patient Demographics"}));
    // For this bar just the number of actions is fixed, not their captions.
    EXPECT_EQ(Main->Frame().toolbarTemplates()->actions().size(), 3);
    // This edition shows the JUX bar; the bars whose toggles it hides stay hidden.
    Main->show();
    // A widget counts as visible only when its window is shown too. Without the show() above this
    // check would fail, and the checks on the hidden bars would pass without proving anything.
    EXPECT_TRUE(Main->Frame().toolbarJUX()->isVisible());
    for (QToolBar *bar : {Main->Frame().toolbarGeneral(), Main->Frame().toolbarPlotTools(), Main->Frame().toolbarPlot(),
                          Main->Frame().toolbarXScale(), Main->Frame().toolbarTemplates()})
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
}

TEST_F(MainMenusTest, TheWindowMenuListsTheChildren)
{
    TPlotMDIChild *a = Main->CreateMDIChild();
    a->setWindowTitle(QStringLiteral("Heart rate"));
    TPlotMDIChild *b = Main->CreateMDIChild();
    b->setWindowTitle(QStringLiteral("Lactate"));
    QMenu *window = MenuOf("actionWindow");
    // The list of windows is renewed each time the menu is about to show. The second round proves
    // that the old entries are replaced: if they were added again, the count would go past 11.
    for (int shown = 0; shown < 2; ++shown) {
        emit window->aboutToShow();
        const QStringList captions = Captions(*window);
        // Eight fixed entries from "Cascade" to "Close", counting two separators, then one more
        // separator and the two windows: 8 + 1 + 2 = 11. The window part therefore starts at index
        // 8.
        ASSERT_EQ(captions.size(), 11);
        EXPECT_EQ(captions.mid(8), (QStringList{"-", "&1 Heart rate", "&2 Lactate"}));
    }
    // Index 8 is the separator, so 9 is the first window's entry; choosing it has to make that
    // window the active one.
    window->actions().at(9)->trigger();
    EXPECT_EQ(Main->Frame().MDIArea().activeSubWindow(), a);
}

// The handler is called directly with a drag record, so no real drag is needed. Its result tells
// whether the button would take the drop, while the pressed look is a separate matter.
TEST_F(MainMenusTest, TheWasteBasketIsPressedUnderAnAcceptedDragAndReleasedWhenItLeaves)
{
    ASSERT_NE(Main->Frame().tbtnWasteBasket(), nullptr);
    ASSERT_NE(Main->Frame().tbtnWasteBasketJUX(), nullptr);
    TPlotMDIChild *child = Main->CreateMDIChild();
    QListWidget list;
    QWidget other;
    struct Case
    {
        QObject *Source;
        QVariant Payload;
        bool Accepted;
    };
    // A plot is accepted by itself, without a payload. A list is accepted only if it carries a
    // valid payload, and a plain widget is refused even with one.
    const Case cases[] = {
        {child->Plot, QVariant(), true},
        {&list, QVariant(42), true},
        {&list, QVariant(), false},
        {&other, QVariant(42), false},
    };
    for (QToolButton *button : {Main->Frame().tbtnWasteBasket(), Main->Frame().tbtnWasteBasketJUX()})
        for (const Case &c : cases) {
            TDragRecord drag;
            drag.Source = c.Source;
            drag.Payload = c.Payload;
            EXPECT_EQ(Main->tbtnWasteBasketDragOver(*button, &drag), c.Accepted);
            // Expected in all four cases: the button goes down under a refused drag as well, so
            // its look does not tell whether the drop would be taken.
            EXPECT_TRUE(button->isDown());
            // A null record stands for the drag leaving the button: the answer is false and the
            // button comes up again, which also leaves it ready for the next case.
            EXPECT_FALSE(Main->tbtnWasteBasketDragOver(*button, nullptr));
            EXPECT_FALSE(button->isDown());
        }
}

TEST_F(MainMenusTest, TheMathPlugInsBecomeAGroupWhoseEntriesSetTheSeriesMath)
{
    // A folder of its own, holding just the sample module, makes the number of groups and
    // functions predictable. It is deleted with dir at the end of the test.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Plugin/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VOREL_SAMPLE_PLUGIN_DIR "/sample.m1"), folder + QStringLiteral("sample.m1")));
    SetMathPluginFolder(folder);
    // The fixed entries are counted before the fill, so the check does not depend on how many
    // there are.
    const int before = static_cast<int>(Main->Frame().popupCalculations()->actions().size());
    Main->FillMathPluginMenus();
    // The second call is deliberate: filling again has to replace the group. The menu must end up
    // one entry longer, not two.
    Main->FillMathPluginMenus();
    const QList<QAction *> entries = Main->Frame().popupCalculations()->actions();
    ASSERT_EQ(entries.size(), before + 1);
    auto *group = dynamic_cast<TPluginGroupMenu *>(entries.last()->menu());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Sample"));
    const QList<QAction *> functions = group->actions();
    ASSERT_EQ(functions.size(), 7);
    // Function numbers start at 1 and follow the menu order: index 0 carries 1 and index 6 carries
    // 7.
    for (int i = 0; i < functions.size(); ++i)
        EXPECT_EQ(dynamic_cast<TPluginFunctionAction &>(*functions[i]).Item.FunctionNo, i + 1);
    auto *second = dynamic_cast<TPluginFunctionAction *>(functions[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), QStringLiteral("Fixed pair"));
    // Both paths are cleaned first, so differences in spelling such as a doubled slash do not
    // count.
    EXPECT_EQ(QDir::cleanPath(second->Item.PlugInModule), QDir::cleanPath(folder + QStringLiteral("sample.m1")));

    // Without a plot window the click does nothing; with one it chooses the function.
    Main->DataRoad().SerieMath1().SetCalcType(ctPlus);
    // The type was set to ctPlus just before, as a known value that the click would overwrite if
    // it had any effect.
    second->trigger();
    EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), ctPlus);
    TPlotMDIChild *child = Main->CreateMDIChild();
    // The same action now has an active plot window to work with, which is the one difference from
    // the click before.
    Main->Frame().ActivateChild(child);
    second->trigger();
    EXPECT_EQ(Main->DataRoad().SerieMath1().GetCalcType(), ctPlugIn);
    // The chosen entry is functions[1], so its number is 2. The module's path goes along with it,
    // since the number alone does not say which module is meant.
    EXPECT_EQ(Main->DataRoad().SerieMath1().PluginModuleFunctionNo, 2);
    EXPECT_EQ(Main->DataRoad().SerieMath1().PluginModuleFullFileName, second->Item.PlugInModule);

    Main->DataRoad().SerieMath1().RefreshPlugins(false);
    // The folder is set through a free function and so does not belong to the fixture's window. It
    // is changed here, before dir goes out of scope and removes the folder it names.
    SetMathPluginFolder(QString());
}
