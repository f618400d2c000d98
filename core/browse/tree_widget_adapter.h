#pragma once

#include "core/browse/tree_view_adapter.h"
#include "platform/shell/image_list.h"

#include <QMetaObject>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <vector>

// The data browser over a QTreeWidget (not owned). The widget owns the nodes; each node carries
// its browse item. Qt reports a node opening or closing just after the fact; the handlers run
// then, which suits the controller as well (the child nodes are added or removed at once).
// Images are indexes into ImageList (not owned; forgotten when it goes away); the normal image
// is shown.
class TTreeWidgetAdapter : public TTreeViewAdapter
{
public:
    explicit TTreeWidgetAdapter(QTreeWidget *TreeWidget);
    ~TTreeWidgetAdapter() override;
    TTreeWidgetAdapter(const TTreeWidgetAdapter &) = delete;
    TTreeWidgetAdapter &operator=(const TTreeWidgetAdapter &) = delete;
    QString ClassName() const override { return QStringLiteral("TTreeWidgetAdapter"); }

    QTreeWidget *GetTreeWidget() const { return FTreeWidget; }
    QObject *GetControl() const override { return FTreeWidget; }
    TImageList *GetImageList() const { return FImageList.data(); }
    void SetImageList(TImageList *Value) { FImageList = Value; }
    // The node of a widget item, or nullptr for an item the adapter did not make.
    static TTreeNode *NodeOf(QTreeWidgetItem *Item);
    static QTreeWidgetItem *ItemOf(const TTreeNode *Node);

    TTreeNode *AddChild(TTreeNode *Parent, const QString &Text) override;
    void DeleteNode(TTreeNode *Node) override;
    void Clear() override;
    int32_t GetCount(const TTreeNode *Parent) const override;
    TTreeNode *GetChild(const TTreeNode *Parent, int32_t Index) const override;
    TTreeNode *GetParent(const TTreeNode *Node) const override;

    QString GetText(const TTreeNode *Node) const override;
    void SetText(TTreeNode *Node, const QString &Text) override;
    int32_t GetImageIndex(const TTreeNode *Node) const override;
    void SetImageIndex(TTreeNode *Node, int32_t Value) override;
    int32_t GetSelectedIndex(const TTreeNode *Node) const override;
    void SetSelectedIndex(TTreeNode *Node, int32_t Value) override;
    bool GetHasChildren(const TTreeNode *Node) const override;
    void SetHasChildren(TTreeNode *Node, bool Value) override;

    bool GetExpanded(const TTreeNode *Node) const override;
    void Expand(TTreeNode *Node) override;
    void Collapse(TTreeNode *Node) override;
    void MakeVisible(TTreeNode *Node) override;
    void EditText(TTreeNode *Node) override;

    TTreeNode *GetSelected() const override;
    void SetSelected(TTreeNode *Node) override;

    void BeginUpdate() override;
    void EndUpdate() override;

    // The order of two nodes for sorting (below 0: the first goes first); without it nodes sort
    // by their text. Sorting is stable and keeps the open nodes open.
    std::function<int(const TTreeNode *Node1, const TTreeNode *Node2)> OnCompare;
    // Sorts the sons of Parent (nullptr: the top level), or every level.
    void SortChildren(TTreeNode *Parent);
    void SortAll();

private:
    QPointer<QTreeWidget> FTreeWidget;
    QPointer<TImageList> FImageList;
    std::vector<QMetaObject::Connection> FConnections;
    int32_t FUpdateCount = 0;
};
