#include "shell/plot_window/plot_window_menus.h"

#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_menus.h"
#include "shell/main/commands/place_list.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/plot_window/plot_window_menu_tables.h"

#include <QAction>
#include <QMenu>
#include <vector>

namespace {

// The menus that join the main window's bar: their table (which gives their place and group
// number for merging), the heading whose title they take, their name and the window's field that
// keeps them.
struct TPlotWindowMenu
{
    const TMenuTable *Table;
    const char *TitleOf;
    const char *Name;
    QMenu *TPlotMDIChild::*Menu;
};

const TPlotWindowMenu PlotWindowMenus[] = {
    {&PlotWindowEditMenuTable, "actionEdit", "MainMenuEdit", &TPlotMDIChild::MainMenuEdit},
    {&PlotWindowPlotMenuTable, "actionPlot", "MainMenuPlot", &TPlotMDIChild::MainMenuPlot},
};

// Puts the place's entries into the menu: a heading followed by entries in its submenu brings a
// submenu of its title and image, named after it; returns the separators, in order.
std::vector<QAction *> FillPlotWindowMenu(QMenu &Menu, const TfrmMain &Main, TPlace Place)
{
    return FillMenuWithEntries(Menu, Main, Place, [&Menu, &Main](QAction &Heading) {
        QMenu *submenu = Menu.addMenu(Heading.icon(), Heading.text());
        submenu->setObjectName(Heading.objectName());
        Main.Frame().WatchMenu(*submenu);
        return submenu;
    });
}

} // namespace

void BuildPlotWindowMenus(TPlotMDIChild &Child, TfrmMain &Main)
{
    for (const TPlotWindowMenu &merged : PlotWindowMenus) {
        auto *menu = Child.*merged.Menu = new QMenu(TableAction(Main, merged.TitleOf)->text(), &Child);
        menu->setObjectName(QString::fromLatin1(merged.Name));
        menu->menuAction()->setProperty("GroupIndex", merged.Table->GroupIndex);
        Main.Frame().WatchMenu(*menu);
        FillPlotWindowMenu(*menu, Main, merged.Table->Menu);
    }
    Child.Calculate1 =
        Child.MainMenuPlot->findChild<QMenu *>(QStringLiteral("actionPlotCalculate"), Qt::FindDirectChildrenOnly);

    QMenu &popup = *(Child.popupmenuChild = new QMenu(&Child));
    popup.setObjectName(QStringLiteral("popupmenuChild"));
    Main.Frame().WatchMenu(popup);
    Child.PopupSeparators = FillPlotWindowMenu(popup, Main, PlotWindowPopupTable.Menu);
    // The updater runs first (it was connected first); the separators follow what it set.
    QObject::connect(&popup, &QMenu::aboutToShow, &Child, [&Child] { Child.UpdatePopupSeparators(); });
}

std::vector<QAction *> TPlotMDIChild::GetMergedMenus() const
{
    return {MainMenuEdit->menuAction(), MainMenuPlot->menuAction()};
}

void TPlotMDIChild::UpdatePopupSeparators()
{
    // Whether each group between the separators shows, told by its entries that stand on their own.
    std::vector<bool> groupShows{false};
    for (const TPlacedEntry &entry : EntriesOf(PlotWindowPopupTable.Menu)) {
        if (entry.AfterSeparator)
            groupShows.push_back(false);
        if (entry.Standing == TStanding::Entry && TableAction(FMain, entry.Row->Name)->isVisible())
            groupShows.back() = true;
    }
    // A separator shows between a shown group and a shown one before it.
    bool shownBefore = false;
    for (size_t i = 0; i < PopupSeparators.size(); ++i) {
        shownBefore = shownBefore || groupShows[i];
        PopupSeparators[i]->setVisible(shownBefore && groupShows[i + 1]);
    }
}
