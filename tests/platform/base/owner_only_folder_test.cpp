/*
 * Checks the mode bits and the return values of MakeOwnerOnlyFolder on real folders in a temporary
 * directory.
 */
#include "platform/base/owner_only_folder.h"

#include "support/file_bytes.h"
#include "support/file_modes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OwnerOnlyFolder, NewFoldersAndTheirNewParentsAreTheOwnersAloneWhateverTheUmask)
{
    QTemporaryDir dir;
    // With a umask of 0 nothing is masked off, so the 0700 below can come only from the function
    // itself; the plain mkdir shows 0777.
    const UmaskScope permissive(0);
    const QString existing = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(existing));
    ASSERT_EQ(ModeBitsOf(existing), mode_t(0777));

    const QString deep = existing + QStringLiteral("/data/patient/");
    ASSERT_TRUE(MakeOwnerOnlyFolder(deep));
    EXPECT_EQ(ModeBitsOf(existing + QStringLiteral("/data")), mode_t(0700));
    EXPECT_EQ(ModeBitsOf(deep), mode_t(0700));
    EXPECT_EQ(ModeBitsOf(existing), mode_t(0777)) << "a folder that was there keeps its bits";
    EXPECT_TRUE(MakeOwnerOnlyFolder(deep)) << "a second call finds it made";
}

TEST(OwnerOnlyFolder, APathThroughARegularFileOrNoPathIsRefused)
{
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath(QStringLiteral("plain")), "x");
    // A file in the middle of the path, a file at its end and an empty path each give false.
    EXPECT_FALSE(MakeOwnerOnlyFolder(dir.filePath(QStringLiteral("plain/inside"))));
    EXPECT_FALSE(MakeOwnerOnlyFolder(dir.filePath(QStringLiteral("plain"))));
    EXPECT_FALSE(MakeOwnerOnlyFolder(QString()));
}
