/*
 * Keeps a registry root in memory and brings it together with its file. FRoot is the tree last
 * read with the changes in FPending applied on top, and lookups read it alone. Change alters the
 * tree and queues the change; Refresh and Flush both load a new tree from the file and replay the
 * queue on it, and Flush then writes the result and empties the queue. FStamp tells whether the
 * file differs from the one loaded. The public operations on this state hold FMutex, while Load
 * and CurrentStamp take no lock themselves.
 */
#include "platform/registry/registry_hive.h"

#include "platform/base/owner_only_folder.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/registry/reg_file.h"
#include "platform/registry/registry_exception.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <sys/stat.h>

namespace {

// Saves hold the lock for milliseconds; a lock older than QLockFile's stale time of a process
// that is gone is taken over.
constexpr int LockTimeoutMs = 5000;

} // namespace

// Reads no file: the tree is empty until the first Refresh or a Flush with changes to save.
TRegistryHive::TRegistryHive(QString fileName, QString rootName, bool isPrivate)
    : FFileName(std::move(fileName)), FRootName(std::move(rootName)), FPrivate(isPrivate),
      FRoot(std::make_unique<TRegistryKey>())
{
}

TRegistryHive::TFileStamp TRegistryHive::CurrentStamp() const
{
    struct stat info
    {};
    // Without a file name, or when stat fails for whatever reason, the stamp is the default one
    // and the file counts as missing.
    if (FFileName.isEmpty() || ::stat(QFile::encodeName(FFileName).constData(), &info) != 0)
        return {};
    // Device and inode tell a replaced file from the old one even when size and time agree. The
    // time is one number in nanoseconds: 2 s and 5 ns give 2000000005.
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

TRegistryHive::TLoaded TRegistryHive::Load() const
{
    // The stamp is taken before the file is read. If the file is replaced in between, the stamp is
    // the older one and the next Refresh reads again; the other order would hide the newer file.
    TLoaded loaded{std::make_unique<TRegistryKey>(), CurrentStamp(), QString()};
    // A missing file is no error: it is an empty tree that a later save may write.
    if (!loaded.Stamp.Exists)
        return loaded;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.Error = QStringLiteral("Could not read the settings file \"%1\": %2").arg(FFileName, file.errorString());
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        loaded.Error = QStringLiteral("Could not read the settings file \"%1\": %2").arg(FFileName, file.errorString());
        return loaded;
    }
    const TRegFileReadResult result = ReadRegFile(bytes, FRootName, *loaded.Root);
    if (!result.IsRegFile) {
        // Drops anything the reader may have put into the tree. Error makes Flush refuse to save
        // over the file.
        loaded.Root = std::make_unique<TRegistryKey>();
        loaded.Error = QStringLiteral("The settings file \"%1\" is not a registry file; its settings are not used and "
                                      "it is not overwritten.")
                           .arg(FFileName);
    } else if (result.SkippedLines > 0) {
        // Skipped lines are not in the tree, so the next save writes the file without them.
        qWarning().noquote() << QStringLiteral("%1 line(s) of the settings file \"%2\" were not understood or belong "
                                               "to another root, and are left out.")
                                    .arg(result.SkippedLines)
                                    .arg(FFileName);
    }
    return loaded;
}

void TRegistryHive::Refresh()
{
    QString report;
    {
        std::lock_guard lock(FMutex);
        const TFileStamp now = CurrentStamp();
        // A hive never loaded has the same default stamp as a missing file; FLoaded tells the two
        // apart.
        if (FLoaded && now == FStamp)
            return;
        TLoaded loaded = Load();
        // If the file now says 1 for a value and an unsaved change sets it to 2, the tree shows 2.
        for (const TRegistryChange &change : FPending)
            ApplyChange(*loaded.Root, change);
        FRoot = std::move(loaded.Root);
        FStamp = loaded.Stamp;
        FLoaded = true;
        // A file that cannot be used is reported once per stamp, so again only after it has
        // changed.
        if (!loaded.Error.isEmpty() && FReportedStamp != loaded.Stamp) {
            FReportedStamp = loaded.Stamp;
            report = loaded.Error;
        }
    }
    // Outside the lock: a message box may run an event loop that reaches the registry again.
    if (!report.isEmpty())
        UIServices().ShowMessage(report, mtError);
}

