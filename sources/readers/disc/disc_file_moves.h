#pragma once

#include <QString>
#include <functional>

// File operations of the disc browser that never replace what is already there and never
// leave half a file behind.

// Copies a file through a temporary file renamed into place, reads the copy back and compares
// it with the source; false, with nothing left at Destination, when a step fails, Destination
// already exists or Cancelled answers true (it is asked between pieces of a few MiB). The copy
// keeps the source's permissions and its holes: a sparse file's copy takes no more disk than it.
bool CopyFileVerified(const QString &Source, const QString &Destination, const std::function<bool()> &Cancelled = {});

// Moves a file or folder to Destination, which must not exist: a rename on one file system,
// else a verified copy whose source is removed only afterwards (a folder through
// MoveDirectory). False when nothing moved or the source could not be removed.
bool MoveFileOrFolder(const QString &Source, const QString &Destination);

// Renames in place without ever replacing an existing entry; false when Destination exists or
// the rename failed.
bool RenameWithoutReplacing(const QString &Source, const QString &Destination);

// Whether two paths name the same folder: compared exactly (the disc is case-sensitive) after
// both are made canonical, or cleaned where one does not exist.
bool SameFolder(const QString &A, const QString &B);
