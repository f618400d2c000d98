/*
 * Checks how a browser moves a file or folder to the trash: the question it asks, what happens on
 * yes and no, and what is left on disk. The fixture points the data folder at a sandbox and
 * installs a user interface that records questions and returns queued answers. A test therefore
 * queues its answer before it calls DeleteToRecycleBin, then compares the trash folder and the
 * recorded entries. Where the platform can't move files to the trash the tests are skipped.
 */
#include "browser_test_support.h"

#include "platform/base/ui_services.h"
#include "support/file_bytes.h"
#include "support/settings_sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// A sandboxed data folder (the trash lives in it), a folder to delete from, a recording user
// interface and a browser.
struct TrashFixture : ::testing::Test
{
    // The order matters: the folders must exist before the probe is written, and the probe must be
    // gone from the trash before a test counts what is there. A skip leaves UI and Browser null,
    // which does no harm because GoogleTest then doesn't run the test body, though it still runs
    // TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Sandbox.DataHome()));
        Folder = Sandbox.DataHome() + "/work";
        ASSERT_TRUE(QDir().mkpath(Folder));
        // The desktop's trash may be out of reach (another file system, no trash support).
        const QString probe = Folder + "/probe";
        WriteFileBytes(probe, "data");
        QFile probeFile(probe);
        if (!probeFile.moveToTrash())
            GTEST_SKIP() << "moving files to the trash is not available here";
        // Removes the trashed probe, or its name would turn up in TrashedNames beside the file
        // under test.
        QDir(Sandbox.DataHome() + "/Trash").removeRecursively();

        auto ui = std::make_unique<RecordingUIServices>();
        // The pointer is taken before the move, since ui is null afterwards.
        UI = ui.get();
        SetUIServices(std::move(ui));
        Browser = new TTestBrowser(&Owner);
    }
    void TearDown() override { SetUIServices(nullptr); }

    // The desktop trash keeps the items themselves under files, apart from its own records about
    // them. A trash folder that doesn't exist yet gives an empty list.
    QStringList TrashedNames() const
    {
        return QDir(Sandbox.DataHome() + "/Trash/files").entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    // Declared first, so it is set up before the other members and outlives them.
    SettingsSandbox Sandbox;
    QString Folder;
    RecordingUIServices *UI = nullptr;
    QObject Owner;
    TTestBrowser *Browser = nullptr;
};

} // namespace

TEST_F(TrashFixture, AConfirmedFileGoesToTheTrash)
{
    const QString path = Folder + "/Glucose.vrl";
    WriteFileBytes(path, "data");
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Browser->DeleteToRecycleBin(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(TrashedNames(), QStringList({"Glucose.vrl"}));
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text, "Are you sure you want to move \"Glucose.vrl\" to the trash?");
    EXPECT_EQ(UI->Entries[0].Type, mtConfirmation);
    EXPECT_EQ(UI->Entries[0].Buttons, Buttons({mbYes, mbNo}));
    EXPECT_EQ(UI->HourglassCount, 1);
    // One hourglass was shown and the depth is back at zero, so it was also taken down again.
    EXPECT_EQ(UI->HourglassDepth, 0);
}

TEST_F(TrashFixture, AConfirmedFolderGoesToTheTrashWithItsContents)
{
    const QString path = Folder + "/Smith";
    ASSERT_TRUE(QDir().mkpath(path));
    WriteFileBytes(path + "/a.txt", "data");
    UI->QueueAnswer(mrYes);
    EXPECT_TRUE(Browser->DeleteToRecycleBin(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(TrashedNames(), QStringList({"Smith"}));
    // The folder moves as a whole, and its contents keep their place below it.
    EXPECT_TRUE(QFileInfo::exists(Sandbox.DataHome() + "/Trash/files/Smith/a.txt"));
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text,
              "Are you sure you want to move the folder \"Smith\" and all its contents to the trash?");
}

TEST_F(TrashFixture, ADeclinedDeletionLeavesTheFile)
{
    const QString path = Folder + "/keep.txt";
    WriteFileBytes(path, "data");
    UI->QueueAnswer(mrNo);
    EXPECT_FALSE(Browser->DeleteToRecycleBin(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(TrashedNames().isEmpty());
    EXPECT_EQ(UI->Entries.size(), 1);
}

// No answer is queued here, because the path is checked before the question would be asked.
TEST_F(TrashFixture, AMissingPathIsNotDeletedAndNothingIsAsked)
{
    EXPECT_FALSE(Browser->DeleteToRecycleBin(Folder + "/gone.txt"));
    EXPECT_TRUE(UI->Entries.isEmpty());
}
