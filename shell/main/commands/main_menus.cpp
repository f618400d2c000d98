#include "shell/main/commands/main_menus.h"

#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_browser/data_browser_tree.h"
#include "shell/main/frame/mdi_arrangement.h"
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
#include <span>

namespace {

// A list of entries: an action's name, "-" for a separator, ">name" for an entry of the
// submenu of the heading before it, "(Empty)" for a disabled placeholder, and on tool bars
// "@name" for a button of the main window's own.
using TEntries = std::span<const char *const>;

constexpr const char *FileMenu[] = {"actionFileNewSeries",
                                    "actionFileNewEventSeries",
                                    "actionFileNewCommentFile",
                                    "actionFileRegisterNewPatient",
                                    "-",
                                    "actionFileOpen",
                                    "actionFileImportMain",
                                    ">actionFileImportQyv600Data",
                                    ">actionFileImportFile",
                                    "actionFileExportMain",
                                    ">actionFileExportData",
                                    ">actionFileExportGeneralXML",
                                    ">actionFileGeneratePLEXADemoData",
                                    "actionFileSave",
                                    "actionFileSaveAs",
                                    "actionFileClearAll",
                                    "-",
                                    "actionFilePrint",
                                    "actionFileMakePicture",
                                    "-",
                                    "actionFileProperties",
                                    "-",
                                    "actionFileExit"};
constexpr const char *EditMenu[] = {"actionEditUndo", "-", "actionEditCopy", "actionEditPaste",
                                    "actionEditPasteWizard"};
constexpr const char *ViewMenu[] = {"actionFileExplore",
                                    "actionViewToolbars",
                                    ">actionViewToolbarGeneral",
                                    ">actionViewToolbarXScale",
                                    ">actionViewToolbarPlotTools",
                                    ">actionViewToolbarPlot",
                                    ">actionViewToolbarJux",
                                    ">actionViewToolbarRichText",
                                    "actionViewAnimationControl",
                                    "actionViewHistory",
                                    "-",
                                    "actionViewZoomOut",
                                    "actionViewZoomIn",
                                    "actionViewZoomInMarkedArea",
                                    "actionViewOptions"};
constexpr const char *ExplorerMenu[] = {"actionViewRefresh",
                                        "actionTreeViewStopCollectingDataForPatient",
                                        "actionTreeViewRegisterPatient",
                                        "-",
                                        "actionTreeViewAddPath",
                                        "actionTreeViewRemoveBrowser",
                                        "actionTreeViewBrowseFromHere",
                                        "-",
                                        "actionTreeViewSaveTreeItem",
                                        "actionTreeViewMailTreeItemTo",
                                        "-",
                                        "actionTreeViewDeleteItem",
                                        "actionTreeViewRenameItem",
                                        "-",
                                        "actionTreeViewNew",
                                        ">actionTreeViewEmpty"};
constexpr const char *ToolsMenu[] = {"actionToolPointer",   "actionToolLine",   "actionToolMoveX",
                                     "actionToolMoveY",     "actionToolSelect", "actionToolEvents",
                                     "actionToolAddPoints", "actionToolZoomIn", "actionToolZoomOut"};
constexpr const char *MonitorsMenu[] = {
    "actionMonitorsSetUp", "-", "actionMonitorsStartAll", "actionMonitorsStopCollectingAllData", "-", "(Empty)"};
constexpr const char *TemplatesMenu[] = {"actionJuxCategory", "-", "actionJuxReloadCurrent", "actionJuxSetup"};
constexpr const char *WindowMenu[] = {"actionWindowCascade",
                                      "actionWindowTileHorizontal",
                                      "actionWindowTileVertical",
                                      "-",
                                      "actionWindowMinimizeAll",
                                      "actionWindowArrange",
                                      "-",
                                      "actionWindowClose"};
constexpr const char *HelpMenu[] = {"actionHelpContents",
                                    "actionHelpSearch",
                                    "actionHelpHowToUseHelp",
                                    "actionHelpTutorial",
                                    "-",
                                    "actionHelpQyvHomepage",
                                    "-",
                                    "actionHelpAbout"};

struct TMainMenuRow
{
    const char *Heading;
    TEntries Entries;
    int GroupIndex;
};

const TMainMenuRow MainMenus[] = {
    {"actionFile", FileMenu, 0},
    {"actionEdit", EditMenu, 1},
    {"actionView", ViewMenu, 6},
    {"actionTreeView", ExplorerMenu, 6},
    {"actionTools", ToolsMenu, 6},
    {"actionMonitors", MonitorsMenu, 8},
    {"actionJuxTemplatesMainMenu", TemplatesMenu, 8},
    {"actionWindow", WindowMenu, 8},
    {"actionHelp", HelpMenu, 9},
};

constexpr const char *WorkAreaPopup[] = {"actionViewHistory",
                                         "actionFileNewSeries",
                                         "actionFileNewCommentFile",
                                         "actionEditPaste",
                                         "-",
                                         "actionWindowArrange",
                                         "actionWindowCascade",
                                         "actionWindowTileHorizontal",
                                         "actionWindowTileVertical",
                                         "actionWindowMinimizeAll",
                                         "-",
                                         "actionHelpContents",
                                         "actionFileProperties"};
constexpr const char *TreeViewPopup[] = {"actionViewRefresh",
                                         "actionTreeViewStopCollectingDataForPatient",
                                         "actionTreeViewRegisterPatient",
                                         "-",
                                         "actionTreeViewAddPath",
                                         "actionTreeViewRemoveBrowser",
                                         "actionTreeViewBrowseFromHere",
                                         "-",
                                         "actionTreeViewSaveTreeItem",
                                         "actionTreeViewMailTreeItemTo",
                                         "actionTreeViewExport",
                                         "-",
                                         "actionTreeViewDeleteItem",
                                         "actionTreeViewRenameItem",
                                         "-",
                                         "actionTreeViewNew",
                                         ">actionTreeViewEmpty"};
constexpr const char *MonitorsPopup[] = {"actionMonitorsStopCollectingAllData", "-", "(Empty)"};
constexpr const char *CalculationsPopup[] = {"actionAdd",
                                             "actionSubtract",
                                             "actionDivide",
                                             "actionMultiply",
                                             "-",
                                             "actionAddConstant",
                                             "actionMultiplyWithConstant",
                                             "-",
                                             "actionMedian",
                                             "actionMean",
                                             "actionSEM",
                                             "actionStdDev",
                                             "actionAnova",
                                             "-",
                                             "actionRegression",
                                             "actionHistogram",
                                             "actionDependentHistogram",
                                             "-",
                                             "actionCluster",
                                             "actionMergeSeries",
                                             "actionAdverseEvent",
                                             "actionAdverseEventTimeWindow"};
constexpr const char *XScalePopup[] = {"actionPlotXScale1900DateTime", "actionPlotXScaleRelativeTime",
                                       "actionPlotXScaleOrdinal", "actionPlotXScaleValue"};

constexpr const char *GeneralBar[] = {
    "actionFileNewSeries", "actionFileNewCommentFile",    "actionEditCopy",
    "actionEditPaste",     "actionFileEnterEpisodicData", "actionFileEnterOnceOnlyData"};
constexpr const char *PlotBar[] = {
    "actionViewAutoZoom",      "@WasteBasket", "actionPlotIndex100", "actionPlotNoIndex100", "actionPlotSynchronize",
    "actionPlotNoSynchronise", "@Calculate"};
constexpr const char *XScaleBar[] = {"@XScale"};
constexpr const char *JuxBar[] = {"actionFileExplore",
                                  "actionJuxRegisterPatient",
                                  "actionJuxUnregisterPatient",
                                  "-",
                                  "actionToolPointer",
                                  "actionToolLine",
                                  "actionToolMoveY",
                                  "actionToolMoveX",
                                  "actionToolZoomIn",
                                  "actionToolZoomOut",
                                  "-",
                                  "actionViewAutoZoom",
                                  "@WasteBasketJUX",
                                  "@Calculate",
                                  "-",
                                  "actionJuxReloadCurrent",
                                  "actionJuxEvent",
                                  "-",
                                  "@ActiveConnections",
                                  "actionJuxPatientDemographics"};

// The tool bars and the actions that toggle them.
struct TToolbarToggle
{
    const char *Action;
    QToolBar *TfrmMain::*Bar;
};

const TToolbarToggle ToolbarToggles[] = {
    {"actionViewToolbarGeneral", &TfrmMain::toolbarGeneral},
    {"actionViewToolbarXScale", &TfrmMain::toolbarXScale},
    {"actionViewToolbarPlotTools", &TfrmMain::toolbarPlotTools},
    {"actionViewToolbarPlot", &TfrmMain::toolbarPlot},
    {"actionViewToolbarJux", &TfrmMain::toolbarJUX},
    {"actionViewToolbarRichText", &TfrmMain::toolbarRichText},
};

// Builds menus from entries, each watched by the updater.
class TMenuBuilder
{
public:
    explicit TMenuBuilder(TfrmMain &Main) : FMain(Main) {}

