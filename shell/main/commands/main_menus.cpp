#include "shell/main/commands/main_menus.h"

#include "shell/main/commands/command_table.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/commands/place_list.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/frame/menu_merging.h"
#include "shell/main/frame/waste_basket.h"
#include "shell/main/main_form.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>
#include <vector>

namespace {

using TEntries = std::vector<TPlacedEntry>;

// The monitors' menu and pop-up end with a separator and a disabled "(Empty)" entry, which their
// heading's execute hides while it lists monitors.
bool EndsWithPlaceholder(TPlace Place) { return Place == TPlace::MonitorsMenu || Place == TPlace::MonitorsPopup; }

// The pop-ups of the main window.
struct TPopupPlace
{
    TPlace Place;
    const char *Name;
    QMenu *TFramePopupMenus::*Menu;
};

const TPopupPlace PopupPlaces[] = {
    {TPlace::WorkAreaPopup, "PopupMenuWorkArea", &TFramePopupMenus::PopupMenuWorkArea},
    {TPlace::TreeViewPopup, "PopupMenuTreeView", &TFramePopupMenus::PopupMenuTreeView},
    {TPlace::MonitorsPopup, "PopupMenuMonitors", &TFramePopupMenus::PopupMenuMonitors},
    {TPlace::CalculationsPopup, "popupCalculations", &TFramePopupMenus::popupCalculations},
    {TPlace::XScalePopup, "PopupMenuXScale", &TFramePopupMenus::PopupMenuXScale},
    {TPlace::ActiveConnectionsPopup, "PopupMenuActiveConnections", &TFramePopupMenus::PopupMenuActiveConnections},
};

QMenu *PopupOf(const TfrmMain &Main, TPlace Place)
{
    for (const TPopupPlace &popup : PopupPlaces)
        if (popup.Place == Place)
            return Main.Frame().PopupMenus().*popup.Menu;
    return nullptr;
}

// The tool bars the tables fill, with the name and field of a wastebasket button on them.
struct TBarPlace
{
    TPlace Place;
    QToolBar *(TFramePart::*Bar)() const;
    const char *WasteBasketName;
    QToolButton *TFrameWasteBaskets::*WasteBasket;
};

const TBarPlace BarPlaces[] = {
    {TPlace::GeneralBar, &TFramePart::toolbarGeneral, nullptr, nullptr},
    {TPlace::PlotToolsBar, &TFramePart::toolbarPlotTools, nullptr, nullptr},
    {TPlace::PlotBar, &TFramePart::toolbarPlot, "tbtnWasteBasket", &TFrameWasteBaskets::tbtnWasteBasket},
    {TPlace::XScaleBar, &TFramePart::toolbarXScale, nullptr, nullptr},
    {TPlace::JuxBar, &TFramePart::toolbarJUX, "tbtnWasteBasketJUX", &TFrameWasteBaskets::tbtnWasteBasketJUX},
};

// Builds menus from entries, each watched by the updater.
class TMenuBuilder
{
public:
    explicit TMenuBuilder(TfrmMain &Main) : FMain(Main) {}

    QAction *Find(const char *Name) const { return TableAction(FMain, Name); }

    QMenu *NewMenu(const QString &Title, const char *Name)
    {
        auto *menu = new QMenu(Title, &FMain);
        menu->setObjectName(QString::fromLatin1(Name));
        FMain.Frame().WatchMenu(*menu);
        return menu;
    }

    // The heading's submenu: the heading's own the first time, a menu of the same title (for
    // a pop-up that repeats it) after that. Showing it runs the heading's execute, which fills
    // the submenus built on demand.
    QMenu *SubmenuOf(QAction *Heading)
    {
        QMenu *menu = nullptr;
        if (!Heading->menu()) {
            menu = NewMenu(Heading->text(), Heading->objectName().toLatin1().constData());
            Heading->setMenu(menu);
        } else {
            menu = NewMenu(Heading->text(), (Heading->objectName() + QStringLiteral("Popup")).toLatin1().constData());
        }
        QObject::connect(menu, &QMenu::aboutToShow, Heading, &QAction::trigger);
        return menu;
    }

