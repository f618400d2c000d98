#include "settings_store_fixture.h"

#include "shell/main/children/child_windows_part.h"
#include "support/file_bytes.h"
#include "support/full_file_system.h"
#include "support/qstring_print.h"

#include <cstring>

// The settings folder on a file system of its own that the test fills before the session ends.
TEST_F(SettingsStoreTest, AtTheEndOfTheSessionOnAFullDiskTheSaveIsReportedAndTheOldFileKept)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const struct
    {
        const char *What;
        qint64 FreeBytes;
        QString Expected; // %1: the settings file
    } cases[] = {
        // The lock file beside it takes the last page; the settings themselves find none.
        {"one page free", 4096, QStringLiteral("Could not save the settings file \"%1\": ") + reason},
        // Not even the lock file can be made.
        {"nothing free", 0, QStringLiteral("Could not lock the settings file \"%1\".")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        FullFileSystem disk;
        if (!disk.RefusedReason().isEmpty())
            GTEST_SKIP() << qPrintable(disk.RefusedReason());
        Sandbox.Set("XDG_CONFIG_HOME", disk.Path() + QStringLiteral("/config"));
        const QString userRegistry = disk.Path() + QStringLiteral("/config/Qyv Zivazazaravaz AB/user.reg");
        MakeMain();
        Store().StoreAllSettings(false);
        const QByteArray stored = ReadFileBytes(userRegistry);
        ASSERT_TRUE(stored.startsWith("Windows Registry Editor")) << stored.constData();
        UI->Entries.clear();

        Main->ChildWindows().ConfigureVideoDriver({QString(), QString(), 7});
        SerieColors[3] = 0x00123456;
        disk.Fill(c.FreeBytes);
        Main->WMEndSession(nullptr);

        EXPECT_TRUE(Main->Frame().GetCloseDone());
        EXPECT_EQ(ReadFileBytes(userRegistry), stored);
        EXPECT_TRUE(UI->Texts().contains(c.Expected.arg(userRegistry))) << UI->Texts().join('|').toStdString();
        Main.reset();
        UI->Entries.clear();
    }
}
