/*
 * Supplies the widget-independent parts of the tree view and a complete tree held in memory. Nodes
 * hang below a hidden root that stands in for a nullptr parent, so top-level and nested nodes
 * share the same code paths. Each node owns its children, while the selection and the editing node
 * are plain pointers into that tree and must be dropped before or together with the nodes they
 * name. Expanding and collapsing call the host's handler first and change the state afterwards.
 */
#include "core/browse/tree_view_adapter.h"

#include <algorithm>

bool TTreeViewAdapter::IsVisible(const TTreeNode *Node) const
{
    // Starts at the parent, so whether Node itself is open does not matter; a top-level node has
    // no parent and counts as visible.
    for (const TTreeNode *parent = GetParent(Node); parent != nullptr; parent = GetParent(parent))
        if (!GetExpanded(parent))
            return false;
    return true;
}

TTreeUpdate::TTreeUpdate(TTreeViewAdapter *TreeView) : FTreeView(TreeView)
{
    // A null tree view is accepted and makes the scope do nothing; the destructor repeats the test
    // to keep the calls paired.
    if (FTreeView != nullptr)
        FTreeView->BeginUpdate();
}

TTreeUpdate::~TTreeUpdate()
{
    if (FTreeView != nullptr)
        FTreeView->EndUpdate();
}

struct TMemoryTreeView::TMemoryNode : TTreeNode
{
    // Non-owning link upwards, nullptr for a top-level node; ownership runs downwards through
    // Children.
    TMemoryNode *Parent = nullptr;
    std::vector<std::unique_ptr<TMemoryNode>> Children;
    QString Text;
    int32_t ImageIndex = -1;
    int32_t SelectedIndex = -1;
    bool HasChildren = false;
    bool Expanded = false;
};

TMemoryTreeView::TMemoryTreeView() : FControl(std::make_unique<QObject>()), FRoot(std::make_unique<TMemoryNode>()) {}

TMemoryTreeView::~TMemoryTreeView() = default;

TMemoryTreeView::TMemoryNode *TMemoryTreeView::Node(const TTreeNode *Node) const
{
    // The cast is unchecked, so a non-null node must have been created by this view.
    return Node == nullptr ? FRoot.get() : static_cast<TMemoryNode *>(const_cast<TTreeNode *>(Node));
}

std::vector<std::unique_ptr<TMemoryTreeView::TMemoryNode>> &TMemoryTreeView::ChildrenOf(TTreeNode *Parent)
{
    return Node(Parent)->Children;
}

const std::vector<std::unique_ptr<TMemoryTreeView::TMemoryNode>> &
TMemoryTreeView::ChildrenOf(const TTreeNode *Parent) const
{
    return Node(Parent)->Children;
}

TTreeNode *TMemoryTreeView::AddChild(TTreeNode *Parent, const QString &Text)
{
    auto child = std::make_unique<TMemoryNode>();
    child->Text = Text;
    TMemoryNode *parent = Node(Parent);
    // The hidden root is never recorded as a parent; otherwise upward walks through GetParent
    // would reach it instead of ending at nullptr.
    child->Parent = Parent == nullptr ? nullptr : parent;
    parent->HasChildren = true;
    parent->Children.push_back(std::move(child));
    return parent->Children.back().get();
}

void TMemoryTreeView::Forget(const TMemoryNode &Node)
{
    if (FSelected == &Node)
        FSelected = nullptr;
    if (FEditing == &Node)
        FEditing = nullptr;
    for (const auto &child : Node.Children)
        Forget(*child);
}

void TMemoryTreeView::DeleteNode(TTreeNode *Node)
{
    if (Node == nullptr)
        return;
    TMemoryNode *node = this->Node(Node);
    // Must precede the erase, which destroys the whole subtree that Forget walks to find the
    // selected and editing nodes.
    Forget(*node);
    auto &siblings = this->Node(node->Parent)->Children;
    std::erase_if(siblings, [node](const std::unique_ptr<TMemoryNode> &own) { return own.get() == node; });
}

void TMemoryTreeView::Clear()
{
    FRoot->Children.clear();
    FSelected = nullptr;
    FEditing = nullptr;
}

int32_t TMemoryTreeView::GetCount(const TTreeNode *Parent) const
{
    return static_cast<int32_t>(ChildrenOf(Parent).size());
}

TTreeNode *TMemoryTreeView::GetChild(const TTreeNode *Parent, int32_t Index) const
{
    const auto &children = ChildrenOf(Parent);
    if (Index < 0 || Index >= static_cast<int32_t>(children.size()))
        return nullptr;
    return children[static_cast<size_t>(Index)].get();
}

TTreeNode *TMemoryTreeView::GetParent(const TTreeNode *Node) const
{
    return Node == nullptr ? nullptr : this->Node(Node)->Parent;
}

QString TMemoryTreeView::GetText(const TTreeNode *Node) const { return this->Node(Node)->Text; }
void TMemoryTreeView::SetText(TTreeNode *Node, const QString &Text) { this->Node(Node)->Text = Text; }
int32_t TMemoryTreeView::GetImageIndex(const TTreeNode *Node) const { return this->Node(Node)->ImageIndex; }
void TMemoryTreeView::SetImageIndex(TTreeNode *Node, int32_t Value) { this->Node(Node)->ImageIndex = Value; }
int32_t TMemoryTreeView::GetSelectedIndex(const TTreeNode *Node) const { return this->Node(Node)->SelectedIndex; }
void TMemoryTreeView::SetSelectedIndex(TTreeNode *Node, int32_t Value) { this->Node(Node)->SelectedIndex = Value; }
bool TMemoryTreeView::GetHasChildren(const TTreeNode *Node) const { return this->Node(Node)->HasChildren; }
void TMemoryTreeView::SetHasChildren(TTreeNode *Node, bool Value) { this->Node(Node)->HasChildren = Value; }
bool TMemoryTreeView::GetExpanded(const TTreeNode *Node) const { return this->Node(Node)->Expanded; }

void TMemoryTreeView::Expand(TTreeNode *Node)
{
    if (Node == nullptr || GetExpanded(Node))
        return;
    // The handler runs while the node still reads as closed, so it can add the children before the
    // node opens.
    if (OnExpanding)
        OnExpanding(Node);
    this->Node(Node)->Expanded = true;
}

void TMemoryTreeView::Collapse(TTreeNode *Node)
{
    if (Node == nullptr || !GetExpanded(Node))
        return;
    if (OnCollapsing)
        OnCollapsing(Node);
    this->Node(Node)->Expanded = false;
}

void TMemoryTreeView::MakeVisible(TTreeNode *Node)
{
    std::vector<TTreeNode *> above;
    for (TTreeNode *parent = GetParent(Node); parent != nullptr; parent = GetParent(parent))
        above.push_back(parent);
    // Parents were gathered from the bottom up, so they are opened in reverse: for C under B under
    // A, the list is B, A and A opens first.
    std::for_each(above.rbegin(), above.rend(), [this](TTreeNode *parent) { Expand(parent); });
}

void TMemoryTreeView::EditText(TTreeNode *Node) { FEditing = Node; }
