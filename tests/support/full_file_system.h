#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// A small tmpfs of its own, mounted on a temporary folder for the object's lifetime, that a test
// fills to the last page to see what a save does on a full disk. Mounting needs root (CI runs as
// root); where it is refused, RefusedReason says why and the test skips.
class FullFileSystem
{
public:
    explicit FullFileSystem(int Kilobytes = 256);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    // Empty once mounted.
    const QString &RefusedReason() const { return FRefused; }
    QString Path() const { return FDir.path(); }

    // Takes all free space but SpareBytes (rounded up to whole pages); fails the test when the
    // file system did not fill.
    void Fill(qint64 SpareBytes = 0);

private:
    QTemporaryDir FDir;
    QString FRefused;
    bool FMounted = false;
};
