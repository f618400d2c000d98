/*
 * Carries out on disk what the user does in the tree's branch of folders and files: browsing,
 * adding, creating, deleting, moving, renaming and saving. Generic tree items are cast to
 * TDiscBrowseItem first, and one of another kind is refused. Turning a path into tree items is
 * left to the file interpreter, and saving plots and series to a file reader that is also an
 * IOwnFileSaver; without an interpreter neither works. New files are written first and expanded
 * into items afterwards. Folder paths are joined to file names without a separator, so an item's
 * path has to end in "/".
 */
#include "sources/readers/disc/disc_browser.h"

#include "core/browse/browse_folders.h"
#include "core/browse/browse_patients.h"
#include "core/browse/browse_variables.h"
#include "core/browse/file_system_facade.h"
#include "core/browse/file_type_reader.h"
#include "core/environment/edition_switches.h"
#include "core/environment/file_routines.h"
#include "platform/base/exception.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/base/whole_file_save.h"
#include "platform/rtf/rtf_writer.h"
#include "platform/shell/new_file_templates.h"
#include "sources/readers/disc/disc_file_moves.h"
#include "sources/readers/disc/disc_menu_items.h"
#include "sources/readers/disc/own_file_saver.h"
#include "sources/readers/disc/patient_display_file.h"
#include "sources/readers/files/new_windows_file_menu_item.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextEdit>

namespace {

QString TrDiscBrowser(const char *Text) { return QCoreApplication::translate("TDiscBrowser", Text); }

// The text up to and including the last "/".
QString FolderPart(const QString &Value) { return Value.left(Value.lastIndexOf(QLatin1Char('/')) + 1); }

// A null Item gives false, since a dynamic_cast of a null pointer is null; DoDropAccept passes its
// target on unchecked because of that.
bool IsFolderLike(const TBrowseItem *Item)
{
    return dynamic_cast<const TFolder *>(Item) || dynamic_cast<const TTopFolder *>(Item) ||
           dynamic_cast<const TPatient *>(Item);
}

bool FolderOfItemExists(const TDiscBrowseItem &Item) { return DirExists(ExcludeTrailingPathDelimiter(Item.GetPath())); }

// The name without the last extension the user typed.
QString WithoutExtension(const QString &Name)
{
    // Only a dot behind the first character counts: "scan.tar.gz" gives "scan.tar", while
    // ".profile" (dot at 0) and "scan" (-1) stay whole.
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? Name.left(dot) : Name;
}

// The extension of a file name, with its dot, or empty.
QString ExtensionOf(const QString &Name)
{
    // The same test as in WithoutExtension, so that the two parts joined give the name again:
    // "a.b.rtf" is "a.b" and ".rtf", ".profile" is ".profile" and nothing.
    const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? Name.mid(dot) : QString();
}

// A plain TNewMenuItem matches none of the kinds DoCreateNewObject looks for, so even if it were
// chosen nothing would be created.
std::unique_ptr<TMenuItem> Separator()
{
    auto item = std::make_unique<TNewMenuItem>();
    item->Caption = QStringLiteral("-");
    item->Enabled = false;
    return item;
}

// The type T carries the user's choice: DoCreateNewObject tells the entries apart by dynamic_cast,
// so captions can be translated freely.
template <typename T>
std::unique_ptr<TMenuItem> NewEntry(const QString &Caption, bool Enabled = true)
{
    auto item = std::make_unique<T>();
    item->Caption = Caption;
    item->Enabled = Enabled;
    return item;
}

} // namespace

// Joined to a folder path, the names refused here would lead to the folder itself, its parent or
// another folder. "a/b" is refused, "a..b" passes.
bool IsPlainEntryName(const QString &Name)
{
    return !Name.isEmpty() && Name != QLatin1String(".") && Name != QLatin1String("..") &&
           !Name.contains(QLatin1Char('/'));
}

// The file keeps its own extension whatever was typed: for "scan.rtf" both "report" and
// "report.txt" give "report.rtf".
QString RenamedFileName(const QString &FileName, const QString &Typed)
{
    return WithoutExtension(Typed) + ExtensionOf(FileName);
}

