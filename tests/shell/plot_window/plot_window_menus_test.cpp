/*
 * Checks the plot window's menus against the data they are built from. The menu tables say what a
 * command does, and the place lists say which entries a menu holds and in what order. The first
 * tests compare tables and lists with each other; the later ones open a window and compare its
 * built menus with the lists. The helpers turn both sides into lists of names, so a mismatch shows
 * as a readable difference.
 */
#include "plot_window_fixture.h"

#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_window_menu_tables.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <map>
#include <string_view>

namespace {

using PlotWindowMenusTest = PlotWindowFixture;

const TMenuTable *const PlotWindowTables[] = {&PlotWindowEditMenuTable, &PlotWindowPlotMenuTable,
                                              &PlotWindowPopupTable};

// The list of the place.
std::span<const TPlaceEntry> ListOf(TPlace Place)
{
    // A place without a list gives an empty span, so callers that need entries have to check for
    // that.
    for (const TPlaceList &list : PlotWindowPlaces())
        if (list.Place == Place)
            return list.Entries;
    return {};
}

// What the list says a menu holds: its entries' names, "-" for a separator, a submenu's entries
// under its heading's name.
QStringList RowNamesIn(TPlace Place)
{
    QStringList names;
    // Entries inside a submenu are left out because a built menu shows them one level down.
    // SubmenuRowsIn gathers those.
    for (const TPlaceEntry &entry : ListOf(Place))
        if (entry.Standing != TStanding::InSubmenu)
            names << QString::fromLatin1(entry.Name);
    return names;
}

// The entries a built menu holds, a submenu by its name (that of its heading).
QStringList EntryNamesIn(const QMenu &Menu)
{
    QStringList names;
    // Separators are tested first and become "-". A submenu goes by the object name of its menu,
    // which has to equal the heading's name for the comparison with RowNamesIn to hold.
    for (const QAction *entry : Menu.actions())
        names << (entry->isSeparator() ? QStringLiteral("-")
                  : entry->menu()      ? entry->menu()->objectName()
                                       : entry->objectName());
    return names;
}

// The entries of the submenus of the place, by their heading's name.
std::map<QString, QStringList> SubmenuRowsIn(TPlace Place)
{
    std::map<QString, QStringList> submenus;
    // The last entry seen that is not in a submenu; the submenu entries after it belong to it. For
    // example, P, q and r in a submenu, then S gives one submenu, P, holding q and r.
    QString heading;
    for (const TPlaceEntry &entry : ListOf(Place)) {
        if (entry.Standing != TStanding::InSubmenu)
            heading = QString::fromLatin1(entry.Name);
        else
            submenus[heading] << QString::fromLatin1(entry.Name);
    }
    return submenus;
}

} // namespace

TEST_F(PlotWindowMenusTest, EveryRowHasAnExecuteAndAnUpdateAndAUniqueNameAndStandsInItsMenuInItsOrder)
{
    // Declared outside the loop, so a name has to be unique across the three tables and not just
    // within one.
    QSet<QString> names;
    for (const TMenuTable *table : PlotWindowTables) {
        // Starts again at -1 for each table, so that a row at position 0 passes.
        int previous = -1;
        for (const TCommandRow &row : table->Rows) {
            SCOPED_TRACE(row.Name);
            EXPECT_NE(row.Execute, nullptr);
            EXPECT_NE(row.Update, nullptr);
            EXPECT_FALSE(names.contains(QLatin1String(row.Name)));
            names.insert(QLatin1String(row.Name));
            const std::span<const TPlaceEntry> list = ListOf(table->Menu);
            const auto at = std::ranges::find_if(
                list, [&row](const TPlaceEntry &Entry) { return std::string_view(Entry.Name) == row.Name; });
            // A row may be absent from its list. Those found must come in rising positions, so 0,
            // 2, 5 passes and 0, 5, 2 fails.
            if (at != list.end()) {
                EXPECT_GT(at - list.begin(), previous);
                previous = static_cast<int>(at - list.begin());
            }
        }
    }
}

TEST_F(PlotWindowMenusTest, EachMenuListsItsEntriesOnceAndASubmenuFollowsItsHeading)
{
    for (const TMenuTable *table : PlotWindowTables) {
        const TPlaceList list{table->Menu, ListOf(table->Menu)};
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(list.Entries.empty());
        EXPECT_EQ(PlaceListFaults(std::span(&list, 1), MenuTables()), QStringList());
        for (const TPlaceEntry &entry : list.Entries)
            EXPECT_EQ(entry.DropsDown, TPlace::None) << entry.Name;
    }
}

TEST_F(PlotWindowMenusTest, TheMenusAndThePopUpHoldTheirRowsInOrder)
{
    // The window has no series, so the menus must be complete without data.
    TPlotMDIChild *child = Window({});
    const std::pair<QMenu *, const TMenuTable *> menus[] = {{child->MainMenuEdit, &PlotWindowEditMenuTable},
                                                            {child->MainMenuPlot, &PlotWindowPlotMenuTable},
                                                            {child->popupmenuChild, &PlotWindowPopupTable}};
    for (const auto &[menu, table] : menus) {
        const TPlace place = table->Menu;
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(EntryNamesIn(*menu), RowNamesIn(place));
        for (const auto &[heading, rows] : SubmenuRowsIn(place)) {
            // Searches direct children only, so a menu of that name nested deeper does not count.
            const auto *submenu = menu->findChild<QMenu *>(heading, Qt::FindDirectChildrenOnly);
            ASSERT_NE(submenu, nullptr) << heading.toStdString();
            EXPECT_EQ(submenu->title(), Main->Frame().Action(heading)->text());
            EXPECT_EQ(EntryNamesIn(*submenu), rows) << heading.toStdString();
        }
    }
    // Calculate1 must be the very submenu under this heading, not a second menu with the same
    // entries.
    EXPECT_EQ(child->Calculate1, child->MainMenuPlot->findChild<QMenu *>(QStringLiteral("actionPlotCalculate")));
    EXPECT_EQ(child->PopupSeparators.size(), 4u);
    for (const auto &[menu, table] : menus) {
        // A table with a group index of zero makes no claim about the property, so it is skipped.
        if (table->GroupIndex) {
            EXPECT_EQ(menu->menuAction()->property("GroupIndex").toInt(), table->GroupIndex);
        }
    }
}

TEST_F(PlotWindowMenusTest, TheCalculateSubmenuHoldsTheCalculateListInItsOrder)
{
    TPlotMDIChild *child = Window({});
    QStringList list;
    // Direct children come in the order they were added to the list, and the submenu must follow
    // that order.
    for (const QAction *action :
         Main->Frame().ActionList().actionlistCalc->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        list << action->objectName();
    EXPECT_EQ(EntryNamesIn(*child->Calculate1), list);
}
