/*
 * Checks that the log creates no file before it is enabled, and then writes UTF-16 text with a CR
 * LF after each entry.
 */
#include "core/environment/log_master.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(TLogMaster, WritesNothingUntilEnabled)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Debug.txt"));
    TLogMaster log(name);
    EXPECT_FALSE(log.GetEnabled());
    log.Log(QStringLiteral("ignored"));
    EXPECT_FALSE(QFile::exists(name));

    log.SetEnabled(true);
    log.Log(QStringLiteral("Aé"));
    log.Log(QStringLiteral("B"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The explicit length keeps the embedded zero bytes: seven UTF-16 units, low byte first, make
    // 14.
    EXPECT_EQ(file.readAll(), QByteArray("A\0\xE9\0\r\0\n\0B\0\r\0\n\0", 14));
    EXPECT_TRUE(TLogMaster().GetFileName().endsWith(QStringLiteral("/Debug.txt")));
}

} // namespace
