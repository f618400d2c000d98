/*
 * Answers questions about files through one replaceable object. FileSystem() returns the installed
 * override or else the real disk, and the three yes-or-no questions are all derived from
 * GetFileAttributes, so an implementation supplies only that. The simulated system looks in its
 * own table first and falls back on the disk.
 */
#include "core/browse/file_system_facade.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Null means that no override is installed. The pointer does not own its target.
const IFileSystemFacade *currentFileSystem = nullptr;

} // namespace

bool IFileSystemFacade::ExistsAndIsNotReadOnly(const QString &path) const
{
    const std::optional<TFileAttributes> attributes = GetFileAttributes(path);
    return attributes && !attributes->ReadOnly;
}

bool IFileSystemFacade::FileExists(const QString &path) const
{
    const std::optional<TFileAttributes> attributes = GetFileAttributes(path);
    return attributes && !attributes->Directory;
}

bool IFileSystemFacade::DirectoryExists(const QString &path) const
{
    const std::optional<TFileAttributes> attributes = GetFileAttributes(path);
    return attributes && attributes->Directory;
}

std::optional<TFileAttributes> TDiskFileSystem::GetFileAttributes(const QString &path) const
{
    // An empty path names no entry and is answered without asking the disk.
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    TFileAttributes attributes;
    attributes.Directory = info.isDir();
    // Only the owner's write bit is looked at, whoever runs the program.
    attributes.ReadOnly = !info.permission(QFileDevice::WriteOwner);
    attributes.Hidden = info.fileName().startsWith(QLatin1Char('.'));
    attributes.Executable =
        !attributes.Directory &&
        (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    return attributes;
}

std::optional<TFileAttributes> TSimulatedFileSystem::GetFileAttributes(const QString &path) const
{
    const auto it = FOverrides.constFind(Key(path));
    // An entry found here may itself be empty, which means "missing"; only a path without an entry
    // goes on to the disk.
    if (it != FOverrides.constEnd())
        return *it;
    return FDisk.GetFileAttributes(path);
}

void TSimulatedFileSystem::SetAttributes(const QString &path, TFileAttributes attributes)
{
    FOverrides.insert(Key(path), attributes);
}

void TSimulatedFileSystem::SetReadOnly(const QString &path)
{
    // The start is the disk's answer, not an earlier override, which is therefore replaced. A path
    // absent from the disk becomes an existing, read-only file.
    TFileAttributes attributes = FDisk.GetFileAttributes(path).value_or(TFileAttributes{});
    attributes.ReadOnly = true;
    SetAttributes(path, attributes);
}

void TSimulatedFileSystem::SetMissing(const QString &path) { FOverrides.insert(Key(path), std::nullopt); }

QString TSimulatedFileSystem::Key(const QString &path) { return QDir::cleanPath(path); }

const IFileSystemFacade &FileSystem()
{
    static const TDiskFileSystem disk;
    return currentFileSystem ? *currentFileSystem : disk;
}

// The given file system must outlive this object. Nested overrides must end in reverse order,
// since each puts back the pointer it found.
TFileSystemOverride::TFileSystemOverride(const IFileSystemFacade &fileSystem) : FPrevious(currentFileSystem)
{
    currentFileSystem = &fileSystem;
}

TFileSystemOverride::~TFileSystemOverride() { currentFileSystem = FPrevious; }
