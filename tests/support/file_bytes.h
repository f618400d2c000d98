#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The whole file, or "<missing>" when it cannot be read, so that a missing file never compares
// equal to an empty one.
QByteArray ReadFileBytes(const QString &path);

// Writes the file, making its folder first; a failure fails the calling test.
void WriteFileBytes(const QString &path, const QByteArray &bytes);

// Every file and folder below Top (hidden ones too) by its path relative to Top: a file's
// bytes, a folder "<folder>". Two snapshots compare equal when nothing below Top changed.
QMap<QString, QByteArray> FolderTreeBytes(const QString &Top);
