#pragma once

#include "platform/base/tdatetime.h"
#include "platform/registry/registry_exception.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Access to the registry through one open key at a time, under the current user's root unless
// another is set. Key paths are written with backslashes; one that starts with a backslash is
// taken from the root, any other from the open key (or the root when none is open). Key and value
// names compare without regard to letter case and keep the case they were first written with;
// subkeys are listed in name order, values in the order they were created.
//
// Opening for reading never creates a key; opening for writing creates the missing ones. Changes
// to values are saved when the key is closed (by CloseKey, by opening another key, by changing the
// root or at the end of the accessor); creating and deleting keys with CreateKey and DeleteKey
// saves at once. Reading a value as another type than it holds raises ERegistryException.
class TRegistry
{
public:
    explicit TRegistry(TRegistryStore &store = TRegistryStore::Default());
    // Closes the open key; a failure to save is shown through the UI services.
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    HKEY GetRootKey() const { return FRootKey; }
    // Closes the open key first.
    void SetRootKey(HKEY value);
    // The open key's path below the root, with backslashes and no leading one; empty for the root
    // itself and when no key is open.
    QString GetCurrentPath() const { return FCurrentPath.join(QLatin1Char('\\')); }
    bool GetKeyIsOpen() const { return FHive != nullptr; }

    // Answers false, keeping the open key, when the key does not exist and may not be created.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    // Saves the changes; raises ERegistryException when they cannot be saved (the key is closed
    // all the same and the changes are saved with the next close).
    void CloseKey();
    bool CreateKey(const QString &key);
    // Deletes the key with every key below it; false when it does not exist.
    bool DeleteKey(const QString &key);
    bool KeyExists(const QString &key);

    // The operations below act on the open key and raise ERegistryException when none is open.
    bool ValueExists(const QString &name) const;
    TRegDataType GetDataType(const QString &valueName) const; // rdUnknown when missing
    int GetDataSize(const QString &valueName) const;          // -1 when missing
    QStringList GetValueNames() const;
    QStringList GetKeyNames() const;
    bool HasSubKeys() const;
    bool DeleteValue(const QString &name);
    void DeleteAllValues();

    // A missing value reads as an empty text; the other reads raise for a missing value.
    QString ReadString(const QString &name) const;
    void WriteString(const QString &name, const QString &value);
    int32_t ReadInteger(const QString &name) const;
    void WriteInteger(const QString &name, int32_t value);
    // An integer value, any non-zero number being true; written as 0 or 1.
    bool ReadBool(const QString &name) const;
    void WriteBool(const QString &name, bool value);
    // 8 bytes of binary data holding an IEEE double.
    double ReadFloat(const QString &name) const;
    void WriteFloat(const QString &name, double value);
    TDateTime ReadDateTime(const QString &name) const;
    void WriteDateTime(const QString &name, TDateTime value);
    // Binary values and values of types this program does not know.
    QByteArray ReadBinaryData(const QString &name) const;
    void WriteBinaryData(const QString &name, const QByteArray &buffer);

private:
    bool Open(const QString &key, bool canCreate, bool readOnly);
    QStringList ResolvePath(const QString &key) const;
    TRegistryHive &RootHive();
    TRegistryHive &OpenHive() const;
    QString KeyDisplayName(const QStringList &path) const;
    void CheckNewKeyPath(const QStringList &path) const;
    TRegistryValue RequireValue(const QString &name) const;
    double ReadDouble(const QString &name, const QString &expected) const;
    [[noreturn]] void ReadError(const QString &name, const TRegistryValue &value, const QString &expected) const;
    void PutValue(const QString &name, const TRegistryValue &value);
    void Edit(const TRegistryChange &change);

    TRegistryStore &FStore;
    HKEY FRootKey = HKEY_CURRENT_USER;
    TRegistryHive *FHive = nullptr; // of the open key; nullptr when none is open
    QStringList FCurrentPath;
    bool FReadOnly = false;
};
