/*
 * Checks that the in-memory tree view can stand in for a real control in tests. It covers when the
 * expanding and collapsing handlers are called, what deleting nodes does to selection and editing,
 * and how nested updates are counted.
 */
#include "core/browse/tree_view_adapter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// The in-memory tree view behaves as a tree view control: handlers hear of a node opening or
// closing before its state changes, only on a change, and nodes on the way are opened top down.
TEST(MemoryTreeView, OpensAndClosesLikeATreeViewControl)
{
    TMemoryTreeView tree;
    QStringList heard;
    // Records the state at the moment of the call; "closed" while expanding proves that the
    // handler runs before the change.
    tree.OnExpanding = [&](TTreeNode *Node) {
        heard << "expanding " + tree.GetText(Node) + (tree.GetExpanded(Node) ? " open" : " closed");
    };
    tree.OnCollapsing = [&](TTreeNode *Node) {
        heard << "collapsing " + tree.GetText(Node) + (tree.GetExpanded(Node) ? " open" : " closed");
    };
    TTreeNode *top = tree.AddChild(nullptr, QStringLiteral("top"));
    EXPECT_FALSE(tree.GetHasChildren(top));
    TTreeNode *middle = tree.AddChild(top, QStringLiteral("middle"));
    TTreeNode *leaf = tree.AddChild(middle, QStringLiteral("leaf"));
    EXPECT_TRUE(tree.GetHasChildren(top));
    EXPECT_EQ(tree.GetParent(leaf), middle);
    EXPECT_EQ(tree.GetParent(top), nullptr);
    // Top and middle are both still closed, and either would hide the leaf.
    EXPECT_FALSE(tree.IsVisible(leaf));

    // Opens the two ancestors but not the leaf itself, hence two entries.
    tree.MakeVisible(leaf);
    EXPECT_EQ(heard, (QStringList{"expanding top closed", "expanding middle closed"}));
    EXPECT_TRUE(tree.IsVisible(leaf));
    // Top is already open, so this adds nothing. The first collapse adds one entry and the second
    // none, which makes 2 + 1 = 3.
    tree.Expand(top);
    tree.Collapse(middle);
    tree.Collapse(middle);
    EXPECT_EQ(heard.size(), 3);
    EXPECT_EQ(heard.last(), QStringLiteral("collapsing middle open"));
}

TEST(MemoryTreeView, DeletingANodeTakesItsSubtreeAndForgetsSelectionAndEditing)
{
    TMemoryTreeView tree;
    TTreeNode *first = tree.AddChild(nullptr, QStringLiteral("first"));
    TTreeNode *second = tree.AddChild(nullptr, QStringLiteral("second"));
    TTreeNode *son = tree.AddChild(first, QStringLiteral("son"));
    tree.SetSelected(son);
    tree.EditText(son);
    tree.SetImageIndex(son, 4);
    tree.SetSelectedIndex(son, 5);
    EXPECT_EQ(tree.GetImageIndex(son), 4);
    EXPECT_EQ(tree.GetSelectedIndex(son), 5);

    // Takes son along, so the pointer son must not be used from here on; the checks ask the tree
    // instead.
    tree.DeleteNode(first);
    EXPECT_EQ(tree.GetCount(nullptr), 1);
    // Second moves up to index 0, and an index past the end gives null.
    EXPECT_EQ(tree.GetChild(nullptr, 0), second);
    EXPECT_EQ(tree.GetChild(nullptr, 1), nullptr);
    EXPECT_EQ(tree.GetSelected(), nullptr);
    EXPECT_EQ(tree.GetEditing(), nullptr);

    tree.SetSelected(second);
    tree.Clear();
    EXPECT_EQ(tree.GetCount(nullptr), 0);
    EXPECT_EQ(tree.GetSelected(), nullptr);
    // Deleting null has to be harmless, even on an empty tree.
    tree.DeleteNode(nullptr);
}

TEST(MemoryTreeView, UpdatesNestAndEndOnError)
{
    TMemoryTreeView tree;
    try {
        TTreeUpdate outer(&tree);
        TTreeUpdate inner(&tree);
        EXPECT_EQ(tree.GetUpdateCount(), 2);
        // Unwinding destroys inner and then outer, so the count goes from 2 back to 0 without an
        // explicit end.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(tree.GetUpdateCount(), 0);
    // An update without a tree is allowed, both when it starts and when it ends.
    TTreeUpdate none(nullptr);
}
} // namespace
