#pragma once

#include "core/browse/file_type_reader.h"
#include "sources/readers/files/extension_item_list.h"

#include <QPointer>

#include "platform/shell/image_list.h"

// The last of the readers: lists every folder of the disc browser and shows any file no other
// reader claimed, with the desktop's icon for its type, opening it with the desktop's default
// handler. Programs are never started from here.
class TWindowsFileReader : public TFileTypeReader
{
public:
    explicit TWindowsFileReader(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TWindowsFileReader"); }

    bool GetAutomaticallyOpenFileFromExtension() const { return FAutomaticallyOpenFileFromExtension; }
    void SetAutomaticallyOpenFileFromExtension(bool Value) { FAutomaticallyOpenFileFromExtension = Value; }
    // The tree's image list the file icons go to; not owned, forgotten when it goes away.
    TImageList *GetImageList() const { return FImageList.data(); }
    void SetImageList(TImageList *Value) { FImageList = Value; }
    const TExtensionItemList &GetExtensionItemList() const { return FExtensionItemList; }

protected:
    // A TFolder or TTopFolder: its entries except hidden ones, each expanded through the file
    // interpreter under the item.
    bool DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList) override;
    // A TUnknownFile with the icon of its extension.
    bool DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList) override;
    // Whether the extension met so far (or met for the first time) is shown.
    bool DoSupportsExtension(const QString &UpperCaseFullFileName) override;
    // The extension's entry, made with the icon of this very file when it is new.
    bool DoSupportsFile(const QString &FullFileName) override;
    // Opens a document (never a program) with the desktop's default handler; no data.
    bool DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoFileTypeReaderIdentifier() override { return {}; }

private:
    TImageLists ImageLists() const { return {FImageList}; }
    // A file with an execute permission or a desktop launcher.
    static bool IsProgram(const QString &FullFileName);

    bool FAutomaticallyOpenFileFromExtension = true;
    QPointer<TImageList> FImageList;
    TExtensionItemList FExtensionItemList;
};