TDiscBrowser::TDiscBrowser(QObject *Owner) : TTreeBranchBrowser(Owner) { SetStartPath(QStringLiteral("/")); }

// Text behind the last "/" is cut off, so a folder must be given with its trailing slash:
// "/data/discs/" stays, "/data/discs" becomes "/data/", and a value without any slash becomes
// empty.
void TDiscBrowser::SetStartPath(const QString &Value) { FStartPath = FolderPart(Value); }

void TDiscBrowser::SetArchivePath(const QString &Value) { FArchivePath = FolderPart(Value); }

// ResultList may already hold items: the count taken before the call marks where the new ones
// begin, and only those are stamped. Without an interpreter the list stays as it was.
bool TDiscBrowser::ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList)
{
    if (!FFileInterprenter)
        return false;
    const int32_t first = ResultList.Count();
    const bool expanded = FFileInterprenter->ExpandFile(FatherItem, FullFileName, ResultList);
    for (int32_t i = first; i < ResultList.Count(); ++i)
        StampBrowserOnItem(*ResultList[i]);
    return expanded;
}

// The first reader, in sorted order, that also implements IOwnFileSaver does the saving. The
// pointer is to the reader itself, so callers must not delete it, and they must expect nullptr.
IOwnFileSaver *TDiscBrowser::OwnFileSaver() const
{
    if (!FFileInterprenter)
        return nullptr;
    // Readers given to the interpreter's owner since its last request count too.
    FFileInterprenter->SortFileReaders();
    for (TFileTypeReader *reader : FFileInterprenter->GetFileReaders())
        if (auto *saver = dynamic_cast<IOwnFileSaver *>(reader))
            return saver;
    return nullptr;
}

// For files that must show as exactly one item. With none or several, the items are freed before
// the exception leaves, as nobody else would hold them; the file itself stays on disk.
TBrowseItem *TDiscBrowser::ExpandNewFile(TBrowseItem *Father, const QString &FullFileName, const QString &ErrorText)
{
    TBrowseItemList items;
    ExpandFile(Father, FullFileName, items);
    if (items.Count() != 1) {
        items.FreeItems();
        throw Exception(ErrorText);
    }
    return items[0];
}

// Browsing ---------------------------------------------------------------------------------------

void TDiscBrowser::DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList)
{
    // A null start item, or one of another kind, asks for the root of the branch: a single top
    // folder at the start path.
    auto *discItem = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!discItem) {
        auto *top = ResultList.Create<TTopFolder>(nullptr);
        top->SetPath(FStartPath);
        top->SetCaption(FStartPath);
        return;
    }
    if (!FFileInterprenter)
        return;
    // The list may come in filled, so "nothing was added" is seen by comparing counts, not by
    // testing for an empty list. Below a top folder an unchanged count is a normal result, such as
    // for an empty folder.
    const int32_t before = ResultList.Count();
    FFileInterprenter->ExpandItem(discItem, ResultList);
    if (ResultList.Count() != before || !dynamic_cast<TTopFolder *>(discItem))
        return;
    // No reader lists this top folder: its entries, hidden ones left out (the interpreter
    // skips them), each as the interpreter makes it.
    const QFileInfoList entries = QDir(discItem->GetPath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        FFileInterprenter->ExpandFile(discItem, entry.absoluteFilePath(), ResultList);
}

bool TDiscBrowser::DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                             TGetDataResultType &ResultType)
{
    // When this gives false for a foreign item or a missing interpreter, ResultList and ResultType
    // have not been touched.
    auto *discItem = dynamic_cast<TDiscBrowseItem *>(BrowseStartItem);
    if (!discItem || !FFileInterprenter)
        return false;
    return FFileInterprenter->GetData(discItem, ResultList, ResultType);
}

// Adding, new objects ----------------------------------------------------------------------------

