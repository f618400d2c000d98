#include "core/environment/file_change_stamp.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class FileChangeStampTest : public ::testing::Test
{
protected:
    QString Path(const QString &relative) const { return FDir.filePath(relative); }
    QTemporaryDir FDir;
};

// Gives Name the modification time of a day ago (the change time stays now, as the kernel sets it).
void BackdateModification(const QString &Name)
{
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 86400;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Name).constData(), times, 0), 0);
}

TEST_F(FileChangeStampTest, AFileNobodyWroteForLongIsProvedUnchanged)
{
    // A program of the system, written at its installation.
    const TFileChangeStamp first = TFileChangeStamp::Of("/bin/sh");
    ASSERT_TRUE(first.Exists());
    EXPECT_TRUE(first.ProvesUnchangedAt(TFileChangeStamp::Of("/bin/sh")));
}

TEST_F(FileChangeStampTest, EveryKindOfWriteIsSeen)
{
    struct Case
    {
        const char *Name;
        std::function<void(const QString &)> Write;
    };
    const std::vector<Case> cases = {
        // The same size and the same second: only the tick's rule sees it.
        {"rewritten in place at once", [](const QString &name) { WriteFileBytes(name, "BBBB"); }},
        {"grown", [](const QString &name) { WriteFileBytes(name, "AAAAA"); }},
        {"replaced by a rename, times kept",
         [](const QString &name) {
             WriteFileBytes(name + ".new", "BBBB");
             BackdateModification(name + ".new");
             ASSERT_TRUE(QFile::remove(name));
             ASSERT_TRUE(QFile::rename(name + ".new", name));
             BackdateModification(name);
         }},
        {"removed", [](const QString &name) { ASSERT_TRUE(QFile::remove(name)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = Path(QString::fromLatin1(c.Name));
        WriteFileBytes(name, "AAAA");
        const TFileChangeStamp before = TFileChangeStamp::Of(name);
        c.Write(name);
        EXPECT_FALSE(before.ProvesUnchangedAt(TFileChangeStamp::Of(name)));
    }
}

TEST_F(FileChangeStampTest, AFreshFileOnlyLooksUnchangedUntilItsTickHasPassed)
{
    const QString name = Path("fresh");
    WriteFileBytes(name, "AAAA");
    const TFileChangeStamp first = TFileChangeStamp::Of(name);
    const TFileChangeStamp second = TFileChangeStamp::Of(name);
    EXPECT_TRUE(first.LooksUnchangedAt(second));
    EXPECT_FALSE(first.ProvesUnchangedAt(second));
}

TEST_F(FileChangeStampTest, AMissingFileStaysUnchangedUntilItAppears)
{
    const QString name = Path("later");
    const TFileChangeStamp missing = TFileChangeStamp::Of(name);
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.ProvesUnchangedAt(TFileChangeStamp::Of(name)));
    WriteFileBytes(name, "");
    EXPECT_FALSE(missing.ProvesUnchangedAt(TFileChangeStamp::Of(name)));
}

TEST_F(FileChangeStampTest, TheWatchSeesEveryChangeAndNoneThatIsNot)
{
    TFileChangeWatch watch;
    const QString name = Path("watched");
    WriteFileBytes(name, "AAAA");
    EXPECT_TRUE(watch.ChangedSinceLastRead(name)) << "never read";
    watch.LookBeforeRead(name);
    // Written a moment ago, so its times prove nothing: the first look takes the digest that the
    // read it calls for stands on, and from then on the bytes tell that it is unchanged.
    EXPECT_TRUE(watch.ChangedSinceLastRead(name));
    watch.LookBeforeRead(name);
    EXPECT_FALSE(watch.ChangedSinceLastRead(name));
    EXPECT_FALSE(watch.ChangedSinceLastRead(name));
    // The same size, most likely in the same tick.
    WriteFileBytes(name, "BBBB");
    EXPECT_TRUE(watch.ChangedSinceLastRead(name));
    EXPECT_TRUE(watch.ChangedSinceLastRead(name)) << "not read since";
    watch.LookBeforeRead(name);
    // Read within its tick again: once more the first look's digest, then the bytes tell.
    EXPECT_TRUE(watch.ChangedSinceLastRead(name));
    watch.LookBeforeRead(name);
    EXPECT_FALSE(watch.ChangedSinceLastRead(name));
    EXPECT_TRUE(watch.ChangedSinceLastRead(Path("another"))) << "another name";
}

TEST_F(FileChangeStampTest, ADigestIsTakenOnlyWhenTheStampCannotTell)
{
    struct Case
    {
        const char *Name;
        std::function<void(const QString &)> Change;
        bool Changed;
        int64_t Digests;
    };
    const std::vector<Case> cases = {
        {"grown", [](const QString &name) { WriteFileBytes(name, "AAAAB"); }, true, 0},
        {"shortened", [](const QString &name) { WriteFileBytes(name, "AA"); }, true, 0},
        {"replaced",
         [](const QString &name) {
             WriteFileBytes(name + ".new", "BBBB");
             ASSERT_TRUE(QFile::remove(name));
             ASSERT_TRUE(QFile::rename(name + ".new", name));
         },
         true, 0},
        // Unsettled and alike: one digest, which the look shares with every watch of the file.
        {"untouched", [](const QString &) {}, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = Path(QString::fromLatin1(c.Name));
        WriteFileBytes(name, "AAAA");
        std::vector<TFileChangeWatch> watches(3);
        {
            TFileLook look(name);
            for (TFileChangeWatch &watch : watches) {
                EXPECT_TRUE(watch.ChangedSinceLastRead(look)) << "never read";
                watch.LookBeforeRead(look);
            }
            for (TFileChangeWatch &watch : watches)
                watch.ChangedSinceLastRead(look);
            for (TFileChangeWatch &watch : watches)
                watch.LookBeforeRead(look);
        }
        c.Change(name);
        const int64_t digestsBefore = TFileLook::DigestsTaken();
        TFileLook look(name);
        for (TFileChangeWatch &watch : watches)
            EXPECT_EQ(watch.ChangedSinceLastRead(look), c.Changed);
        EXPECT_LE(TFileLook::DigestsTaken() - digestsBefore, c.Digests);
    }
}

TEST_F(FileChangeStampTest, AFileDatedAheadSettlesByItsChangeTime)
{
    const QString name = Path("dated ahead");
    WriteFileBytes(name, "AAAA");
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += 365 * 86400;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
    // Its change time is now: not settled yet, as any file just written.
    EXPECT_FALSE(TFileChangeStamp::Of(name).IsSettled());
    // A tick after its change time it is, however far ahead its modification time lies: its
    // bytes are digested at most once for the change, not at every look.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(TFileChangeStamp::Of(name).IsSettled());
    TFileChangeWatch watch;
    watch.LookBeforeRead(name);
    const int64_t digestsBefore = TFileLook::DigestsTaken();
    for (int update = 0; update < 10; ++update)
        EXPECT_FALSE(watch.ChangedSinceLastRead(name));
    EXPECT_EQ(TFileLook::DigestsTaken(), digestsBefore);
}

TEST_F(FileChangeStampTest, BeyondTheDigestBoundTheStampAloneDecides)
{
    const QString name = Path("large");
    WriteFileBytes(name, QByteArray(64, 'A'));
    TFileChangeWatch watch(16);
    watch.LookBeforeRead(name);
    const int64_t digestsBefore = TFileLook::DigestsTaken();
    EXPECT_FALSE(watch.ChangedSinceLastRead(name));
    EXPECT_EQ(TFileLook::DigestsTaken(), digestsBefore);
    WriteFileBytes(name, QByteArray(65, 'A'));
    EXPECT_TRUE(watch.ChangedSinceLastRead(name));
}

TEST_F(FileChangeStampTest, TheWatchTrustsTheTimesOfAFileNobodyWroteForLong)
{
    TFileChangeWatch watch;
    watch.LookBeforeRead("/bin/sh");
    EXPECT_FALSE(watch.ChangedSinceLastRead("/bin/sh"));
}

} // namespace
