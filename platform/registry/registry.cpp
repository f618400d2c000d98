/*
 * Reads and writes values of one open key and creates, deletes and looks up keys, all by way of a
 * TRegistryHive. Opening turns the key text into a path, brings the hive up to date and keeps the
 * hive and path; value calls then pass that path to the hive on each call. Writes go through
 * PutValue or straight to Edit, which checks that the key may be changed and leaves the change
 * unsaved in the hive. CloseKey has the hive save, and so runs before the open key or the root is
 * switched.
 */
#include "platform/registry/registry.h"

#include "platform/base/byte_order.h"
#include "platform/base/ui_services.h"

namespace {

// Names are saved in a file made of lines, so a name that holds a line break or a zero character
// is refused before it reaches the hive.
bool HasLineBreakOrZero(const QString &name)
{
    return name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) || name.contains(QChar(0));
}

QString Describe(const TRegistryValue &value)
{
    switch (value.DataType()) {
    case rdString:
    case rdExpandString:
        return QStringLiteral("a string");
    case rdInteger:
        return QStringLiteral("an integer");
    case rdBinary:
        return QStringLiteral("%1 byte(s) of binary data").arg(value.Data.size());
    case rdUnknown:
        break;
    }
    return QStringLiteral("a value of type %1").arg(value.Type);
}

} // namespace

TRegistry::TRegistry(TRegistryStore &store) : FStore(store) {}

TRegistry::~TRegistry()
{
    // An exception that leaves a destructor ends the program, and the save inside CloseKey can
    // throw.
    try {
        CloseKey();
    } catch (const Exception &e) {
        UIServices().ShowMessage(e.Message(), mtError);
    }
}

void TRegistry::SetRootKey(HKEY value)
{
    // The open key's hive belongs to the old root, so it is closed before the root changes. When
    // the save throws, FRootKey keeps its old value.
    CloseKey();
    FRootKey = value;
}

// With Software\Maker open, "Data" gives Software, Maker, Data and "\Data" gives Data alone. An
// empty text names the open key itself, or the root when none is open.
QStringList TRegistry::ResolvePath(const QString &key) const
{
    const QStringList parts = SplitKeyPath(key);
    if (key.startsWith(QLatin1Char('\\')) || !FHive)
        return parts;
    return FCurrentPath + parts;
}

// An open key's hive is the hive of FRootKey, since SetRootKey closes the key first; the store is
// asked only when no key is open.
TRegistryHive &TRegistry::RootHive() { return FHive ? *FHive : FStore.Hive(FRootKey); }

TRegistryHive &TRegistry::OpenHive() const
{
    if (!FHive)
        throw ERegistryException(QStringLiteral("No registry key is open."));
    return *FHive;
}

QString TRegistry::KeyDisplayName(const QStringList &path) const
{
    return (QStringList(RootKeyName(FRootKey)) + path).join(QLatin1Char('\\'));
}

// Checks the full path from the root, for keys about to be created. A path of exactly MaxKeyDepth
// parts still passes.
void TRegistry::CheckNewKeyPath(const QStringList &path) const
{
    if (path.size() > MaxKeyDepth)
        throw ERegistryException(QStringLiteral("The registry key %1 would nest too deep.").arg(KeyDisplayName(path)));
    for (const QString &part : path)
        if (HasLineBreakOrZero(part))
            throw ERegistryException(QStringLiteral("\"%1\" is not a valid registry key name.").arg(part));
}

// Everything that can refuse the new key comes before CloseKey, so a refusal leaves the old key
// open. If the save in CloseKey throws, no key is open afterwards.
bool TRegistry::Open(const QString &key, bool canCreate, bool readOnly)
{
    // Resolved before CloseKey, which clears the FCurrentPath that relative keys start from.
    const QStringList path = ResolvePath(key);
    TRegistryHive &hive = RootHive();
    hive.Refresh();
    const bool exists = hive.KeyExists(path);
    if (!exists && !canCreate)
        return false;
    if (!exists)
        CheckNewKeyPath(path);
    CloseKey();
    // Queued after the old key's save, so the new key reaches the file with the next save.
    if (!exists)
        hive.Change({TRegistryChange::CreateKey, path, {}, {}});
    FHive = &hive;
    FCurrentPath = path;
    FReadOnly = readOnly;
    return true;
}

