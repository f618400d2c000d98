#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/tree_branch_browser.h"
#include "core/environment/compatibility.h"

#include <QPointer>
#include <QString>
#include <functional>

class IOwnFileSaver;
class TBrowseItem;
class TDiscBrowseItem;
class TNewWindowsFileMenuItem;
class TPatient;

// A name that stays in the folder it is given for: no separator, not empty, no "." or "..".
bool IsPlainEntryName(const QString &Name);
// The name a file renamed to Typed gets: it keeps its own extension, whatever follows the last
// dot of Typed.
QString RenamedFileName(const QString &FileName, const QString &Typed);

// The browser of a folder tree on disk: the top folder is StartPath, and every file and folder
// under it goes through the file interpreter's readers. It makes folders, comment files,
// patients and files from the desktop's templates, renames, deletes (to the trash) and moves
// files and folders, and saves plots, series and rich text into folders. No operation replaces
// an existing entry.
class TDiscBrowser : public TTreeBranchBrowser
{
public:
    using TCreateNewCommentFileEvent = std::function<void(const QString &Path, QString &NewCommentFileName)>;
    using TCreateNewPatientEvent = std::function<void(const QString &Path, QString &NewPatientFileName)>;
    using TOnDeidentifyFileEvent =
        std::function<void(bool CreateCopy, bool KeepHistory, const QString &FullFileName, const QString &NewID,
                           const QString &NewLastName, const QString &NewFirstName, bool &OverrideDefault)>;
    using TGetCanFileBeDeidentifiedEvent =
        std::function<void(TObject *Sender, const QString &FullFileName, bool &CanFileBeDeidentified)>;
    using TGetNewPersonalInformationEvent =
        std::function<void(const QString &FullFileName, bool EntireFolder, bool LastNameOnly, QString &PersonalID,
                           QString &LastName, QString &FirstName, bool &MakeCopy, bool &KeepHistory, bool &Continue)>;
    using TGetRenameEntireFolderEvent =
        std::function<void(TObject *Sender, const QString &FullFileName, bool &EntireFolderShouldGetNewID)>;
    using TNewIDsHaveBeenSetEvent =
        std::function<void(TObject *Sender, bool EntireFolderHasBeenChanged, int32_t IdsFound, bool Sucess)>;
    using TRenameFileEvent = std::function<void(const QString &OldFullFileName, const QString &NewFullFileName)>;
    using TRegisterPatientEvent = std::function<void(const QString &FullPath, TBrowseItem *Patient, bool Value)>;

    explicit TDiscBrowser(QObject *Owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDiscBrowser"); }
    QString GetBrowserID() const override { return QStringLiteral("FileBrowser"); }
    QString GetBrowserType() const override { return QStringLiteral("FileBrowser"); }

    // Not owned; cleared when it goes away.
    TFileInterprenter *GetFileInterprenter() const { return FFileInterprenter.data(); }
    void SetFileInterprenter(TFileInterprenter *Value) { FFileInterprenter = Value; }
    const QString &GetStartPath() const { return FStartPath; }
    // Keeps the folder part of the value: the text up to and including the last "/".
    void SetStartPath(const QString &Value);
    const QString &GetArchivePath() const { return FArchivePath; }
    // As StartPath.
    void SetArchivePath(const QString &Value);
    TCompatibility GetCompatibility() const { return FCompatibility; }
    void SetCompatibility(TCompatibility Value) { FCompatibility = Value; }

    // The interpreter's ExpandFile for one file or folder, every item stamped with this browser;
    // false without interpreter.
    bool ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList);

    // Gives the file, or with EntireFolder every file of its folder, the new patient identity:
    // the folder is copied (CreateCopy) or moved to the folder of NewID beside it, or changed in
    // place when that is the folder itself. False when the file does not exist or a file could
    // not be carried over or still carries the old identity (those are named to the user).
    // Raises Exception for an ID that names no plain folder and for a new folder that exists.
    bool DeidentifyFile(const QString &FullFileName, bool EntireFolder, bool CreateCopy, bool KeepHistory,
                        const QString &NewID, const QString &NewLastName, const QString &NewFirstName);
    // The file and folder names of the last folder change that still hold the old name or ID,
    // for OnNewIDsHaveBeenSet to name.
    const QStringList &NamesHoldingOldIdentity() const { return FNamesHoldingOldIdentity; }
    // Whether the person cancelled the last folder change (which then changed nothing).
    bool LastChangeCancelled() const { return FLastChangeCancelled; }