    void Fill(QMenu &Menu, TPlace Place)
    {
        FillMenuWithEntries(Menu, FMain, Place, [this, &Menu](QAction &Heading) {
            QMenu *submenu = SubmenuOf(&Heading);
            if (Heading.menu() == submenu)
                Menu.addAction(&Heading);
            else
                Menu.addMenu(submenu);
            return submenu;
        });
        if (EndsWithPlaceholder(Place)) {
            Menu.addSeparator();
            QAction *placeholder = Menu.addAction(QMenu::tr("(Empty)"));
            placeholder->setObjectName(Menu.objectName() + QStringLiteral("Empty"));
            placeholder->setEnabled(false);
        }
    }

private:
    TfrmMain &FMain;
};

QToolButton *NewDropDownButton(QToolBar &Bar, QAction *Action, QMenu *Menu)
{
    auto *button = new QToolButton(&Bar);
    button->setDefaultAction(Action);
    button->setMenu(Menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

QToolButton *NewWasteBasketButton(TfrmMain &Main, QToolBar &Bar, QAction *Action, const TBarPlace &Place,
                                  TFrameWasteBaskets &WasteBaskets)
{
    auto *button = new QToolButton(&Bar);
    button->setObjectName(QString::fromLatin1(Place.WasteBasketName));
    button->setDefaultAction(Action);
    WatchWasteBasketDrags(Main, *button);
    return WasteBaskets.*Place.WasteBasket = button;
}

void FillBar(TfrmMain &Main, const TBarPlace &Place, TFrameWasteBaskets &WasteBaskets)
{
    QToolBar &bar = *(Main.Frame().*Place.Bar)();
    for (const TPlacedEntry &entry : EntriesOf(Place.Place)) {
        if (entry.AfterSeparator)
            bar.addSeparator();
        QAction *action = Main.Frame().Action(QString::fromLatin1(entry.Row->Name));
        if (entry.Standing == TStanding::DropDownButton)
            bar.addWidget(NewDropDownButton(bar, action, PopupOf(Main, entry.DropsDown)));
        else if (entry.Standing == TStanding::WasteBasketButton)
            bar.addWidget(NewWasteBasketButton(Main, bar, action, Place, WasteBaskets));
        else
            bar.addAction(action);
    }
}

// What the merging needs of the main window, reached without it: the window may be going.
struct TMenuMerging
{
    QMenuBar *Bar;
    QMdiArea *Area;
    std::vector<QAction *> MainHeadings;
};

// The bar with Child's menus merged in (none for nullptr or a child without menus). A merged
// child that goes leaves the bar to the child active then.
void MergeMenusOfChild(const TMenuMerging &Merging, QMdiSubWindow *Child)
{
    // Children going with the main window activate others: nothing to merge then.
    if (!dynamic_cast<TfrmMain *>(Merging.Bar->window()))
        return;
    const auto *merging = dynamic_cast<const IMenuMergingChild *>(Child);
    MergeMenus(*Merging.Bar, Merging.MainHeadings, merging ? merging->GetMergedMenus() : std::vector<QAction *>{});
    if (merging)
        QObject::connect(Child, &QObject::destroyed, Merging.Bar, [Merging, Child] {
            if (!dynamic_cast<TfrmMain *>(Merging.Bar->window()) || !dynamic_cast<QMdiArea *>(Merging.Area))
                return;
            QMdiSubWindow *active = Merging.Area->activeSubWindow();
            MergeMenusOfChild(Merging, active == Child ? nullptr : active);
        });
}

} // namespace

QAction *TableAction(const TfrmMain &Main, const char *Name)
{
    QAction *action = Main.Frame().Action(QString::fromLatin1(Name));
    Q_ASSERT_X(action, "TableAction", Name);
    return action;
}

std::vector<QAction *> FillMenuWithEntries(QMenu &Menu, const TfrmMain &Main, TPlace Place,
                                           const std::function<QMenu *(QAction &Heading)> &AddSubmenu)
{
    std::vector<QAction *> separators;
    const TEntries entries = EntriesOf(Place);
    QMenu *submenu = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TPlacedEntry &entry = entries[i];
        if (entry.AfterSeparator)
            separators.push_back(Menu.addSeparator());
        QAction *action = TableAction(Main, entry.Row->Name);
        if (entry.Standing == TStanding::InSubmenu)
            submenu->addAction(action);
        else if (i + 1 < entries.size() && entries[i + 1].Standing == TStanding::InSubmenu)
            submenu = AddSubmenu(*action);
        else
            Menu.addAction(action);
    }
    return separators;
}

void BuildMainMenus(TfrmMain &Main)
{
    // The lists name their rows: a debug build stops here on a name that is no row's or a row
    // listed twice in a place, as the tests of the lists do.
    Q_ASSERT_X(PlaceListFaults(PlaceLists(), MenuTables()).isEmpty(), "place lists",
               qPrintable(PlaceListFaults(PlaceLists(), MenuTables()).join(QLatin1Char('\n'))));
    TMenuBuilder builder(Main);
    std::vector<QAction *> headings;
    for (const TMenuTable *table : MenuTables()) {
        if (!table->Heading)
            continue;
        QAction *heading = builder.Find(table->Heading);
        heading->setProperty("GroupIndex", table->GroupIndex);
        QMenu *menu = builder.SubmenuOf(heading);
        builder.Fill(*menu, table->Menu);
        Main.menuBar()->addAction(heading);
        headings.push_back(heading);
    }
    // The active child's menus join the bar while it is active.
    const TMenuMerging merging{Main.menuBar(), &Main.Frame().MDIArea(), std::move(headings)};
    QObject::connect(&Main.Frame().MDIArea(), &QMdiArea::subWindowActivated, Main.menuBar(),
                     [merging](QMdiSubWindow *Child) { MergeMenusOfChild(merging, Child); });
}

TFramePopupMenus BuildPopupMenus(TfrmMain &Main)
{
    TMenuBuilder builder(Main);
    TFramePopupMenus popups;
    for (const TPopupPlace &popup : PopupPlaces) {
        QMenu *menu = popups.*popup.Menu = builder.NewMenu(QString(), popup.Name);
        builder.Fill(*menu, popup.Place);
    }
    QAction *none = popups.PopupMenuActiveConnections->addAction(QMenu::tr("No connection active"));
    none->setObjectName(QStringLiteral("NoConnectionActive"));
    none->setEnabled(false);
    none->setVisible(false);

    QAction *monitors = builder.Find("actionMonitors");
    QObject::connect(popups.PopupMenuMonitors, &QMenu::aboutToShow, monitors, &QAction::trigger);
    builder.Find("actionMonitorsButton")->setMenu(popups.PopupMenuMonitors);

    Main.Frame().MDIArea().setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        &Main.Frame().MDIArea(), &QWidget::customContextMenuRequested, popups.PopupMenuWorkArea,
        [&Main](const QPoint &At) { Main.Frame().PopupMenuWorkArea()->popup(Main.Frame().MDIArea().mapToGlobal(At)); });
    Main.DataBrowser().TreeView1().setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&Main.DataBrowser().TreeView1(), &QWidget::customContextMenuRequested, popups.PopupMenuTreeView,
                     [&Main](const QPoint &At) {
                         Main.Frame().PopupMenuTreeView()->popup(
                             Main.DataBrowser().TreeView1().viewport()->mapToGlobal(At));
                     });
    return popups;
}

