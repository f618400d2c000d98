/*
 * Holds the registry tree in memory and applies recorded changes to it. A key keeps its values in
 * a vector, in the order they were added, and owns its subkeys in a map under their folded names.
 * Find and CreatePath walk down from a key one path part at a time. ApplyChange carries out a
 * change through them and answers whether the tree is different afterwards, which its caller uses
 * to decide what must be saved.
 */
#include "platform/registry/registry_key.h"

#include <algorithm>

QStringList SplitKeyPath(const QString &path) { return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

std::vector<TRegistryKey::TNamedValue>::const_iterator TRegistryKey::FindValueEntry(const QString &name) const
{
    return std::find_if(FValues.begin(), FValues.end(),
                        [&name](const TNamedValue &v) { return v.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The pointer leads into the vector, so adding or deleting a value can leave it dangling.
const TRegistryValue *TRegistryKey::FindValue(const QString &name) const
{
    const auto it = FindValueEntry(name);
    return it == FValues.end() ? nullptr : &it->Value;
}

QStringList TRegistryKey::ValueNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(FValues.size()));
    for (const TNamedValue &v : FValues)
        names.append(v.Name);
    return names;
}

// A name already present keeps its place and its first spelling: setting "COUNT" after "Count"
// changes the value of "Count".
bool TRegistryKey::SetValue(const QString &name, const TRegistryValue &value)
{
    const auto it = FindValueEntry(name);
    if (it == FValues.end()) {
        FValues.push_back({name, value});
        return true;
    }
    // FindValueEntry gives a const iterator, so its position is used to reach the entry for
    // writing.
    auto &entry = FValues[static_cast<size_t>(it - FValues.begin())];
    if (entry.Value == value)
        return false;
    entry.Value = value;
    return true;
}

bool TRegistryKey::DeleteValue(const QString &name)
{
    const auto it = FindValueEntry(name);
    if (it == FValues.end())
        return false;
    FValues.erase(it);
    return true;
}

bool TRegistryKey::DeleteAllValues()
{
    const bool had = !FValues.empty();
    FValues.clear();
    return had;
}

TRegistryKey *TRegistryKey::FindSubKey(const QString &name) const
{
    const auto it = FSubKeys.find(Folded(name));
    return it == FSubKeys.end() ? nullptr : it->second.get();
}

// An empty path gives this key itself; the first missing part ends the walk.
TRegistryKey *TRegistryKey::Find(const QStringList &path)
{
    TRegistryKey *key = this;
    for (const QString &part : path) {
        key = key->FindSubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

const TRegistryKey *TRegistryKey::Find(const QStringList &path) const
{
    // The other overload changes nothing on its way, and its result becomes const again here.
    return const_cast<TRegistryKey *>(this)->Find(path);
}

QStringList TRegistryKey::SubKeyNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(FSubKeys.size()));
    for (const auto &[folded, key] : FSubKeys)
        names.append(key->Name());
    return names;
}

std::vector<const TRegistryKey *> TRegistryKey::SubKeys() const
{
    std::vector<const TRegistryKey *> keys;
    keys.reserve(FSubKeys.size());
    for (const auto &[folded, key] : FSubKeys)
        keys.push_back(key.get());
    return keys;
}

// Answers the last key and whether any was made. With only Software there, Software\Maker\Data
// makes two keys and answers true; a second call answers false.
std::pair<TRegistryKey *, bool> TRegistryKey::CreatePath(const QStringList &path)
{
    TRegistryKey *key = this;
    bool created = false;
    for (const QString &part : path) {
        // Looking up a missing name inserts an empty slot, which is filled at once.
        auto &slot = key->FSubKeys[Folded(part)];
        if (!slot) {
            slot = std::make_unique<TRegistryKey>(part);
            created = true;
        }
        key = slot.get();
    }
    return {key, created};
}

bool TRegistryKey::DeleteSubKey(const QString &name) { return FSubKeys.erase(Folded(name)) > 0; }

bool ApplyChange(TRegistryKey &root, const TRegistryChange &change)
{
    switch (change.Kind) {
    case TRegistryChange::CreateKey:
        return root.CreatePath(change.Path).second;
    case TRegistryChange::SetValue: {
        // Creates the path if needed, so a replayed value brings back a key that another instance
        // has deleted.
        auto [key, created] = root.CreatePath(change.Path);
        const bool set = key->SetValue(change.Name, change.Value);
        return created || set;
    }
    case TRegistryChange::DeleteValue:
    case TRegistryChange::DeleteAllValues: {
        TRegistryKey *key = root.Find(change.Path);
        // Deleting from a missing key changes nothing and does not create it.
        if (!key)
            return false;
        return change.Kind == TRegistryChange::DeleteValue ? key->DeleteValue(change.Name) : key->DeleteAllValues();
    }
    case TRegistryChange::DeleteKey: {
        if (change.Path.isEmpty())
            return false; // the root itself stays
        // For A\B\C the parent is A\B and C goes with its whole subtree; for A alone the parent
        // path is empty, which finds the root.
        TRegistryKey *parent = root.Find(change.Path.mid(0, change.Path.size() - 1));
        return parent && parent->DeleteSubKey(change.Path.last());
    }
    }
    return false;
}
