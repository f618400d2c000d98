#pragma once

#include "platform/base/tobject.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBrowseItem;

// A node of the data browser's tree view. The view owns its nodes; a node refers to a browse
// item (its data) but never owns it.
class TTreeNode
{
public:
    virtual ~TTreeNode() = default;

    TBrowseItem *GetData() const { return FData; }
    void SetData(TBrowseItem *Value) { FData = Value; }

private:
    TBrowseItem *FData = nullptr;
};

// What the tree view controller needs of a tree view control, so that its logic does not depend
// on a particular widget. A nullptr parent stands for the top level. The adapter is a TObject so
// that it can be named as the source of a drag.
class TTreeViewAdapter : public TObject
{
public:
    QString ClassName() const override { return QStringLiteral("TTreeViewAdapter"); }

    // The control that appears as the source of a drag started in this tree view.
    virtual QObject *GetControl() const = 0;

    // Appends a node under Parent; Parent is then flagged as having children.
    virtual TTreeNode *AddChild(TTreeNode *Parent, const QString &Text) = 0;
    // Removes Node with every node below it; nothing for nullptr.
    virtual void DeleteNode(TTreeNode *Node) = 0;
    // Removes every node.
    virtual void Clear() = 0;
    virtual int32_t GetCount(const TTreeNode *Parent) const = 0;
    virtual TTreeNode *GetChild(const TTreeNode *Parent, int32_t Index) const = 0;
    virtual TTreeNode *GetParent(const TTreeNode *Node) const = 0;

    virtual QString GetText(const TTreeNode *Node) const = 0;
    virtual void SetText(TTreeNode *Node, const QString &Text) = 0;
    virtual int32_t GetImageIndex(const TTreeNode *Node) const = 0;
    virtual void SetImageIndex(TTreeNode *Node, int32_t Value) = 0;
    virtual int32_t GetSelectedIndex(const TTreeNode *Node) const = 0;
    virtual void SetSelectedIndex(TTreeNode *Node, int32_t Value) = 0;
    // The expand button: shown while the flag is set, whether or not child nodes exist yet.
    virtual bool GetHasChildren(const TTreeNode *Node) const = 0;
    virtual void SetHasChildren(TTreeNode *Node, bool Value) = 0;

    virtual bool GetExpanded(const TTreeNode *Node) const = 0;
    // Opens or closes Node when it is not so already; OnExpanding or OnCollapsing is told.
    virtual void Expand(TTreeNode *Node) = 0;
    virtual void Collapse(TTreeNode *Node) = 0;
    // Opens every closed node above Node, top down, and brings Node into view.
    virtual void MakeVisible(TTreeNode *Node) = 0;
    // Every node above Node is open.
    bool IsVisible(const TTreeNode *Node) const;
    // Puts Node into text-editing mode, so that the user can name it.
    virtual void EditText(TTreeNode *Node) = 0;

    virtual TTreeNode *GetSelected() const = 0;
    // nullptr clears the selection.
    virtual void SetSelected(TTreeNode *Node) = 0;

    // Many changes between BeginUpdate and EndUpdate are shown at once; the calls nest.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // The host's handlers for a node that opens or closes (the controller's ExpandOneLevel and
    // CollapseUnderThisLevel).
    std::function<void(TTreeNode *Node)> OnExpanding;
    std::function<void(TTreeNode *Node)> OnCollapsing;
};

// Begin/end update of a tree view for one scope, ended also on error.
class TTreeUpdate
{
public:
    explicit TTreeUpdate(TTreeViewAdapter *TreeView);
    ~TTreeUpdate();
    TTreeUpdate(const TTreeUpdate &) = delete;
    TTreeUpdate &operator=(const TTreeUpdate &) = delete;

private:
    TTreeViewAdapter *FTreeView;
};

// A tree view held in memory, without a widget: the controller's logic runs on it headless. It
// opens and closes nodes as a tree view control does: the handler is told before the state
// changes.
class TMemoryTreeView : public TTreeViewAdapter
{
public:
    TMemoryTreeView();
    ~TMemoryTreeView() override;
    QString ClassName() const override { return QStringLiteral("TMemoryTreeView"); }

    // A plain object standing for the control.
    QObject *GetControl() const override { return FControl.get(); }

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

    TTreeNode *GetSelected() const override { return FSelected; }
    void SetSelected(TTreeNode *Node) override { FSelected = Node; }

    void BeginUpdate() override { ++FUpdateCount; }
    void EndUpdate() override { --FUpdateCount; }

    // For tests: the open update scopes and the node last put into editing mode.
    int32_t GetUpdateCount() const { return FUpdateCount; }
    TTreeNode *GetEditing() const { return FEditing; }

private:
    struct TMemoryNode;
    TMemoryNode *Node(const TTreeNode *Node) const;
    std::vector<std::unique_ptr<TMemoryNode>> &ChildrenOf(TTreeNode *Parent);
    const std::vector<std::unique_ptr<TMemoryNode>> &ChildrenOf(const TTreeNode *Parent) const;
    // Forgets the selection and the editing node when they lie in Node's subtree.
    void Forget(const TMemoryNode &Node);

    std::unique_ptr<QObject> FControl;
    std::unique_ptr<TMemoryNode> FRoot;
    TTreeNode *FSelected = nullptr;
    TTreeNode *FEditing = nullptr;
    int32_t FUpdateCount = 0;
};
