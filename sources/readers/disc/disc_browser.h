#pragma once

#include "core/browse/file_interprenter.h"
#include "core/browse/tree_branch_browser.h"

#include <QPointer>
#include <QString>
#include <functional>

class TBrowseItem;

// The browser of a folder tree on disk: the top folder is StartPath, and every file and folder
// under it goes through the file interpreter's readers. This holds what the main window wires:
// the interpreter, the start path and the events that every branch copies from the
// general-purpose browser. New objects, file operations, saves and de-identification join it
// with the rest of the disc browser.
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

    // The interpreter's ExpandFile for one file or folder, every item stamped with this browser;
    // false without interpreter.
    bool ExpandFile(TBrowseItem *FatherItem, const QString &FullFileName, TBrowseItemList &ResultList);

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
    // Without start item the top folder (the start path); a plain folder gives its entries,
    // folders first, each as the interpreter makes it; an item a reader made gives its sons.
    void DoBrowse(TBrowseItem *BrowseStartItem, TBrowseItemList &ResultList) override;
    // The interpreter's data for a disc item, else false.
    bool DoGetData(TBrowseItem *BrowseStartItem, TGetDataResultList &ResultList,
                   TGetDataResultType &ResultType) override;

private:
    QPointer<TFileInterprenter> FFileInterprenter;
    QString FStartPath;
};
