/*
 * Lists folders and shows files by the icon of their extension. DoBrowse passes each visible entry
 * to the file interpreter, while DoBrowseFile makes the item for a single entry. Both
 * DoSupportsFile and DoBrowseFile can create an extension's entry in the shared
 * FExtensionItemList, and whichever meets the extension first settles its icon. DoGetData opens a
 * document on the desktop instead of returning data.
 */
#include "sources/readers/files/windows_file_reader.h"

#include "core/browse/browse_folders.h"
#include "core/browse/browse_saved_files.h"
#include "core/browse/file_interprenter.h"
#include "core/browse/file_system_facade.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/shell/image_list.h"
#include "platform/shell/open_document.h"
#include "sources/readers/files/file_item_placement.h"

#include <QDir>
#include <QFileInfo>

TWindowsFileReader::TWindowsFileReader(QObject *Owner) : TFileTypeReader(Owner) { SetPriorityLevel(255); }

bool TWindowsFileReader::DoBrowse(TDiscBrowseItem *BrowseItem, TBrowseItemList &ResultList)
{
    // Other kinds of item are refused, and ResultList stays as it was.
    if (!dynamic_cast<TFolder *>(BrowseItem) && !dynamic_cast<TTopFolder *>(BrowseItem))
        return false;
    // The interpreter expands the entries, so without one there is nothing to list.
    TFileInterprenter *interprenter = GetFileInterprenter();
    if (!interprenter)
        return false;
    const QString folder = BrowseItem->GetPath();
    // By name, without regard to case, as the folder listings of the data browser always were.
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString fullName = QDir(folder).filePath(name);
        // An entry that vanished since the listing has no attributes and is passed over.
        const std::optional<TFileAttributes> attributes = FileSystem().GetFileAttributes(fullName);
        // The listing includes hidden entries; whether one is left out is decided here, by its
        // attributes.
        if (!attributes || attributes->Hidden)
            continue;
        interprenter->ExpandFile(BrowseItem, fullName, ResultList);
    }
    return true;
}

bool TWindowsFileReader::DoBrowseFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    const QFileInfo info(FullFileName);
    if (FileSystem().DirectoryExists(FullFileName)) {
        // Not asked for (the reader wants no folders), but a folder still shows as one.
        auto *folder = ResultList.Create<TFolder>(FatherItem);
        // cleanPath drops doubled and trailing separators before one is added: "/a//b/" becomes
        // "/a/b/".
        folder->SetPath(IncludeTrailingPathDelimiter(QDir::cleanPath(FullFileName)));
        folder->SetCaption(info.fileName());
        return true;
    }
    auto *item = ResultList.Create<TUnknownFile>(FatherItem);
    // Makes the extension's entry if this is its first file. The result is -1 for a missing file
    // or a type without an icon, and the item then keeps its own image index.
    const int32_t imageIndex = FExtensionItemList.GetImageIndexForExtension(FullFileName, ImageLists());
    if (imageIndex != -1)
        item->SetImageIndex(imageIndex);
    PlaceFileItem(*item, FullFileName, DoFileTypeReaderIdentifier());
    return true;
}

bool TWindowsFileReader::DoSupportsExtension(const QString &UpperCaseFullFileName)
{
    // Only looks up: an upper-cased name may not match a real file on a case-sensitive file
    // system, so no icon could be fetched with it. An extension not met yet counts as supported.
    const TExtensionItem *item = FExtensionItemList.FindExtension(UpperCaseFileExtension(UpperCaseFullFileName));
    return item == nullptr || item->Supported;
}

bool TWindowsFileReader::DoSupportsFile(const QString &FullFileName)
{
    // Here the name has its real case, so a new entry can take its icon from the file.
    return FExtensionItemList.AddExtension(FullFileName, ImageLists()).Supported;
}

bool TWindowsFileReader::DoGetData(TDiscBrowseItem *BrowseItem, TGetDataResultList &ResultList,
                                   TGetDataResultType &ResultType)
{
    Q_UNUSED(ResultList);
    Q_UNUSED(ResultType);
    const QString fullName = BrowseItem->GetPath() + BrowseItem->GetFileName();
    // Folders are not opened here, and no file is while automatic opening is switched off.
    if (FileSystem().DirectoryExists(fullName) || !FAutomaticallyOpenFileFromExtension)
        return false;
    // Has to come before ShellOpenDocument, since the desktop's handler might start the program.
    if (IsProgram(fullName)) {
        UIServices().ShowMessage(QStringLiteral("\"%1\" is a program; programs are not started from the data browser.")
                                     .arg(BrowseItem->GetFileName()),
                                 mtWarning);
        return false;
    }
    // The outcome of opening is the result; ResultList and ResultType are not touched.
    return ShellOpenDocument(fullName);
}

bool TWindowsFileReader::IsProgram(const QString &FullFileName)
{
    // A launcher can start a program without having execute permission itself, so its extension
    // alone decides.
    if (UpperCaseFileExtension(FullFileName) == QLatin1String(".DESKTOP"))
        return true;
    const std::optional<TFileAttributes> attributes = FileSystem().GetFileAttributes(FullFileName);
    return attributes && attributes->Executable;
}
