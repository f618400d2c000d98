#include "shell/main/commands/main_actions.h"

#include "platform/shell/image_list.h"
#include "shell/about/about_box.h"
#include "shell/actions/action_table.h"
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/image_viewer/image_viewer.h"
#include "shell/main/commands/data_browser_actions.h"
#include "shell/main/commands/file_actions.h"
#include "shell/main/commands/patient_actions.h"
#include "shell/main/commands/view_help_actions.h"
#include "shell/main/frame/mdi_arrangement.h"
#include "shell/main/main_form.h"
#include "shell/main/template_pages/template_pages_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "shell/templates/jux_template_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr std::array<const char *, 9> ToolNames{"actionToolPointer",   "actionToolLine",   "actionToolMoveX",
                                                "actionToolMoveY",     "actionToolSelect", "actionToolEvents",
                                                "actionToolAddPoints", "actionToolZoomIn", "actionToolZoomOut"};

// The short part of a hint, before "|"; all of it without one.
QString ShortHint(const QString &Hint) { return Hint.section(QLatin1Char('|'), 0, 0); }

} // namespace

TMainActions::TMainActions(TfrmMain &Main, TActionUpdater &Updater) : QObject(&Main), FMain(Main), FUpdater(Updater)
{
    setObjectName(QStringLiteral("ActionList"));
    actionlistCalc = new QObject(this);
    actionlistCalc->setObjectName(QStringLiteral("actionlistCalc"));
    ActionListJux = new QObject(this);
    ActionListJux->setObjectName(QStringLiteral("ActionListJux"));
    CreateFromTable();
    AttachToolHandlers();
    AttachViewHandlers();
    AttachWindowHandlers();
    AttachHelpHandlers();
    AttachTemplateHandlers();
    AttachCalculationHandlers();
    AttachPatientActions(FMain, *this);
    AttachFileActions(FMain, *this);
    AttachDataBrowserActions(FMain, *this);
    AttachViewHelpActions(FMain, *this);
    AttachPlotWindowHandlers();
    AttachPlotTargetHandlers();
    AttachEditHandlers();
    DisableUnhandled();
}

TTreeItemAction *TMainActions::TreeItemAction(const QString &Name) const
{
    return dynamic_cast<TTreeItemAction *>(Action(Name));
}

TQyvPlotAction *TMainActions::PlotAction(const QString &Name) const
{
    return dynamic_cast<TQyvPlotAction *>(Action(Name));
}

void TMainActions::CreateFromTable()
{
    for (const TActionRow &row : MainActionTable()) {
        QObject *list = this;
        if (ListOfCategory(row.Category) == TActionListId::Calculate)
            list = actionlistCalc;
        else if (ListOfCategory(row.Category) == TActionListId::Jux)
            list = ActionListJux;
        const QString caption = QCoreApplication::translate("TMainActions", row.Caption);
        QAction *action = nullptr;
        // The updater takes the program's own action classes with their handlers.
        if (row.Kind == TActionKind::TreeItem)
            action = new TTreeItemAction(caption, list, *FMain.TreeViewAdapter);
        else if (row.Kind == TActionKind::Plot)
            action = new TQyvPlotAction(caption, list);
        else
            action = new QAction(caption, list);
        action->setObjectName(QString::fromLatin1(row.Name));
        const QString hint = row.Hint ? QCoreApplication::translate("TMainActions", row.Hint) : caption;
        action->setStatusTip(hint);
        action->setToolTip(ShortHint(hint));
        if (row.Shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
            // A shortcut runs only for an action a shown menu or bar holds; the plot's own
            // actions (Fast scale, Sort Series ...) stand only in its pop-up, so the window
            // holds them. The others are in the menu bar, where a child's menus may stand in
            // for them with shortcuts of their own.
            if (row.Kind == TActionKind::Plot)
                FMain.addAction(action);
        }
        action->setProperty("Category", QString::fromLatin1(row.Category));
        action->setProperty("ImageIndex", row.ImageIndex);
        if (row.ImageIndex >= 0 && FMain.imgMenu)
            action->setIcon(FMain.imgMenu->GetIcon(row.ImageIndex));
        action->setCheckable(row.Checkable);
        action->setVisible(IsShownInEdition(row.ShownWhen));
        if (row.Kind == TActionKind::Heading)
            FHandled.insert(action);
        FByName.insert(action->objectName(), action);
    }
    // Ticked at start: the rich-text bar follows its windows.
    Action(QStringLiteral("actionViewToolbarRichText"))->setChecked(true);
}

void TMainActions::Handle(QAction *Action, const std::function<void()> &Execute, std::function<void()> Update)
{
    if (Execute)
        connect(Action, &QAction::triggered, this, Execute);
    if (Update)
        FUpdater.Add(Action, std::move(Update));
    FHandled.insert(Action);
}

