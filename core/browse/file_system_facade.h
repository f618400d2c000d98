#pragma once

#include <QHash>
#include <QString>
#include <optional>

// The attributes of a file or folder, as far as the data browser asks about them.
struct TFileAttributes
{
    bool Directory = false;
    bool ReadOnly = false;
    bool Hidden = false;
    // A file someone may run (an execute permission bit); never set for a folder.
    bool Executable = false;
};

// Every question the model asks the file system goes through this one door, so that tests can
// make a file read-only or missing without relying on permission bits (which do not stop root).
class IFileSystemFacade
{
public:
    virtual ~IFileSystemFacade() = default;
    // Nothing when the attributes cannot be read (the entry does not exist, say).
    virtual std::optional<TFileAttributes> GetFileAttributes(const QString &path) const = 0;

    // True when the attributes can be read and the read-only attribute is not set.
    bool ExistsAndIsNotReadOnly(const QString &path) const;
    bool FileExists(const QString &path) const;
    bool DirectoryExists(const QString &path) const;
};

// The real file system: an entry is read-only when its owner may not write it, hidden when its
// name starts with a dot, executable when it is a file with any execute permission bit.
class TDiskFileSystem : public IFileSystemFacade
{
public:
    std::optional<TFileAttributes> GetFileAttributes(const QString &path) const override;
};

// The real file system with some answers replaced: entries marked missing do not exist, entries
// given attributes have those. Paths are compared after cleaning ("a/b/" is "a/b").
class TSimulatedFileSystem : public IFileSystemFacade
{
public:
    std::optional<TFileAttributes> GetFileAttributes(const QString &path) const override;

    void SetAttributes(const QString &path, TFileAttributes attributes);
    void SetReadOnly(const QString &path);
    void SetMissing(const QString &path);

private:
    static QString Key(const QString &path);

    TDiskFileSystem FDisk;
    QHash<QString, std::optional<TFileAttributes>> FOverrides;
};

// The process-wide file system; the real one unless a test installed another.
const IFileSystemFacade &FileSystem();

// Installs a file system for as long as the object lives (tests), then restores the previous one.
class TFileSystemOverride
{
public:
    explicit TFileSystemOverride(const IFileSystemFacade &fileSystem);
    ~TFileSystemOverride();
    TFileSystemOverride(const TFileSystemOverride &) = delete;
    TFileSystemOverride &operator=(const TFileSystemOverride &) = delete;

private:
    const IFileSystemFacade *FPrevious;
};
