#pragma once

#include <QFile>
#include <QString>

// Only regular files are read as files: a named pipe would block the reader until something
// writes to it, and a device such as /dev/zero never ends.

// Whether Name is on disk as something other than a regular file or a folder (a named pipe, a
// device, a socket), also through a symbolic link. A name that is not on disk is not.
bool IsSpecialFile(const QString &Name);

// The message that refuses such a name: Cannot open "<Name>": it is not a file.
QString NotAFileText(const QString &Name);

// Raises EInOutError with NotAFileText unless Name is a regular file (or a link to one).
void RequireRegularFile(const QString &Name);

// Opens File for reading when its name is a regular file (or a link to one), never waiting on a
// pipe or a device in the system's open: false for anything else (NotAFileText says so) or when
// it cannot be opened (File's errorString says why).
bool OpenRegularFileForReading(QFile &File);
