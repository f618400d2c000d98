#pragma once

#include "core/browse/browse_item.h"

#include <memory>
#include <utility>
#include <vector>

// The items a browse delivers, in order. An item made with a father belongs to that father (it
// is one of its sons); an item made without one (a top item) belongs to the list until someone
// takes it with TakeOwned.
class TBrowseItemList
{
public:
    TBrowseItemList() = default;
    TBrowseItemList(const TBrowseItemList &) = delete;
    TBrowseItemList &operator=(const TBrowseItemList &) = delete;
    TBrowseItemList(TBrowseItemList &&) = default;
    TBrowseItemList &operator=(TBrowseItemList &&) = default;
    ~TBrowseItemList();

    // Makes a new item of kind T as a son of Father (or a top item held by the list when Father
    // is nullptr) and appends it: what "created with Father as father and appended" means.
    template <typename T>
    T *Create(TBrowseItem *Father)
    {
        auto item = std::make_unique<T>();
        T *raw = item.get();
        Append(std::move(item), Father);
        return raw;
    }
    // Appends Item as a son of Father, or held by the list when Father is nullptr.
    TBrowseItem *Append(std::unique_ptr<TBrowseItem> Item, TBrowseItem *Father);
    // Appends an item that already has its owner (a son of some item, or a top item held
    // elsewhere); the list does not own it.
    void AppendReference(TBrowseItem *Item);

    int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    TBrowseItem *operator[](int32_t Index) const { return FEntries.at(static_cast<size_t>(Index)).Item; }
    // The items in order.
    std::vector<TBrowseItem *> Items() const;
    // Whether the list holds the item itself (the father owns it otherwise).
    bool Owns(const TBrowseItem *Item) const;

    // Hands over the items the list holds, in order; the list keeps them as references.
    std::vector<std::unique_ptr<TBrowseItem>> TakeOwned();
    // Forgets every entry; the items the list holds are freed, sons stay with their fathers.
    void Clear();
    // Frees every item, in order, and empties the list: a son is taken out of its father's Sons
    // (which frees it); an item without father is freed only when the list holds it.
    void FreeItems();

private:
    struct TEntry
    {
        TBrowseItem *Item = nullptr;
        std::unique_ptr<TBrowseItem> Owned;
    };
    std::vector<TEntry> FEntries;
};

// Sons made only to be read: they leave their father again when this goes, however the read
// ends.
class TTemporaryBrowseItems
{
public:
    TTemporaryBrowseItems() = default;
    TTemporaryBrowseItems(const TTemporaryBrowseItems &) = delete;
    TTemporaryBrowseItems &operator=(const TTemporaryBrowseItems &) = delete;
    ~TTemporaryBrowseItems() { List.FreeItems(); }
    TBrowseItemList List;
};
