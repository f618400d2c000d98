/*
 * Checks the window's live actions, menus, pop-ups and tool bars against the command tables and
 * place lists that describe them. One side of a comparison comes from the tables, the other from
 * the Qt objects of the main window the fixture provides, and both are mostly reduced to names.
 * ExpectedIn and the NamesIn overloads give ordered lists, so a wrong order shows as well as a
 * missing entry. One test needs no window: it feeds small hand-made lists to PlaceListFaults and
 * compares the faults reported.
 */
#include "shell/actions/qyv_actions.h"
#include "shell/main/commands/command_table.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/place_list.h"
#include "shell/main/frame/frame_part.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// The list of the place; nullptr for a place without one.
const TPlaceList *ListOf(TPlace Place)
{
    // Static, so that the pointer returned below stays valid after the call.
    static const std::vector<TPlaceList> lists = PlaceLists();
    const auto list = std::ranges::find(lists, Place, &TPlaceList::Place);
    return list == lists.end() ? nullptr : &*list;
}

// What the lists say a menu or tool bar holds: the names of its entries (a submenu's entries
// under its heading's), "-" for a separator.
QStringList ExpectedIn(TPlace Place)
{
    // A place without a list gives an empty result, which then matches only an empty menu or bar.
    QStringList names;
    if (const TPlaceList *list = ListOf(Place))
        for (const TPlaceEntry &entry : list->Entries)
            if (entry.Standing != TStanding::InSubmenu)
                names << QString::fromLatin1(entry.Name);
    return names;
}

// The name of the action an entry shows: a submenu of a pop-up is named after its heading.
QString NameOf(const QAction &Entry)
{
    if (Entry.isSeparator())
        return QStringLiteral("-");
    // An unnamed submenu entry borrows its menu's name: "actionAPopup" yields "actionA".
    // objectName() returns a copy, so remove() leaves the menu itself unchanged.
    if (QMenu *menu = Entry.menu(); menu && Entry.objectName().isEmpty())
        return menu->objectName().remove(QStringLiteral("Popup"));
    return Entry.objectName();
}

// When the last name is the menu's own plus "Empty", two names are dropped: that one and the entry
// just before it. In a menu named X, {"actionA", "-", "XEmpty"} becomes {"actionA"}.
QStringList NamesIn(const QMenu &Menu)
{
    QStringList names;
    for (QAction *entry : Menu.actions())
        names << NameOf(*entry);
    // The monitors' placeholder is the menu's own, not a row's.
    if (!names.isEmpty() && names.last() == Menu.objectName() + QStringLiteral("Empty"))
        names.resize(names.size() - 2);
    return names;
}

// A tool button is named after its default action, so a button placed on the bar as a widget is
// found under the action it triggers. Separators and other widgets fall through to NameOf.
QStringList NamesIn(const QToolBar &Bar)
{
    QStringList names;
    for (QAction *action : Bar.actions()) {
        const auto *button = qobject_cast<QToolButton *>(Bar.widgetForAction(action));
        names << (button && button->defaultAction() ? button->defaultAction()->objectName() : NameOf(*action));
    }
    return names;
}

class CommandTablesTest : public MainWindowTest
{
protected:
    QAction *Action(const char *Name) const { return Main->Frame().Action(QString::fromLatin1(Name)); }
};

} // namespace

TEST_F(CommandTablesTest, EveryRowHasAnExecuteAndAnUpdateAndAUniqueName)
{
    QSet<QString> names;
    // One set spans all tables: the same name in two tables is also a failure, because actions are
    // looked up by name alone.
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows) {
            EXPECT_NE(row.Execute, nullptr) << row.Name;
            EXPECT_NE(row.Update, nullptr) << row.Name;
            EXPECT_FALSE(names.contains(QLatin1String(row.Name))) << row.Name;
            names.insert(QLatin1String(row.Name));
        }
    // Every action of the window comes from a row, and every row made one.
    QSet<QString> actions;
    // findChildren searches the whole tree below the list; the parent test keeps only the actions
    // directly owned by one of the three lists.
    for (QAction *action : Main->Frame().ActionList().findChildren<QAction *>())
        if (action->parent() == &Main->Frame().ActionList() ||
            action->parent() == Main->Frame().ActionList().actionlistCalc ||
            action->parent() == Main->Frame().ActionList().ActionListJux)
            actions.insert(action->objectName());
    // Comparing whole sets catches both an action without a row and a row without an action.
    EXPECT_EQ(actions, names);
}

