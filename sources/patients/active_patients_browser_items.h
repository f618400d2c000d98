#pragma once

#include "core/browse/browse_item_list.h"

#include <QString>
#include <functional>

// Helpers the active-patients browser shares between its browsing and its drops.

// The top item above Item (Item itself when it has no father).
const TBrowseItem *TopGroupOf(const TBrowseItem *Item);
// The archive group: marked as archive.
bool IsArchiveGroup(const TBrowseItem *Item);
// Frees the items from index First on that Drop picks (a son leaves its father, an item the
// list holds goes with it); the others stay in order.
void FreeItemsFrom(TBrowseItemList &List, int32_t First, const std::function<bool(TBrowseItem *)> &Drop);
// A text of the browser in the user's language.
QString ActivePatientsText(const char *Text);
