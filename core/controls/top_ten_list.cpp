/*
 * Keeps a list of strings, newest first, and copies it to and from numbered registry values.
 * Loading goes through AddToList, so stored entries obey the same rule against duplicates as new
 * ones. The length limit is applied on loading and saving, not on adding, so the list in memory
 * can grow past FMaxItems.
 */
#include "core/controls/top_ten_list.h"

#include "platform/registry/registry.h"

namespace {

QString ItemName(int32_t number) { return QStringLiteral("Item") + QString::number(number); }

bool IsText(TRegDataType type) { return type == rdString || type == rdExpandString; }

} // namespace

TTopTenList::TTopTenList(QObject *parent) : QObject(parent) {}

void TTopTenList::AddToList(const QString &NewItem)
{
    RemoveItem(NewItem);
    FCurrentList.prepend(NewItem);
}

void TTopTenList::RemoveItem(const QString &ItemToRemove)
{
    FCurrentList.removeIf([&](const QString &entry) { return entry.compare(ItemToRemove, Qt::CaseInsensitive) == 0; });
}

void TTopTenList::ClearCurrentList() { FCurrentList.clear(); }

void TTopTenList::LoadListFromRegistry()
{
    TRegistry registry;
    if (registry.OpenKeyReadOnly(FRegistryKey)) {
        // Counts down because AddToList puts each entry on top: with Item1 = a and Item2 = b, b
        // goes in first and the result is a, b.
        for (int32_t n = FMaxItems; n >= 1; --n) {
            // A value of another type is passed over rather than stopping the load.
            if (!IsText(registry.GetDataType(ItemName(n))))
                continue;
            const QString item = registry.ReadString(ItemName(n));
            if (!item.isEmpty())
                AddToList(item);
        }
    }
    // A negative limit is taken as 0; otherwise the loop would go on removing from an empty list.
    while (FCurrentList.size() > std::max(FMaxItems, 0))
        FCurrentList.removeLast();
}

void TTopTenList::SaveListToRegistry()
{
    TRegistry registry;
    if (!registry.OpenKey(FRegistryKey, true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(FRegistryKey));
    // Slots past the end of the list are deleted, so old entries do not return on the next load:
    // with 3 entries and a limit of 10, Item4 to Item10 go.
    for (int32_t i = 1; i <= FMaxItems; ++i) {
        if (i <= FCurrentList.size())
            registry.WriteString(ItemName(i), FCurrentList[i - 1]);
        else if (registry.ValueExists(ItemName(i)))
            registry.DeleteValue(ItemName(i));
    }
    registry.CloseKey();
}
