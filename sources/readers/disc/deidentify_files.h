#pragma once

#include "core/environment/compatibility.h"
#include "core/persist/identity_replacement.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/disc/work_with_progress.h"

#include <QString>
#include <QStringList>
#include <vector>

// The analyzer's patient file: "PATIENT" (or "PATIENT.") in any letter case.
bool IsAnalyzerPatientFileName(const QString &FileName);

// The identity stored in File: for the analyzer's patient file its ID, first and last name
// (LastNameOnly false), for another file the last name and ID of an own saved file (first name
// empty, LastNameOnly true). False when none was found.
bool ReadCurrentIdentity(const QString &File, QString &PersonalID, QString &FirstName, QString &LastName,
                         bool &LastNameOnly);

// Gives files, or a whole patient folder, a new patient identity. A folder is carried over to
// the folder of the new ID (copied, or moved when not CreateCopy) or, when that is the folder
// itself, changed in place; nothing is reported as done while a file still carries the old
// identity, and a copy or move that fails takes back what it made and leaves the old folder as
// it was. A folder that holds what is no file (a named pipe, a device, a socket) is left as it
// is: such an entry is never opened, and no part of the folder can be shown to be free of the
// old identity while it stays.
class TDeidentification
{
public:
    TDeidentification(QString NewID, QString NewLastName, QString NewFirstName, bool CreateCopy, bool KeepHistory,
                      TDiscBrowser::TOnDeidentifyFileEvent OnDeidentifyFile);

    // The new identity into one file: the handler may take the file over (it then counts as
    // changed); else the analyzer's patient file gets its fields and an own saved file its
    // identity items. A file of neither kind holds no identity and counts as changed; any error
    // gives false.
    bool ChangeFile(const QString &File) const;

    // The whole folder of File into the folder that Compatibility names for the new ID, beside
    // it. Raises Exception for an ID that names no plain folder and "Folder ... already exists."
    // when that folder is another one and exists. The files that still carry the old identity
    // (or could not be carried over) are named to the user in one message, and the result is
    // false; the old folder of a move goes only when every file made it. Every identity any file
    // of the folder holds (an earlier one of a file saved before a change included) is replaced
    // in every file.
    bool ChangeEntireFolder(const QString &File, TCompatibility Compatibility);

    // After a folder change: the files and folders (relative to the folder) whose own names
    // still hold an old name or ID. They are not renamed, since other files may refer to them.
    const QStringList &NamesHoldingOldIdentity() const { return FNamesHoldingOldIdentity; }

    // The identity the files had before, as the file that was chosen holds it (its first name
    // too when it is the analyzer's patient file): besides each file's own identity items, its
    // texts are replaced in the window titles and series captions.
    void SetOldIdentity(const QString &OldID, const QString &OldLastName, const QString &OldFirstName);

    // A folder change run with a progress window: it reports each file, takes the window's Cancel
    // between files and inside each copy, and says what it has to say on the window's thread.
    // A Cancel takes back what was made: a copy or move's new folder, or, in place, the changed
    // files, which replace the originals only at the end.
    void ShowProgressIn(TWorkWithProgress &Progress) { FProgress = &Progress; }
    // Whether the last folder change was cancelled; nothing was changed then.
    bool WasCancelled() const { return FCancelled; }

private:
    struct TEntry
    {
        QString Relative;
        bool IsFolder = false;
        // A named pipe, a device or a socket, also behind a link.
        bool IsSpecial = false;
    };
    using TEntries = std::vector<TEntry>;
    using TIdentities = std::vector<TIdentityReplacement>;
    class TMadeInNewFolder;
    // Every entry below Folder, sub-folders before what they hold.
    static TEntries EntriesBelow(const QString &Folder);
    // Names the entries that are no files, and then the result is false.
    bool HoldsOnlyFilesAndFolders(const QString &Folder, const TEntries &Entries) const;
    // The old identity and every ID and name the folder's files hold, each with its new text.
    TIdentities IdentitiesHeldIn(const QString &Folder, const TEntries &Entries) const;
    bool ChangeFileFrom(const QString &File, const TIdentities &OldIdentities) const;
    // The handler's part of a file change: false when it failed, Taken when it did the change.
    bool TakenByHandler(const QString &File, bool &Taken) const;
    // The change by the file's own layout, without the handler.
    bool ChangeByLayout(const QString &File, const TIdentities &OldIdentities) const;
    // Whether File has a layout that can hold an identity; anything else is never read.
    static bool HoldsIdentityByLayout(const QString &File, const QString &UpperName);
    // The entries kept in the folder (or carried over) whose names hold one of OldIdentities.
    QStringList NamesHolding(const QString &OldFolder, bool InPlace, const TEntries &Entries,
                             const TIdentities &OldIdentities) const;
    // Left behind by a copy or move: the exports, a file named as the new last name, the
    // folder's display name and, without KeepHistory, the patient key file.
    bool StaysBehind(const QString &File) const;
    bool ChangeInPlace(const QString &Folder, const TEntries &Entries, const TIdentities &OldIdentities) const;
    bool CarryOver(const QString &OldFolder, const QString &NewFolder, const TEntries &Entries,
                   const TIdentities &OldIdentities) const;
    void CarryEntries(const QString &OldFolder, const QString &NewFolder, const TEntries &Entries,
                      const TIdentities &OldIdentities, TMadeInNewFolder &Made, QStringList &Failed) const;
    // Deletes the old folder of a move for good; a folder that cannot go is shown by its path.
    bool RemoveFolder(const QString &Folder) const;
    void ShowFilesWithOldIdentity(const QStringList &Files) const;
    void Say(const QString &Text) const;
    bool CancelledNow() const;
    void Report(int Done, const QString &What) const;

    QString FNewID;
    QString FNewLastName;
    QString FNewFirstName;
    std::vector<TIdentityReplacement> FOldIdentity;
    bool FCreateCopy = false;
    bool FKeepHistory = true;
    TDiscBrowser::TOnDeidentifyFileEvent FOnDeidentifyFile;
    QStringList FNamesHoldingOldIdentity;
    TWorkWithProgress *FProgress = nullptr;
    // The files of the folder, twice: once looked into, once changed.
    int FSteps = 0;
    mutable bool FCancelled = false;
};
