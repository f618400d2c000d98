/*
 * Builds the main window's tool, scale and window actions and lays out the child windows for them.
 * The constructor makes each action through one helper and connects its trigger either to the main
 * window, to the active plot window or to the MDI area. Tool and scale actions also register a
 * callback with the updater, which brings their checked or enabled state in line with the main
 * window. The main window holds the current tool; the actions only set it and mirror it. The free
 * layout functions work on the area alone and keep no state.
 */
#include "shell/main/main_actions.h"

#include "shell/actions/action_updater.h"
#include "shell/main/main_form.h"
#include "shell/plot_window/plot_mdi_child.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

struct TToolAction
{
    TPlotTools Tool;
    const char *Name;
    const char *Caption;
    int ImageIndex;
};

// The rows may stand in any order, because each action is stored under its Tool value. Those
// values must stay within 0 to 8, the bounds of ToolActions, and a new tool needs both arrays
// enlarged.
constexpr std::array<TToolAction, 9> ToolTable{{
    {ptPointer, "actionToolPointer", QT_TRANSLATE_NOOP("TMainActions", "Pointer"), 5},
    {ptLine, "actionToolLine", QT_TRANSLATE_NOOP("TMainActions", "Display Value"), 6},
    {ptMoveX, "actionToolMoveX", QT_TRANSLATE_NOOP("TMainActions", "Move Curve"), 7},
    {ptMoveY, "actionToolMoveY", QT_TRANSLATE_NOOP("TMainActions", "Scale Curve"), 8},
    {ptSelect, "actionToolSelect", QT_TRANSLATE_NOOP("TMainActions", "Select"), 10},
    {ptEvents, "actionToolEvents", QT_TRANSLATE_NOOP("TMainActions", "Add Event"), 11},
    {ptAddPoints, "actionToolAddPoints", QT_TRANSLATE_NOOP("TMainActions", "Add/Edit Point"), 22},
    {ptZoomIn, "actionToolZoomIn", QT_TRANSLATE_NOOP("TMainActions", "Zoom In"), 3},
    {ptZoomOut, "actionToolZoomOut", QT_TRANSLATE_NOOP("TMainActions", "Zoom Out"), 4},
}};

// The visible children in their stacking order.
QList<QMdiSubWindow *> ShownChildren(QMdiArea &Area)
{
    QList<QMdiSubWindow *> shown;
    // Minimised and hidden children are left out, so they get no share of the area when it is
    // tiled.
    for (QMdiSubWindow *child : Area.subWindowList())
        if (child->isVisible() && !child->isMinimized())
            shown << child;
    return shown;
}

} // namespace

TMainActions::TMainActions(TfrmMain &Main, TActionUpdater &Updater) : QObject(&Main), FMain(Main)
{
    setObjectName(QStringLiteral("ActionList"));
    CreateToolActions(Updater);
    actionViewAutoZoom = NewAction("actionViewAutoZoom", tr("Auto Scale"), "View", 1);
    // The active child is looked up at each trigger and may be null, since the enabled state is
    // only as fresh as the last update.
    connect(actionViewAutoZoom, &QAction::triggered, this, [this] {
        if (TPlotMDIChild *child = FMain.GetActivePlotChild())
            child->DoAutoZoom();
    });
    Updater.Add(actionViewAutoZoom, [this] { actionViewAutoZoom->setEnabled(FMain.GetActivePlotChild()); });
    CreateWindowActions();
}

QAction *TMainActions::NewAction(const char *Name, const QString &Caption, const char *Category, int ImageIndex)
{
    // The action is a child of this object and is deleted with it.
    auto *action = new QAction(Caption, this);
    action->setObjectName(QString::fromLatin1(Name));
    action->setStatusTip(Caption);
    action->setProperty("Category", QString::fromLatin1(Category));
    action->setProperty("ImageIndex", ImageIndex);
    return action;
}

void TMainActions::CreateToolActions(TActionUpdater &Updater)
{
    for (const TToolAction &row : ToolTable) {
        QAction *action = NewAction(row.Name, tr(row.Caption), "Tools", row.ImageIndex);
        action->setCheckable(true);
        const TPlotTools tool = row.Tool;
        connect(action, &QAction::triggered, this, [this, tool] { FMain.SetCurrentTool(tool); });
        // A click on the tool already in use unchecks its action; this callback checks it again.
        // setChecked does not emit triggered, so the update never sets the tool itself.
        Updater.Add(action, [this, action, tool] { action->setChecked(FMain.GetCurrentTool() == tool); });
        ToolActions[row.Tool] = action;
    }
}

void TMainActions::CreateWindowActions()
{
    // The area must exist before the actions are made, and the lambdas below go on using it after
    // this method returns.
    QMdiArea &area = *FMain.MDIArea;
    actionWindowCascade = NewAction("actionWindowCascade", tr("Cascade"), "Window", -1);
    connect(actionWindowCascade, &QAction::triggered, &area, &QMdiArea::cascadeSubWindows);
    actionWindowTileHorizontal = NewAction("actionWindowTileHorizontal", tr("Tile Horizontal"), "Window", -1);
    connect(actionWindowTileHorizontal, &QAction::triggered, this, [&area] { TileHorizontally(area); });
    actionWindowTileVertical = NewAction("actionWindowTileVertical", tr("Tile Vertical"), "Window", -1);
    connect(actionWindowTileVertical, &QAction::triggered, this, [&area] { TileVertically(area); });
    actionWindowMinimizeAll = NewAction("actionWindowMinimizeAll", tr("Minimize All"), "Window", -1);
    connect(actionWindowMinimizeAll, &QAction::triggered, this, [&area] {
        for (QMdiSubWindow *child : area.subWindowList())
            child->showMinimized();
    });
    actionWindowArrange = NewAction("actionWindowArrange", tr("Arrange"), "Window", -1);
    connect(actionWindowArrange, &QAction::triggered, this, [&area] { ArrangeMinimizedChildren(area); });
    actionWindowClose = NewAction("actionWindowClose", tr("Close"), "Window", -1);
    connect(actionWindowClose, &QAction::triggered, this, [&area] {
        if (QMdiSubWindow *child = area.activeSubWindow())
            child->close();
    });
}

void TileHorizontally(QMdiArea &Area)
{
    const QList<QMdiSubWindow *> children = ShownChildren(Area);
    if (children.isEmpty())
        return;
    const QSize size = Area.viewport()->size();
    // The empty case has returned above, so this never divides by zero. The division rounds down:
    // 3 children in a height of 1000 get 333 each, at 0, 333 and 666, and one pixel stays free at
    // the bottom.
    const int height = size.height() / static_cast<int>(children.size());
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(0, i * height, size.width(), height);
}

void TileVertically(QMdiArea &Area)
{
    const QList<QMdiSubWindow *> children = ShownChildren(Area);
    if (children.isEmpty())
        return;
    const QSize size = Area.viewport()->size();
    const int width = size.width() / static_cast<int>(children.size());
    // With 2 children in a width of 800, they start at 0 and 400.
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(i * width, 0, width, size.height());
}

void ArrangeMinimizedChildren(QMdiArea &Area)
{
    const int bottom = Area.viewport()->height();
    int x = 0;
    for (QMdiSubWindow *child : Area.subWindowList()) {
        if (!child->isMinimized())
            continue;
        // Bottom edges line up even when heights differ: in an area 600 high, a child 30 high goes
        // to 570. Each child starts where the one before it ends.
        child->move(x, bottom - child->height());
        x += child->width();
    }
}
