/*
 * Redirects environment variables into a temporary folder and puts their earlier state back in the
 * destructor, before the FDir member removes the folder.
 */
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <algorithm>

SettingsSandbox::SettingsSandbox()
{
    QDir().mkpath(Home());
    Set("HOME", Home());
    Set("XDG_CONFIG_HOME", ConfigHome());
    Set("XDG_DATA_HOME", DataHome());
    Set("VOREL_MACHINE_CONFIG", MachineConfig());
}

SettingsSandbox::~SettingsSandbox()
{
    for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void SettingsSandbox::Set(const char *name, const std::optional<QString> &value)
{
    const bool saved = std::any_of(FSaved.begin(), FSaved.end(), [name](const auto &s) { return s.first == name; });
    // Saved on the first Set of a name only, or a second would store the sandbox's own value;
    // nullopt marks a variable that was unset, not merely empty.
    if (!saved)
        FSaved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    if (value)
        qputenv(name, QFile::encodeName(*value));
    else
        qunsetenv(name);
}
