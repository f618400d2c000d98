/*
 * Turns Qt's drag, key, mouse and edit events on the tree into calls of the handlers its owner has
 * set, and passes keys, mouse presses and allowed edits on to QTreeWidget. A drag started here
 * carries a TDragRecord whose end callback leads back to OnEndDrag. A drag moving over the tree is
 * put to OnDragOver, and a drop goes through DeliverInternalDrop. An edit passes two stages:
 * OnEditing may refuse it before an editor opens, and the delegate lets OnEdited change the typed
 * text before the model stores it.
 */
#include "shell/main/data_browser/data_browser_tree.h"

#include "core/browse/tree_widget_adapter.h"
#include "shell/drag/internal_drag.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>

// Hands a finished in-place edit to the tree's handler before the text is stored.
class TDataBrowserEditDelegate : public QStyledItemDelegate
{
public:
    explicit TDataBrowserEditDelegate(TDataBrowserTree &Tree) : QStyledItemDelegate(&Tree), FTree(Tree) {}

    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(Editor);
        // An editor that is not a line edit keeps Qt's own way of storing, so OnEdited is not
        // called for it.
        if (!line)
            return QStyledItemDelegate::setModelData(Editor, Model, Index);
        QString text = line->text();
        // OnEdited gets the text by reference. A handler that refuses the name puts the old one
        // back, and setData then stores that.
        if (TTreeNode *node = FTree.NodeOfIndex(Index); node && FTree.OnEdited)
            FTree.OnEdited(node, text);
        Model->setData(Index, text, Qt::EditRole);
    }

private:
    TDataBrowserTree &FTree;
};

TDataBrowserTree::TDataBrowserTree(QWidget *Parent) : QTreeWidget(Parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // Renaming starts from F2 or the rename command only: a click must never start it by chance.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TDataBrowserEditDelegate(*this));
}

TTreeNode *TDataBrowserTree::NodeAt(int32_t X, int32_t Y) const { return TTreeWidgetAdapter::NodeOf(itemAt(X, Y)); }

TTreeNode *TDataBrowserTree::NodeOfIndex(const QModelIndex &Index) const
{
    return TTreeWidgetAdapter::NodeOf(itemFromIndex(Index));
}

void TDataBrowserTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    TDragRecord record;
    record.Source = this;
    record.EndDrag = [this](QObject *Target, int32_t X, int32_t Y) {
        if (OnEndDrag)
            OnEndDrag(Target, X, Y);
    };
    auto *drag = new QDrag(this);
    drag->setMimeData(BeginInternalDrag(std::move(record)).release());
    drag->setPixmap(item->icon(0).pixmap(iconSize().isValid() ? iconSize() : QSize(16, 16)));
    // exec returns only when the drag is over. IgnoreAction means that no target took it, so it is
    // closed here.
    if (drag->exec(Qt::CopyAction | Qt::MoveAction) == Qt::IgnoreAction)
        CancelInternalDrag();
}

void TDataBrowserTree::AcceptDrag(QDragMoveEvent *Event)
{
    const TDragRecord *drag = InternalDragOf(Event->mimeData());
    const QPoint at = Event->position().toPoint();
    // A foreign drag has no record, and without an OnDragOver handler nothing is accepted.
    if (drag && OnDragOver && OnDragOver(drag->Source, at.x(), at.y()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDataBrowserTree::dragEnterEvent(QDragEnterEvent *Event)
{
    // Entering is allowed for every internal drag: whether a node takes it is asked per point.
    if (InternalDragOf(Event->mimeData()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDataBrowserTree::dragMoveEvent(QDragMoveEvent *Event) { AcceptDrag(Event); }

void TDataBrowserTree::dropEvent(QDropEvent *Event)
{
    if (DeliverInternalDrop(Event->mimeData(), this, Event->position().toPoint()))
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TDataBrowserTree::keyPressEvent(QKeyEvent *Event)
{
    if (OnKeyDown)
        OnKeyDown(Event->key());
    QTreeWidget::keyPressEvent(Event);
}

void TDataBrowserTree::mousePressEvent(QMouseEvent *Event)
{
    const QPoint at = Event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(Event->button(), at.x(), at.y());
    QTreeWidget::mousePressEvent(Event);
}

bool TDataBrowserTree::edit(const QModelIndex &Index, EditTrigger Trigger, QEvent *Event)
{
    // The handler is asked before Qt checks the trigger. An index without a node, or an unset
    // handler, leaves the decision to Qt.
    if (TTreeNode *node = NodeOfIndex(Index); node && OnEditing && !OnEditing(node))
        return false;
    return QTreeWidget::edit(Index, Trigger, Event);
}
