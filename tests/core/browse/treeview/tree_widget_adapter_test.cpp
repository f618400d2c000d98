/*
 * Checks that TTreeWidgetAdapter keeps a QTreeWidget and the controller's nodes in step. Changes
 * start in the widget, for example with setExpanded, pass through the adapter's callbacks to the
 * controller, and come back as child items, button policies and icons. NodeOf and ItemOf translate
 * between the two sides, so the tests can act on one and check the other.
 */
#include "test_browser.h"

#include "core/browse/tree_widget_adapter.h"

#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The controller over a real tree widget: opening a node in the widget browses it, closing it
// removes the child nodes, and a refresh keeps the widget items that are still there.
TEST(TreeWidgetAdapter, TheControllerDrivesARealTreeWidget)
{
    QTreeWidget widget;
    TTreeWidgetAdapter tree(&widget);
    // Declared last of the three, so the controller it owns is destroyed before the adapter, and
    // the adapter before the widget.
    QObject owner;
    auto *disc = new TTestBrowser(&owner, QStringLiteral("Disc"), QStringLiteral("/data/"));
    disc->Folders[QStringLiteral("/data/")] = {{QStringLiteral("a"), true}, {QStringLiteral("x.txt"), false}};
    disc->Folders[QStringLiteral("/data/a/")] = {{QStringLiteral("y.txt"), false}};
    auto *controller = new TTreeViewController(&owner);
    controller->SetTreeView(&tree);
    tree.OnExpanding = [controller](TTreeNode *Node) { controller->ExpandOneLevel(Node); };
    tree.OnCollapsing = [controller](TTreeNode *Node) { controller->CollapseUnderThisLevel(Node); };
    widget.show();

    controller->StartFresh();
    ASSERT_EQ(widget.topLevelItemCount(), 1);
    QTreeWidgetItem *top = widget.topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("/data/"));
    // The button is forced while there are no children, as the folder has not been browsed yet.
    EXPECT_EQ(top->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(top->childCount(), 0);

    // Opens the item through Qt and not through the adapter, so the children checked next prove
    // that the widget's own expansion reaches the controller.
    top->setExpanded(true);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("a"));
    EXPECT_EQ(top->child(1)->text(0), QStringLiteral("x.txt"));
    EXPECT_EQ(top->child(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QTreeWidgetItem *a = top->child(0);
    TTreeNode *aNode = TTreeWidgetAdapter::NodeOf(a);
    ASSERT_NE(aNode, nullptr);
    EXPECT_EQ(aNode->GetData()->GetCaption(), QStringLiteral("a"));

    disc->Remove(QStringLiteral("/data/"), QStringLiteral("x.txt"));
    controller->Refresh();
    ASSERT_EQ(top->childCount(), 1);
    // The same widget item as before, not a new one with equal text.
    EXPECT_EQ(top->child(0), a);

    widget.setCurrentItem(a);
    disc->AcceptDrop = true;
    // The widget counts as the tree's own control, so the current item a becomes the dragged item.
    EXPECT_TRUE(controller->DropAccept(&widget, TTreeWidgetAdapter::NodeOf(top)));
    EXPECT_EQ(disc->LastDropped.BrowseItem, aNode->GetData());

    top->setExpanded(false);
    EXPECT_EQ(top->childCount(), 0);
    EXPECT_EQ(top->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // The current item a was removed with the other children, and the selection moves up to its
    // father.
    EXPECT_EQ(widget.currentItem(), top);
}
// Node images come from the image list the adapter is given, by index; an index outside it, or a
// list that went away, shows no icon.
TEST(TreeWidgetAdapter, NodeImagesAreIconsOfTheImageList)
{
    QTreeWidget widget;
    TTreeWidgetAdapter tree(&widget);
    auto list = std::make_unique<TImageList>();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // An empty icon takes index 0, which makes 1 the red one and 2 the first index past the end.
    list->Add(QIcon());
    list->Add(QIcon(red));
    tree.SetImageList(list.get());
    TTreeNode *node = tree.AddChild(nullptr, QStringLiteral("x"));
    QTreeWidgetItem *item = TTreeWidgetAdapter::ItemOf(node);

    tree.SetImageIndex(node, 1);
    EXPECT_EQ(tree.GetImageIndex(node), 1);
    EXPECT_EQ(item->icon(0).pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::red));
    tree.SetImageIndex(node, 2);
    EXPECT_TRUE(item->icon(0).isNull());
    // Puts the red icon back first, so that the empty icon at the end is due to the lost list and
    // not left over from index 2.
    tree.SetImageIndex(node, 1);
    list.reset();
    EXPECT_EQ(tree.GetImageList(), nullptr);
    tree.SetImageIndex(node, 1);
    EXPECT_TRUE(item->icon(0).isNull());
}

} // namespace
