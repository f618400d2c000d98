/*
 * Puts a QTreeWidget behind the node interface of the tree view adapter. A node is a widget item
 * and a TTreeNode in one object, so NodeOf and ItemOf get from one side to the other by a cast,
 * without a lookup table. Qt's expanded and collapsed signals are passed on to OnExpanding and
 * OnCollapsing, for calls from code as well as for user clicks, so a handler can run in the middle
 * of Expand, Collapse or MakeVisible.
 */
#include "core/browse/tree_widget_adapter.h"

namespace {
// Both indexes are kept in the item's own data, above Qt::UserRole and so apart from the roles Qt
// uses itself.
const int ImageIndexRole = Qt::UserRole + 1;
const int SelectedIndexRole = Qt::UserRole + 2;

class TTreeWidgetNode : public QTreeWidgetItem, public TTreeNode
{
public:
    explicit TTreeWidgetNode(const TTreeWidgetAdapter &Adapter) : FAdapter(Adapter)
    {
        // GetHasChildren reads this policy, so a new node reports no children until AddChild or
        // SetHasChildren changes it.
        setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }

    // Sorting asks the adapter's comparison; only the adapter sorts, so it is alive then.
    bool operator<(const QTreeWidgetItem &Other) const override
    {
        const TTreeNode *other = TTreeWidgetAdapter::NodeOf(const_cast<QTreeWidgetItem *>(&Other));
        if (!FAdapter.OnCompare || other == nullptr)
            return QTreeWidgetItem::operator<(Other);
        // Only a negative result means less; equal nodes give false both ways, as sorting
        // requires.
        return FAdapter.OnCompare(this, other) < 0;
    }

private:
    const TTreeWidgetAdapter &FAdapter;
};
} // namespace

TTreeWidgetAdapter::TTreeWidgetAdapter(QTreeWidget *TreeWidget) : FTreeWidget(TreeWidget)
{
    if (TreeWidget == nullptr)
        return;
    // Qt sends itemExpanded once the item is open, so nodes that OnExpanding adds go into an open
    // parent.
    FConnections.push_back(QObject::connect(TreeWidget, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem *Item) {
        if (TTreeNode *node = NodeOf(Item); node != nullptr && OnExpanding)
            OnExpanding(node);
    }));
    FConnections.push_back(QObject::connect(TreeWidget, &QTreeWidget::itemCollapsed, [this](QTreeWidgetItem *Item) {
        if (TTreeNode *node = NodeOf(Item); node != nullptr && OnCollapsing)
            OnCollapsing(node);
    }));
}

TTreeWidgetAdapter::~TTreeWidgetAdapter()
{
    // The lambdas capture this, so they must be cut off here in case the widget lives longer than
    // the adapter.
    for (const QMetaObject::Connection &connection : FConnections)
        QObject::disconnect(connection);
}

TTreeNode *TTreeWidgetAdapter::NodeOf(QTreeWidgetItem *Item) { return dynamic_cast<TTreeWidgetNode *>(Item); }

// Null gives null, which lets AddChild, SortChildren and SetSelected take a null node.
QTreeWidgetItem *TTreeWidgetAdapter::ItemOf(const TTreeNode *Node)
{
    return dynamic_cast<TTreeWidgetNode *>(const_cast<TTreeNode *>(Node));
}

TTreeNode *TTreeWidgetAdapter::AddChild(TTreeNode *Parent, const QString &Text)
{
    auto *node = new TTreeWidgetNode(*this);
    node->setText(0, Text);
    if (QTreeWidgetItem *parent = ItemOf(Parent); parent != nullptr) {
        parent->addChild(node);
        // The button stays on after the last child is deleted, until SetHasChildren takes it off.
        parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    } else if (FTreeWidget != nullptr)
        FTreeWidget->addTopLevelItem(node);
    return node;
}

// Qt takes the item out of its parent or widget and deletes its children with it, so pointers to
// nodes below become invalid too. A null node does nothing.
void TTreeWidgetAdapter::DeleteNode(TTreeNode *Node) { delete ItemOf(Node); }

void TTreeWidgetAdapter::Clear()
{
    if (FTreeWidget != nullptr)
        FTreeWidget->clear();
}

int32_t TTreeWidgetAdapter::GetCount(const TTreeNode *Parent) const
{
    if (Parent != nullptr)
        return ItemOf(Parent)->childCount();
    return FTreeWidget != nullptr ? FTreeWidget->topLevelItemCount() : 0;
}

// An index out of range gives nullptr, as Qt's own lookups do.
TTreeNode *TTreeWidgetAdapter::GetChild(const TTreeNode *Parent, int32_t Index) const
{
    if (Parent != nullptr)
        return NodeOf(ItemOf(Parent)->child(Index));
    return FTreeWidget != nullptr ? NodeOf(FTreeWidget->topLevelItem(Index)) : nullptr;
}

TTreeNode *TTreeWidgetAdapter::GetParent(const TTreeNode *Node) const
{
    // A top-level item has no parent item, so the result is nullptr; the climb in MakeVisible ends
    // on that.
    return Node == nullptr ? nullptr : NodeOf(ItemOf(Node)->parent());
}

QString TTreeWidgetAdapter::GetText(const TTreeNode *Node) const { return ItemOf(Node)->text(0); }
void TTreeWidgetAdapter::SetText(TTreeNode *Node, const QString &Text) { ItemOf(Node)->setText(0, Text); }

