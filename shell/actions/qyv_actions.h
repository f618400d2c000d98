#pragma once

#include <QAction>
#include <QPointer>
#include <functional>

class QObject;
class QTreeWidget;
class TQyvObjectPlot;
class TTreeNode;
class TTreeWidgetAdapter;

// An action whose target is the data browser: live while the tree is visible and has a
// selected node, which the action keeps as TreeItem for its execute handler.
class TTreeItemAction : public QAction
{
public:
    using TNotifyEvent = std::function<void(TTreeItemAction *Sender)>;

    TTreeItemAction(const QString &Text, QObject *Parent, TTreeWidgetAdapter &TreeView);

    // The selected node when Target is the data browser's tree, else nullptr; kept as TreeItem.
    TTreeNode *GetTreeItem(QObject *Target);
    // A node is found; without one the action is disabled.
    bool HandlesTarget(QObject *Target);
    // Enabled while a node was found and the tree is visible; then OnUpdateTarget refines it.
    void UpdateTarget(QObject *Target);
    TTreeNode *TreeItem() const { return FTreeItem; }

    TNotifyEvent OnUpdateTarget;

private:
    TTreeWidgetAdapter &FTreeView;
    TTreeNode *FTreeItem = nullptr;
};

// An action whose target is the focused plot control: live only while a plot control has the
// input focus.
class TQyvPlotAction : public QAction
{
public:
    using TQyvPlotActionEvent = std::function<void(TQyvPlotAction *Sender, TQyvObjectPlot *Plot)>;

    TQyvPlotAction(const QString &Text, QObject *Parent);

    // The target as a plot control, else nullptr.
    static TQyvObjectPlot *GetPlot(QObject *Target);
    // The target is a plot control with the input focus.
    bool HandlesTarget(QObject *Target) const;
    void UpdateTarget(QObject *Target);
    void ExecuteTarget(QObject *Target);

    TQyvPlotActionEvent OnExecutePlotTarget;
    TQyvPlotActionEvent OnUpdatePlotTarget;
};
