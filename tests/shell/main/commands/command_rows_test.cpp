/*
 * Checks the finished actions against values written out here: shortcuts, captions, hints, images,
 * visibility and enabled states of chosen actions. These literals do not come from the command
 * tables, so a changed table entry shows up as a failure. Ownership by the lists and the plot and
 * tree-item kinds are compared with the tables instead. The last checks go through the window
 * itself, where quitting asks first and a hint ends up in the status bar.
 */
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/place_list.h"
#include "shell/main/frame/frame_part.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QSet>
#include <QStatusTipEvent>

namespace {

class CommandRowsTest : public MainWindowTest
{
protected:
    QAction *Action(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
    // The actions a list owns directly.
    static QStringList NamesIn(const QObject &List)
    {
        QStringList names;
        // The direct-children option matters for the main list: a search through all levels would
        // also bring in the actions of the Calculate and Jux lists beneath it.
        for (QAction *action : List.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
            names << action->objectName();
        return names;
    }
};

} // namespace

TEST_F(CommandRowsTest, TheShortcutsAreThoseOfTheActions)
{
    const std::pair<const char *, const char *> shortcuts[] = {
        {"actionFileOpen", "Ctrl+O"},      {"actionFileSave", "Ctrl+S"},
        {"actionFilePrint", "Ctrl+P"},     {"actionEditUndo", "Ctrl+Z"},
        {"actionEditCopy", "Ctrl+C"},      {"actionEditPaste", "Ctrl+V"},
        {"actionViewRefresh", "F5"},       {"actionViewZoomInMarkedArea", "F6"},
        {"actionViewZoomIn", "F7"},        {"actionViewZoomOut", "F8"},
        {"actionPlotToOneAxis", "Ctrl+1"}, {"actionPlotSortSeries", "Ctrl+Q"},
        {"actionPlotNoOffset", "Ctrl+N"},  {"actionPlotFastRescale", "Ctrl+R"},
        {"actionPlotSelectAll", "Ctrl+A"}, {"actionPlotSelectAllSeries", "Ctrl+Alt+A"},
        {"actionHelpContents", "F1"},
    };
    for (const auto &[name, keys] : shortcuts) {
        QAction *action = Action(name);
        // Stops the test on an unknown name, since the next line would follow a null pointer.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
    }
    // A counterexample to the table above: an action without a shortcut has to report an empty
    // sequence.
    EXPECT_TRUE(Action("actionFileSaveAs")->shortcut().isEmpty());
}

TEST_F(CommandRowsTest, EveryActionLivesOnceInTheListItsCategorySays)
{
    const QStringList all = [&] {
        QStringList names;
        for (QAction *action : Main->Frame().ActionList().findChildren<QAction *>())
            names << action->objectName();
        return names;
    }();
    // The search above goes through all levels, so names must be unique across the lists. A
    // repeated name makes the set smaller than the list: three names with one repeated give 3
    // against 2.
    EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size());

