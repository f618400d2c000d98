/*
 * Fills an item's place fields from one full file name.
 */
#include "sources/readers/files/file_item_placement.h"

#include "core/browse/disc_browse_item.h"
#include "platform/base/path_helpers.h"

#include <QFileInfo>

void PlaceFileItem(TDiscBrowseItem &Item, const QString &FullFileName, const QString &FileTypeIdentifier)
{
    const QFileInfo info(FullFileName);
    // The trailing delimiter lets readers rebuild the full name as GetPath() + GetFileName().
    Item.SetPath(IncludeTrailingPathDelimiter(info.path()));
    Item.SetFileName(info.fileName());
    Item.SetFileTypeIdentifier(FileTypeIdentifier);
    Item.SetCaption(Item.GetASuitableName());
}
