#pragma once

#include <QByteArray>
#include <QString>

// The whole file, or "<missing>" when it cannot be read, so that a missing file never compares
// equal to an empty one.
QByteArray ReadFileBytes(const QString &path);

// Writes the file, making its folder first; a failure fails the calling test.
void WriteFileBytes(const QString &path, const QByteArray &bytes);
