#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class TRegistry;

// Reads of the open key for the settings load: a missing value gives nothing, and so does a
// value of another type, which is logged once with its key and name, so that one damaged value
// neither stops the start nor changes the current setting.
class TSettingsReads
{
public:
    explicit TSettingsReads(const TRegistry &Registry) : FRegistry(Registry) {}

    std::optional<bool> Bool(const QString &Name) const;
    std::optional<int32_t> Integer(const QString &Name) const;
    std::optional<QString> String(const QString &Name) const;
    // 8-byte floats and date-times.
    std::optional<double> Float(const QString &Name) const;

private:
    template <class T>
    std::optional<T> Read(const QString &Name, T (TRegistry::*Reader)(const QString &) const) const;

    const TRegistry &FRegistry;
};