int32_t TTreeWidgetAdapter::GetImageIndex(const TTreeNode *Node) const
{
    return ItemOf(Node)->data(0, ImageIndexRole).toInt();
}

void TTreeWidgetAdapter::SetImageIndex(TTreeNode *Node, int32_t Value)
{
    QTreeWidgetItem *item = ItemOf(Node);
    item->setData(0, ImageIndexRole, Value);
    item->setIcon(0, FImageList ? FImageList->GetIcon(Value) : QIcon());
}

int32_t TTreeWidgetAdapter::GetSelectedIndex(const TTreeNode *Node) const
{
    return ItemOf(Node)->data(0, SelectedIndexRole).toInt();
}

void TTreeWidgetAdapter::SetSelectedIndex(TTreeNode *Node, int32_t Value)
{
    // Stored for GetSelectedIndex only; the icon on show does not change.
    ItemOf(Node)->setData(0, SelectedIndexRole, Value);
}

// Tells of the expand button, not of real children: a folder not yet fetched gives true while
// GetCount gives 0.
bool TTreeWidgetAdapter::GetHasChildren(const TTreeNode *Node) const
{
    return ItemOf(Node)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void TTreeWidgetAdapter::SetHasChildren(TTreeNode *Node, bool Value)
{
    // With false, Qt still shows the button as long as the node has children.
    ItemOf(Node)->setChildIndicatorPolicy(Value ? QTreeWidgetItem::ShowIndicator
                                                : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TTreeWidgetAdapter::GetExpanded(const TTreeNode *Node) const { return ItemOf(Node)->isExpanded(); }
void TTreeWidgetAdapter::Expand(TTreeNode *Node)
{
    if (Node != nullptr)
        ItemOf(Node)->setExpanded(true);
}

// Qt signals real changes only, so closing a closed node does not run OnCollapsing.
void TTreeWidgetAdapter::Collapse(TTreeNode *Node)
{
    if (Node != nullptr)
        ItemOf(Node)->setExpanded(false);
}

void TTreeWidgetAdapter::MakeVisible(TTreeNode *Node)
{
    std::vector<TTreeNode *> above;
    for (TTreeNode *parent = GetParent(Node); parent != nullptr; parent = GetParent(parent))
        above.push_back(parent);
    // The parents were gathered from the bottom up and are opened from the top down: for a node in
    // B, itself in A, above holds B, A, and A opens first. The node itself is not opened.
    for (auto parent = above.rbegin(); parent != above.rend(); ++parent)
        Expand(*parent);
    if (FTreeWidget != nullptr && Node != nullptr)
        FTreeWidget->scrollToItem(ItemOf(Node));
}

void TTreeWidgetAdapter::EditText(TTreeNode *Node)
{
    if (FTreeWidget == nullptr || Node == nullptr)
        return;
    QTreeWidgetItem *item = ItemOf(Node);
    // Qt does not edit an item without this flag, and new items lack it. It stays set afterwards.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    FTreeWidget->editItem(item, 0);
}

TTreeNode *TTreeWidgetAdapter::GetSelected() const
{
    // Reads the current item, not the highlighted selection.
    return FTreeWidget != nullptr ? NodeOf(FTreeWidget->currentItem()) : nullptr;
}

void TTreeWidgetAdapter::SetSelected(TTreeNode *Node)
{
    if (FTreeWidget == nullptr)
        return;
    // Clearing the selection removes the highlight only; the call below also resets the current
    // item, which GetSelected reads.
    if (Node == nullptr)
        FTreeWidget->clearSelection();
    FTreeWidget->setCurrentItem(ItemOf(Node));
}

void TTreeWidgetAdapter::BeginUpdate()
{
    // Updates nest: two BeginUpdate calls take the count 0, 1, 2 and only the first turns painting
    // off; on the way back, only the step from 1 to 0 turns it on. Calls must therefore come in
    // pairs.
    if (FUpdateCount++ == 0 && FTreeWidget != nullptr)
        FTreeWidget->setUpdatesEnabled(false);
}

void TTreeWidgetAdapter::EndUpdate()
{
    if (--FUpdateCount == 0 && FTreeWidget != nullptr)
        FTreeWidget->setUpdatesEnabled(true);
}

void TTreeWidgetAdapter::SortChildren(TTreeNode *Parent)
{
    if (QTreeWidgetItem *parent = ItemOf(Parent); parent != nullptr)
        parent->sortChildren(0, Qt::AscendingOrder);
    else if (FTreeWidget != nullptr)
        FTreeWidget->sortItems(0, Qt::AscendingOrder);
}

void TTreeWidgetAdapter::SortAll()
{
    if (FTreeWidget == nullptr)
        return;
    SortChildren(nullptr);
    // A stack of items takes the place of recursion, so a deep tree does not deepen the call
    // stack. The order of visits does not matter, as each item sorts its own children.
    std::vector<QTreeWidgetItem *> open;
    for (int i = 0; i < FTreeWidget->topLevelItemCount(); ++i)
        open.push_back(FTreeWidget->topLevelItem(i));
    while (!open.empty()) {
        QTreeWidgetItem *item = open.back();
        open.pop_back();
        item->sortChildren(0, Qt::AscendingOrder);
        for (int i = 0; i < item->childCount(); ++i)
            open.push_back(item->child(i));
    }
}
