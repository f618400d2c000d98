/*
 * Drives the FTP client against a real local server and checks results on three sides: the return
 * value or observer call, the files on either disk, and the status window. Browsing and the
 * create, rename and delete calls answer directly, while downloads and uploads go on as active
 * sessions and report their end to the observer, so those tests wait with the event loop running.
 * The fixture takes the client singleton before each test and releases it afterwards. Serve must
 * be called before a test uses FServer.
 */
#include "ftp_test_server.h"
#include "sources/exchange/ftp/ftp_status_form.h"
#include "sources/exchange/ftp/win_inet_ftp.h"
#include "support/file_bytes.h"
#include "support/qstring_print.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Finished
{
    QString LocalFile;
    QString RemoteFile;
    bool Success = false;
};

// Records what the client tells, and what the status window shows at each status.
class RecordingObserver : public IWinInetFTPObserver
{
public:
    void DownloadFinished(const QString &localFile, const QString &remoteFile, bool success) override
    {
        Downloads.push_back({localFile, remoteFile, success});
    }
    void UploadFinished(const QString &localFile, const QString &remoteFile, bool success) override
    {
        Uploads.push_back({localFile, remoteFile, success});
    }
    void StatusChanged(const QString &text, bool shown, int percent) override
    {
        (shown ? ShownTexts : HiddenTexts).append(text);
        Percents.push_back(percent);
        // The captions are taken at the moment of each status because the window is no longer
        // visible once the transfer has finished, when a test gets to look.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TfrmFtpStatus *>(widget); dialog && dialog->isVisible())
                WindowCaptions.append(dialog->lblStatus->text());
    }

    std::vector<Finished> Downloads;
    std::vector<Finished> Uploads;
    QStringList ShownTexts;
    QStringList HiddenTexts;
    std::vector<int> Percents;
    QStringList WindowCaptions;
};

// Fills the bytes with i * 7 + i / 251, cut to eight bits. The second term keeps the content from
// repeating every 256 bytes: byte 0 is 0, while byte 256 is 1792 + 1 = 1793, which is cut to 1. A
// block written twice or at the wrong place therefore shows up in a comparison.
QByteArray Pattern(int Size)
{
    QByteArray bytes(Size, Qt::Uninitialized);
    for (int i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

int VisibleStatusWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmFtpStatus *>(widget) && widget->isVisible())
            ++count;
    return count;
}

class WinInetFTP : public testing::Test
{
protected:
    void SetUp() override
    {
        FClient = TWinInetFTP::Instance();
        ASSERT_NE(FClient, nullptr);
        // Registering the same observer twice must count once: the first test expects two "Handle
        // created" texts for two browses, not four.
        FClient->RegisterObserver(&FObserver);
        FClient->RegisterObserver(&FObserver);
    }
    // A new client for each test keeps settings such as the one-second timeout of the last test,
    // and the pointer to this fixture's observer, from reaching the next one.
    void TearDown() override { TWinInetFTP::ReleaseInstance(); }

    // Starts a server (with Options) whose root holds Sub/data.bin, a.txt, "with space.txt" and
    // the empty folder Empty.
    void Serve(const QStringList &Options = {}, int DataSize = 5000)
    {
        FServer = std::make_unique<FtpTestServer>(Options);
        ASSERT_TRUE(FServer->IsRunning()) << "the test FTP server (python3-pyftpdlib) did not start";
        QDir root(FServer->Root());
        ASSERT_TRUE(root.mkpath("Sub") && root.mkpath("Empty") && root.mkpath("Other"));
        WriteFileBytes(root.filePath("Sub/data.bin"), Pattern(DataSize));
        WriteFileBytes(root.filePath("a.txt"), "alpha");
        WriteFileBytes(root.filePath("with space.txt"), "blank");
    }
    bool WaitForDownloads(size_t Count)
    {
        // Counts finished downloads whether they succeeded or not, so callers check Success
        // themselves.
        return WaitUntil([&] { return FObserver.Downloads.size() >= Count; });
    }

    TWinInetFTP *FClient = nullptr;
    RecordingObserver FObserver;
    std::unique_ptr<FtpTestServer> FServer;
    QTemporaryDir FLocal;
};

} // namespace

