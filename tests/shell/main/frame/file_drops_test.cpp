/*
 * Drops files, URLs and text on the main window and checks what opens, what is added to the
 * browser tree and what is refused with a message. Drop sends the drag-enter and drop events
 * straight to a viewport: on the work area a file opens as a plot, on a tree node it goes into
 * that node's folder. Results are read back from the child windows' captions, the texts collected
 * in UI and the folders on disk. ShownTargetFolder must have built and expanded the tree before a
 * node can be aimed at.
 */
#include "core/browse/tree_view_controller.h"
#include "shell/history/serie_canvas.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/file_drop_target.h"
#include "shell/main/frame/frame_part.h"
#include "shell/plot_window/plot_mdi_child.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <sys/stat.h>

namespace {

class FileDropsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        History = std::make_unique<TfrmSerieCanvas>(*Main);
        Main->DataBrowser().SetInternetEnabled(false);
        Main->show();
    }
    // The child windows are closed while History still exists, and History, which was built on
    // *Main, goes before the base class tears down its part.
    void TearDown() override
    {
        Main->ClearAll(true);
        History.reset();
        MainWindowTest::TearDown();
    }

    QString SavedPlot(const QString &Path)
    {
        WriteFileBytes(Path, SavedPlotFile(0));
        return Path;
    }
    // Drops the URLs on the widget at its point At, as the desktop does.
    static bool Drop(QWidget &Widget, QPoint At, const QList<QUrl> &Urls, const QString &Text = QString())
    {
        QMimeData mime;
        // A format is set only when there is something for it, so a text drop carries no URL list
        // at all.
        if (!Urls.isEmpty())
            mime.setUrls(Urls);
        if (!Text.isEmpty())
            mime.setText(Text);
        QDragEnterEvent enter(At, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Widget, &enter);
        QDropEvent drop(QPointF(At), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Sent even when the enter was refused, so a test also sees that a refused drop opens
        // nothing. The result tells about the enter alone.
        QCoreApplication::sendEvent(&Widget, &drop);
        return enter.isAccepted();
    }
    // The sandbox's folder "branch" added as a browser branch holding one folder, "Target", and
    // shown expanded in the tree: Target's item; nullptr when the tree shows otherwise.
    QTreeWidgetItem *ShownTargetFolder()
    {
        QDir().mkpath(TargetFolder());
        Main->AddBrowserPath(Sandbox.Path() + QStringLiteral("/branch"));
        Main->DataBrowser().RebuildTree();
        QTreeWidgetItem *branch = nullptr;
        // The tree can hold other branches, so this one is found by the end of its text.
        for (int i = 0; i < Main->DataBrowser().TreeView1().topLevelItemCount(); ++i)
            if (Main->DataBrowser().TreeView1().topLevelItem(i)->text(0).endsWith(QStringLiteral("/branch/")))
                branch = Main->DataBrowser().TreeView1().topLevelItem(i);
        if (branch == nullptr)
            return nullptr;
        // The child has to be on show for visualItemRect to give the callers a usable rectangle,
        // which it does not under a collapsed parent.
        branch->setExpanded(true);
        // Any other count, such as two folders, gives nullptr, which the callers assert against.
        return branch->childCount() == 1 ? branch->child(0) : nullptr;
    }
    // Ends in a slash, so a file name can be appended directly.
    QString TargetFolder() const { return Sandbox.Path() + QStringLiteral("/branch/Target/"); }
    QStringList PlotCaptions() const
    {
        QStringList captions;
        for (QMdiSubWindow *child : Main->Frame().Children())
            captions << child->windowTitle();
        return captions;
    }

    std::unique_ptr<TfrmSerieCanvas> History;
};

} // namespace

TEST_F(FileDropsTest, FilesDroppedOnTheWorkAreaOpenInOrderAndWholeNamesStayWhole)
{
    // A name of 300 characters, past the old limit of 257.
    QString deep = Sandbox.Path() + QStringLiteral("/");
    // Each round adds 61 characters, so the length goes from below 200 to at most 260 and the rest
    // is filled with L. A sandbox path of 20 characters gives 21, 82, 143, 204; then 300 - 204 - 4
    // = 92 L and ".vrl" make 300. Splitting the length over folders keeps every added name below
    // the usual limit of 255 bytes for one.
    while (deep.size() < 200)
        deep += QString(60, QLatin1Char('d')) + QStringLiteral("/");
    const QString longName =
        SavedPlot(deep + QString(300 - deep.size() - 4, QLatin1Char('L')) + QStringLiteral(".vrl"));
    ASSERT_EQ(longName.size(), 300);
    const QString first = SavedPlot(Sandbox.Path() + QStringLiteral("/First.vrl"));
    // Dropped between the two good files, so stopping at the first failure would leave one caption
    // instead of two.
    const QString damaged = Sandbox.Path() + QStringLiteral("/Damaged.vrl");
    WriteFileBytes(damaged, "no saved plot");

    EXPECT_TRUE(Drop(*Main->Frame().MDIArea().viewport(), QPoint(30, 30),
                     {QUrl::fromLocalFile(first), QUrl::fromLocalFile(damaged), QUrl::fromLocalFile(longName)}));
    ASSERT_EQ(PlotCaptions().size(), 2) << UI->Texts().join('|').toStdString();
    EXPECT_TRUE(PlotCaptions()[0].startsWith(QStringLiteral("First")));
    EXPECT_TRUE(PlotCaptions()[1].startsWith(QStringLiteral("LLLL")));
    EXPECT_EQ(UI->Texts().size(), 1) << "the damaged file is reported and the rest still open";
    EXPECT_FALSE(Main->DataRoad().CarriesPartOfFileName());
}

