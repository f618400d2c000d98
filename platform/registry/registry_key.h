#pragma once

#include "platform/registry/registry_value.h"

#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Keys nest at most this deep, as in the registry this one stands in for; it also bounds the
// recursion over a tree read from a file.
constexpr qsizetype MaxKeyDepth = 512;

// The parts of a key path written with backslashes; empty parts (a leading, trailing or doubled
// backslash) are left out.
QStringList SplitKeyPath(const QString &path);

// A key of the registry tree: named values in the order they were created and subkeys in the
// order of their names. Names compare without regard to letter case and keep the case they were
// first given.
class TRegistryKey
{
public:
    struct TNamedValue
    {
        QString Name;
        TRegistryValue Value;
    };

    explicit TRegistryKey(QString name = QString()) : FName(std::move(name)) {}

    const QString &Name() const { return FName; }

    const std::vector<TNamedValue> &Values() const { return FValues; }
    const TRegistryValue *FindValue(const QString &name) const;
    QStringList ValueNames() const;
    // Each answers whether something changed.
    bool SetValue(const QString &name, const TRegistryValue &value);
    bool DeleteValue(const QString &name);
    bool DeleteAllValues();

    TRegistryKey *FindSubKey(const QString &name) const;
    // The key at path below this one, or nullptr.
    TRegistryKey *Find(const QStringList &path);
    const TRegistryKey *Find(const QStringList &path) const;
    QStringList SubKeyNames() const;
    bool HasSubKeys() const { return !FSubKeys.empty(); }
    // The subkeys in name order.
    std::vector<const TRegistryKey *> SubKeys() const;
    // Creates the missing keys along path; answers the last key and whether any was created.
    std::pair<TRegistryKey *, bool> CreatePath(const QStringList &path);
    // Removes the subkey with all below it.
    bool DeleteSubKey(const QString &name);

private:
    static QString Folded(const QString &name) { return name.toCaseFolded(); }
    std::vector<TNamedValue>::const_iterator FindValueEntry(const QString &name) const;

    QString FName;
    std::vector<TNamedValue> FValues;
    std::map<QString, std::unique_ptr<TRegistryKey>> FSubKeys; // by folded name
};

// One edit of a registry tree, as a program instance made it; the same edits are applied again
// onto a newer copy of the tree read from disk before saving, so that what another instance
// saved meanwhile stays.
struct TRegistryChange
{
    enum TKind : uint8_t { CreateKey, SetValue, DeleteValue, DeleteAllValues, DeleteKey };

    TKind Kind = CreateKey;
    QStringList Path; // below the root
    QString Name;     // of the value
    TRegistryValue Value;
};

// Answers whether the tree changed. Setting a value creates its key; edits of values of a missing
// key and deletions of missing keys change nothing.
bool ApplyChange(TRegistryKey &root, const TRegistryChange &change);
