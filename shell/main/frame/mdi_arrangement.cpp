/*
 * Arranges the child windows of an MDI area and lists them in a menu. The cascade and the tiles
 * first restore minimised children, then collect the shown ones and share out the viewport among
 * them; the row of minimised children moves only those that are still icons. Nothing is remembered
 * between calls except a property on the menu's actions, by which the next listing finds and
 * replaces its own entries.
 */
#include "shell/main/frame/mdi_arrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <algorithm>

namespace {

// The visible children in their stacking order.
QList<QMdiSubWindow *> ShownChildren(QMdiArea &Area)
{
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *child : Area.subWindowList())
        if (child->isVisible() && !child->isMinimized())
            shown << child;
    return shown;
}

// The arrangements place every window: a minimised one is restored first, as it would otherwise
// stay an icon outside them.
void RestoreMinimizedChildren(QMdiArea &Area)
{
    for (QMdiSubWindow *child : Area.subWindowList())
        if (child->isVisible() && child->isMinimized())
            child->showNormal();
}

} // namespace

void CascadeChildren(QMdiArea &Area)
{
    // Must run before the list is collected, as the filter below leaves out minimised windows.
    RestoreMinimizedChildren(Area);
    QList<QMdiSubWindow *> children;
    // Stacking order runs from the back to the front, so the front window gets the last step.
    for (QMdiSubWindow *child : Area.subWindowList(QMdiArea::StackingOrder))
        if (child->isVisible() && !child->isMinimized())
            children << child;
    if (children.isEmpty())
        return;
    const QSize room = Area.viewport()->size();
    // At least 1, because the step is a divisor below.
    const int step =
        std::max(1, Area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children.front()) +
                        Area.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, children.front()));
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow *child = children[i];
        if (child->isMaximized())
            child->showNormal();
        const QSize size = QSize(room.width() * 3 / 4, room.height() * 3 / 4).expandedTo(child->minimumSizeHint());
        // The number of positions that fit before the cascade starts again at the top left. With a
        // room of 800 x 600, a size of 600 x 450 and a step of 30, the smaller slack is 150, which
        // gives 6 positions, and the seventh window is back at 0. A window larger than the room
        // gives 1.
        const int steps = 1 + std::max(0, std::min(room.width() - size.width(), room.height() - size.height()) / step);
        const int at = (i % steps) * step;
        child->setGeometry(at, at, size.width(), size.height());
        // The one in front comes last, so the stacking stays as it was.
        child->raise();
    }
}

void TileHorizontally(QMdiArea &Area)
{
    RestoreMinimizedChildren(Area);
    // The rows follow the order of creation, the default of subWindowList(), whichever window is
    // in front.
    const QList<QMdiSubWindow *> children = ShownChildren(Area);
    if (children.isEmpty())
        return;
    const QSize size = Area.viewport()->size();
    // Whole pixels only: 3 windows in a height of 500 get 166 each, and 2 pixels stay free at the
    // bottom.
    const int height = size.height() / static_cast<int>(children.size());
    for (int i = 0; i < children.size(); ++i)
        children[i]->setGeometry(0, i * height, size.width(), height);
}

void TileVertically(QMdiArea &Area)
{
    RestoreMinimizedChildren(Area);
    const QList<QMdiSubWindow *> children = ShownChildren(Area);
    if (children.isEmpty())
        return;
    const QSize size = Area.viewport()->size();
    const int width = size.width() / static_cast<int>(children.size());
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
        child->move(x, bottom - child->height());
        x += child->width();
    }
}

void ListChildrenInMenu(QMenu &Menu, QMdiArea &Area)
{
    static const char *const ChildEntry = "MdiChildEntry";
    // actions() returns its own list, so entries can be removed from the menu during the loop.
    for (QAction *action : Menu.actions())
        if (action->property(ChildEntry).toBool()) {
            Menu.removeAction(action);
            delete action;
        }
    const QList<QMdiSubWindow *> children = Area.subWindowList();
    if (children.isEmpty())
        return;
    // The separator carries the mark too; otherwise one more would stay behind with each call.
    Menu.addSeparator()->setProperty(ChildEntry, true);
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow *child = children[i];
        QAction *entry = Menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
        entry->setProperty(ChildEntry, true);
        entry->setCheckable(true);
        entry->setChecked(child == Area.activeSubWindow());
        // The child may be closed while its entry is still in the menu; the QPointer is then null
        // and the click does nothing.
        QObject::connect(entry, &QAction::triggered, &Area, [&Area, child = QPointer<QMdiSubWindow>(child)] {
            if (child)
                Area.setActiveSubWindow(child);
        });
    }
}
