#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>

// A most-recently-used list kept in the current user's registry as "Item1" (the newest) to
// "Item" + MaxItems.
class TTopTenList : public QObject
{
public:
    explicit TTopTenList(QObject *parent = nullptr);

    const QStringList &GetCurrentList() const { return FCurrentList; }
    void SetCurrentList(const QStringList &value) { FCurrentList = value; }
    int32_t GetMaxItems() const { return FMaxItems; }
    void SetMaxItems(int32_t value) { FMaxItems = value; }
    const QString &GetRegistryKey() const { return FRegistryKey; }
    void SetRegistryKey(const QString &value) { FRegistryKey = value; }

    // Moves the item to the top, in its new letter case.
    void AddToList(const QString &NewItem);
    // Every entry equal to it without regard to letter case.
    void RemoveItem(const QString &ItemToRemove);
    void ClearCurrentList();
    // Adds the stored entries above the present ones, then keeps the first MaxItems; a missing
    // key only cuts the list.
    void LoadListFromRegistry();
    // Raises ERegistryException when the key cannot be written.
    void SaveListToRegistry();
    void Assign(const TTopTenList &Source) { FCurrentList = Source.FCurrentList; }

private:
    QStringList FCurrentList;
    int32_t FMaxItems = 10;
    QString FRegistryKey;
};
