#pragma once

#include <QString>

class TDiscBrowseItem;

// Gives an item that stands for one file its place: Path (the file's folder, ending with "/"),
// FileName, the reader's identifier and, last, Caption = the item's suitable name.
void PlaceFileItem(TDiscBrowseItem &Item, const QString &FullFileName, const QString &FileTypeIdentifier);
