/*
 * Compares the command tables with the window built from them. RowsIn gathers a place's rows from
 * the tables, ExpectedIn turns them into a list of names, and the NamesIn overloads read the same
 * kind of list back from a live menu or tool bar, so one comparison covers content, order and
 * separators. Other tests check the numbering inside the tables and the properties of the actions.
 * The tests call no action updates themselves.
 */
#include "shell/actions/qyv_actions.h"
#include "shell/main/commands/command_table.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "support/shell/main_window_fixture.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <vector>

namespace {

// Row points into the command tables and is no copy, so a PlacedRow must not outlive them. A row
// with several matching spots gives one PlacedRow for each.
struct PlacedRow
{
    const TCommandRow *Row;
    TSpot Spot;
};

// Every row that stands in the place, in its order there.
std::vector<PlacedRow> RowsIn(TPlace Place)
{
    std::vector<PlacedRow> rows;
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows)
            for (const TSpot &spot : row.Places)
                if (spot.Place == Place)
                    rows.push_back({&row, spot});
    // A place may be fed by several tables, so Position alone settles the order. The sort does not
    // keep ties in order and so needs positions that are unique within a place, which a test below
    // checks.
    std::ranges::sort(rows, {}, [](const PlacedRow &Placed) { return Placed.Spot.Position; });
    return rows;
}

// What the tables say a menu or tool bar holds: the names of its entries (a submenu's entries
// under its heading's), "-" for a separator.
QStringList ExpectedIn(TPlace Place)
{
    QStringList names;
    for (const PlacedRow &placed : RowsIn(Place)) {
        // Submenu rows are not direct entries of this menu, so they are left out here and looked
        // up under their heading in the last test.
        if (placed.Spot.Standing == TStanding::InSubmenu)
            continue;
        // The separator belongs to the row after it: rows A and B with AfterSeparator set on B
        // give A, -, B.
        if (placed.Spot.AfterSeparator)
            names << QStringLiteral("-");
        names << QString::fromLatin1(placed.Row->Name);
    }
    return names;
}

// The name of the action an entry shows: a submenu of a pop-up is named after its heading.
QString NameOf(const QAction &Entry)
{
    if (Entry.isSeparator())
        return QStringLiteral("-");
    // An entry with a name of its own keeps it even when it opens a menu. Without one, a submenu
    // called fooPopup reads as foo.
    if (QMenu *menu = Entry.menu(); menu && Entry.objectName().isEmpty())
        return menu->objectName().remove(QStringLiteral("Popup"));
    return Entry.objectName();
}

QStringList NamesIn(const QMenu &Menu)
{
    // When the placeholder closes the list, two names are dropped from the end: its own and that
    // of the entry just before it.
    QStringList names;
    for (QAction *entry : Menu.actions())
        names << NameOf(*entry);
    // The monitors' placeholder is the menu's own, not a row's.
    if (!names.isEmpty() && names.last() == Menu.objectName() + QStringLiteral("Empty"))
        names.resize(names.size() - 2);
    return names;
}

QStringList NamesIn(const QToolBar &Bar)
{
    QStringList names;
    for (QAction *action : Bar.actions()) {
        // A tool button counts by its default action, which may differ from the bar's own entry
        // when the button was added as a widget. Separators and other entries fall through to
        // NameOf.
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
    // Catches a name used twice, across tables too, and then serves as the expected set for the
    // actions.
    QSet<QString> names;
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows) {
            EXPECT_NE(row.Execute, nullptr) << row.Name;
            EXPECT_NE(row.Update, nullptr) << row.Name;
            EXPECT_FALSE(names.contains(QLatin1String(row.Name))) << row.Name;
            names.insert(QLatin1String(row.Name));
        }
    // Every action of the window comes from a row, and every row made one.
    QSet<QString> actions;
    // findChildren searches through all levels, so the parent check keeps just the actions the
    // three lists own directly. Comparing sets finds a row without an action as well as an action
    // without a row.
    for (QAction *action : Main->Frame().ActionList()->findChildren<QAction *>())
        if (action->parent() == Main->Frame().ActionList() ||
            action->parent() == Main->Frame().ActionList()->actionlistCalc ||
            action->parent() == Main->Frame().ActionList()->ActionListJux)
            actions.insert(action->objectName());
    EXPECT_EQ(actions, names);
}