TEST_F(WinInetFTP, BrowsesAFolderIntoDirectoriesAndFiles)
{
    Serve();
    QStringList directories;
    QStringList files;
    ASSERT_TRUE(FClient->BrowseDir(FServer->Info(), "/", directories, files, false));
    // The order in which the server lists entries is not part of what is tested.
    directories.sort();
    files.sort();
    EXPECT_EQ(directories, (QStringList{"Empty", "Other", "Sub"}));
    EXPECT_EQ(files, (QStringList{"a.txt", "with space.txt"}));

    // The folder is given without slashes this time. The lists are replaced and not added to:
    // directories still held three names from the first call and must now be empty.
    ASSERT_TRUE(FClient->BrowseDir(FServer->Info(), "Sub", directories, files, true));
    EXPECT_TRUE(directories.isEmpty());
    EXPECT_EQ(files, QStringList{"data.bin"});
    EXPECT_TRUE(FClient->GetActiveSessions().empty());
    EXPECT_EQ(VisibleStatusWindows(), 0);
    EXPECT_TRUE(FObserver.ShownTexts.contains("Looking up 127.0.0.1"));
    EXPECT_TRUE(FObserver.ShownTexts.contains("Found 127.0.0.1"));
    EXPECT_TRUE(FObserver.ShownTexts.contains("Connected to the socket"));
    EXPECT_TRUE(FObserver.ShownTexts.contains("Closed the connection"));
    EXPECT_EQ(FObserver.HiddenTexts.count("Handle created"), 2);
    EXPECT_EQ(FObserver.HiddenTexts.count("Handle terminated."), 2);
}

TEST_F(WinInetFTP, BrowsingGivesFalseForWhatCannotBeListed)
{
    Serve();
    QStringList directories;
    QStringList files;
    // An existing but empty folder answers false just like a folder that does not exist, an empty
    // path or a refused login, so the result alone does not tell these apart.
    EXPECT_FALSE(FClient->BrowseDir(FServer->Info(), "/Empty/", directories, files, false));
    EXPECT_FALSE(FClient->BrowseDir(FServer->Info(), "/Missing/", directories, files, false));
    EXPECT_FALSE(FClient->BrowseDir(FServer->Info(), "", directories, files, false));
    TFTPServerInfo wrongPassword = FServer->Info();
    wrongPassword.Password = "wrong";
    EXPECT_FALSE(FClient->BrowseDir(wrongPassword, "/", directories, files, false));
}

TEST_F(WinInetFTP, ADownloadShowsItsProgress)
{
    Serve();
    const QString local = FLocal.filePath("data.bin");
    FClient->GetRemoteFile(FServer->Info(), "/Sub/", "data.bin", local, true);
    // The call returns while the transfer is still under way: the session is listed and its window
    // visible before the test lets any events run.
    ASSERT_EQ(FClient->GetActiveSessions().size(), 1u);
    EXPECT_EQ(VisibleStatusWindows(), 1);
    ASSERT_TRUE(WaitForDownloads(1));
    EXPECT_EQ(FObserver.Downloads[0].LocalFile, local);
    // The observer is given the bare remote name, without the folder, but the full local path.
    EXPECT_EQ(FObserver.Downloads[0].RemoteFile, "data.bin");
    EXPECT_TRUE(FObserver.Downloads[0].Success);
    EXPECT_EQ(ReadFileBytes(local), Pattern(5000));
    EXPECT_TRUE(FObserver.WindowCaptions.contains("Progress 100% (5000/5000)"))
        << qPrintable(FObserver.WindowCaptions.join(" | "));
    EXPECT_NE(std::find(FObserver.Percents.begin(), FObserver.Percents.end(), 100), FObserver.Percents.end());
    EXPECT_TRUE(FClient->GetActiveSessions().empty());
    EXPECT_EQ(VisibleStatusWindows(), 0);
}

TEST_F(WinInetFTP, ADownloadOfUnknownSizeCountsBytesOnly)
{
    // With this option the client learns no total, so the caption shows the bytes received and
    // "unknown" without a percentage.
    Serve({"nosize"});
    const QString local = FLocal.filePath("data.bin");
    FClient->GetRemoteFile(FServer->Info(), "/Sub/", "data.bin", local, true);
    ASSERT_TRUE(WaitForDownloads(1));
    EXPECT_TRUE(FObserver.Downloads[0].Success);
    EXPECT_EQ(ReadFileBytes(local), Pattern(5000));
    EXPECT_TRUE(FObserver.WindowCaptions.contains("Progress (5000/unknown)"))
        << qPrintable(FObserver.WindowCaptions.join(" | "));
}

