#pragma once

class TBrowseItem;

// The kinds of item whose files can be copied, mailed or exported.
bool IsCopyableTreeItem(const TBrowseItem *Item);
