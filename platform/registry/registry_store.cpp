/*
 * Works out which file holds a root's settings and hands out the hive for it. Each call of Hive
 * reads the environment again, so a changed variable leads to a different hive, while those made
 * before stay in the map and references to them stay valid.
 */
#include "platform/registry/registry_store.h"

#include "platform/user_folders/user_folders.h"

#include <QDir>

namespace {

const QString MakerFolder = QStringLiteral("Qyv Zivazazaravaz AB");

QString ConfigHome()
{
    // An unset or empty variable is no absolute path either, so it falls through to the home
    // folder.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configured)) // relative paths are to be ignored
        return configured;
    const QString home = UserHomeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config");
}

} // namespace

QString RootKeyName(HKEY root)
{
    return root == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
}

QString RegistryFileName(HKEY root)
{
    if (root == HKEY_LOCAL_MACHINE) {
        const QString configured = qEnvironmentVariable("VOREL_MACHINE_CONFIG");
        return configured.isEmpty() ? QStringLiteral("/etc/xdg/") + MakerFolder + QStringLiteral("/machine.reg")
                                    : configured;
    }
    const QString config = ConfigHome();
    return config.isEmpty() ? QString() : config + QLatin1Char('/') + MakerFolder + QStringLiteral("/user.reg");
}

TRegistryStore &TRegistryStore::Default()
{
    static TRegistryStore store;
    return store;
}

TRegistryHive &TRegistryStore::Hive(HKEY root)
{
    const QString fileName = RegistryFileName(root);
    // Held over lookup and creation, so two threads asking for the same pair at once get one hive.
    std::lock_guard lock(FMutex);
    auto &hive = FHives[{root, fileName}];
    if (!hive)
        // The user's settings are the user's own; the machine's are everyone's to read.
        hive = std::make_unique<TRegistryHive>(fileName, RootKeyName(root), root == HKEY_CURRENT_USER);
    return *hive;
}
