/*
 * Passes the registry's own typed reader as a member pointer to one shared template, which turns
 * an absent or wrongly typed value into an empty optional, so that a caller picks its fallback
 * with value_or.
 */
#include "shell/settings/settings_reads.h"

#include "platform/registry/registry.h"
#include "shell/shell_log.h"

template <class T>
std::optional<T> TSettingsReads::Read(const QString &Name, T (TRegistry::*Reader)(const QString &) const) const
{
    // Asked before the read so that an absent value stays silent; only a failing read reaches the
    // warning below.
    if (!FRegistry.ValueExists(Name))
        return std::nullopt;
    try {
        // Only ERegistryException is turned into an empty result; another exception passes on to
        // the caller.
        return (FRegistry.*Reader)(Name);
    } catch (const ERegistryException &) {
        qCWarning(lcShell).noquote() << QStringLiteral(
                                            "Setting \"%1\" of key \"%2\" has the wrong type; kept the current value")
                                            .arg(Name, FRegistry.GetCurrentPath());
        return std::nullopt;
    }
}

std::optional<bool> TSettingsReads::Bool(const QString &Name) const { return Read(Name, &TRegistry::ReadBool); }

std::optional<int32_t> TSettingsReads::Integer(const QString &Name) const
{
    return Read(Name, &TRegistry::ReadInteger);
}

std::optional<QString> TSettingsReads::String(const QString &Name) const { return Read(Name, &TRegistry::ReadString); }

std::optional<double> TSettingsReads::Float(const QString &Name) const { return Read(Name, &TRegistry::ReadFloat); }
