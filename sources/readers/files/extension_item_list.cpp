/*
 * Keeps one entry per upper-case extension, found by a linear search. AddExtension creates an
 * entry only when the search fails, so the first file met settles the icon for its whole
 * extension. FindExtension only looks and never creates.
 */
#include "sources/readers/files/extension_item_list.h"

#include "core/browse/file_system_facade.h"
#include "platform/shell/file_icon.h"
#include "platform/shell/image_list.h"

#include <QFileInfo>

QString UpperCaseFileExtension(const QString &FullFileName)
{
    const QString name = QFileInfo(FullFileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot is kept: "scan.jpg" gives ".JPG", and a name such as ".profile" is all extension,
    // ".PROFILE".
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

const TExtensionItem &TExtensionItemList::AddExtension(const QString &FullFileName, const TImageLists &ImageLists)
{
    const QString extension = UpperCaseFileExtension(FullFileName);
    if (const TExtensionItem *found = FindExtension(extension))
        return *found;
    auto item = std::make_unique<TExtensionItem>();
    item->Extension = extension;
    // Shortcuts have no counterpart here (a ".lnk" file is a plain file), so every extension is
    // shown.
    item->Supported = true;
    const QIcon icon = ExtractAssociatedIcon(FullFileName);
    // One index serves all the lists, so they have to be filled in step; the last live list's
    // result is kept. A null icon leaves -1.
    if (!icon.isNull())
        for (const QPointer<TImageList> &list : ImageLists)
            if (list)
                item->ImageIndex = list->Add(icon);
    FItems.push_back(std::move(item));
    // The entry lives on the heap, so this reference stays valid when the vector grows.
    return *FItems.back();
}

int32_t TExtensionItemList::GetImageIndexForExtension(const QString &FullFileName, const TImageLists &ImageLists)
{
    // Checked first, so that a missing file does not settle the icon of its extension.
    if (!FileSystem().GetFileAttributes(FullFileName))
        return -1;
    return AddExtension(FullFileName, ImageLists).ImageIndex;
}

const TExtensionItem *TExtensionItemList::FindExtension(const QString &UpperCaseExtension) const
{
    for (const std::unique_ptr<TExtensionItem> &item : FItems)
        if (item->Extension == UpperCaseExtension)
            return item.get();
    return nullptr;
}
