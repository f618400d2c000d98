/*
 * Gives the browsing and the drop code their shared helpers: finding the group an item stands
 * under, recognising the archive, and pruning a result list while keeping track of who owns each
 * item.
 */
#include "sources/patients/active_patients_browser_items.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <vector>

const TBrowseItem *TopGroupOf(const TBrowseItem *Item)
{
    // A null item gives null.
    while (Item && Item->GetFather())
        Item = Item->GetFather();
    return Item;
}

bool IsArchiveGroup(const TBrowseItem *Item) { return Item && Item->GetIsArchive(); }

void FreeItemsFrom(TBrowseItemList &List, int32_t First, const std::function<bool(TBrowseItem *)> &Drop)
{
    // Only the ownership moves out here; the loop still reads the items from List by index.
    std::vector<std::unique_ptr<TBrowseItem>> owned = List.TakeOwned();
    TBrowseItemList kept;
    for (int32_t i = 0; i < List.Count(); ++i) {
        TBrowseItem *item = List[i];
        const auto held = std::find_if(owned.begin(), owned.end(), [item](const auto &p) { return p.get() == item; });
        // Stays null for an item the list merely refers to.
        std::unique_ptr<TBrowseItem> own = held != owned.end() ? std::move(*held) : nullptr;
        // With First 2, items 0 and 1 are kept without Drop being asked.
        if (i >= First && Drop(item)) {
            // Taken out of its father, the son is freed here; an item of the list goes with own.
            if (!own && item->GetFather())
                item->GetFather()->RemoveSon(item);
            continue;
        }
        if (own)
            kept.Append(std::move(own), nullptr);
        else
            kept.AppendReference(item);
    }
    List = std::move(kept);
}

QString ActivePatientsText(const char *Text) { return QCoreApplication::translate("TActivePatientsBrowser", Text); }