TBrowseItem *TDiscBrowser::DoAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName)
{
    // A file from another folder is first copied into the father's folder and the copy is shown;
    // without a disc item as father the file is expanded where it lies.
    QString file = FullFileName;
    if (auto *father = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem)) {
        const QFileInfo info(FullFileName);
        // Keeps a file that already lies in this folder from being copied beside itself: adding
        // "/d/x.rtf" to "/d/" only makes its item.
        if (!SameFolder(info.path(), father->GetPath())) {
            const QString name = info.fileName();
            file = father->GetPath() + GetUniqueFileName(father->GetPath(), WithoutExtension(name), ExtensionOf(name));
            if (!CopyFileVerified(FullFileName, file))
                return nullptr;
        }
    }
    TBrowseItemList items;
    ExpandFile(FatherBrowseItem, file, items);
    return items.IsEmpty() ? nullptr : items[0];
}

// Only the target decides; the file is not looked at until DoAddFileToTree copies it.
bool TDiscBrowser::DoCanAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &)
{
    auto *father = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    return father && FolderOfItemExists(*father);
}

bool TDiscBrowser::DoGetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList)
{
    // Folder-like items and groups are tested independently, so an item that is both would get
    // both sets of entries. The result is also true when the caller's list already held entries.
    auto *father = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    if (father && IsFolderLike(father) && FolderOfItemExists(*father)) {
        // Inside a patient the entry is shown but disabled, so patients are not nested through
        // this menu.
        if (PatientSupportEdition)
            MenuItemsList.push_back(
                NewEntry<TNewPatientMenuItem>(TrDiscBrowser("Patient"), !dynamic_cast<TPatient *>(FatherBrowseItem)));
        MenuItemsList.push_back(NewEntry<TNewCommentFileMenuItem>(TrDiscBrowser("Comment File")));
        MenuItemsList.push_back(NewEntry<TNewFolderMenuItem>(TrDiscBrowser("New Folder")));
        MenuItemsList.push_back(Separator());
    }
    if (dynamic_cast<TGroup *>(FatherBrowseItem)) {
        // Extension and template path travel inside the menu item, since CreateNewWindowsFile
        // learns of the chosen kind from nowhere else.
        for (const TNewFileTemplate &kind : NewFileTemplates()) {
            auto item = std::make_unique<TNewWindowsFileMenuItem>();
            item->Caption = kind.Caption;
            item->Extension = kind.Extension;
            item->ShellNewPath = kind.ShellNewPath;
            MenuItemsList.push_back(std::move(item));
        }
    }
    return !MenuItemsList.empty();
}

TBrowseItem *TDiscBrowser::DoCreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem)
{
    // Folders and template files are made here, patients and comment files by handlers that hand
    // back the path of what they made in newFile.
    auto *father = dynamic_cast<TDiscBrowseItem *>(FatherBrowseItem);
    if (!father || !MenuItem)
        return nullptr;
    if (auto *windowsFile = dynamic_cast<TNewWindowsFileMenuItem *>(MenuItem))
        return CreateNewWindowsFile(father, *windowsFile);
    if (dynamic_cast<TNewFolderMenuItem *>(MenuItem))
        return CreateNewFolder(father);
    QString newFile;
    if (dynamic_cast<TNewPatientMenuItem *>(MenuItem)) {
        if (!OnCreateNewPatient)
            return nullptr;
        OnCreateNewPatient(father->GetPath(), newFile);
    } else if (dynamic_cast<TNewCommentFileMenuItem *>(MenuItem)) {
        if (!OnCreateNewCommentFile)
            return nullptr;
        OnCreateNewCommentFile(father->GetPath(), newFile);
    } else {
        return nullptr;
    }
    // A handler that made nothing, leaving newFile empty or naming a file that is not there, ends
    // quietly here; ExpandNewFile would raise an exception instead.
    if (newFile.isEmpty() || !QFileInfo::exists(newFile))
        return nullptr;
    return ExpandNewFile(father, newFile, QStringLiteral("Error kawej8973"));
}

