/*
 * Forwards a reader's public calls to the Do methods that a concrete reader supplies; Browse alone
 * checks the disk first.
 */
#include "core/browse/file_type_reader.h"

#include "core/browse/disc_browse_item.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_system_facade.h"

// Sets only this side of the link; the interpreter keeps its own list of readers.
void TFileTypeReader::SetFileInterprenter(TFileInterprenter *Value) { FFileInterprenter = Value; }

bool TFileTypeReader::Browse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // An item can outlive its file. For a folder the file name is empty, so the folder's path
    // itself is tested.
    if (!FileSystem().GetFileAttributes(BrowseItem->GetPath() + BrowseItem->GetFileName()))
        return false;
    return DoBrowse(BrowseItem, ResultList);
}

bool TFileTypeReader::BrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    return DoBrowseFile(FatherItem, FullFileName, ResultList);
}

// By default the reader sees the name in upper case: "/d/a.txt" arrives as "/D/A.TXT".
bool TFileTypeReader::SupportsExtension(const QString &FullFileName) { return DoSupportsFile(FullFileName); }

bool TFileTypeReader::WantsFolders() { return DoWantsFolders(); }

bool TFileTypeReader::GetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                              TGetDataResultType &ResultType)
{
    return DoGetData(BrowseItem, ResultList, ResultType);
}

QString TFileTypeReader::FileTypeReaderIdentifier() { return DoFileTypeReaderIdentifier(); }
