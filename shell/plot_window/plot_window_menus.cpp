#include "shell/plot_window/plot_window_menus.h"

#include "shell/actions/action_updater.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <span>

namespace {

// Menu group numbers of the merged menus.
constexpr int EditMenuGroup = 1;
constexpr int PlotMenuGroup = 7;

constexpr const char *PlotWindowEditMenu[] = {
    "actionEditUndo",        "actionEditCopy",           "actionEditPaste",
    "actionEditPasteWizard", "actionPlotEditComment",    "actionPlotEditDataSet",
    "actionPlotSelectAll",   "actionPlotSelectInterval", "actionPlotSelectAllSeries",
    "actionPlotDeleteSeries"};
constexpr const char *XScaleEntries[] = {"actionPlotXScale1900DateTime", "actionPlotXScaleRelativeTime",
                                         "actionPlotXScaleOrdinal", "actionPlotXScaleValue"};

// The pop-up's groups, each before its separator; "Properties" closes it.
constexpr const char *PopupGroupA[] = {
    "actionPlotSyncPointsInAntsRect", "actionPlotDeletePoints",     "actionPlotHidePoints",
    "actionPlotUnhidePoints",         "actionPlotShowHiddenPoints", "actionPlotEditComment",
    "actionPlotEditDataSet",          "actionPlotReload",           "actionPlotNoOffset",
    "actionPlotShowAxisGrid",         "actionPlotFastRescale",      "actionPlotAutoscaleAxis",
    "actionPlotCopyScaleToAllAxis",   "actionPlotAddHelpLine",      "actionPlotDeleteHelpLine"};
constexpr const char *PopupGroupB[] = {"actionPlotDeleteSeries",       "actionPlotSortSeries",
                                       "actionPlotToOneAxis",          "actionPlotAxisTimeScaleDays",
                                       "actionPlotAxisTimeScaleHours", "actionPlotAxisTimeScaleMinutes"};
constexpr const char *PopupGroupC[] = {"actionEditCopy", "actionEditPaste"};
constexpr const char *PopupGroupD[] = {"actionViewZoomOut",
                                       "actionViewZoomIn",
                                       "actionPlotOrdinalTime",
                                       "actionViewZoomInMarkedArea",
                                       "actionPlotNoSeparateCurves",
                                       "actionPlotSeparateCurves",
                                       "actionPlotSynchronizeAllScales"};

// The entries whose visibility decides the separators (the rest of a group shows with it).
constexpr const char *SeparatorGroupA[] = {
    "actionPlotDeletePoints", "actionPlotHidePoints",  "actionPlotUnhidePoints",  "actionPlotShowHiddenPoints",
    "actionPlotEditDataSet",  "actionPlotEditComment", "actionPlotReload",        "actionPlotNoOffset",
    "actionPlotShowAxisGrid", "actionPlotFastRescale", "actionPlotAutoscaleAxis", "actionPlotCopyScaleToAllAxis"};
constexpr const char *SeparatorGroupB[] = {"actionPlotDeleteSeries", "actionPlotAxisTimeScaleDays",
                                           "actionPlotAxisTimeScaleHours", "actionPlotAxisTimeScaleMinutes"};
constexpr const char *SeparatorGroupD[] = {"actionViewZoomOut",          "actionViewZoomIn",
                                           "actionViewZoomInMarkedArea", "actionPlotNoSeparateCurves",
                                           "actionPlotSeparateCurves",   "actionPlotSynchronizeAllScales"};

QAction *PlotWindowAction(const TfrmMain &Main, const char *Name)
{
    QAction *action = Main.Frame().ActionList()->Action(QString::fromLatin1(Name));
    Q_ASSERT_X(action, "BuildPlotWindowMenus", Name);
    return action;
}

void AddPlotWindowEntries(QMenu &Menu, const TfrmMain &Main, std::span<const char *const> Names)
{
    for (const char *name : Names)
        Menu.addAction(PlotWindowAction(Main, name));
}

QMenu *PlotWindowSubmenu(QMenu &Menu, const TfrmMain &Main, const char *Heading)
{
    const QAction *heading = PlotWindowAction(Main, Heading);
    QMenu *submenu = Menu.addMenu(heading->icon(), heading->text());
    submenu->setObjectName(QString::fromLatin1(Heading));
    Main.Frame().ActionUpdater()->WatchMenu(submenu);
    return submenu;
}

bool AnyEntryVisible(const TfrmMain &Main, std::span<const char *const> Names)
{
    for (const char *name : Names)
        if (PlotWindowAction(Main, name)->isVisible())
            return true;
    return false;
}

QMenu *NewPlotWindowMenu(TPlotMDIChild &Child, TfrmMain &Main, const char *Heading, const char *Name, int Group)
{
    auto *menu = new QMenu(PlotWindowAction(Main, Heading)->text(), &Child);
    menu->setObjectName(QString::fromLatin1(Name));
    menu->menuAction()->setProperty("GroupIndex", Group);
    Main.Frame().ActionUpdater()->WatchMenu(menu);
    return menu;
}

} // namespace