TBrowseItem *TDiscBrowser::CreateNewWindowsFile(TDiscBrowseItem *Father, const TNewWindowsFileMenuItem &MenuItem)
{
    const QString folder = Father->GetPath();
    const QString file =
        folder + GetUniqueFileName(folder, TrDiscBrowser("New %1").arg(MenuItem.Caption), MenuItem.Extension);
    if (!CreateFileFromTemplate(MenuItem.ShellNewPath, file))
        return nullptr;
    // Expanded without ExpandNewFile, so a file for which no item is made gives nullptr rather
    // than an exception.
    TBrowseItemList items;
    ExpandFile(Father, file, items);
    return items.IsEmpty() ? nullptr : items[0];
}

TBrowseItem *TDiscBrowser::CreateNewFolder(TDiscBrowseItem *Father)
{
    const QString base = TrDiscBrowser("New Folder");
    QString name = base;
    // Tries "New Folder", then "New Folder1", "New Folder2" and so on until a name is free.
    for (int n = 1; QFileInfo::exists(Father->GetPath() + name); ++n)
        name = base + QString::number(n);
    const QString folder = Father->GetPath() + name;
    // mkdir also fails when the name was taken since the check above, so an existing folder is
    // never presented as the new one.
    if (!QDir().mkdir(folder))
        return nullptr;
    return ExpandNewFile(Father, folder, QStringLiteral("Error akj903dhf984"));
}

// Deleting, moving ---------------------------------------------------------------------------------

bool TDiscBrowser::DoCanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem)
{
    return ABrowseItem && ABrowseItem->GetCanBeDeleted();
}

bool TDiscBrowser::DoCanThisBrowseItemBeRenamed(TBrowseItem *ABrowseItem)
{
    return ABrowseItem && ABrowseItem->GetCanBeRenamed();
}

bool TDiscBrowser::DoDeleteNode(TBrowseItem *ABrowseItem)
{
    auto *item = dynamic_cast<TDiscBrowseItem *>(ABrowseItem);
    // An item that may not be deleted never reaches the trash: a part of a file (a catheter's
    // analyte, say) would take the whole file with it, a top folder the whole branch.
    if (!item || dynamic_cast<TVideoVariable *>(item) || !item->GetCanBeDeleted())
        return false;
    // What goes to the trash depends on the kind: a folder's path without its last slash, the file
    // a monitor group names itself, else path and file name joined. The general case must come
    // last, as the other two are disc items as well.
    QString path;
    if (dynamic_cast<TFolder *>(item))
        path = ExcludeTrailingPathDelimiter(item->GetPath());
    else if (auto *monitor = dynamic_cast<TMonitorDataGroup *>(item))
        path = monitor->GetMonitorFileName();
    else
        path = item->GetPath() + item->GetFileName();
    return DeleteToRecycleBin(path);
}

bool TDiscBrowser::DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem)
{
    if (!IsFolderLike(TargetBrowseItem))
        return false;
    // A drag without a tree item comes from outside the tree, so there is nothing to ask whether
    // it may be moved.
    if (!DraggedObject.BrowseItem)
        return true;
    return dynamic_cast<TDiscBrowseItem *>(DraggedObject.BrowseItem) && DraggedObject.BrowseItem->GetCanBeMoved();
}

