// Folders that hold what is no file: named pipes under the names the readers look at and links
// to a device, browsed through the main window's own tree.

#include "core/browse/browse_item.h"
#include "core/browse/browse_patients.h"
#include "core/browse/disc_browse_item.h"
#include "core/browse/tree_view_controller.h"
#include "core/browse/tree_widget_adapter.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "sources/patients/dialogs/depersonalize_dialog.h"
#include "sources/patients/new_patient_file.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/saved_files/saved_files_fixture.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"
#include "support/shell/main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
    Main->DataBrowser().RebuildTree();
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

namespace {

// Every entry below Folder with its bytes; what is no file is read as nothing but its kind.
QMap<QString, QByteArray> Snapshot(const QString &Folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator walk(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        const QString name = QDir(Folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries[name] = "<link to " + info.symLinkTarget().toUtf8() + ">";
        else if (info.isDir())
            entries[name] = "<folder>";
        else if (!info.isFile())
            entries[name] = "<special>";
        else
            entries[name] = ReadFileBytes(info.filePath());
    }
    return entries;
}

// A patient folder of the analyzer given a new identity through the browser's entry and the
// real dialog, answered by typing: in place (the same ID), as a copy, or moved.
class HostileDeidentifyTest : public HostileFolderTest
{
protected:
    enum TMode { InPlace, Copy, Move };

    void SetUp() override
    {
        HostileFolderTest::SetUp();
        // The analyzer's folder naming, so that the same ID is the same folder.
        Main->SetCompatibility(compQYV600);
        Main->DataBrowser().DiscBrowserGeneralPurpose().SetCompatibility(compQYV600);
        Patient = Folder + QStringLiteral("19121212.$12/");
        WriteFileBytes(Patient + QStringLiteral("PATIENT"), NewPatientFileBytes("Svensson", "Karin", "1912121212"));
        WriteFileBytes(Patient + QStringLiteral("plot.vrl"), SavedPlotFile(0));
        WriteFileBytes(Patient + QStringLiteral("notes.txt"), "notes");
    }

    // The IDs name real days, as the dialog asks of a new ID.
    void Deidentify(TMode Mode)
    {
        QTimer::singleShot(0, [Mode] {
            auto *dialog = dynamic_cast<TfrmDepersonalize *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto retype = [](QLineEdit *Edit, const QString &Text) {
                QTest::mouseClick(Edit, Qt::LeftButton);
                QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(Edit, Text);
            };
            if (Mode != InPlace)
                retype(dialog->GetmeditPatientID(), QStringLiteral("6501010987"));
            retype(dialog->GeteditLastName(), QStringLiteral("Anon"));
            retype(dialog->GeteditFirstName(), QStringLiteral("Alex"));
            if (Mode == Copy)
                QTest::mouseClick(dialog->GetcboxCopy(), Qt::LeftButton);
            QTest::mouseClick(dialog->GetbtnOK(), Qt::LeftButton);
            // A refused OK fails the test instead of leaving the dialog waiting.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "OK did not close the dialog";
                dialog->reject();
            }
        });
        TPatient item;
        item.SetPath(Patient);
        item.SetFileName(QStringLiteral("PATIENT"));
        item.SetCaption(QStringLiteral("Svensson 191212-1212"));
        TDeidentifyFileMenuItem entry;
        entry.DeIdentifyEntireFolder = true;
        Main->DataBrowser().DiscBrowserGeneralPurpose().PerformItemAction(&item, &entry);
    }

    QString Patient;
};

} // namespace

TEST_F(HostileDeidentifyTest, AFolderHoldingWhatIsNoFileIsLeftAsItIsAndTheEntryIsNamed)
{
    const struct
    {
        const char *Name;
        bool Pipe;
    } entries[] = {{"x.vrl", true}, {"PATIENT.QYX", true}, {"zero.vrl", false}};
    for (const auto &e : entries)
        for (const TMode mode : {InPlace, Copy, Move}) {
            SCOPED_TRACE(testing::Message() << e.Name << " mode " << mode);
            const QString path = Patient + QString::fromLatin1(e.Name);
            if (e.Pipe)
                MakePipe(QString::fromLatin1("19121212.$12/") + QString::fromLatin1(e.Name));
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
            const auto before = Snapshot(Folder);
            UI->Entries.clear();
            {
                // A pipe that is opened is let go again, so a fault shows as a failure, not a hang.
                const TPipeReaderWatch watch(Pipes);
                Deidentify(mode);
                EXPECT_FALSE(watch.AnyPipeWasOpened());
            }
            EXPECT_EQ(Snapshot(Folder), before) << "the old folder as it was, nothing made beside it";
            ASSERT_EQ(UI->Entries.size(), 2) << UI->Texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(UI->Entries.front().Type, mtError);
            EXPECT_TRUE(UI->Texts().front().contains(path)) << UI->Texts().front().toStdString();
            EXPECT_EQ(UI->Texts().back(), QStringLiteral("Failed to set new personal ID:s."));
            QFile::remove(path);
            Pipes.clear();
        }
}

TEST_F(HostileDeidentifyTest, TheClosingMessageNamesTheFilesWhoseNamesStillHoldTheOldIdentity)
{
    WriteFileBytes(Patient + QStringLiteral("Svensson day 1.txt"), "day 1");
    Deidentify(Copy);
    // The copy is the folder beside the old one, named as the compatibility setting names it.
    QStringList folders = QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.removeOne(QStringLiteral("19121212.$12"));
    ASSERT_EQ(folders.size(), 1) << UI->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(Folder + folders.front() + QStringLiteral("/Svensson day 1.txt")));
    ASSERT_FALSE(UI->Texts().isEmpty());
    EXPECT_TRUE(UI->Texts().back().startsWith(QStringLiteral("New personal ID:s have been set.")));
    EXPECT_TRUE(UI->Texts().back().endsWith(QStringLiteral("These file and folder names still hold the old name or "
                                                           "ID and have not been changed:\r\nSvensson day 1.txt")))
        << UI->Texts().back().toStdString();
}
