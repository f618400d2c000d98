/*
 * Shows rich-text and text files as browse items and delivers their content. DoGetData rebuilds
 * the full name from the item, lets a TRichTextObject load the bytes and hands that object over to
 * the result list.
 */
#include "sources/readers/files/rich_text_reader.h"

#include "core/browse/browse_saved_files.h"
#include "platform/base/exception.h"
#include "platform/base/ui_services.h"
#include "sources/readers/files/extension_item_list.h"
#include "sources/readers/files/file_item_placement.h"
#include "sources/readers/files/rich_text_object.h"

bool TRichTextReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    auto *item = ResultList.Create<TRichTextFile>(FatherItem);
    PlaceFileItem(*item, FullFileName, DoFileTypeReaderIdentifier());
    return true;
}

bool TRichTextReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // Extracted with its dot, so the comparisons below include it.
    const QString extension = UpperCaseFileExtension(UpperCaseFullFileName);
    return extension == QLatin1String(".RTF") || extension == QLatin1String(".TXT");
}

bool TRichTextReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                TGetDataResultType &ResultType)
{
    auto comment = std::make_unique<TRichTextObject>();
    // Loading reports failure by raising; here that becomes a message and false, with ResultList
    // and ResultType untouched and the comment freed.
    try {
        comment->SetFullFileName(BrowseItem->GetPath() + BrowseItem->GetFileName());
    } catch (const Exception &e) {
        UIServices().ShowMessage(e.Message(), mtError);
        return false;
    }
    // Ownership moves to the list. An empty file still delivers a comment, with no bytes.
    ResultList.push_back(std::move(comment));
    ResultType = gdrtComment;
    return true;
}