void TMainActions::AttachToolHandlers()
{
    for (size_t i = 0; i < ToolNames.size(); ++i) {
        QAction *action = Action(QString::fromLatin1(ToolNames[i]));
        const auto tool = static_cast<TPlotTools>(i);
        Handle(
            action, [this, tool] { FMain.SetCurrentTool(tool); },
            [this, action, tool] { action->setChecked(FMain.GetCurrentTool() == tool); });
        ToolActions[i] = action;
    }
}

void TMainActions::AttachViewHandlers()
{
    actionViewAutoZoom = Action(QStringLiteral("actionViewAutoZoom"));
    Handle(
        actionViewAutoZoom,
        [this] {
            if (TPlotMDIChild *child = FMain.GetActivePlotChild())
                child->DoAutoZoom();
            else if (auto *viewer = dynamic_cast<TfrmImageViewer *>(FMain.GetActiveMDIChild()))
                viewer->DoAutoZoom();
        },
        [this] {
            actionViewAutoZoom->setEnabled(FMain.GetActivePlotChild() ||
                                           dynamic_cast<TfrmImageViewer *>(FMain.GetActiveMDIChild()));
        });
    // Series dragged onto its buttons are handled by the main window's drag handlers.
    QAction *wasteBasket = Action(QStringLiteral("actionWasteBasket"));
    Handle(wasteBasket, nullptr, [this, wasteBasket] { wasteBasket->setEnabled(FMain.GetActivePlotChild()); });
    // The close query of the main window decides.
    Handle(
        Action(QStringLiteral("actionFileExit")), [this] { FMain.close(); }, nullptr);
    QAction *empty = Action(QStringLiteral("actionTreeViewEmpty"));
    Handle(empty, nullptr, [empty] { empty->setEnabled(false); });
}

void TMainActions::AttachWindowHandlers()
{
    QMdiArea &area = *FMain.MDIArea;
    actionWindowCascade = Action(QStringLiteral("actionWindowCascade"));
    Handle(
        actionWindowCascade, [&area] { CascadeChildren(area); }, nullptr);
    actionWindowTileHorizontal = Action(QStringLiteral("actionWindowTileHorizontal"));
    Handle(
        actionWindowTileHorizontal, [&area] { TileHorizontally(area); }, nullptr);
    actionWindowTileVertical = Action(QStringLiteral("actionWindowTileVertical"));
    Handle(
        actionWindowTileVertical, [&area] { TileVertically(area); }, nullptr);
    actionWindowMinimizeAll = Action(QStringLiteral("actionWindowMinimizeAll"));
    Handle(
        actionWindowMinimizeAll,
        [&area] {
            for (QMdiSubWindow *child : area.subWindowList())
                child->showMinimized();
        },
        nullptr);
    actionWindowArrange = Action(QStringLiteral("actionWindowArrange"));
    Handle(
        actionWindowArrange, [&area] { ArrangeMinimizedChildren(area); }, nullptr);
    actionWindowClose = Action(QStringLiteral("actionWindowClose"));
    Handle(
        actionWindowClose,
        [&area] {
            if (QMdiSubWindow *child = area.activeSubWindow())
                child->close();
        },
        nullptr);
}

void TMainActions::AttachHelpHandlers()
{
    // A second request while the box is open does nothing.
    Handle(
        Action(QStringLiteral("actionHelpAbout")), [this] { ShowAboutBox(&FMain); }, nullptr);
}

void TMainActions::AttachTemplateHandlers()
{
    Handle(
        Action(QStringLiteral("actionJuxReloadCurrent")), [this] { FMain.actionJuxReloadCurrentExecute(); }, nullptr);
    // The heading runs as its submenu is about to show.
    Handle(
        Action(QStringLiteral("actionJuxTemplatesMainMenu")), [this] { FMain.FillTemplateMenu(); }, nullptr);
    QAction *setup = Action(QStringLiteral("actionJuxSetup"));
    Handle(
        setup,
        [this] {
            if (!FMain.TemplatePages().frmJuxTemplateSettings())
                new TfrmJuxTemplateSettings(FMain);
            FMain.TemplatePages().frmJuxTemplateSettings()->show();
            FMain.TemplatePages().frmJuxTemplateSettings()->raise();
            FMain.TemplatePages().frmJuxTemplateSettings()->activateWindow();
        },
        [this, setup] { setup->setChecked(!FMain.TemplatePages().frmJuxTemplateSettings().isNull()); });
}

void TMainActions::DisableUnhandled()
{
    // No update reaches them, so they stay off.
    for (QAction *action : std::as_const(FByName))
        if (!FHandled.contains(action))
            action->setEnabled(false);
}
