/*
 * Drags a whole plot onto a folder of the data browser's tree, where it is saved as a file, and
 * opens that file again by dragging its node into the main window. The fixture roots the tree at a
 * temporary folder that already holds a subfolder; the tests find nodes by name, turn them into
 * drop points and call the end-of-drag handlers directly. The tree shows the disk as it was last
 * read, so Browse runs again before a newly saved plot is looked up.
 */
#include "core/browse/tree_view_controller.h"
#include "plot_window_fixture.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/frame/frame_part.h"
#include "sources/readers/files/rich_text_object.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "support/qstring_print.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

class BrowserDropTest : public PlotWindowHistoryFixture
{
protected:
    void SetUp() override
    {
        PlotWindowHistoryFixture::SetUp();
        Main->FreeDiscBrowsers();
        Main->DataBrowser().SetInternetEnabled(false);
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("gone")));
        Main->AddBrowserPath(Folder.path());
        Browse();
    }
    // The tree read afresh, its top folder open.
    void Browse() const
    {
        Main->DataBrowser().RebuildTree();
        ASSERT_EQ(Main->DataBrowser().TreeView1().topLevelItemCount(), 1);
        Main->DataBrowser().TreeView1().topLevelItem(0)->setExpanded(true);
        QApplication::processEvents();
    }
    QTreeWidgetItem *Top() const { return Main->DataBrowser().TreeView1().topLevelItem(0); }
    // Looks among the top folder's direct children for an exact match and gives null when there is
    // none.
    QTreeWidgetItem *ChildNamed(const QString &Name) const
    {
        for (int i = 0; i < Top()->childCount(); ++i)
            if (Top()->child(i)->text(0) == Name)
                return Top()->child(i);
        return nullptr;
    }
    QPoint CentreOf(QTreeWidgetItem &Item) const
    {
        // visualItemRect gives viewport coordinates, which serve as a drop point once the node is
        // scrolled into view and pending events are handled.
        Main->DataBrowser().TreeView1().scrollToItem(&Item);
        QApplication::processEvents();
        return Main->DataBrowser().TreeView1().visualItemRect(&Item).center();
    }
    // A window of one series with an odd-length comment, the whole plot selected.
    TPlotMDIChild *PlotWithComment(const QByteArray &Comment)
    {
        std::vector<std::unique_ptr<TSerie>> series;
        series.push_back(DaySerie(QStringLiteral("Glucose"), 1, 5));
        TPlotMDIChild *child = Window(std::move(series));
        TRichTextObject packed;
        packed.SetRichTextCommentStream(Comment);
        QString carrier;
        packed.GetAsString(carrier);
        child->Plot->SetRichTextComment(carrier);
        // Selecting the plot itself, not one of its series, is what makes the drag carry the whole
        // plot.
        child->Plot->AddActivePlotObjects(child->Plot, nullptr);
        return child;
    }

    QTemporaryDir Folder;
};

} // namespace

TEST_F(BrowserDropTest, TheWholePlotOnAFolderIsSavedAndOpensWithItsComment)
{
    const QByteArray comment = "Night shift";
    // 11 bytes packed two to a character leave the last character half filled, so the round trip
    // also has to keep an odd length.
    ASSERT_EQ(comment.size() % 2, 1);
    TPlotMDIChild *child = PlotWithComment(comment);
    const QString carrier = child->Plot->GetRichTextComment();
    const QPoint onTop = CentreOf(*Top());
    child->PlotEndDrag(&Main->DataBrowser().TreeView1(), onTop.x(), onTop.y());
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QStringLiteral("; ")).toStdString();
    // Lists files but no folders, so the subfolder made by the fixture does not add to the count.
    const QStringList saved = QDir(Folder.path()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);

    // Opened again through the data browser: the same comment, byte for byte.
    Browse();
    // The node may show the name with or without its extension, so both are tried.
    QTreeWidgetItem *item = ChildNamed(QFileInfo(saved.front()).completeBaseName());
    if (!item)
        item = ChildNamed(saved.front());
    ASSERT_NE(item, nullptr);
    Main->DataBrowser().TreeView1().setCurrentItem(item);
    const int windows = static_cast<int>(Main->Frame().Children().size());
    Main->TreeView1EndDrag(&Main->DataBrowser().TreeView1(), Main->Frame().MDIArea().viewport(), 5, 5);
    const QList<QMdiSubWindow *> after = Main->Frame().Children();
    ASSERT_EQ(after.size(), windows + 1);
    auto *opened = dynamic_cast<TPlotMDIChild *>(after.back());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Editor->toPlainText(), QStringLiteral("Night shift"));
    EXPECT_EQ(opened->Plot->GetRichTextComment(), carrier);
}

TEST_F(BrowserDropTest, AFolderThatCannotTakeThePlotSaysCouldNotSave)
{
    TPlotMDIChild *child = PlotWithComment("x");
    QTreeWidgetItem *gone = ChildNamed(QStringLiteral("gone"));
    ASSERT_NE(gone, nullptr);
    const QPoint at = CentreOf(*gone);
    // The node's position is taken first and its folder deleted afterwards, so the drop hits a
    // node with nothing behind it on disk.
    ASSERT_TRUE(QDir(Folder.path()).rmdir(QStringLiteral("gone")));
    child->PlotEndDrag(&Main->DataBrowser().TreeView1(), at.x(), at.y());
    EXPECT_EQ(UI->Texts(), QStringList{QStringLiteral("Could not save")});
    // Off every node nothing is saved and nothing said.
    UI->Entries.clear();
    // Two pixels above the viewport's bottom edge, below the tree's few nodes.
    child->PlotEndDrag(&Main->DataBrowser().TreeView1(), 5, Main->DataBrowser().TreeView1().viewport()->height() - 2);
    EXPECT_TRUE(UI->Entries.isEmpty());
}