void BuildPlotWindowMenus(TPlotMDIChild &Child, TfrmMain &Main)
{
    Child.MainMenuEdit = NewPlotWindowMenu(Child, Main, "actionEdit", "MainMenuEdit", EditMenuGroup);
    AddPlotWindowEntries(*Child.MainMenuEdit, Main, PlotWindowEditMenu);

    QMenu &plotMenu =
        *(Child.MainMenuPlot = NewPlotWindowMenu(Child, Main, "actionPlot", "MainMenuPlot", PlotMenuGroup));
    plotMenu.addAction(PlotWindowAction(Main, "actionPlotChangeWindowCaption"));
    AddPlotWindowEntries(*PlotWindowSubmenu(plotMenu, Main, "actionPlotXScale"), Main, XScaleEntries);
    AddPlotWindowEntries(plotMenu, Main,
                         std::array{"actionPlotSeparateCurves", "actionPlotNoSeparateCurves",
                                    "actionPlotSynchronizeAllScales", "actionPlotIndex100", "actionPlotNoIndex100",
                                    "actionPlotSynchronize", "actionPlotNoSynchronise"});
    QMenu *calculate = Child.Calculate1 = PlotWindowSubmenu(plotMenu, Main, "actionPlotCalculate");
    for (QObject *object : Main.Frame().ActionList()->actionlistCalc->children())
        if (auto *action = qobject_cast<QAction *>(object))
            calculate->addAction(action);

    QMenu &popup = *(Child.popupmenuChild = new QMenu(&Child));
    popup.setObjectName(QStringLiteral("popupmenuChild"));
    Main.Frame().ActionUpdater()->WatchMenu(&popup);
    AddPlotWindowEntries(popup, Main, PopupGroupA);
    Child.PopupSeparators.push_back(popup.addSeparator());
    AddPlotWindowEntries(popup, Main, PopupGroupB);
    AddPlotWindowEntries(*PlotWindowSubmenu(popup, Main, "actionPlotXScale"), Main, XScaleEntries);
    Child.PopupSeparators.push_back(popup.addSeparator());
    AddPlotWindowEntries(popup, Main, PopupGroupC);
    Child.PopupSeparators.push_back(popup.addSeparator());
    AddPlotWindowEntries(popup, Main, PopupGroupD);
    Child.PopupSeparators.push_back(popup.addSeparator());
    popup.addAction(PlotWindowAction(Main, "actionFileProperties"));
    // The updater runs first (it was connected first); the separators follow what it set.
    QObject::connect(&popup, &QMenu::aboutToShow, &Child, [&Child] { Child.UpdatePopupSeparators(); });
}

std::vector<QAction *> TPlotMDIChild::GetMergedMenus() const
{
    return {MainMenuEdit->menuAction(), MainMenuPlot->menuAction()};
}

void TPlotMDIChild::UpdatePopupSeparators()
{
    const bool a = AnyEntryVisible(FMain, SeparatorGroupA);
    const bool b = AnyEntryVisible(FMain, SeparatorGroupB);
    const bool c = AnyEntryVisible(FMain, PopupGroupC);
    const bool d = AnyEntryVisible(FMain, SeparatorGroupD);
    const bool properties = PlotWindowAction(FMain, "actionFileProperties")->isVisible();
    PopupSeparators[0]->setVisible(a && b);
    PopupSeparators[1]->setVisible((a || b) && c);
    PopupSeparators[2]->setVisible((a || b || c) && d);
    PopupSeparators[3]->setVisible((a || b || c || d) && properties);
}