    TCreateNewCommentFileEvent OnCreateNewCommentFile;
    TCreateNewPatientEvent OnCreateNewPatient;
    TOnDeidentifyFileEvent OnDeidentifyFile;
    TGetCanFileBeDeidentifiedEvent OnGetCanFileBeDeidentified;
    TGetNewPersonalInformationEvent OnGetNewPersonalInformation;
    TGetRenameEntireFolderEvent OnGetRenameEntireFolder;
    TNewIDsHaveBeenSetEvent OnNewIDsHaveBeenSet;
    TRenameFileEvent OnRenameFileEvent;
    TRegisterPatientEvent OnRegisterPatient;
    TRegisterPatientEvent OnArchivePatient;
    TRegisterPatientEvent OnMovePatientToDatabase;

protected:
    // A file from another folder is copied in under a unique name; the item of the copy (or of
    // the file itself when it lies in the father's folder); nullptr when the copy failed.
    TBrowseItem *DoAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName) override;
    // Without start item (or for one that is no disc item) the top folder, the start path; a
    // disc item gives what its reader makes of it, a top folder no reader lists its entries.
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override;
    // The item is a disc item whose folder exists.
    bool DoCanAddFileToTree(TBrowseItem *FatherBrowseItem, const QString &FullFileName) override;
    // Saves need the reader of own files.
    bool DoCanSaveEntirePlots() override;
    bool DoCanSaveRTF() override { return true; }
    bool DoCanSaveSeries() override;
    bool DoCanThisBrowseItemBeDeleted(TBrowseItem *ABrowseItem) override;
    bool DoCanThisBrowseItemBeRenamed(TBrowseItem *ABrowseItem) override;
    TBrowseItem *DoCreateNewObject(TBrowseItem *FatherBrowseItem, TNewMenuItem *MenuItem) override;
    // To the trash, after the user confirmed it; only items that say they may be deleted.
    bool DoDeleteNode(TBrowseItem *ABrowseItem) override;
    // Moves the file or folder into the target folder; an entry of that name there is never
    // replaced: nothing moves and the user is told.
    void DoDragDropTreeItem(TBrowseItem *DraggedBrowseItem, TBrowseItem *TargetBrowseItem) override;
    bool DoDropAccept(const TDraggedObject &DraggedObject, TBrowseItem *TargetBrowseItem) override;
    // "Patient", "Comment File", "New Folder" and a separator for a folder or patient that
    // exists, then the desktop's file types for a group item.
    bool DoGetCreatableNewObjects(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList) override;
    // The interpreter's data for a disc item, else false.
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;
    QString DoGetInformation(TBrowseItem *) override { return {}; }
    // For a disc item: a separator, the change of its patient information (enabled as
    // OnGetCanFileBeDeidentified answers) and the file manager; for a patient also a separator
    // and, when OnGetRenameEntireFolder agrees, the change of the entire folder in place of the
    // change of the file.
    bool DoGetItemActions(TBrowseItem *FatherBrowseItem, TMenuItemList &MenuItemsList) override;
    // Opens the item's folder in the file manager or runs the change of patient information;
    // always false.
    bool DoPerformItemAction(TBrowseItem *FatherBrowseItem, TItemActionMenuItem *MenuItem) override;
    bool DoRenameNode(TBrowseItem *BrowseItemToRename, QString &NewName) override;
    bool DoSavePlot(TQyvObjectPlot *Plot) override;
    TBrowseItem *DoSavePlotTo(TQyvObjectPlot *Plot, TBrowseItem *Dest) override;
    // The editor's text as an RTF file in Dest, named after FullFileName and made unique.
    TBrowseItem *DoSaveRTFTo(QTextEdit *Editor, QString &FullFileName, TBrowseItem *Dest) override;
    bool DoSaveSeries(TSerieObject *ASerie, bool SaveAs) override;
    bool DoSaveSeriesTo(TSerieObject *ASerie, TBrowseItem *Dest, TBrowseItem *&ResultItem) override;

    // The first reader of the interpreter that saves own files, or nullptr.
    IOwnFileSaver *OwnFileSaver() const;

private:
    // Expands a file just made in Father's folder: exactly one item is expected, else the
    // items go again and Exception(ErrorText) is raised.
    TBrowseItem *ExpandNewFile(TBrowseItem *Father, const QString &FullFileName, const QString &ErrorText);
    TBrowseItem *CreateNewFolder(TDiscBrowseItem *Father);
    TBrowseItem *CreateNewWindowsFile(TDiscBrowseItem *Father, const TNewWindowsFileMenuItem &MenuItem);
    // Writes the display name into the patient's "Patient.vrl"; true when it was written.
    static bool RenamePatient(TPatient &Patient, const QString &NewName);
    static bool RenameFolder(TDiscBrowseItem &Folder, const QString &NewName);
    bool RenameFile(TDiscBrowseItem &Item, QString &NewName);
    // The road of a change of patient information: the current identity, the new one asked for
    // through OnGetNewPersonalInformation, the change under the hourglass, OnNewIDsHaveBeenSet.
    void Deidentify(const TDiscBrowseItem &Item, bool EntireFolder);

    QPointer<TFileInterprenter> FFileInterprenter;
    QString FStartPath;
    QString FArchivePath;
    TCompatibility FCompatibility = compPLEXA;
    QStringList FNamesHoldingOldIdentity;
    bool FLastChangeCancelled = false;
};