    QAction *Find(const char *Name) const
    {
        QAction *action = FMain.ActionList->Action(QString::fromLatin1(Name));
        Q_ASSERT_X(action, "TMenuBuilder", Name);
        return action;
    }

    QMenu *NewMenu(const QString &Title, const char *Name)
    {
        auto *menu = new QMenu(Title, &FMain);
        menu->setObjectName(QString::fromLatin1(Name));
        FMain.ActionUpdater->WatchMenu(menu);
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

    void Fill(QMenu &Menu, TEntries Entries)
    {
        QMenu *submenu = nullptr;
        for (size_t i = 0; i < Entries.size(); ++i) {
            const QLatin1String entry(Entries[i]);
            if (entry == QLatin1String("-")) {
                Menu.addSeparator();
            } else if (entry == QLatin1String("(Empty)")) {
                QAction *placeholder = Menu.addAction(QMenu::tr("(Empty)"));
                placeholder->setObjectName(Menu.objectName() + QStringLiteral("Empty"));
                placeholder->setEnabled(false);
            } else if (entry.startsWith(QLatin1Char('>'))) {
                submenu->addAction(Find(Entries[i] + 1));
            } else if (i + 1 < Entries.size() && Entries[i + 1][0] == '>') {
                QAction *heading = Find(Entries[i]);
                submenu = SubmenuOf(heading);
                if (heading->menu() == submenu)
                    Menu.addAction(heading);
                else
                    Menu.addMenu(submenu);
            } else {
                Menu.addAction(Find(Entries[i]));
            }
        }
    }

private:
    TfrmMain &FMain;
};

QToolButton *DropDownButton(QToolBar &Bar, QAction *Action, QMenu *Menu)
{
    auto *button = new QToolButton(&Bar);
    button->setDefaultAction(Action);
    button->setMenu(Menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

QToolButton *WasteBasketButton(TfrmMain &Main, QToolBar &Bar, const char *Name)
{
    auto *button = new QToolButton(&Bar);
    button->setObjectName(QString::fromLatin1(Name));
    button->setDefaultAction(Main.ActionList->Action(QStringLiteral("actionWasteBasket")));
    WatchWasteBasketDrags(Main, *button);
    return button;
}

// A button of the main window's own on a tool bar.
QToolButton *OwnButton(TfrmMain &Main, QToolBar &Bar, const QLatin1String &Name)
{
    TMainActions &actions = *Main.ActionList;
    if (Name == QLatin1String("@Calculate"))
        return DropDownButton(Bar, actions.Action(QStringLiteral("actionPlotCalculate")), Main.popupCalculations);
    if (Name == QLatin1String("@XScale"))
        return DropDownButton(Bar, actions.Action(QStringLiteral("actionXScale")), Main.PopupMenuXScale);
    if (Name == QLatin1String("@ActiveConnections"))
        return DropDownButton(Bar, actions.Action(QStringLiteral("actionJuxActiveMonitorConnections")),
                              Main.PopupMenuActiveConnections);
    if (Name == QLatin1String("@WasteBasket"))
        return Main.tbtnWasteBasket = WasteBasketButton(Main, Bar, "tbtnWasteBasket");
    return Main.tbtnWasteBasketJUX = WasteBasketButton(Main, Bar, "tbtnWasteBasketJUX");
}

void FillBar(TfrmMain &Main, QToolBar &Bar, TEntries Entries)
{
    for (const char *entry : Entries) {
        const QLatin1String text(entry);
        if (text == QLatin1String("-"))
            Bar.addSeparator();
        else if (text.startsWith(QLatin1Char('@')))
            Bar.addWidget(OwnButton(Main, Bar, text));
        else
            Bar.addAction(Main.ActionList->Action(QString::fromLatin1(entry)));
    }
}

// What the merging needs of the main window, reached without it: the window may be going.
struct TMenuMerging
{
    QMenuBar *Bar;
    QMdiArea *Area;
    const std::vector<QAction *> *MainHeadings;
};

// The bar with Child's menus merged in (none for nullptr or a child without menus). A merged
// child that goes leaves the bar to the child active then.
void MergeMenusOfChild(const TMenuMerging &Merging, QMdiSubWindow *Child)
{
    // Children going with the main window activate others: nothing to merge then.
    if (!dynamic_cast<TfrmMain *>(Merging.Bar->window()))
        return;
    const auto *merging = dynamic_cast<const IMenuMergingChild *>(Child);
    MergeMenus(*Merging.Bar, *Merging.MainHeadings, merging ? merging->GetMergedMenus() : std::vector<QAction *>{});
    if (merging)
        QObject::connect(Child, &QObject::destroyed, Merging.Bar, [Merging, Child] {
            if (!dynamic_cast<TfrmMain *>(Merging.Bar->window()) || !dynamic_cast<QMdiArea *>(Merging.Area))
                return;
            QMdiSubWindow *active = Merging.Area->activeSubWindow();
            MergeMenusOfChild(Merging, active == Child ? nullptr : active);
        });
}

} // namespace

void BuildMainMenus(TfrmMain &Main)
{
    TMenuBuilder builder(Main);
    for (const TMainMenuRow &row : MainMenus) {
        QAction *heading = builder.Find(row.Heading);
        heading->setProperty("GroupIndex", row.GroupIndex);
        QMenu *menu = builder.SubmenuOf(heading);
        builder.Fill(*menu, row.Entries);
        Main.menuBar()->addAction(heading);
        Main.MainMenuHeadings.push_back(heading);
    }
    // The active child's menus join the bar while it is active.
    const TMenuMerging merging{Main.menuBar(), Main.MDIArea, &Main.MainMenuHeadings};
    QObject::connect(Main.MDIArea, &QMdiArea::subWindowActivated, Main.menuBar(),
                     [merging](QMdiSubWindow *Child) { MergeMenusOfChild(merging, Child); });
    QMenu *window = Main.ActionList->Action(QStringLiteral("actionWindow"))->menu();
    QObject::connect(window, &QMenu::aboutToShow, window,
                     [window, &Main] { ListChildrenInMenu(*window, *Main.MDIArea); });
}

void BuildPopupMenus(TfrmMain &Main)
{
    TMenuBuilder builder(Main);
    const auto popup = [&](QMenu *&Field, const char *Name, TEntries Entries) {
        Field = builder.NewMenu(QString(), Name);
        builder.Fill(*Field, Entries);
    };
    popup(Main.PopupMenuWorkArea, "PopupMenuWorkArea", WorkAreaPopup);
    popup(Main.PopupMenuTreeView, "PopupMenuTreeView", TreeViewPopup);
    popup(Main.PopupMenuMonitors, "PopupMenuMonitors", MonitorsPopup);
    popup(Main.popupCalculations, "popupCalculations", CalculationsPopup);
    popup(Main.PopupMenuXScale, "PopupMenuXScale", XScalePopup);
    Main.PopupMenuActiveConnections = builder.NewMenu(QString(), "PopupMenuActiveConnections");
    QAction *none = Main.PopupMenuActiveConnections->addAction(QMenu::tr("No connection active"));
    none->setObjectName(QStringLiteral("NoConnectionActive"));
    none->setEnabled(false);
    none->setVisible(false);

    QAction *monitors = builder.Find("actionMonitors");
    QObject::connect(Main.PopupMenuMonitors, &QMenu::aboutToShow, monitors, &QAction::trigger);
    builder.Find("actionMonitorsButton")->setMenu(Main.PopupMenuMonitors);

    Main.MDIArea->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Main.MDIArea, &QWidget::customContextMenuRequested, Main.PopupMenuWorkArea,
                     [&Main](const QPoint &At) { Main.PopupMenuWorkArea->popup(Main.MDIArea->mapToGlobal(At)); });
    Main.DataBrowser().TreeView1()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Main.DataBrowser().TreeView1(), &QWidget::customContextMenuRequested, Main.PopupMenuTreeView,
                     [&Main](const QPoint &At) {
                         Main.PopupMenuTreeView->popup(Main.DataBrowser().TreeView1()->viewport()->mapToGlobal(At));
                     });
}

void FillToolBars(TfrmMain &Main)
{
    FillBar(Main, *Main.toolbarGeneral, GeneralBar);
    FillBar(Main, *Main.toolbarPlotTools, std::span<const char *const>(ToolsMenu));
    FillBar(Main, *Main.toolbarPlot, PlotBar);
    FillBar(Main, *Main.toolbarXScale, XScaleBar);
    FillBar(Main, *Main.toolbarJUX, JuxBar);
    // Three buttons on a bar that stays hidden: the template settings dialog binds them.
    for (const char *name : {"tbtnAddTab", "tbtnRemoveTab", "tbtnShowTemplateDlg"}) {
        auto *button = new QToolButton(Main.toolbarTemplates);
        button->setObjectName(QString::fromLatin1(name));
        Main.toolbarTemplates->addWidget(button);
    }
    Main.toolbarTemplates->hide();
    // A bar whose toggle this edition hides is not shown; the rich-text bar shows with its windows.
    for (const TToolbarToggle &toggle : ToolbarToggles)
        if (!Main.ActionList->Action(QString::fromLatin1(toggle.Action))->isVisible())
            (Main.*toggle.Bar)->hide();
    Main.toolbarRichText->hide();
}

QMenu *NewToolbarPopup(TfrmMain &Main)
{
    auto *menu = new QMenu(&Main);
    menu->setObjectName(QStringLiteral("PopupMenuToolbars"));
    for (const TToolbarToggle &toggle : ToolbarToggles)
        menu->addAction(Main.ActionList->Action(QString::fromLatin1(toggle.Action)));
    Main.ActionUpdater->RunUpdates();
    return menu;
}
