#include "plot_window_fixture.h"

#include "shell/main/commands/command_table.h"
#include "shell/main/commands/main_actions.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <map>

namespace {

using PlotWindowMenusTest = PlotWindowFixture;

const TPlace PlotWindowPlaces[] = {TPlace::PlotWindowEditMenu, TPlace::PlotWindowPlotMenu, TPlace::PlotWindowPopup};

// What the rows say a menu holds: its entries' names, "-" for a separator, a submenu's entries
// under its heading's name.
QStringList RowNamesIn(TPlace Place)
{
    QStringList names;
    for (const TPlacedEntry &entry : EntriesOf(Place)) {
        if (entry.Spot.Standing == TStanding::InSubmenu)
            continue;
        if (entry.Spot.AfterSeparator)
            names << QStringLiteral("-");
        names << QString::fromLatin1(entry.Row->Name);
    }
    return names;
}

// The entries a built menu holds, a submenu by its name (that of its heading).
QStringList EntryNamesIn(const QMenu &Menu)
{
    QStringList names;
    for (const QAction *entry : Menu.actions())
        names << (entry->isSeparator() ? QStringLiteral("-")
                  : entry->menu()      ? entry->menu()->objectName()
                                       : entry->objectName());
    return names;
}

// The rows of the submenus of the place, by their heading's name.
std::map<QString, QStringList> SubmenuRowsIn(TPlace Place)
{
    std::map<QString, QStringList> submenus;
    QString heading;
    for (const TPlacedEntry &entry : EntriesOf(Place)) {
        if (entry.Spot.Standing != TStanding::InSubmenu)
            heading = QString::fromLatin1(entry.Row->Name);
        else
            submenus[heading] << QString::fromLatin1(entry.Row->Name);
    }
    return submenus;
}

} // namespace

TEST_F(PlotWindowMenusTest, EveryRowOfTheMenusHasAnExecuteAndAnUpdateAndStandsOnceInItsPlace)
{
    for (const TPlace place : PlotWindowPlaces) {
        const std::vector<TPlacedEntry> entries = EntriesOf(place);
        ASSERT_FALSE(entries.empty());
        QSet<QString> names;
        for (size_t i = 0; i < entries.size(); ++i) {
            const TPlacedEntry &entry = entries[i];
            SCOPED_TRACE(entry.Row->Name);
            EXPECT_NE(entry.Row->Execute, nullptr);
            EXPECT_NE(entry.Row->Update, nullptr);
            EXPECT_FALSE(names.contains(QLatin1String(entry.Row->Name)));
            names.insert(QLatin1String(entry.Row->Name));
            EXPECT_EQ(entry.Spot.Position, i);
            EXPECT_EQ(entry.Spot.DropsDown, TPlace::None);
            if (entry.Spot.Standing == TStanding::InSubmenu) {
                ASSERT_GT(i, 0u);
                EXPECT_FALSE(entry.Spot.AfterSeparator);
            }
        }
    }
}

TEST_F(PlotWindowMenusTest, TheMenusAndThePopUpHoldTheirRowsInOrder)
{
    TPlotMDIChild *child = Window({});
    const std::pair<QMenu *, TPlace> menus[] = {{child->MainMenuEdit, TPlace::PlotWindowEditMenu},
                                                {child->MainMenuPlot, TPlace::PlotWindowPlotMenu},
                                                {child->popupmenuChild, TPlace::PlotWindowPopup}};
    for (const auto &[menu, place] : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(EntryNamesIn(*menu), RowNamesIn(place));
        for (const auto &[heading, rows] : SubmenuRowsIn(place)) {
            const auto *submenu = menu->findChild<QMenu *>(heading, Qt::FindDirectChildrenOnly);
            ASSERT_NE(submenu, nullptr) << heading.toStdString();
            EXPECT_EQ(submenu->title(), Main->ActionList->Action(heading)->text());
            EXPECT_EQ(EntryNamesIn(*submenu), rows) << heading.toStdString();
        }
    }
    EXPECT_EQ(child->Calculate1, child->MainMenuPlot->findChild<QMenu *>(QStringLiteral("actionPlotCalculate")));
    EXPECT_EQ(child->PopupSeparators.size(), 4u);
}

TEST_F(PlotWindowMenusTest, TheCalculateSubmenuHoldsTheCalculateListInItsOrder)
{
    TPlotMDIChild *child = Window({});
    QStringList list;
    for (const QAction *action :
         Main->ActionList->actionlistCalc->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        list << action->objectName();
    EXPECT_EQ(EntryNamesIn(*child->Calculate1), list);
}