TEST_F(CommandTablesTest, EveryActionIsWhatItsRowSays)
{
    // Maps a table's list id to the object that must own its actions. lists.at throws for an id
    // missing here, so a new list needs an entry.
    const std::map<TActionListId, QObject *> lists = {
        {TActionListId::Main, Main->Frame().ActionList()},
        {TActionListId::Calculate, Main->Frame().ActionList()->actionlistCalc},
        {TActionListId::Jux, Main->Frame().ActionList()->ActionListJux}};
    for (const TMenuTable *table : MenuTables())
        for (const TCommandRow &row : table->Rows) {
            QAction *action = Action(row.Name);
            ASSERT_NE(action, nullptr) << row.Name;
            EXPECT_EQ(action->parent(), lists.at(table->List)) << row.Name;
            EXPECT_EQ(action->property("Category").toString(),
                      QLatin1String(row.Category ? row.Category : table->Category))
                << row.Name;
            EXPECT_EQ(action->property("ImageIndex").toInt(), row.ImageIndex) << row.Name;
            EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.Shortcut ? row.Shortcut : "")))
                << row.Name;
            EXPECT_EQ(action->isCheckable(), row.Checkable) << row.Name;
            // The caption doubles as the status tip where a row has no hint.
            EXPECT_EQ(action->statusTip(), QLatin1String(row.Hint ? row.Hint : row.Caption)) << row.Name;
            // Comparing two truth values checks both directions: a Plot row must make a
            // TQyvPlotAction, and a row of another kind must not.
            EXPECT_EQ(dynamic_cast<TQyvPlotAction *>(action) != nullptr, row.Kind == TActionKind::Plot) << row.Name;
            EXPECT_EQ(dynamic_cast<TTreeItemAction *>(action) != nullptr, row.Kind == TActionKind::TreeItem)
                << row.Name;
            // Before any update, which may show or hide the entry.
            if (!IsShownInEdition(row.ShownWhen)) {
                // Checked one way only: nothing is claimed about rows the edition does show.
                EXPECT_FALSE(action->isVisible()) << row.Name;
            }
        }
}

TEST_F(CommandTablesTest, EachPlaceNumbersItsEntriesOnceAndASubmenuFollowsItsHeading)
{
    // Walks the enumerators by value, so a place added outside FileMenu to JuxBar would not be
    // visited.
    for (auto place = static_cast<uint8_t>(TPlace::FileMenu); place <= static_cast<uint8_t>(TPlace::JuxBar); ++place) {
        const std::vector<PlacedRow> rows = RowsIn(static_cast<TPlace>(place));
        for (size_t i = 0; i < rows.size(); ++i) {
            // Positions must run 0, 1, 2 and so on. With 0, 1, 1 the third row fails, having 1
            // where i is 2.
            EXPECT_EQ(rows[i].Spot.Position, i) << rows[i].Row->Name;
            if (rows[i].Spot.Standing == TStanding::InSubmenu) {
                // A submenu row cannot come first, since its heading is the nearest earlier row
                // outside a submenu.
                ASSERT_GT(i, 0u) << rows[i].Row->Name;
                EXPECT_FALSE(rows[i].Spot.AfterSeparator) << rows[i].Row->Name;
            }
            // A drop-down button must name the place it drops down, and rows of other standings
            // must leave DropsDown at None.
            EXPECT_EQ(rows[i].Spot.Standing == TStanding::DropDownButton, rows[i].Spot.DropsDown != TPlace::None)
                << rows[i].Row->Name;
        }
    }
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
    // The menu that createPopupMenu returns is the caller's to delete.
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
        const std::vector<PlacedRow> rows = RowsIn(place);
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i].Spot.Standing == TStanding::InSubmenu) {
                // Walks back to the nearest row outside a submenu: for a heading at 0 with entries
                // at 1 and 2, i = 2 steps through 1 to 0. The loop has no lower bound and relies
                // on row 0 not being a submenu row.
                size_t heading = i;
                while (rows[heading].Spot.Standing == TStanding::InSubmenu)
                    --heading;
                QMenu *submenu = Action(rows[heading].Row->Name)->menu();
                ASSERT_NE(submenu, nullptr) << rows[heading].Row->Name;
                EXPECT_TRUE(submenu->actions().contains(Action(rows[i].Row->Name))) << rows[i].Row->Name;
            }
    }
}
