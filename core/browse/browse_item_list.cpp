/*
 * Keeps the result of a browse as ordered entries, each a plain pointer with an optional owner
 * beside it. Append settles who owns an item, TakeOwned moves the ownership out while the plain
 * pointers stay listed, and Clear and FreeItems empty the list.
 */
#include "core/browse/browse_item_list.h"

#include <algorithm>

TBrowseItemList::~TBrowseItemList() = default;

TBrowseItem *TBrowseItemList::Append(std::unique_ptr<TBrowseItem> Item, TBrowseItem *Father)
{
    TEntry entry;
    if (Father) {
        entry.Item = Father->AddSon(std::move(Item));
    } else {
        // Read before the move on the next line, which leaves Item null.
        entry.Item = Item.get();
        entry.Owned = std::move(Item);
    }
    FEntries.push_back(std::move(entry));
    return FEntries.back().Item;
}

void TBrowseItemList::AppendReference(TBrowseItem *Item) { FEntries.push_back({Item, nullptr}); }

std::vector<TBrowseItem *> TBrowseItemList::Items() const
{
    std::vector<TBrowseItem *> items;
    items.reserve(FEntries.size());
    for (const TEntry &entry : FEntries)
        items.push_back(entry.Item);
    return items;
}

bool TBrowseItemList::Owns(const TBrowseItem *Item) const
{
    // An item handed over by TakeOwned is still listed but has lost its Owned pointer, so the
    // answer for it is false.
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [Item](const TEntry &entry) { return entry.Owned && entry.Item == Item; });
}

std::vector<std::unique_ptr<TBrowseItem>> TBrowseItemList::TakeOwned()
{
    std::vector<std::unique_ptr<TBrowseItem>> owned;
    for (TEntry &entry : FEntries)
        if (entry.Owned)
            owned.push_back(std::move(entry.Owned));
    return owned;
}

void TBrowseItemList::Clear()
{
    // The entries move to a local first, so the list is already empty while the items are being
    // freed.
    std::vector<TEntry> entries = std::move(FEntries);
    FEntries.clear();
}

void TBrowseItemList::FreeItems()
{
    std::vector<TEntry> entries = std::move(FEntries);
    FEntries.clear();
    for (TEntry &entry : entries) {
        if (entry.Owned)
            entry.Owned.reset();
        else if (TBrowseItem *father = entry.Item->GetFather())
            father->RemoveSon(entry.Item);
    }
}