bool TRegistry::OpenKey(const QString &key, bool canCreate) { return Open(key, canCreate, false); }

bool TRegistry::OpenKeyReadOnly(const QString &key) { return Open(key, false, true); }

void TRegistry::CloseKey()
{
    // The members are cleared before the save, so that a throwing Flush finds the accessor already
    // closed. The unsaved changes are kept by the hive, not here.
    TRegistryHive *hive = FHive;
    FHive = nullptr;
    FCurrentPath.clear();
    FReadOnly = false;
    if (hive)
        hive->Flush();
}

// Answers true for an existing key as well. The save also writes value changes still waiting in
// the same hive, and the open key stays open.
bool TRegistry::CreateKey(const QString &key)
{
    const QStringList path = ResolvePath(key);
    CheckNewKeyPath(path);
    TRegistryHive &hive = RootHive();
    hive.Refresh();
    hive.Change({TRegistryChange::CreateKey, path, {}, {}});
    hive.Flush();
    return true;
}

bool TRegistry::DeleteKey(const QString &key)
{
    const QStringList path = ResolvePath(key);
    TRegistryHive &hive = RootHive();
    hive.Refresh();
    // Change answers false for a missing key and for the root itself, and then nothing is saved.
    // Deleting the open key leaves it open here: reads then find nothing and Edit raises.
    if (!hive.Change({TRegistryChange::DeleteKey, path, {}, {}}))
        return false;
    hive.Flush();
    return true;
}

bool TRegistry::KeyExists(const QString &key)
{
    TRegistryHive &hive = RootHive();
    // Picks up what another instance has saved. The value reads below do not do this; they see the
    // tree as of the hive's last refresh or save.
    hive.Refresh();
    return hive.KeyExists(ResolvePath(key));
}

bool TRegistry::ValueExists(const QString &name) const { return OpenHive().Value(FCurrentPath, name).has_value(); }

// rdUnknown stands both for a missing value and for one of an unknown type; ValueExists tells them
// apart.
TRegDataType TRegistry::GetDataType(const QString &valueName) const
{
    const auto value = OpenHive().Value(FCurrentPath, valueName);
    return value ? value->DataType() : rdUnknown;
}

int TRegistry::GetDataSize(const QString &valueName) const
{
    const auto value = OpenHive().Value(FCurrentPath, valueName);
    // An existing value without data gives 0, a missing one -1.
    return value ? static_cast<int>(value->Data.size()) : -1;
}

QStringList TRegistry::GetValueNames() const { return OpenHive().ValueNames(FCurrentPath); }

QStringList TRegistry::GetKeyNames() const { return OpenHive().KeyNames(FCurrentPath); }

bool TRegistry::HasSubKeys() const { return OpenHive().HasSubKeys(FCurrentPath); }

// Every value change passes through here. The key must still exist, because the hive would create
// a missing path again when it sets a value.
void TRegistry::Edit(const TRegistryChange &change)
{
    TRegistryHive &hive = OpenHive();
    if (FReadOnly)
        throw ERegistryException(
            QStringLiteral("The registry key %1 is open for reading only.").arg(KeyDisplayName(FCurrentPath)));
    // As with a deleted key's handle, writes do not bring it back.
    if (!hive.KeyExists(FCurrentPath))
        throw ERegistryException(
            QStringLiteral("The registry key %1 no longer exists.").arg(KeyDisplayName(FCurrentPath)));
    // The answer is not needed: a change that alters nothing, such as writing an equal value, is
    // not queued.
    hive.Change(change);
}

bool TRegistry::DeleteValue(const QString &name)
{
    // A missing value answers false even when the key is open for reading only; an existing one
    // then raises in Edit.
    if (!ValueExists(name))
        return false;
    Edit({TRegistryChange::DeleteValue, FCurrentPath, name, {}});
    return true;
}