TEST_F(CommandTablesTest, EveryActionIsWhatItsRowSays)
{
    // lists.at() below throws for an id that is not in this map, so a table using another list
    // needs an entry here.
    const std::map<TActionListId, QObject *> lists = {
        {TActionListId::Main, &Main->Frame().ActionList()},
        {TActionListId::Calculate, Main->Frame().ActionList().actionlistCalc},
        {TActionListId::Jux, Main->Frame().ActionList().ActionListJux}};
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows) {
            QAction *action = Action(row.Name);
            // Fatal, since the checks that follow dereference the action.
            ASSERT_NE(action, nullptr) << row.Name;
            EXPECT_EQ(action->parent(), lists.at(table->List)) << row.Name;
            // A row's own category wins; the table's is the default for rows without one.
            EXPECT_EQ(action->property("Category").toString(),
                      QLatin1String(row.Category ? row.Category : table->Category))
                << row.Name;
            EXPECT_EQ(action->property("ImageIndex").toInt(), row.ImageIndex) << row.Name;
            // A row without a shortcut is compared with an empty key sequence, so a stray shortcut
            // on its action fails too.
            EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut ? row.Shortcut : "")))
                << row.Name;
            EXPECT_EQ(action->isCheckable(), row.Checkable) << row.Name;
            EXPECT_EQ(action->statusTip(), QLatin1String(row.Hint ? row.Hint : row.Caption)) << row.Name;
            // Comparing two truth values tests both directions: a Plot row needs the plot class,
            // and a row of another kind must not have it.
            EXPECT_EQ(dynamic_cast<TQyvPlotAction *>(action) != nullptr, row.Kind == TActionKind::Plot) << row.Name;
            EXPECT_EQ(dynamic_cast<TTreeItemAction *>(action) != nullptr, row.Kind == TActionKind::TreeItem)
                << row.Name;
            // Before any update, which may show or hide the entry.
            if (!IsShownInEdition(row.ShownWhen)) {
                // Only rows outside the edition are checked; a row inside it may be visible or
                // hidden at this point.
                EXPECT_FALSE(action->isVisible()) << row.Name;
            }
        }
}

TEST_F(CommandTablesTest, EachPlaceListsRowsOnceAndASubmenuFollowsItsHeading)
{
    EXPECT_EQ(PlaceListFaults(PlaceLists(), MenuTables()), QStringList());
    // A button that drops something down must name the place it drops, and an entry of another
    // standing must name none.
    for (const TPlaceList &list : PlaceLists())
        for (const TPlaceEntry &entry : list.Entries)
            EXPECT_EQ(entry.Standing == TStanding::DropDownButton, entry.DropsDown != TPlace::None) << entry.Name;
}

TEST_F(CommandTablesTest, EveryRowStandsInAListOrHeadsAMenuButTheFewShownNowhere)
{
    QSet<QString> unlisted;
    // Starts with every row's name and strikes out what is listed or heads a menu. Names that are
    // no row, such as "-", are removed without effect.
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows)
            unlisted.insert(QLatin1String(row.Name));
    for (const TPlaceList &list : PlaceLists())
        for (const TPlaceEntry &entry : list.Entries)
            unlisted.remove(QLatin1String(entry.Name));
    for (const TMenuTable *table : MenuTables())
        if (table->Heading)
            unlisted.remove(QLatin1String(table->Heading));
    const QSet<QString> inNoList = {
        // The plot window's Plot menu takes its title; the monitors' pop-up is the button's menu.
        QStringLiteral("actionPlot"),
        QStringLiteral("actionMonitorsButton"),
        // Actions that no menu, pop-up or tool bar shows.
        QStringLiteral("actionJuxTemplates"),
        QStringLiteral("actionViewZoom"),
        QStringLiteral("actionTreeViewAddTreeItemActions"),
        QStringLiteral("actionTreeViewArchivePatient"),
        QStringLiteral("actionTreeViewDepersonalize"),
        QStringLiteral("actionPlotAnnotationSendToBack"),
        QStringLiteral("actionPlotAnnotationBringToFront"),
        QStringLiteral("actionPlotDelete"),
    };
    // Exact equality also fails when one of these actions gets a place, so the set above has to
    // shrink with it.
    EXPECT_EQ(unlisted, inNoList);
}