void TDiscBrowser::DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem)
{
    // The conditions are tested here again rather than taken from DoDropAccept, and the target
    // must still exist on disk.
    auto *dragged = dynamic_cast<TDiscBrowseItem *>(DraggedBrowseItem);
    auto *target = dynamic_cast<TDiscBrowseItem *>(TargetBrowseItem);
    if (!dragged || !dragged->GetCanBeMoved() || !target || !FolderOfItemExists(*target))
        return;
    // An empty file name is what marks a folder; its whole location is in the path.
    const bool isFolder = dragged->GetFileName().isEmpty();
    // The trailing slash has to go: for "/d/a" QFileInfo gives the parent "/d" and the name "a",
    // but for "/d/a/" it would give "/d/a" and an empty name, and the checks below would compare
    // the wrong folders.
    const QString source =
        isFolder ? ExcludeTrailingPathDelimiter(dragged->GetPath()) : dragged->GetPath() + dragged->GetFileName();
    const QFileInfo sourceInfo(source);
    // Dropped where it already lies: nothing to do.
    if (SameFolder(sourceInfo.path(), target->GetPath()))
        return;
    const QString destination = target->GetPath() + sourceInfo.fileName();
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested too; its name is taken all the same.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        const QString text =
            isFolder ? TrDiscBrowser("Folder %1 already exists.") : TrDiscBrowser("File %1 already exists.");
        UIServices().ShowMessage(text.arg(destination), mtWarning);
        return;
    }
    // A folder never goes into itself or one of its own sub-folders.
    if (isFolder) {
        // The added slashes make whole names compare: "/d/ab/" does not start with "/d/a/", but
        // "/d/a/" and "/d/a/b/" do. Canonical paths also catch a target reached through a link.
        const QString sourceCanonical = sourceInfo.canonicalFilePath() + QLatin1Char('/');
        if (QFileInfo(target->GetPath()).canonicalFilePath().append(QLatin1Char('/')).startsWith(sourceCanonical))
            return;
    }
    MoveFileOrFolder(source, destination);
}

// Renaming -----------------------------------------------------------------------------------------

bool TDiscBrowser::DoRenameNode(TBrowseItem *BrowseItemToRename, QString &NewName)
{
    // The special kinds come before the general one: a folder is a TDiscBrowseItem too and would
    // otherwise end in RenameFile, which refuses items without a file name.
    if (auto *patient = dynamic_cast<TPatient *>(BrowseItemToRename))
        return RenamePatient(*patient, NewName);
    if (auto *folder = dynamic_cast<TFolder *>(BrowseItemToRename))
        return RenameFolder(*folder, NewName);
    if (auto *item = dynamic_cast<TDiscBrowseItem *>(BrowseItemToRename))
        return RenameFile(*item, NewName);
    return false;
}

// Changes the displayed name, not the folder on disk. The result says only whether the display
// file was written: a name of at most one character removes that file and gives false, yet the
// item takes the new name in every case.
bool TDiscBrowser::RenamePatient(TPatient &Patient, const QString &NewName)
{
    // A file already there in other letter case is reused under its own spelling; otherwise a
    // second display file could appear beside it.
    const QString found = FindFileIgnoringCase(Patient.GetPath(), PatientDisplayFileName());
    const QString file = found.isEmpty() ? Patient.GetPath() + PatientDisplayFileName() : found;
    bool written = false;
    bool mayWrite = true;
    if (!found.isEmpty()) {
        // A file of another kind under this name is never touched.
        mayWrite = IsPatientDisplayFile(found);
        if (mayWrite && NewName.size() <= 1)
            QFile::remove(found);
    }
    if (mayWrite && NewName.size() > 1) {
        // Written over the old file in one step, so a failed write keeps the old name.
        written = !SaveWholeFile(file, PatientDisplayFileBytes(NewName));
    }
    Patient.SetPatientDisplayedName(NewName);
    Patient.SetCaption(Patient.GetASuitableName());
    return written;
}

bool TDiscBrowser::RenameFolder(TDiscBrowseItem &Folder, const QString &NewName)
{
    // Without this check a name such as "../x" would move the folder instead of renaming it.
    if (!IsPlainEntryName(NewName))
        return false;
    const QString old = ExcludeTrailingPathDelimiter(Folder.GetPath());
    // The path without its last slash makes path() the parent: "/d/a" renamed to "b" gives "/d/b".
    const QString renamed = QFileInfo(old).path() + QLatin1Char('/') + NewName;
    if (!RenameWithoutReplacing(old, renamed))
        return false;
    // The item changes only once the disk has, and gets back the trailing slash that joining file
    // names needs.
    Folder.SetPath(renamed + QLatin1Char('/'));
    return true;
}

