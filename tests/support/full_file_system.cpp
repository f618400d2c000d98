/*
 * Mounts a size-limited tmpfs over a temporary folder and fills it with page-sized writes until
 * one is refused. The constructor records its outcome in FMounted or FRefused, and Fill writes
 * under the same path either way, so RefusedReason must be checked first.
 */
#include "support/full_file_system.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 FullDiskPageBytes = 4096;

// Writes blocks into a new file until the file system refuses one; answers the errno of that.
int WriteUntilRefused(const QString &FileName, qint64 Limit)
{
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return errno;
    const QByteArray block(FullDiskPageBytes, 'f');
    int error = 0;
    for (qint64 written = 0; written < Limit;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it counts as a full disk.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += n;
    }
    ::close(fd);
    return error;
}

} // namespace

FullFileSystem::FullFileSystem(int Kilobytes)
{
    const QByteArray options = "size=" + QByteArray::number(Kilobytes) + "k,mode=0700";
    if (::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options.constData()) != 0)
        FRefused =
            QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else
        FMounted = true;
}

FullFileSystem::~FullFileSystem()
{
    // MNT_DETACH unhooks the mount even while a file in it is open. FDir is destroyed after this
    // body, so its folder is removed once the mount is gone.
    if (FMounted)
        ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

void FullFileSystem::Fill(qint64 SpareBytes)
{
    const QString spare = Path() + QStringLiteral("/.spare");
    // Rounds up: 1 byte gives 1 page, 4097 give 2, 0 gives none.
    const qint64 sparePages = (SpareBytes + FullDiskPageBytes - 1) / FullDiskPageBytes;
    // The spare file must exist before the filler, to hold its pages until they are released.
    if (sparePages > 0) {
        ASSERT_EQ(WriteUntilRefused(spare, sparePages * FullDiskPageBytes), 0) << "no room for the spare pages";
    }
    EXPECT_EQ(WriteUntilRefused(Path() + QStringLiteral("/.filler"), std::numeric_limits<qint64>::max()), ENOSPC);
    if (sparePages > 0) {
        ASSERT_TRUE(QFile::remove(spare));
    }
}