TEST(PlaceListsTest, AListNamingNoRowOrARowTwiceOrAMisplacedSeparatorOrSubmenuIsAFault)
{
    const TCommandRow rows[] = {{.Name = "actionA", .Caption = "A"}, {.Name = "actionB", .Caption = "B"}};
    const TMenuTable table{"Test", TActionListId::Main, nullptr, TPlace::None, 0, rows};
    const TMenuTable *const tables[] = {&table};
    struct Case
    {
        std::vector<TPlaceEntry> Entries;
        // The fault, "" for none.
        const char *Fault;
    };
    // A faulty case breaks one rule only, because exactly one fault is expected below. The "-"
    // before InSubmenu("actionB") shows that a separator ends the heading's reach, and the
    // drop-down case that such a button counts as a listing of its row.
    const Case cases[] = {
        {{"actionA", "-", "actionB", InSubmenu("actionC")}, "actionC is no row"},
        {{"actionA", "actionB", "actionA"}, "actionA is listed twice"},
        {{"-", "actionA"}, "a separator without an entry before it"},
        {{"actionA", "-", "-", "actionB"}, "a separator without an entry before it"},
        {{"actionA", "-"}, "a separator ends it"},
        {{InSubmenu("actionA"), "actionB"}, "actionA has no heading before it"},
        {{"actionA", "-", InSubmenu("actionB")}, "actionB has no heading before it"},
        {{"actionA", InSubmenu("actionB"), "-", DropDownButton("actionA", TPlace::XScalePopup)},
         "actionA is listed twice"},
        {{"actionA", InSubmenu("actionB")}, ""},
    };
    for (const Case &c : cases) {
        const TPlaceList list{TPlace::FileMenu, c.Entries};
        const QStringList faults = PlaceListFaults(std::span(&list, 1), tables);
        EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(QLatin1String(c.Fault))) << c.Fault;
        // Any text contains "", so for the faultless case this count is the check that decides.
        EXPECT_EQ(faults.size(), *c.Fault ? 1 : 0) << c.Fault;
    }
    // A place may have one list only.
    const TPlaceEntry entries[] = {"actionA"};
    const TPlaceList twice[] = {{TPlace::FileMenu, entries}, {TPlace::FileMenu, entries}};
    EXPECT_EQ(PlaceListFaults(twice, tables).size(), 1);
}

TEST_F(CommandTablesTest, TheMenusPopUpsAndToolBarsHoldTheirRowsInOrder)
{
    for (const TMenuTable *table : MenuTables()) {
        if (!table->Heading)
            continue;
        QMenu *menu = Action(table->Heading)->menu();
        ASSERT_NE(menu, nullptr) << table->Heading;
        EXPECT_EQ(NamesIn(*menu), ExpectedIn(table->Menu)) << table->Heading;
    }
    const std::pair<QMenu *, TPlace> popups[] = {
        {Main->Frame().PopupMenuWorkArea(), TPlace::WorkAreaPopup},
        {Main->Frame().PopupMenuTreeView(), TPlace::TreeViewPopup},
        {Main->Frame().PopupMenuMonitors(), TPlace::MonitorsPopup},
        {Main->Frame().popupCalculations(), TPlace::CalculationsPopup},
        {Main->Frame().PopupMenuXScale(), TPlace::XScalePopup},
    };
    for (const auto &[popup, place] : popups)
        EXPECT_EQ(NamesIn(*popup), ExpectedIn(place)) << popup->objectName().toStdString();
    // The caller owns the menu createPopupMenu() returns, hence the unique_ptr.
    std::unique_ptr<QMenu> toolbars(Main->createPopupMenu());
    EXPECT_EQ(NamesIn(*toolbars), ExpectedIn(TPlace::ToolbarsPopup));
    const std::pair<QToolBar *, TPlace> bars[] = {
        {Main->Frame().toolbarGeneral(), TPlace::GeneralBar}, {Main->Frame().toolbarPlotTools(), TPlace::PlotToolsBar},
        {Main->Frame().toolbarPlot(), TPlace::PlotBar},       {Main->Frame().toolbarXScale(), TPlace::XScaleBar},
        {Main->Frame().toolbarJUX(), TPlace::JuxBar},
    };
    for (const auto &[bar, place] : bars)
        EXPECT_EQ(NamesIn(*bar), ExpectedIn(place)) << bar->objectName().toStdString();
    // The submenus hold their heading's entries.
    for (const TPlace place : {TPlace::FileMenu, TPlace::ViewMenu, TPlace::ExplorerMenu}) {
        const char *heading = nullptr;
        // The latest entry that is not InSubmenu is the heading for those after it. In A, sub B,
        // sub C, both B and C are looked for in A's menu.
        for (const TPlaceEntry &entry : ListOf(place)->Entries) {
            if (entry.Standing != TStanding::InSubmenu) {
                heading = entry.Name;
                continue;
            }
            QMenu *submenu = Action(heading)->menu();
            ASSERT_NE(submenu, nullptr) << heading;
            // Only membership is tested here; the order inside a submenu and further entries in it
            // are not.
            EXPECT_TRUE(submenu->actions().contains(Action(entry.Name))) << entry.Name;
        }
    }
}
