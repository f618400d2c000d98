/*
 * Binds two kinds of action to a target object: HandlesTarget tells whether the target fits, and
 * UpdateTarget or ExecuteTarget passes it on to a handler, which may be unset. The tree action
 * keeps the selected node between calls, while the plot action works out its plot from the target
 * each time.
 */
#include "shell/actions/qyv_actions.h"

#include "core/browse/tree_widget_adapter.h"
#include "plot/control/qyv_object_plot.h"

#include <QTreeWidget>

TTreeItemAction::TTreeItemAction(const QString &Text, QObject *Parent, TTreeWidgetAdapter &TreeView)
    : QAction(Text, Parent), FTreeView(TreeView)
{
}

TTreeNode *TTreeItemAction::GetTreeItem(QObject *Target)
{
    // Each call overwrites the kept node, so a call with any other target clears it.
    FTreeItem = Target && Target == FTreeView.GetControl() ? FTreeView.GetSelected() : nullptr;
    return FTreeItem;
}

bool TTreeItemAction::HandlesTarget(QObject *Target)
{
    if (GetTreeItem(Target))
        return true;
    setEnabled(false);
    return false;
}

void TTreeItemAction::UpdateTarget(QObject *Target)
{
    const auto *tree = qobject_cast<QWidget *>(FTreeView.GetControl());
    // Set before the handler runs, so that OnUpdateTarget has the last word.
    setEnabled(GetTreeItem(Target) && tree && tree->isVisible());
    if (OnUpdateTarget)
        OnUpdateTarget(this);
}

TQyvPlotAction::TQyvPlotAction(const QString &Text, QObject *Parent) : QAction(Text, Parent) {}

TQyvObjectPlot *TQyvPlotAction::GetPlot(QObject *Target) { return dynamic_cast<TQyvObjectPlot *>(Target); }

bool TQyvPlotAction::HandlesTarget(QObject *Target) const
{
    const TQyvObjectPlot *plot = GetPlot(Target);
    return plot && plot->hasFocus();
}

void TQyvPlotAction::UpdateTarget(QObject *Target)
{
    if (TQyvObjectPlot *plot = GetPlot(Target); plot && OnUpdatePlotTarget)
        OnUpdatePlotTarget(this, plot);
}

void TQyvPlotAction::ExecuteTarget(QObject *Target)
{
    if (TQyvObjectPlot *plot = GetPlot(Target); plot && OnExecutePlotTarget)
        OnExecutePlotTarget(this, plot);
}
