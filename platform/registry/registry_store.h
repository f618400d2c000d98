#pragma once

#include "platform/registry/registry_hive.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

enum HKEY : uint8_t { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

// "HKEY_CURRENT_USER", as the sections of the root's file name it.
QString RootKeyName(HKEY root);

// Where the file of root is now: the current user's in $XDG_CONFIG_HOME (else ~/.config)
// + "/Qyv Zivazazaravaz AB/user.reg", the local machine's in $VOREL_MACHINE_CONFIG (else
// "/etc/xdg/Qyv Zivazazaravaz AB/machine.reg"). Empty when no folder for it is known.
QString RegistryFileName(HKEY root);

// The registry as one program instance sees it: one hive per root and file. The file name is
// looked up anew on each use, so tests that move the settings folders get fresh hives.
class TRegistryStore
{
public:
    TRegistryStore() = default;
    TRegistryStore(const TRegistryStore &) = delete;
    TRegistryStore &operator=(const TRegistryStore &) = delete;

    // The program's own.
    static TRegistryStore &Default();

    TRegistryHive &Hive(HKEY root);

private:
    std::mutex FMutex;
    std::map<std::pair<HKEY, QString>, std::unique_ptr<TRegistryHive>> FHives;
};
