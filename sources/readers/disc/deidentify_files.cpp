/*
 * Gives a patient folder a new identity, either within the folder or by carrying its files to a
 * folder named after the new ID. ChangeEntireFolder lists the entries, refuses special files,
 * collects the old identities the files hold, and only then changes anything. Each file is offered
 * to the optional handler and otherwise changed by its layout, except that text exports changed in
 * place skip the handler. Changes are made on copies, which are taken back after a cancel;
 * originals are replaced or deleted only at the end. Progress and cancelling are shared through
 * FProgress, FSteps and FCancelled.
 */
#include "sources/readers/disc/deidentify_files.h"

#include "core/environment/regular_files.h"
#include "core/persist/velt_editor.h"
#include "core/text/name_list.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/scope_exit.h"
#include "platform/base/ui_services.h"
#include "sources/readers/analyzer/patient_folder_names.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/deidentify_qyx_export.h"
#include "sources/readers/disc/disc_file_moves.h"
#include "sources/readers/disc/patient_display_file.h"
#include "sources/readers/disc/work_with_progress.h"
#include "sources/readers/disc/writable_while_changed.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QString TrDeidentifyFiles(const char *Text) { return QCoreApplication::translate("TDiscBrowser", Text); }

// These names are recognised but there is no code here to rewrite their contents: a copy or move
// leaves them out, and a change in place lists them as still carrying the old identity.
bool IsExportWithoutKnownLayout(const QString &UpperName)
{
    return UpperName == QLatin1String("PATIENT.CSV") || UpperName == QLatin1String("PATIENT.EVN") ||
           UpperName == QLatin1String("PATIENT.RAW");
}

bool IsTextExport(const QString &UpperName) { return UpperName == QLatin1String("PATIENT.QYX"); }

} // namespace

// The comparison takes the whole name, so "PATIENT.QYX" does not count; only the bare name, with
// or without a final dot, is the binary file.
bool IsAnalyzerPatientFileName(const QString &FileName)
{
    const QString upper = FileName.toUpper();
    return upper == QLatin1String("PATIENT") || upper == QLatin1String("PATIENT.");
}

// LastNameOnly tells the caller that the file has no separate first name, which is then left
// empty. It is set before reading, so it is valid even when the result is false.
bool ReadCurrentIdentity(const QString &File, QString &PersonalID, QString &FirstName, QString &LastName,
                         bool &LastNameOnly)
{
    FirstName.clear();
    LastNameOnly = !IsAnalyzerPatientFileName(QFileInfo(File).fileName());
    if (!LastNameOnly)
        return TReadQyv600QyxFiles::GetCurrentPersonalID(File, PersonalID, FirstName, LastName);
    TSaveIt saveIt;
    saveIt.FileName = File;
    return saveIt.GetPatientInformation(LastName, PersonalID);
}