TEST_F(WinInetFTP, AFailedDownloadLeavesTheLocalFileAsItWas)
{
    Serve();
    const QString local = FLocal.filePath("kept.bin");
    // The content already there must survive a download that fails, so the target may not be
    // emptied or replaced before the data has arrived.
    WriteFileBytes(local, "old content");
    FClient->GetRemoteFile(FServer->Info(), "/Sub/", "missing.bin", local, false);
    ASSERT_TRUE(WaitForDownloads(1));
    EXPECT_FALSE(FObserver.Downloads[0].Success);
    EXPECT_EQ(ReadFileBytes(local), "old content");
    // Hidden files are listed too, so a temporary file left beside the target would be found.
    EXPECT_EQ(QDir(FLocal.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.bin"});
}

TEST_F(WinInetFTP, AnAbortedDownloadLeavesNoPartialFile)
{
    // A megabyte from a slowed server leaves time for the abort to arrive in the middle of the
    // transfer.
    Serve({"slow"}, 1024 * 1024);
    const QString local = FLocal.filePath("data.bin");
    FClient->GetRemoteFile(FServer->Info(), "/Sub/", "data.bin", local, true);
    ASSERT_EQ(FClient->GetActiveSessions().size(), 1u);
    // The byte counters belong to the download session class, hence the cast. The pointer is
    // borrowed from the active session and is used only before the abort.
    const auto *session = dynamic_cast<const TFTPGetFileSessionPro *>(FClient->GetActiveSessions()[0]->Thread.get());
    ASSERT_NE(session, nullptr);
    // Waiting for the first bytes makes sure that data has come in by the time of the abort;
    // otherwise the test would not show that partial content is removed.
    ASSERT_TRUE(WaitUntil([&] { return session->GetbytesDownloaded() > 0; }));
    EXPECT_EQ(session->GetExpectedFileSize(), 1024u * 1024u);
    QElapsedTimer timer;
    timer.start();
    FClient->Abort();
    ASSERT_TRUE(WaitForDownloads(1));
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(FObserver.Downloads[0].Success);
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_TRUE(QDir(FLocal.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WinInetFTP, UploadsWithAndWithoutDeletingTheLocalFile)
{
    Serve();
    struct Case
    {
        const char *Remote;
        bool DeleteLocalFile;
        bool Success;
        bool LocalKept;
    };
    // The last row asks for the local file to be deleted, but the upload goes into a folder that
    // does not exist. The local file must then stay, since deletion depends on success.
    const Case cases[] = {{"/Sub/kept.bin", false, true, true},
                          {"/Sub/moved.bin", true, true, false},
                          {"/Missing/failed.bin", true, false, true}};
    for (const Case &c : cases) {
        const QString local = FLocal.filePath(QFileInfo(c.Remote).fileName());
        WriteFileBytes(local, Pattern(3000));
        // The record grows over all rows, so each round waits for one entry more than there was
        // before it.
        const size_t before = FObserver.Uploads.size();
        FClient->UploadLocalFile(FServer->Info(), local, c.Remote, c.DeleteLocalFile, true);
        ASSERT_TRUE(WaitUntil([&] { return FObserver.Uploads.size() > before; })) << c.Remote;
        // The reference stays valid because no further upload is recorded within this round.
        const Finished &done = FObserver.Uploads.back();
        EXPECT_EQ(done.LocalFile, local);
        EXPECT_EQ(done.RemoteFile, QFileInfo(c.Remote).fileName());
        EXPECT_EQ(done.Success, c.Success) << c.Remote;
        EXPECT_EQ(QFile::exists(local), c.LocalKept) << c.Remote;
        if (c.Success) {
            EXPECT_EQ(ReadFileBytes(FServer->Root() + c.Remote), Pattern(3000)) << c.Remote;
        }
    }
}

TEST_F(WinInetFTP, CreatesRenamesAndDeletesRemoteFoldersAndFiles)
{
    Serve();
    const TFTPServerInfo server = FServer->Info();
    const QDir root(FServer->Root());
    EXPECT_TRUE(FClient->CreateRemoteDirectory(server, "/New", true));
    EXPECT_TRUE(root.exists("New"));
    // Creating a folder that exists already counts as a failure.
    EXPECT_FALSE(FClient->CreateRemoteDirectory(server, "/New", false));
    // Renaming with another folder in the new path moves the file there.
    EXPECT_TRUE(FClient->RenameRemoteFile(server, "/a.txt", "/New/b.txt", false));
    EXPECT_FALSE(root.exists("a.txt"));
    EXPECT_EQ(ReadFileBytes(root.filePath("New/b.txt")), "alpha");
    EXPECT_FALSE(FClient->RenameRemoteFile(server, "/a.txt", "/c.txt", false));
    // The folder still holds b.txt and is refused; the same call succeeds below once the file is
    // gone.
    EXPECT_FALSE(FClient->DeleteRemoteDirectory(server, "/New", false));
    EXPECT_TRUE(FClient->DeleteRemoteFile(server, "/New/b.txt", false));
    EXPECT_FALSE(FClient->DeleteRemoteFile(server, "/New/b.txt", false));
    EXPECT_TRUE(FClient->DeleteRemoteDirectory(server, "/New", false));
    EXPECT_FALSE(root.exists("New"));
    // A line break would send a command of its own.
    EXPECT_FALSE(FClient->DeleteRemoteFile(server, "/with space.txt\r\nRMD /Empty", false));
    // Neither half of the text may have had an effect: the folder named after the line break and
    // the file named before it are both still there.
    EXPECT_TRUE(root.exists("Empty"));
    EXPECT_TRUE(root.exists("with space.txt"));
    EXPECT_TRUE(FClient->DeleteRemoteFile(server, "/with space.txt", false));
    EXPECT_TRUE(FClient->GetActiveSessions().empty());
}

TEST_F(WinInetFTP, ContextsAreTheSmallestFreeNumbers)
{
    // The slowed large file keeps its session active while the one-byte file finishes, which frees
    // a number in between.
    Serve({"slow"}, 512 * 1024);
    WriteFileBytes(QDir(FServer->Root()).filePath("small.bin"), "x");
    FClient->GetRemoteFile(FServer->Info(), "/", "small.bin", FLocal.filePath("small.bin"), false);
    FClient->GetRemoteFile(FServer->Info(), "/Sub/", "data.bin", FLocal.filePath("data.bin"), false);
    // A reference to the client's own list, so the sizes checked further down follow sessions as
    // they end and start.
    const auto &active = FClient->GetActiveSessions();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->Context, 1u);
    EXPECT_EQ(active[1]->Context, 2u);
    ASSERT_TRUE(WaitForDownloads(1));
    EXPECT_EQ(FObserver.Downloads[0].RemoteFile, "small.bin");
    ASSERT_EQ(active.size(), 1u);
    FClient->GetRemoteFile(FServer->Info(), "/", "small.bin", FLocal.filePath("again.bin"), false);
    ASSERT_EQ(active.size(), 2u);
    // The list keeps the order of starting and not that of the numbers: the running session with 2
    // has moved to the front, and the new one behind it takes the freed 1.
    EXPECT_EQ(active[0]->Context, 2u);
    EXPECT_EQ(active[1]->Context, 1u);
    FClient->Abort();
    // The two small files and the aborted large one make three, as an aborted download is reported
    // too.
    EXPECT_TRUE(WaitForDownloads(3));
}

TEST_F(WinInetFTP, ARefusingOrSilentServerEndsWithFalse)
{
    // Listens but sends no greeting. The connection itself succeeds, so only the client's timeout
    // can end the wait.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TFTPServerInfo server;
    server.Server = "127.0.0.1";
    server.ServerPort = silent.serverPort();
    FClient->TimeOutSeconds = 1;
    QStringList directories;
    QStringList files;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(FClient->BrowseDir(server, "/", directories, files, false));
    EXPECT_LT(timer.elapsed(), 15000);
    // With the listener closed the same port refuses connections, which must fail as well and not
    // wait for a reply.
    silent.close();
    EXPECT_FALSE(FClient->CreateRemoteDirectory(server, "/x", false));
    // The blanks make this no valid host name, so the call ends at the lookup, before any
    // connection.
    server.Server = "not a host name";
    EXPECT_FALSE(FClient->CreateRemoteDirectory(server, "/x", false));
}