void TRegistry::DeleteAllValues() { Edit({TRegistryChange::DeleteAllValues, FCurrentPath, {}, {}}); }

void TRegistry::PutValue(const QString &name, const TRegistryValue &value)
{
    if (HasLineBreakOrZero(name))
        throw ERegistryException(QStringLiteral("\"%1\" is not a valid registry value name.").arg(name));
    Edit({TRegistryChange::SetValue, FCurrentPath, name, value});
}

TRegistryValue TRegistry::RequireValue(const QString &name) const
{
    auto value = OpenHive().Value(FCurrentPath, name);
    if (!value)
        throw ERegistryException(
            QStringLiteral("The registry value \"%1\" does not exist in %2.").arg(name, KeyDisplayName(FCurrentPath)));
    return *value;
}

// Does not return, and callers rely on that: ReadString and ReadInteger dereference their optional
// right after the check.
void TRegistry::ReadError(const QString &name, const TRegistryValue &value, const QString &expected) const
{
    throw ERegistryException(QStringLiteral("The registry value \"%1\" in %2 is %3, not %4.")
                                 .arg(name, KeyDisplayName(FCurrentPath), Describe(value), expected));
}

QString TRegistry::ReadString(const QString &name) const
{
    const auto value = OpenHive().Value(FCurrentPath, name);
    if (!value)
        return QString();
    const auto text = value->Text();
    if (!text)
        ReadError(name, *value, QStringLiteral("a string"));
    return *text;
}

void TRegistry::WriteString(const QString &name, const QString &value)
{
    PutValue(name, TRegistryValue::FromString(value));
}

int32_t TRegistry::ReadInteger(const QString &name) const
{
    const TRegistryValue value = RequireValue(name);
    const auto number = value.Integer();
    if (!number)
        ReadError(name, value, QStringLiteral("an integer"));
    return *number;
}

void TRegistry::WriteInteger(const QString &name, int32_t value) { PutValue(name, TRegistryValue::FromInteger(value)); }

bool TRegistry::ReadBool(const QString &name) const { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const QString &name, bool value) { WriteInteger(name, value ? 1 : 0); }

// The size is checked before the bytes are decoded, since shorter data would be read past its end.
// The text in expected only serves the error message.
double TRegistry::ReadDouble(const QString &name, const QString &expected) const
{
    const TRegistryValue value = RequireValue(name);
    if (value.Type != REG_BINARY || value.Data.size() != sizeof(double))
        ReadError(name, value, expected);
    return ReadLittleEndian<double>(value.Data.constData());
}

double TRegistry::ReadFloat(const QString &name) const
{
    return ReadDouble(name, QStringLiteral("an 8-byte floating-point number"));
}

void TRegistry::WriteFloat(const QString &name, double value)
{
    // The byte order is fixed, whatever the machine: 1.0 is stored as 00 00 00 00 00 00 f0 3f.
    QByteArray bytes;
    AppendLittleEndian<double>(bytes, value);
    WriteBinaryData(name, bytes);
}

TDateTime TRegistry::ReadDateTime(const QString &name) const
{
    return ReadDouble(name, QStringLiteral("an 8-byte date and time"));
}

// Stored just as WriteFloat does, so nothing in the value marks it as a date.
void TRegistry::WriteDateTime(const QString &name, TDateTime value) { WriteFloat(name, value); }

QByteArray TRegistry::ReadBinaryData(const QString &name) const
{
    const TRegistryValue value = RequireValue(name);
    // Data of an unknown type is handed out as raw bytes; strings and integers are refused.
    if (value.DataType() != rdBinary && value.DataType() != rdUnknown)
        ReadError(name, value, QStringLiteral("binary data"));
    return value.Data;
}

// The value becomes what FromBinary makes of the bytes; the type of a value it replaces is not
// kept.
void TRegistry::WriteBinaryData(const QString &name, const QByteArray &buffer)
{
    PutValue(name, TRegistryValue::FromBinary(buffer));
}
