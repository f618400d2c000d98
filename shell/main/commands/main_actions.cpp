/*
 * Turns the rows of the menu tables into the main window's actions and ties each to the updater
 * and to its row's handlers. The constructor walks the tables once: Create makes an action of the
 * class its row's kind calls for and enters it by object name, then Wire hooks up execute and
 * update. The kind also settles what a handler receives: a plot, a tree node, the active plot
 * window, or just the main window and the action. Executes run through RunGuarded, while updates
 * are called directly.
 */
#include "shell/main/commands/main_actions.h"

#include "platform/shell/image_list.h"
#include "shell/actions/action_updater.h"
#include "shell/actions/qyv_actions.h"
#include "shell/app/guarded_call.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/command_table.h"
#include "shell/main/commands/tools_menu.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

namespace {

// The short part of a hint, before "|"; all of it without one.
QString ShortHint(const QString &Hint) { return Hint.section(QLatin1Char('|'), 0, 0); }

} // namespace

// Create reads the data browser's tree adapter and the frame's image list, so Main must have both
// parts in place before this runs. The updater is kept by reference and captured through this, so
// it has to outlive the use of the actions.
TMainActions::TMainActions(TfrmMain &Main, TActionUpdater &Updater) : QObject(&Main), FMain(Main), FUpdater(Updater)
{
    setObjectName(QStringLiteral("ActionList"));
    actionlistCalc = new QObject(this);
    actionlistCalc->setObjectName(QStringLiteral("actionlistCalc"));
    ActionListJux = new QObject(this);
    ActionListJux->setObjectName(QStringLiteral("ActionListJux"));
    for (const TMenuTable *table : MenuTables()) {
        // The list becomes the parent of its actions, and both extra lists are children of this
        // object, so deleting this object deletes all of them. Tables of any other list id fall to
        // this object itself.
        QObject &list = table->List == TActionListId::Calculate ? *actionlistCalc
                        : table->List == TActionListId::Jux     ? *ActionListJux
                                                                : *this;
        // A row's own category wins over its table's.
        for (const TCommandRow &row : table->Rows)
            Wire(row, *Create(row, row.Category ? row.Category : table->Category, list));
    }
    // The lookups stand after the loop because FByName is empty before it. The index is the
    // TPlotTools value, 0 to 8, which is also how ToolAction reads the array.
    for (size_t i = 0; i < ToolActions.size(); ++i)
        ToolActions[i] = Action(QString::fromLatin1(ToolActionName(static_cast<TPlotTools>(i))));
    actionViewAutoZoom = Action(QStringLiteral("actionViewAutoZoom"));
    actionWindowCascade = Action(QStringLiteral("actionWindowCascade"));
    actionWindowTileHorizontal = Action(QStringLiteral("actionWindowTileHorizontal"));
    actionWindowTileVertical = Action(QStringLiteral("actionWindowTileVertical"));
    actionWindowMinimizeAll = Action(QStringLiteral("actionWindowMinimizeAll"));
    actionWindowArrange = Action(QStringLiteral("actionWindowArrange"));
    actionWindowClose = Action(QStringLiteral("actionWindowClose"));
}

TTreeItemAction *TMainActions::TreeItemAction(const QString &Name) const
{
    // Gives nullptr both for an unknown name and for an action of another class.
    return dynamic_cast<TTreeItemAction *>(Action(Name));
}

TQyvPlotAction *TMainActions::PlotAction(const QString &Name) const
{
    return dynamic_cast<TQyvPlotAction *>(Action(Name));
}