TFrameWasteBaskets FillToolBars(TfrmMain &Main)
{
    TFrameWasteBaskets wasteBaskets;
    for (const TBarPlace &place : BarPlaces)
        FillBar(Main, place, wasteBaskets);
    // Three buttons on a bar that stays hidden: the template settings dialog binds them.
    for (const char *name : {"tbtnAddTab", "tbtnRemoveTab", "tbtnShowTemplateDlg"}) {
        auto *button = new QToolButton(Main.Frame().toolbarTemplates());
        button->setObjectName(QString::fromLatin1(name));
        Main.Frame().toolbarTemplates()->addWidget(button);
    }
    Main.Frame().toolbarTemplates()->hide();
    // The bars whose toggles this edition hides were hidden with their toggles; the rich-text bar
    // shows with its windows.
    Main.Frame().toolbarRichText()->hide();
    return wasteBaskets;
}

QMenu *NewToolbarPopup(TfrmMain &Main)
{
    auto *menu = new QMenu(&Main);
    menu->setObjectName(QStringLiteral("PopupMenuToolbars"));
    for (const TPlacedEntry &entry : EntriesOf(TPlace::ToolbarsPopup))
        menu->addAction(Main.Frame().Action(QString::fromLatin1(entry.Row->Name)));
    Main.Frame().RunActionUpdates();
    return menu;
}