    // The Calculate list holds the calculations the calculations' pop-up lists.
    const QStringList calc = NamesIn(*Main->Frame().ActionList().actionlistCalc);
    QStringList listed;
    for (const TPlacedEntry &entry : EntriesOf(TPlace::CalculationsPopup))
        listed << QLatin1String(entry.Row->Name);
    // Sets ignore order but would also hide a duplicate, so the sizes are compared as well.
    EXPECT_EQ(QSet<QString>(calc.begin(), calc.end()), QSet<QString>(listed.begin(), listed.end()));
    EXPECT_EQ(calc.size(), listed.size());
    for (const char *name :
         {"actionAdd", "actionSubtract", "actionCluster", "actionAnova", "actionAdverseEventTimeWindow"})
        EXPECT_TRUE(calc.contains(QLatin1String(name))) << name;
    // Compared as lists, so here the order of the actions within their list counts, unlike for the
    // calculations.
    const QStringList jux = NamesIn(*Main->Frame().ActionList().ActionListJux);
    EXPECT_EQ(
        jux, (QStringList{"actionJuxRegisterPatient", "actionJuxUnregisterPatient", "actionJuxEvent",
                          "actionJuxPatientDemographics", "actionJuxActiveMonitorConnections", "actionJuxReloadCurrent",
                          "actionJuxTemplatesMainMenu", "actionJuxSetup", "actionJuxCategory", "actionJuxTemplates"}));
    // Looks at the main list's own children only, since calculations belong in the nested
    // Calculate list.
    for (QAction *action : Main->Frame().ActionList().findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_NE(action->property("Category").toString(), QStringLiteral("Calculate"))
            << action->objectName().toStdString();
    // A property that was not set also reads as empty text, so this holds for an action without a
    // category.
    EXPECT_EQ(Action("actionWasteBasket")->property("Category").toString(), QString());
    EXPECT_EQ(Action("actionTreeViewDeleteItem")->property("Category").toString(), QStringLiteral("Tree View"));

    // The plot and tree-item actions are those of the rows of their kinds.
    QSet<QString> plotActions;
    QSet<QString> treeActions;
    // The two casts are separate checks, not alternatives. An action of both types would land in
    // both sets and fail below, because a row has a single Kind.
    for (QAction *action : Main->Frame().ActionList().findChildren<QAction *>()) {
        if (dynamic_cast<TQyvPlotAction *>(action))
            plotActions.insert(action->objectName());
        if (dynamic_cast<TTreeItemAction *>(action))
            treeActions.insert(action->objectName());
    }
    QSet<QString> plotRows;
    QSet<QString> treeRows;
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows) {
            if (row.Kind == TActionKind::Plot)
                plotRows.insert(QLatin1String(row.Name));
            if (row.Kind == TActionKind::TreeItem)
                treeRows.insert(QLatin1String(row.Name));
        }
    EXPECT_EQ(plotActions, plotRows);
    EXPECT_EQ(treeActions, treeRows);
    // Beyond the sets, the typed lookups must find an action of their kind by name.
    EXPECT_NE(Main->Frame().ActionList().PlotAction(QStringLiteral("actionPlotDelete")), nullptr);
    EXPECT_NE(Main->Frame().ActionList().TreeItemAction(QStringLiteral("actionTreeViewArchivePatient")), nullptr);
}

TEST_F(CommandRowsTest, CaptionsHintsAndImagesAreTheActionsOwn)
{
    struct Row
    {
        const char *Name;
        const char *Caption;
        const char *Hint;
        int Image;
    };
    // The rows cover a hint that differs from the caption, hints equal to it, and an action
    // without an image, marked by -1.
    const Row rows[] = {
        {"actionFileImportFile", "Import file...", "Import a text file using a wizard", 43},
        {"actionXScale", "Scale", "Current x-scale", 31},
        {"actionPlotSynchronize", "Synchronize", "Synchronize", 18},
        {"actionJuxActiveMonitorConnections", "Active Connections", "Active Connections", 37},
        {"actionPlotNoSeparateCurves", "Auto Scale", "Auto Scale", 1},
        {"actionTreeViewDeleteItem", "Delete item", "Delete item", -1},
    };
    for (const Row &row : rows) {
        QAction *action = Action(row.Name);
        EXPECT_EQ(action->text(), QLatin1String(row.Caption)) << row.Name;
        EXPECT_EQ(action->statusTip(), QLatin1String(row.Hint)) << row.Name;
        // A property that was not set would read as 0, so an action without an image must really
        // carry -1.
        EXPECT_EQ(action->property("ImageIndex").toInt(), row.Image) << row.Name;
        // A negative index means no icon, while 1 and the higher ones here must each give one.
        EXPECT_EQ(action->icon().isNull(), row.Image < 0) << row.Name;
    }
}

TEST_F(CommandRowsTest, TheEditionHidesWhatItShouldAndShowsTheRest)
{
    // Visibility is read without running an update in this test, because updates may show or hide
    // entries too.
    for (const char *name : {"actionTreeViewMailTreeItemTo", "actionFileEnterOnceOnlyData",
                             "actionFileEnterEpisodicData", "actionViewAnimationControl", "actionViewToolbarGeneral",
                             "actionViewToolbarXScale", "actionViewToolbarPlotTools", "actionViewToolbarPlot",
                             "actionDependentHistogram", "actionAnova", "actionHelpSearch", "actionHelpHowToUseHelp"})
        EXPECT_FALSE(Action(name)->isVisible()) << name;
    // The counterpart to the hidden names: it fails if the edition's rule hides too much.
    for (const char *name :
         {"actionViewToolbarJux", "actionFileExportGeneralXML", "actionFileGeneratePLEXADemoData",
          "actionJuxTemplatesMainMenu", "actionAdverseEvent", "actionAdverseEventTimeWindow", "actionViewHistory",
          "actionToolEvents", "actionMonitors", "actionFileRegisterNewPatient", "actionFileImportQyv600Data"})
        EXPECT_TRUE(Action(name)->isVisible()) << name;
}

TEST_F(CommandRowsTest, ActionsWithoutHandlersOrAWindowToActOnAreDisabledHeadingsAreNot)
{
    // Must come before the checks, as the updates settle which actions are enabled.
    Main->Frame().RunActionUpdates();
    for (const char *name : {"actionFileSave", "actionFilePrint", "actionEditUndo", "actionAdd",
                             "actionTreeViewAddTreeItemActions", "actionPlotDelete", "actionTreeViewDeleteItem",
                             "actionTreeViewEmpty", "actionWindowCascade", "actionWindowClose", "actionToolPointer"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    // Headings have to stay enabled without a plot window, or their menus could not be opened.
    // Exit does not depend on a window either.
    for (const char *name : {"actionFile", "actionTreeView", "actionFileExportMain", "actionJuxTemplatesMainMenu",
                             "actionWindow", "actionTools", "actionFileExit"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    // Needs a plot window.
    EXPECT_FALSE(Action("actionWasteBasket")->isEnabled());

    // Exit goes through the close query: Cancel keeps the window, Yes closes it.
    Main->show();
    // No answer is queued for this first question, and the window has to stay open. It was shown
    // beforehand, as a window that is not shown would count as invisible from the start.
    Action("actionFileExit")->trigger();
    EXPECT_TRUE(Main->isVisible());
    UI->QueueAnswer(mrYes);
    Action("actionFileExit")->trigger();
    EXPECT_FALSE(Main->isVisible());
    // Two identical entries, one for each trigger, show that the question was asked both times and
    // nothing else was.
    EXPECT_EQ(UI->Texts(), QStringList(2, QStringLiteral("Are You sure that You want to quit?")));
}

TEST_F(CommandRowsTest, TheHintsLongPartGoesToTheSecondStatusPanel)
{
    // The bar divides a hint into a short and a long part: of Open|Opens a saved plot, the panel
    // at index 1 gets the text after the bar.
    Main->ApplicationHint(QStringLiteral("Open|Opens a saved plot"));
    EXPECT_EQ(Main->Frame().StatusBar1Panels()[1]->text(), QStringLiteral("Opens a saved plot"));
    // The second way in is a status tip event sent to the window. Its text has no bar, so Print is
    // shown whole. sendEvent delivers at once, so the panel can be read straight afterwards and
    // the event can live on the stack.
    QStatusTipEvent tip(QStringLiteral("Print"));
    QApplication::sendEvent(Main.get(), &tip);
    EXPECT_EQ(Main->Frame().StatusBar1Panels()[1]->text(), QStringLiteral("Print"));
    // Neither hint may spill into the first panel.
    EXPECT_EQ(Main->Frame().StatusBar1Panels()[0]->text(), QString());
}