QAction *TMainActions::Create(const TCommandRow &Row, const char *Category, QObject &List)
{
    const QString caption = QCoreApplication::translate("TMainActions", Row.Caption);
    QAction *action = nullptr;
    // The updater takes the program's own action classes with their handlers.
    if (Row.Kind == TActionKind::TreeItem)
        action = new TTreeItemAction(caption, &List, *FMain.DataBrowser().TreeViewAdapter());
    else if (Row.Kind == TActionKind::Plot)
        action = new TQyvPlotAction(caption, &List);
    else
        action = new QAction(caption, &List);
    action->setObjectName(QString::fromLatin1(Row.Name));
    // A hint "Open|Opens a file" goes whole into the status tip, while the tool tip gets "Open".
    // Without a hint the caption serves for both.
    const QString hint = Row.Hint ? QCoreApplication::translate("TMainActions", Row.Hint) : caption;
    action->setStatusTip(hint);
    action->setToolTip(ShortHint(hint));
    if (Row.Shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(Row.Shortcut)));
        // A shortcut runs only for an action a shown menu or bar holds; the plot's own actions
        // (Fast scale, Sort Series ...) stand only in its pop-up, so the window holds them. The
        // others are in the menu bar, where a child's menus may stand in for them with shortcuts
        // of their own.
        if (Row.Kind == TActionKind::Plot)
            FMain.addAction(action);
    }
    action->setProperty("Category", QString::fromLatin1(Category));
    action->setProperty("ImageIndex", Row.ImageIndex);
    // A negative index means no icon; the index itself stays readable as a property either way.
    if (Row.ImageIndex >= 0 && FMain.Frame().imgMenu())
        action->setIcon(FMain.Frame().imgMenu()->GetIcon(Row.ImageIndex));
    action->setCheckable(Row.Checkable);
    // Has to be set before Wire, which reads the visibility of plot actions to decide whether they
    // are updated while hidden.
    action->setVisible(IsShownInEdition(Row.ShownWhen));
    // A second row of the same name would take over the entry, and lookups would then find only
    // the later action.
    FByName.insert(action->objectName(), action);
    return action;
}

void TMainActions::Wire(const TCommandRow &Row, QAction &Action)
{
    // Runs before the action is connected or known to the updater, so a row can adjust it ahead of
    // its first update.
    if (Row.Prepare)
        Row.Prepare({FMain, Action});
    // Copied so that the lambdas below hold the handlers themselves and not a reference to Row.
    const TCommandHandler execute = Row.Execute;
    const TCommandHandler update = Row.Update;
    switch (Row.Kind) {
    case TActionKind::Plot: {
        // The cast holds because Create chose the class from the same Row.Kind; a new kind with
        // its own class needs a branch in both places.
        auto &plotAction = static_cast<TQyvPlotAction &>(Action);
        plotAction.OnExecutePlotTarget = [this, execute](TQyvPlotAction *Sender, TQyvObjectPlot *Plot) {
            RunGuarded([&] { execute({FMain, *Sender, Plot}); });
        };
        plotAction.OnUpdatePlotTarget = [this, update](TQyvPlotAction *Sender, TQyvObjectPlot *Plot) {
            update({FMain, *Sender, Plot});
        };
        // Their updates decide whether they show; the edition's hidden ones stay hidden.
        if (plotAction.isVisible())
            TActionUpdater::UpdateWhileHidden(plotAction);
        FUpdater.Add(&plotAction);
        return;
    }
    case TActionKind::TreeItem: {
        auto &itemAction = static_cast<TTreeItemAction &>(Action);
        // The node is looked up again from the current target when the action is triggered;
        // without one, nothing runs.
        connect(&itemAction, &QAction::triggered, this, [this, &itemAction, execute] {
            if (TTreeNode *node = itemAction.GetTreeItem(TActionUpdater::CurrentTarget()))
                RunGuarded([&] { execute({FMain, itemAction, nullptr, nullptr, node}); });
        });
        // The action class has set the state from the selection; the update refines it.
        itemAction.OnUpdateTarget = [this, update](TTreeItemAction *Sender) {
            update({FMain, *Sender, nullptr, nullptr, Sender->TreeItem()});
        };
        FUpdater.Add(&itemAction);
        return;
    }
    case TActionKind::PlotWindow:
        TActionUpdater::UpdateWhileHidden(Action);
        connect(&Action, &QAction::triggered, this, [this, &Action, execute] {
            // The window may have gone between the update and the execute.
            if (TPlotMDIChild *child = FMain.ChildWindows().GetActivePlotChild())
                RunGuarded([&] { execute({FMain, Action, child->Plot, child}); });
        });
        // Unlike the execute, the update also runs with no plot window active. It then gets
        // nullptr for plot and window, so the update of such a row must accept both.
        FUpdater.Add(&Action, [this, &Action, update] {
            TPlotMDIChild *child = FMain.ChildWindows().GetActivePlotChild();
            update({FMain, Action, child ? child->Plot : nullptr, child});
        });
        return;
    default:
        connect(&Action, &QAction::triggered, this, [this, &Action, execute] {
            RunGuarded([&] { execute({FMain, Action}); });
        });
        FUpdater.Add(&Action, [this, &Action, update] { update({FMain, Action}); });
    }
}
