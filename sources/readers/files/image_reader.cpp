/*
 * Turns picture files, chosen by extension, into browse items. When an item's data is asked for,
 * its full name is rebuilt from path and file name and passed to a callback.
 */
#include "sources/readers/files/image_reader.h"

#include "core/browse/browse_saved_files.h"
#include "sources/readers/files/extension_item_list.h"
#include "sources/readers/files/file_item_placement.h"

#include <QStringList>

bool TImageReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    auto *item = ResultList.Create<TImageFile>(FatherItem);
    PlaceFileItem(*item, FullFileName, DoFileTypeReaderIdentifier());
    return true;
}

bool TImageReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // Entries need the dot and upper case, the form UpperCaseFileExtension returns.
    static const QStringList extensions = {QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".WMF"),
                                           QStringLiteral(".EMF"), QStringLiteral(".ICO"),  QStringLiteral(".BMP")};
    return extensions.contains(UpperCaseFileExtension(UpperCaseFullFileName));
}

bool TImageReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                             TGetDataResultType &ResultType)
{
    Q_UNUSED(ResultList);
    ResultType = gdrtComment;
    // The callback is optional; with or without it the request counts as handled and ResultList
    // stays as it was.
    if (OnOpenImageFileEvent)
        OnOpenImageFileEvent(this, BrowseItem->GetPath() + BrowseItem->GetFileName());
    return true;
}