// What a copy or move made in the new folder, taken back again when it fails.
class TDeidentification::TMadeInNewFolder
{
public:
    void AddFile(const QString &File) { FFiles.append(File); }
    void AddFolder(const QString &Folder) { FFolders.append(Folder); }
    void TakeBack() const
    {
        for (const QString &file : FFiles)
            QFile::remove(file);
        // Folders were added parent first, so they go in reverse. rmdir removes only empty
        // folders, so one that holds anything not recorded here stays.
        for (auto folder = FFolders.crbegin(); folder != FFolders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

private:
    QStringList FFiles;
    QStringList FFolders;
};

TDeidentification::TDeidentification(QString NewID, QString NewLastName, QString NewFirstName, bool CreateCopy,
                                     bool KeepHistory, TDiscBrowser::TOnDeidentifyFileEvent OnDeidentifyFile)
    : FNewID(std::move(NewID)), FNewLastName(std::move(NewLastName)), FNewFirstName(std::move(NewFirstName)),
      FCreateCopy(CreateCopy), FKeepHistory(KeepHistory), FOnDeidentifyFile(std::move(OnDeidentifyFile))
{
}

void TDeidentification::SetOldIdentity(const QString &OldID, const QString &OldLastName, const QString &OldFirstName)
{
    // Each pair is an old text and its replacement. IdentitiesHeldIn starts from these three and
    // adds what the files themselves hold.
    FOldIdentity = {{OldID, FNewID}, {OldLastName, FNewLastName}, {OldFirstName, FNewFirstName}};
}

bool TDeidentification::ChangeFile(const QString &File) const { return ChangeFileFrom(File, FOldIdentity); }

// A handler that raises makes the change fail, without trying the layout. The layout is used only
// when the handler ran normally, or is not set, and did not take the file.
bool TDeidentification::ChangeFileFrom(const QString &File, const TIdentities &OldIdentities) const
{
    bool taken = false;
    if (!TakenByHandler(File, taken))
        return false;
    return taken || ChangeByLayout(File, OldIdentities);
}

// The result and Taken answer different questions: the result is false only when the handler
// raised, while Taken says whether it dealt with the file. Without a handler this gives true with
// Taken false.
bool TDeidentification::TakenByHandler(const QString &File, bool &Taken) const
{
    Taken = false;
    if (!FOnDeidentifyFile)
        return true;
    try {
        // The handler works on what the windows show, so it runs on their thread.
        const auto call = [&] {
            // Taken is captured by reference and read by the caller right afterwards, so this
            // relies on OnWindowThread finishing the call before it returns.
            FOnDeidentifyFile(FCreateCopy, FKeepHistory, File, FNewID, FNewLastName, FNewFirstName, Taken);
        };
        if (FProgress)
            FProgress->OnWindowThread(call);
        else
            call();
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool TDeidentification::ChangeByLayout(const QString &File, const TIdentities &OldIdentities) const
{
    try {
        if (IsAnalyzerPatientFileName(QFileInfo(File).fileName()))
            return TReadQyv600QyxFiles::ChangePersonalID(File, FNewID, FNewFirstName, FNewLastName);
        TSaveIt saveIt;
        saveIt.FileName = File;
        // A file of a foreign kind counts as success, since there is no identity field in it to
        // change.
        if (!saveIt.TestForPossibleVorelFile())
            return true;
        // Must stay in scope until SetPatientInformation has returned, as the write happens inside
        // that call.
        const TWritableWhileChanged writable(File);
        return saveIt.SetPatientInformation(FNewFirstName, FNewLastName, FNewID, OldIdentities);
    } catch (const std::exception &) {
        return false;
    }
}

bool TDeidentification::ChangeEntireFolder(const QString &File, TCompatibility Compatibility)
{
    FNamesHoldingOldIdentity.clear();
    const QString oldFolder = QFileInfo(File).absolutePath();
    // Raises before anything is touched when the ID would lead out of the parent folder.
    const QString folderName = PatientIDToFolderName(FNewID, Compatibility);
    const QString newFolder = IncludeTrailingPathDelimiter(QFileInfo(oldFolder).absolutePath()) + folderName;
    const bool inPlace = SameFolder(oldFolder, newFolder);
    // A link whose target is gone does not count as existing, so links are tested separately.
    // Either would stand in the way of the new folder.
    if (!inPlace && (QFileInfo::exists(newFolder) || QFileInfo(newFolder).isSymLink()))
        throw Exception(QStringLiteral("Folder %1/ already exists.").arg(newFolder));
    const TEntries entries = EntriesBelow(oldFolder);
    if (!HoldsOnlyFilesAndFolders(oldFolder, entries))
        return false;
    // Each file counts twice, once while identities are looked for and once while it is changed or
    // copied. With 5 files FSteps is 10: the search reports 0 to 4 and the second pass starts at
    // FSteps / 2 = 5.
    FSteps = 2 * static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                                [](const TEntry &Entry) { return !Entry.IsFolder; }));
    const TIdentities identities = IdentitiesHeldIn(oldFolder, entries);
    // The search stops early on a cancel and returns an incomplete list, so this test must come
    // before the list is used.
    if (CancelledNow())
        return false;
    const bool changed =
        inPlace ? ChangeInPlace(oldFolder, entries, identities) : CarryOver(oldFolder, newFolder, entries, identities);
    // Names are only checked after success; after a failure or a cancel the list stays empty, as
    // cleared at the start.
    if (changed)
        FNamesHoldingOldIdentity = NamesHolding(oldFolder, inPlace, entries, identities);
    return changed;
}

// Runs before any change and names all the special entries together, so the user can remove them
// in one go.
bool TDeidentification::HoldsOnlyFilesAndFolders(const QString &Folder, const TEntries &Entries) const
{
    QStringList special;
    for (const TEntry &entry : Entries)
        if (entry.IsSpecial)
            special.append(Folder + QLatin1Char('/') + entry.Relative);
    if (special.isEmpty())
        return true;
    Say(TrDeidentifyFiles("These entries of the folder are not files, so nothing has been changed; remove them and "
                          "try again:") +
        QLatin1Char('\n') + ListOfNames(special, QStringLiteral("\n")));
    return false;
}

// Files in one folder may hold differently spelled identities. Collecting all of them first lets
// every file be searched for the texts found in any other, not only for its own.
TDeidentification::TIdentities TDeidentification::IdentitiesHeldIn(const QString &Folder, const TEntries &Entries) const
{
    TIdentities identities = FOldIdentity;
    int done = 0;
    for (const TEntry &entry : Entries) {
        if (entry.IsFolder)
            continue;
        if (CancelledNow())
            break;
        Report(done++, TrDeidentifyFiles("Looking for identities in %1").arg(entry.Relative));
        const QString file = Folder + QLatin1Char('/') + entry.Relative;
        try {
            if (IsAnalyzerPatientFileName(QFileInfo(file).fileName())) {
                QString id, firstName, lastName;
                // The binary file has its three fields at known places, so they are read directly
                // and the file is not scanned as a saved file as well.
                if (TReadQyv600QyxFiles::GetCurrentPersonalID(file, id, firstName, lastName))
                    identities.insert(identities.end(),
                                      {{id, FNewID}, {lastName, FNewLastName}, {firstName, FNewFirstName}});
                continue;
            }
            TSaveIt saveIt;
            saveIt.FileName = file;
            if (!saveIt.TestForPossibleVorelFile())
                continue;
            TVeltEditor editor;
            editor.ScanFile(file);
            for (TIdentityReplacement &held : editor.HeldIdentity(FNewFirstName, FNewLastName, FNewID))
                identities.push_back(std::move(held));
        } catch (const std::exception &) {
            // A file that cannot be read is named when its own change fails.
        }
    }
    return identities;
}

// Finds entries whose own name still contains an old identity, since the change rewrites contents
// but not names. Entries that are gone from the result are skipped: the display file after a
// change in place, the files left behind after a copy or move.
QStringList TDeidentification::NamesHolding(const QString &OldFolder, bool InPlace, const TEntries &Entries,
                                            const TIdentities &OldIdentities) const
{
    QStringList names;
    for (const TEntry &entry : Entries) {
        const QString file = OldFolder + QLatin1Char('/') + entry.Relative;
        if (!entry.IsFolder && (InPlace ? IsPatientDisplayFile(file) : StaysBehind(file)))
            continue;
        // Only the last part of the path is tested, so a folder with the old name is listed once
        // and not again for each file in it.
        const QString name = QFileInfo(entry.Relative).fileName();
        // A replacement that gives the same name apart from upper and lower case is not reported.
        if (ReplaceIdentityTexts(name, OldIdentities).compare(name, Qt::CaseInsensitive) != 0)
            names.append(entry.Relative);
    }
    return names;
}

TDeidentification::TEntries TDeidentification::EntriesBelow(const QString &Folder)
{
    TEntries entries;
    const QDir base(Folder);
    QDirIterator walk(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        // A link is carried as what it leads to, never walked into.
        entries.push_back({base.relativeFilePath(info.filePath()), info.isDir() && !info.isSymLink(),
                           IsSpecialFile(info.filePath())});
    }
    // A folder's path is a prefix of its entries' paths, so it sorts before them.
    std::sort(entries.begin(), entries.end(), [](const TEntry &A, const TEntry &B) { return A.Relative < B.Relative; });
    return entries;
}

// Decides what a copy or move leaves out of the new folder. After a copy these files remain in the
// old folder; after a move they are deleted with it. The key file is carried only when the history
// is kept.
bool TDeidentification::StaysBehind(const QString &File) const
{
    const QString upper = QFileInfo(File).fileName().toUpper();
    return upper == FNewLastName.toUpper() || IsTextExport(upper) || IsExportWithoutKnownLayout(upper) ||
           (!FKeepHistory && upper == QLatin1String("PATIENTKEY.VRL")) || IsPatientDisplayFile(File);
}

bool TDeidentification::ChangeInPlace(const QString &Folder, const TEntries &Entries,
                                      const TIdentities &OldIdentities) const
{
    // Nothing is left behind here, so every file whose layout is known gets the new identity
    // and the others are named. The changed files are made beside the originals, in a hidden
    // folder of the same file system, and take their places only once all are made: a Cancel
    // until then leaves every original as it was.
    QTemporaryDir stagingFolder(Folder + QStringLiteral("/.deidentifying-XXXXXX"));
    if (!stagingFolder.isValid())
        throw Exception(QStringLiteral("Could not create directory %1").arg(stagingFolder.path()));
    // Taken back below, as what the change made.
    stagingFolder.setAutoRemove(false);
    const QString staging = stagingFolder.path();
    TMadeInNewFolder made;
    made.AddFolder(staging);
    // Runs on every way out, including exceptions. After a success the renamed files are no longer
    // in the staging folder, so removing them there does nothing and the emptied folders can go.
    const TScopeExit takeBack([&made] { made.TakeBack(); });
    QStringList failed;
    std::vector<TEntry> files;
    int done = FSteps / 2;
    for (const TEntry &entry : Entries) {
        const QString changed = staging + QLatin1Char('/') + entry.Relative;
        if (entry.IsFolder) {
            // The staging folder mirrors the subfolders, so a changed file has the same relative
            // path as its original. If a folder cannot be made, copying the files into it fails
            // and they are listed.
            if (QDir().mkdir(changed))
                made.AddFolder(changed);
            continue;
        }
        if (CancelledNow())
            return false;
        Report(done++, TrDeidentifyFiles("Changing %1").arg(entry.Relative));
        const QString file = Folder + QLatin1Char('/') + entry.Relative;
        const QString upper = QFileInfo(file).fileName().toUpper();
        // Added before the tests below, because the second loop also needs the files that get no
        // staged copy: display files are removed there and files of other kinds are still offered
        // to the handler.
        files.push_back(entry);
        if (IsPatientDisplayFile(file) || !HoldsIdentityByLayout(file, upper))
            continue;
        // The copy also returns false when it is cancelled, so the cancel is tested before the
        // file is counted as failed.
        if (IsExportWithoutKnownLayout(upper) || !CopyFileVerified(file, changed, [this] { return CancelledNow(); })) {
            if (CancelledNow())
                return false;
            failed.append(file);
            continue;
        }
        made.AddFile(changed);
        const bool ok =
            IsTextExport(upper) ? ReplaceQyxLastName(changed, FNewLastName) : ChangeByLayout(changed, OldIdentities);
        // The half-changed copy is deleted and the original listed, so the second loop cannot put
        // a bad copy in its place.
        if (!ok) {
            QFile::remove(changed);
            failed.append(file);
        }
    }
    if (CancelledNow())
        return false;
    // From here on nothing is given up half way.
    for (const TEntry &entry : files) {
        const QString file = Folder + QLatin1Char('/') + entry.Relative;
        const QString changed = staging + QLatin1Char('/') + entry.Relative;
        // These keep their original contents. The other files are still changed, but the result is
        // false and the list is shown.
        if (failed.contains(file))
            continue;
        bool taken = false;
        // Without its display name the folder shows the new identity.
        if (IsPatientDisplayFile(file))
            taken = QFile::remove(file);
        else if (!IsTextExport(QFileInfo(file).fileName().toUpper()) && !TakenByHandler(file, taken))
            taken = false;
        else if (!taken)
            taken = !QFileInfo::exists(changed) ||
                    ::rename(QFile::encodeName(changed).constData(), QFile::encodeName(file).constData()) == 0;
        if (!taken)
            failed.append(file);
    }
    if (failed.isEmpty())
        return true;
    ShowFilesWithOldIdentity(failed);
    return false;
}

// Exports without a known layout count as holding an identity, although they cannot be changed, so
// that they end up in the list shown to the user.
bool TDeidentification::HoldsIdentityByLayout(const QString &File, const QString &UpperName)
{
    if (IsAnalyzerPatientFileName(QFileInfo(File).fileName()) || IsTextExport(UpperName) ||
        IsExportWithoutKnownLayout(UpperName))
        return true;
    TSaveIt saveIt;
    saveIt.FileName = File;
    return saveIt.TestForPossibleVorelFile();
}

// All or nothing: an exception, a cancel or a single failed file takes back everything made in the
// new folder. The old folder is deleted only after every entry has passed, and only for a move.
bool TDeidentification::CarryOver(const QString &OldFolder, const QString &NewFolder, const TEntries &Entries,
                                  const TIdentities &OldIdentities) const
{
    if (!QDir().mkdir(NewFolder))
        throw Exception(QStringLiteral("Could not create directory %1").arg(NewFolder));
    // The new patient folder is its owner's alone, as the program's patient folders are.
    QFile::setPermissions(NewFolder, OwnerOnlyFolderPermissions);
    TMadeInNewFolder made;
    made.AddFolder(NewFolder);
    QStringList failed;
    try {
        CarryEntries(OldFolder, NewFolder, Entries, OldIdentities, made, failed);
    } catch (const std::exception &) {
        made.TakeBack();
        throw;
    }
    // Tested before the failures, so a cancelled run ends without a list of files.
    if (CancelledNow()) {
        made.TakeBack();
        return false;
    }
    if (!failed.isEmpty()) {
        made.TakeBack();
        ShowFilesWithOldIdentity(failed);
        return false;
    }
    return FCreateCopy || RemoveFolder(OldFolder);
}

// Reports through Failed and Made and gives no result of its own. On a cancel it simply returns,
// and CarryOver takes back what Made holds. Parents come before their contents in Entries, so each
// target folder is there before its files.
void TDeidentification::CarryEntries(const QString &OldFolder, const QString &NewFolder, const TEntries &Entries,
                                     const TIdentities &OldIdentities, TMadeInNewFolder &Made,
                                     QStringList &Failed) const
{
    int done = FSteps / 2;
    for (const TEntry &entry : Entries) {
        const QString source = OldFolder + QLatin1Char('/') + entry.Relative;
        const QString target = NewFolder + QLatin1Char('/') + entry.Relative;
        if (CancelledNow())
            return;
        if (!entry.IsFolder)
            Report(done++, TrDeidentifyFiles("Copying %1").arg(entry.Relative));
        if (entry.IsFolder) {
            if (QDir().mkdir(target))
                Made.AddFolder(target);
            else if (!QFileInfo(target).isDir())
                Failed.append(source);
            continue;
        }
        if (StaysBehind(source))
            continue;
        if (!CopyFileVerified(source, target, [this] { return CancelledNow(); })) {
            if (CancelledNow())
                return;
            Failed.append(source + QLatin1Char(' ') + TrDeidentifyFiles("(Error copying file)"));
            continue;
        }
        // Recorded before the change is tried, so a copy whose change fails is taken back too.
        Made.AddFile(target);
        // A moved file is no longer read-only: its old place goes.
        if (!FCreateCopy)
            QFile::setPermissions(target, PermissionBitsOf(target) | QFileDevice::WriteOwner);
        // The change works on the copy, but the source is listed: it is the file the user still
        // has once the copy is taken back.
        if (!ChangeFileFrom(target, OldIdentities))
            Failed.append(source);
    }
}

bool TDeidentification::RemoveFolder(const QString &Folder) const
{
    // For good, not to the trash: the old identity must not stay readable.
    bool removed = true;
    // Listed afresh, not taken from the earlier entries, so files that have appeared since are
    // removed as well.
    const std::vector<TEntry> entries = EntriesBelow(Folder);
    // Backwards through the sorted list, so the contents of a folder go before the folder itself.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const QString path = Folder + QLatin1Char('/') + entry->Relative;
        if (!entry->IsFolder) {
            // The result is not looked at here: a file that stays keeps its folder from being
            // removed, and that folder is then shown and makes the result false.
            QFile::remove(path);
        } else if (!QDir().rmdir(path)) {
            Say(path);
            removed = false;
        }
    }
    if (!QDir().rmdir(Folder)) {
        Say(Folder);
        removed = false;
    }
    return removed;
}

void TDeidentification::ShowFilesWithOldIdentity(const QStringList &Files) const
{
    Say(TrDeidentifyFiles("These files still carry the old identity:") + QLatin1Char('\n') +
        ListOfNames(Files, QStringLiteral("\n")));
}

// Text is captured by reference, so it has to live until the message has been shown.
void TDeidentification::Say(const QString &Text) const
{
    // Shown on the windows' thread, however the change was run.
    if (FProgress)
        FProgress->OnWindowThread([&Text] { UIServices().ShowMessage(Text, mtError); });
    else
        UIServices().ShowMessage(Text, mtError);
}

// Once a cancel has been seen it is kept in FCancelled, so every later test in the same run
// agrees, and the callers can tell a cancelled copy from a failed one.
bool TDeidentification::CancelledNow() const
{
    if (FProgress && FProgress->Cancelled())
        FCancelled = true;
    return FCancelled;
}

// Without a progress window nothing is reported. Done counts the files already finished out of
// FSteps, so the first report is 0.
void TDeidentification::Report(int Done, const QString &What) const
{
    if (FProgress)
        FProgress->Report(Done, FSteps, What);
}
