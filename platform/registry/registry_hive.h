#pragma once

#include "platform/registry/registry_key.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>
#include <vector>

// One root of the registry, kept in one .reg file, as one program instance sees it: the tree last
// read from the file with this instance's unsaved changes on top.
//
// Two instances share the file without losing each other's work: saving takes a lock file
// beside it, reads the file as it is now, applies only the changes made here (values set and
// deleted, keys created and deleted, in their order) and replaces the file atomically. A change
// to the same value wins for whoever saves last.
class TRegistryHive
{
public:
    // fileName may be empty when no folder for it is known: the root then reads as empty and
    // cannot be saved. A private hive's file and the folders made for it are its owner's alone.
    TRegistryHive(QString fileName, QString rootName, bool isPrivate = false);

    const QString &FileName() const { return FFileName; }
    const QString &RootName() const { return FRootName; }

    // Reads the file again when it was replaced since this instance last looked; unsaved changes
    // stay on top. A file that is no registry file reads as empty and is reported once.
    void Refresh();
    // Saves the unsaved changes; raises ERegistryException when that fails, and they stay unsaved.
    void Flush();
    bool HasPendingChanges() const;

    bool KeyExists(const QStringList &path) const;
    QStringList KeyNames(const QStringList &path) const;
    bool HasSubKeys(const QStringList &path) const;
    QStringList ValueNames(const QStringList &path) const;
    std::optional<TRegistryValue> Value(const QStringList &path, const QString &name) const;

    // Applies change and keeps it for the next save; answers whether the tree changed.
    bool Change(const TRegistryChange &change);

private:
    struct TFileStamp
    {
        bool Exists = false;
        dev_t Device = 0;
        ino_t Inode = 0;
        off_t Size = 0;
        long long MTimeNs = 0;
        bool operator==(const TFileStamp &) const = default;
    };
    struct TLoaded
    {
        std::unique_ptr<TRegistryKey> Root;
        TFileStamp Stamp;
        QString Error; // empty when the file was read (or is missing)
    };

    TFileStamp CurrentStamp() const;
    TLoaded Load() const;

    const QString FFileName;
    const QString FRootName;
    const bool FPrivate;
    mutable std::mutex FMutex;
    std::unique_ptr<TRegistryKey> FRoot;
    bool FLoaded = false;
    TFileStamp FStamp;
    std::optional<TFileStamp> FReportedStamp; // of the unreadable file last reported
    std::vector<TRegistryChange> FPending;
};
