#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <functional>

class TTreeNode;

// The data browser's tree widget. Its drags are the program's internal drags (the main window
// acts when they end, as the source of a drag does), drops of internal drags on it are offered
// to the node under the point, and its key presses, mouse presses and in-place edits go to the
// main window's handlers. Editing starts only where OnEditing allows it.
class TDataBrowserTree : public QTreeWidget
{
public:
    explicit TDataBrowserTree(QWidget *Parent = nullptr);

    // The node under a point of the viewport, or nullptr.
    TTreeNode *NodeAt(int32_t X, int32_t Y) const;

    std::function<void(QObject *Target, int32_t X, int32_t Y)> OnEndDrag;
    std::function<bool(QObject *Source, int32_t X, int32_t Y)> OnDragOver;
    std::function<bool(TTreeNode *Node)> OnEditing;
    // S holds the typed text; the handler leaves in it the text the node keeps.
    std::function<void(TTreeNode *Node, QString &S)> OnEdited;
    std::function<void(int Key)> OnKeyDown;
    std::function<void(Qt::MouseButton Button, int32_t X, int32_t Y)> OnMouseDown;

protected:
    void startDrag(Qt::DropActions SupportedActions) override;
    void dragEnterEvent(QDragEnterEvent *Event) override;
    void dragMoveEvent(QDragMoveEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    bool edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event) override;

private:
    friend class TDataBrowserEditDelegate;
    TTreeNode *NodeOfIndex(const QModelIndex &Index) const;
    // Accepts an internal drag the handler takes at the event's point.
    void AcceptDrag(QDragMoveEvent *Event);
};