void TRegistryHive::Flush()
{
    std::lock_guard lock(FMutex);
    // Without changes neither the folder nor the lock file is made, so closing a key that was only
    // read leaves the disk alone.
    if (FPending.empty())
        return;
    if (FFileName.isEmpty())
        throw ERegistryException(QStringLiteral("There is no folder for the settings of %1: neither XDG_CONFIG_HOME "
                                                "nor HOME names one.")
                                     .arg(FRootName));
    const QString folder = QFileInfo(FFileName).absolutePath();
    if (!(FPrivate ? MakeOwnerOnlyFolder(folder) : QDir().mkpath(folder)))
        throw ERegistryException(
            QStringLiteral("Could not create the folder \"%1\" for the settings file.").arg(folder));

    // Held until the end of the method, so reading, replaying and writing are one step for other
    // instances. FMutex is held too: other threads wait while the lock is tried.
    QLockFile lockFile(FFileName + QStringLiteral(".lock"));
    if (!lockFile.tryLock(LockTimeoutMs))
        throw ERegistryException(QStringLiteral("Could not lock the settings file \"%1\"%2.")
                                     .arg(FFileName, lockFile.error() == QLockFile::LockFailedError
                                                         ? QStringLiteral(": another program keeps it locked")
                                                         : QString()));

    // Starts from the file as it is under the lock, not from FRoot, which may lack what another
    // instance saved since.
    TLoaded current = Load();
    // Going on would replace the unreadable file with nothing but this instance's changes.
    if (!current.Error.isEmpty())
        throw ERegistryException(current.Error);
    for (const TRegistryChange &change : FPending)
        ApplyChange(*current.Root, change);

    const QByteArray text = WriteRegFile(*current.Root, FRootName);
    // Settings are saved without being asked for: never through a link out of their folder.
    if (const auto failure = SaveWholeFile(
            FFileName, text, FPrivate ? std::optional(OwnerOnlyFilePermissions) : std::nullopt, lrStayInFolder))
        throw ERegistryException(
            QStringLiteral("Could not save the settings file \"%1\": %2").arg(FFileName, *failure));

    // Reached only after a successful save. Each throw above leaves FRoot and FPending as they
    // were, so the next Flush tries the same changes again.
    FRoot = std::move(current.Root);
    FPending.clear();
    // Taken while the lock file is still held, so it describes the file just written and the next
    // Refresh does not read it back.
    FStamp = CurrentStamp();
    FLoaded = true;
}

bool TRegistryHive::HasPendingChanges() const
{
    std::lock_guard lock(FMutex);
    return !FPending.empty();
}

bool TRegistryHive::KeyExists(const QStringList &path) const
{
    std::lock_guard lock(FMutex);
    // An empty path finds the root, which exists even when there is no file.
    return FRoot->Find(path) != nullptr;
}

QStringList TRegistryHive::KeyNames(const QStringList &path) const
{
    std::lock_guard lock(FMutex);
    const TRegistryKey *key = FRoot->Find(path);
    // A missing key gives an empty list, the same as a key without subkeys.
    return key ? key->SubKeyNames() : QStringList();
}

bool TRegistryHive::HasSubKeys(const QStringList &path) const
{
    std::lock_guard lock(FMutex);
    const TRegistryKey *key = FRoot->Find(path);
    return key && key->HasSubKeys();
}

QStringList TRegistryHive::ValueNames(const QStringList &path) const
{
    std::lock_guard lock(FMutex);
    const TRegistryKey *key = FRoot->Find(path);
    return key ? key->ValueNames() : QStringList();
}

std::optional<TRegistryValue> TRegistryHive::Value(const QStringList &path, const QString &name) const
{
    std::lock_guard lock(FMutex);
    const TRegistryKey *key = FRoot->Find(path);
    const TRegistryValue *value = key ? key->FindValue(name) : nullptr;
    if (!value)
        return std::nullopt;
    // A copy, because Refresh and Flush replace the whole tree and a pointer into it would dangle
    // once the mutex is released.
    return *value;
}

bool TRegistryHive::Change(const TRegistryChange &change)
{
    std::lock_guard lock(FMutex);
    // Only changes that alter the tree are queued: setting a value to 5 twice leaves one entry to
    // replay.
    if (!ApplyChange(*FRoot, change))
        return false;
    FPending.push_back(change);
    return true;
}