// NewName comes in as typed and goes out as the name the tree shows; after a failure it is
// unchanged.
bool TDiscBrowser::RenameFile(TDiscBrowseItem &Item, QString &NewName)
{
    // Only a whole file is renamed: a part of one (or a top folder) has no name of its own.
    if (Item.GetFileName().isEmpty() || !Item.GetCanBeRenamed())
        return false;
    const QString name = RenamedFileName(Item.GetFileName(), NewName);
    // The typed part is tested, not the finished name: an empty entry for "scan.rtf" would give
    // ".rtf", which passes as a plain name.
    if (!IsPlainEntryName(WithoutExtension(NewName)))
        return false;
    const QString old = Item.GetPath() + Item.GetFileName();
    const QString renamed = Item.GetPath() + name;
    if (!RenameWithoutReplacing(old, renamed))
        return false;
    Item.SetFileName(name);
    NewName = Item.GetASuitableName();
    Item.SetCaption(NewName);
    // Told last, when disk and item already agree on the new name; both paths are full ones.
    if (OnRenameFileEvent)
        OnRenameFileEvent(old, renamed);
    return true;
}

// Saving -------------------------------------------------------------------------------------------

bool TDiscBrowser::DoCanSaveEntirePlots() { return OwnFileSaver() != nullptr; }

bool TDiscBrowser::DoCanSaveSeries() { return OwnFileSaver() != nullptr; }

bool TDiscBrowser::DoSavePlot(TQyvObjectPlot *Plot)
{
    // The path the saver reports is dropped, because no new tree item is made here.
    IOwnFileSaver *saver = OwnFileSaver();
    QString fullFileName;
    return saver && saver->SavePlot(Plot, fullFileName);
}

TBrowseItem *TDiscBrowser::DoSavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest)
{
    IOwnFileSaver *saver = OwnFileSaver();
    QString fullFileName;
    // A failed save gives nullptr, whereas a file that was saved but does not expand to exactly
    // one item raises an exception.
    if (!saver || !saver->SavePlotTo(Plot, Dest, fullFileName))
        return nullptr;
    return ExpandNewFile(Dest, fullFileName, QStringLiteral("Error hgas873kjh"));
}

bool TDiscBrowser::DoSaveSeries(TSerieObject *ASerie, bool SaveAs)
{
    IOwnFileSaver *saver = OwnFileSaver();
    return saver && saver->SaveSeries(ASerie, SaveAs);
}

bool TDiscBrowser::DoSaveSeriesTo(TSerieObject *ASerie, TBrowseItem *Dest, TBrowseItem *&ResultItem)
{
    IOwnFileSaver *saver = OwnFileSaver();
    QString fullFileName;
    // ResultItem is not set on this way out, so callers may read it only after true.
    if (!saver || !saver->SaveSeriesTo(ASerie, Dest, fullFileName))
        return false;
    ResultItem = ExpandNewFile(Dest, fullFileName, QStringLiteral("Error hgas873kjh"));
    return true;
}

TBrowseItem *TDiscBrowser::DoSaveRTFTo(QTextEdit *Editor, QString &FullFileName, TBrowseItem *Dest)
{
    auto *dest = dynamic_cast<TDiscBrowseItem *>(Dest);
    if (!dest || !Editor)
        return nullptr;
    // Of the incoming FullFileName only the bare name is used: "/x/report.txt" saved to "/d/" asks
    // for a unique name built from "report" and ".rtf" in "/d/".
    const QString folder = dest->GetPath();
    const QString file = folder + GetUniqueFileName(folder, WithoutExtension(QFileInfo(FullFileName).fileName()),
                                                    QStringLiteral(".rtf"));
    const QByteArray rtf = DocumentToRtf(*Editor->document());
    // SaveWholeFile's result tests true on an error. The document then stays marked as modified
    // and FullFileName keeps its old value.
    if (SaveWholeFile(file, rtf))
        return nullptr;
    // Done before the expansion, which may raise an exception: by then the text is on disk, and
    // the flag and path must already say so.
    Editor->document()->setModified(false);
    FullFileName = file;
    return ExpandNewFile(dest, file, QStringLiteral("Wrong number of items in list. 981346"));
}
