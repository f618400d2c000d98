#pragma once

class TBrowseItem;
class TMainActions;
class TfrmMain;

// Gives the data browser's actions their handlers: refreshing the tree, adding and removing
// branches, copying, exporting, deleting and renaming items, and the patient folder's entries.
void AttachDataBrowserActions(TfrmMain &Main, TMainActions &Actions);

// The kinds of item whose files can be copied, mailed or exported.
bool IsCopyableTreeItem(const TBrowseItem *Item);