TEST_F(FileDropsTest, AFileDroppedOnATreeNodeIsAddedUnderItAndNotOpened)
{
    const QString folder = TargetFolder();
    // Written outside the branch, so its presence in Target has to come from the drop.
    const QString dropped = SavedPlot(Sandbox.Path() + QStringLiteral("/Dropped.vrl"));
    QTreeWidgetItem *target = ShownTargetFolder();
    ASSERT_NE(target, nullptr) << "the branch shows its one folder";
    // visualItemRect answers in viewport coordinates, which is why the drop goes to the viewport
    // and not to the tree widget itself.
    const QPoint at = Main->DataBrowser().TreeView1().visualItemRect(target).center();

    EXPECT_TRUE(Drop(*Main->DataBrowser().TreeView1().viewport(), at, {QUrl::fromLocalFile(dropped)}));
    EXPECT_TRUE(PlotCaptions().isEmpty()) << "added, not opened";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Dropped.vrl")));
    // The drop also makes the node it fell on the current one.
    EXPECT_EQ(Main->DataBrowser().TreeView1().currentItem(), target);
    EXPECT_TRUE(UI->Texts().isEmpty()) << UI->Texts().join('|').toStdString();
}

TEST_F(FileDropsTest, DropsWithoutALocalFileOpenNothingHere)
{
    const struct
    {
        const char *Name;
        QList<QUrl> Urls;
        QString Text;
        // Plain text is the text drop's, which pastes it.
        bool Accepted;
    } cases[] = {
        {"a remote address", {QUrl(QStringLiteral("https://example.org/plot.vrl"))}, QString(), false},
        {"text", {}, QStringLiteral("/tmp/plot.vrl"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The accepted text still opens no plot, even though it reads like the path of one.
        EXPECT_EQ(Drop(*Main->Frame().MDIArea().viewport(), QPoint(30, 30), c.Urls, c.Text), c.Accepted);
        EXPECT_TRUE(PlotCaptions().isEmpty());
        EXPECT_TRUE(UI->Texts().isEmpty());
    }
    // Of mixed URLs the local ones remain: the remote one is left out, and the file URL comes back
    // as the plain path /x/b.vrl.
    QMimeData mixed;
    mixed.setUrls({QUrl(QStringLiteral("https://example.org/a")), QUrl::fromLocalFile(QStringLiteral("/x/b.vrl"))});
    EXPECT_EQ(TFileDropTarget::LocalFilesOf(&mixed), QStringList{QStringLiteral("/x/b.vrl")});
}

// A named pipe would hold the program until something wrote to it, a device would never end:
// each is refused by name, on the work area and on a tree node, and a file after them opens.
TEST_F(FileDropsTest, WhatIsNoRegularFileIsRefusedByNameAndTheRestOpens)
{
    const QString pipe = Sandbox.Path() + QStringLiteral("/pipe.vrl");
    // mkfifo takes the path as bytes, hence encodeName. Asserted, because without a pipe at that
    // path the refusals compared below would prove nothing about pipes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = QStringLiteral("/dev/zero");
    const QString plot = SavedPlot(Sandbox.Path() + QStringLiteral("/After.vrl"));
    const QStringList refused = {QStringLiteral("Cannot open \"%1\": it is not a file.").arg(pipe),
                                 QStringLiteral("Cannot open \"%1\": it is not a file.").arg(device)};

    EXPECT_TRUE(Drop(*Main->Frame().MDIArea().viewport(), QPoint(30, 30),
                     {QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(device), QUrl::fromLocalFile(plot)}));
    // Comparing the whole list checks order and number too: one message for each refused path, in
    // the order of the drop, and none for the plot.
    EXPECT_EQ(UI->Texts(), refused);
    ASSERT_EQ(PlotCaptions().size(), 1);
    EXPECT_TRUE(PlotCaptions()[0].startsWith(QStringLiteral("After")));

    const QString folder = TargetFolder();
    QTreeWidgetItem *target = ShownTargetFolder();
    ASSERT_NE(target, nullptr) << "the branch shows its one folder";
    // Removes the messages of the work area's drop, so the next comparison sees those of the
    // tree's drop alone.
    UI->Entries.clear();
    EXPECT_TRUE(Drop(*Main->DataBrowser().TreeView1().viewport(),
                     Main->DataBrowser().TreeView1().visualItemRect(target).center(),
                     {QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(device)}));
    EXPECT_EQ(UI->Texts(), refused);
    // QDir::System makes the listing include pipes and devices; without it, one that had been
    // copied here would go unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList());
}
