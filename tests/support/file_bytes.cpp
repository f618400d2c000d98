/*
 * Handles test files by their whole content, with marker texts where there are no bytes to give.
 */
#include "file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT returns from this function only; the caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size()) << qPrintable(path);
}

QMap<QString, QByteArray> FolderTreeBytes(const QString &Top)
{
    QMap<QString, QByteArray> entries;
    // Without FollowSymlinks the walk does not descend into linked folders, so a circular link
    // cannot keep it going.
    QDirIterator walk(Top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        entries[QDir(Top).relativeFilePath(info.filePath())] =
            info.isDir() ? QByteArray("<folder>") : ReadFileBytes(info.filePath());
    }
    return entries;
}
