// Folders that hold what is no file: named pipes under the names the readers look at and links
// to a device, browsed through the main window's own tree.

#include "core/browse/browse_item.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Watches named pipes while it lives: whenever something opens one of them for reading, it opens
// it for writing and closes it again, so that the reader gets the end of the file instead of
// waiting for ever, and notes the pipe. A browse that never opens a pipe leaves the list empty.
class TPipeReaderWatch
{
public:
    explicit TPipeReaderWatch(QStringList Pipes) : FPipes(std::move(Pipes))
    {
        FThread = std::thread([this] {
            while (!FStop) {
                for (const QString &pipe : FPipes) {
                    // Without a reader this open fails at once; with one it releases it.
                    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) {
                        ::close(writer);
                        FOpened = true;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~TPipeReaderWatch()
    {
        FStop = true;
        FThread.join();
    }
    TPipeReaderWatch(const TPipeReaderWatch &) = delete;
    TPipeReaderWatch &operator=(const TPipeReaderWatch &) = delete;

    bool AnyPipeWasOpened() const { return FOpened; }

private:
    const QStringList FPipes;
    std::atomic<bool> FStop = false;
    std::atomic<bool> FOpened = false;
    std::thread FThread;
};

class HostileFolderTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        Main->DataBrowser().TreeViewAdapter()->Clear();
        MainWindowTest::TearDown();
    }

    QString MakePipe(const QString &Name)
    {
        const QString path = Folder + Name;
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
        Pipes << path;
        return path;
    }

    TTreeNode *BranchNode() const
    {
        TTreeViewAdapter &tree = *Main->DataBrowser().TreeViewAdapter();
        for (int i = 0; i < tree.GetCount(nullptr); ++i) {
            const auto *item = dynamic_cast<const TDiscBrowseItem *>(tree.GetChild(nullptr, i)->GetData());
            if (item && QDir(item->GetPath()) == QDir(Folder))
                return tree.GetChild(nullptr, i);
        }
        return nullptr;
    }

    QStringList ChildCaptions(TTreeNode *Node) const
    {
        QStringList captions;
        for (int i = 0; i < Main->DataBrowser().TreeViewAdapter()->GetCount(Node); ++i)
            captions << Main->DataBrowser().TreeViewAdapter()->GetText(
                Main->DataBrowser().TreeViewAdapter()->GetChild(Node, i));
        return captions;
    }

    TTreeNode *ChildCaptioned(TTreeNode *Node, const QString &Caption) const
    {
        for (int i = 0; i < Main->DataBrowser().TreeViewAdapter()->GetCount(Node); ++i)
            if (TTreeNode *child = Main->DataBrowser().TreeViewAdapter()->GetChild(Node, i);
                Main->DataBrowser().TreeViewAdapter()->GetText(child) == Caption)
                return child;
        return nullptr;
    }

    QString Folder = Sandbox.Path() + QStringLiteral("/ward/");
    QStringList Pipes;
};

} // namespace

TEST_F(HostileFolderTest, PipesAndDeviceLinksAreLeftOutAndTheOtherFilesStillShow)
{
    QDir().mkpath(Folder + QStringLiteral("bed 1"));
    // The names every reader of the tree looks at: own files, the patient file, bedside exports.
    for (const char *name : {"pipe.vrl", "Patient.vrl", "export.xml", "notes.txt", "bed 1/Patient.vrl", "bed 1/PATIENT",
                             "bed 1/day.xml", "bed 1/link.url"})
        MakePipe(QString::fromLatin1(name));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Folder + QStringLiteral("zero.vrl")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Folder + QStringLiteral("bed 1/zero.rtf")));
    WriteFileBytes(Folder + QStringLiteral("plot.vrl"), SavedPlotFile(0));
    WriteFileBytes(Folder + QStringLiteral("bed 1/remarks.txt"), "remarks");

    const TPipeReaderWatch watch(Pipes);
    Main->AddBrowserPath(Folder);
    Main->DataBrowser().TreeViewController1()->StartFresh();
    TTreeNode *branch = BranchNode();
    ASSERT_NE(branch, nullptr);
    Main->DataBrowser().TreeViewAdapter()->Expand(branch);
    const QStringList top = ChildCaptions(branch);
    EXPECT_EQ(top.size(), 2) << top.join(QLatin1Char('|')).toStdString();
    TTreeNode *bed = ChildCaptioned(branch, QStringLiteral("bed 1"));
    ASSERT_NE(bed, nullptr) << top.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(top.contains(QStringLiteral("plot")) || top.contains(QStringLiteral("Doe P-1")))
        << top.join(QLatin1Char('|')).toStdString();
    Main->DataBrowser().TreeViewAdapter()->Expand(bed);
    EXPECT_EQ(ChildCaptions(bed), QStringList{QStringLiteral("remarks")});
    EXPECT_FALSE(watch.AnyPipeWasOpened());
    EXPECT_TRUE(UI->Entries.isEmpty()) << UI->Texts().join(QLatin1Char('|')).toStdString();
}
