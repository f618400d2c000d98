#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/shell/image_list.h"

// The upper-cased extension of a file's name: from the name's last "." on ("a.tar.gz" gives
// ".GZ"); empty for a name without ".". Dots in the folders do not count.
QString UpperCaseFileExtension(const QString &FullFileName);

// What the desktop says about one extension: its icon's place in the image lists (-1 when it
// has none) and whether files of it are shown.
struct TExtensionItem
{
    QString Extension;
    int32_t ImageIndex = -1;
    bool Supported = true;
};

// The image lists an icon is added to; a list that went away is passed over.
using TImageLists = std::vector<QPointer<TImageList>>;

// One entry per extension, decided by the first file of that extension met and kept for the
// list's life, so that the desktop is asked once per extension.
class TExtensionItemList
{
public:
    // The entry of the file's extension; on first use made with the icon of this very file,
    // added to each of ImageLists.
    const TExtensionItem &AddExtension(const QString &FullFileName, const TImageLists &ImageLists);
    // -1 when the file does not exist, else the ImageIndex of AddExtension.
    int32_t GetImageIndexForExtension(const QString &FullFileName, const TImageLists &ImageLists);
    // The entry of an upper-cased extension, or nullptr when none was made yet.
    const TExtensionItem *FindExtension(const QString &UpperCaseExtension) const;
    int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TExtensionItem>> FItems;
};
