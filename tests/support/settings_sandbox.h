#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <utility>
#include <vector>

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, HOME and VOREL_MACHINE_CONFIG at a temporary folder of
// its own for its lifetime, so that tests running side by side never share settings or data
// folders; the previous values come back at the end. Only the home folder exists at first.
class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();
    SettingsSandbox(const SettingsSandbox &) = delete;
    SettingsSandbox &operator=(const SettingsSandbox &) = delete;

    QString Path() const { return FDir.path(); }
    QString Home() const { return Path() + QStringLiteral("/home"); }
    QString ConfigHome() const { return Path() + QStringLiteral("/config"); }
    QString DataHome() const { return Path() + QStringLiteral("/data"); }
    QString MachineConfig() const { return Path() + QStringLiteral("/machine/machine.reg"); }
    // The current user's registry file.
    QString UserRegistryFile() const { return ConfigHome() + QStringLiteral("/Qyv Zivazazaravaz AB/user.reg"); }

    // Sets (or, with nullopt, removes) one more variable for the sandbox's lifetime.
    void Set(const char *name, const std::optional<QString> &value);

private:
    QTemporaryDir FDir;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> FSaved;
};
