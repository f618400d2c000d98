#include "sources/readers/disc/deidentify_files.h"

#include "core/text/name_list.h"
#include "platform/base/exception.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "sources/readers/analyzer/patient_folder_names.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/deidentify_qyx_export.h"
#include "sources/readers/disc/disc_file_moves.h"
#include "sources/readers/disc/patient_display_file.h"
#include "sources/readers/disc/writable_while_changed.h"
#include "sources/saved_files/save_it.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString TrDeidentifyFiles(const char *Text) { return QCoreApplication::translate("TDiscBrowser", Text); }

bool IsExportWithoutKnownLayout(const QString &UpperName)
{
    return UpperName == QLatin1String("PATIENT.CSV") || UpperName == QLatin1String("PATIENT.EVN") ||
           UpperName == QLatin1String("PATIENT.RAW");
}

bool IsTextExport(const QString &UpperName) { return UpperName == QLatin1String("PATIENT.QYX"); }

// What a copy or move made in the new folder, taken back again when it fails.
class TMadeInNewFolder
{
public:
    void AddFile(const QString &File) { FFiles.append(File); }
    void AddFolder(const QString &Folder) { FFolders.append(Folder); }
    void TakeBack() const
    {
        for (const QString &file : FFiles)
            QFile::remove(file);
        for (auto folder = FFolders.crbegin(); folder != FFolders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

private:
    QStringList FFiles;
    QStringList FFolders;
};

} // namespace

bool IsAnalyzerPatientFileName(const QString &FileName)
{
    const QString upper = FileName.toUpper();
    return upper == QLatin1String("PATIENT") || upper == QLatin1String("PATIENT.");
}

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

TDeidentification::TDeidentification(QString NewID, QString NewLastName, QString NewFirstName, bool CreateCopy,
                                     bool KeepHistory, TDiscBrowser::TOnDeidentifyFileEvent OnDeidentifyFile)
    : FNewID(std::move(NewID)), FNewLastName(std::move(NewLastName)), FNewFirstName(std::move(NewFirstName)),
      FCreateCopy(CreateCopy), FKeepHistory(KeepHistory), FOnDeidentifyFile(std::move(OnDeidentifyFile))
{
}

void TDeidentification::SetOldIdentity(const QString &OldID, const QString &OldLastName, const QString &OldFirstName)
{
    FOldIdentity = {{OldID, FNewID}, {OldLastName, FNewLastName}, {OldFirstName, FNewFirstName}};
}

bool TDeidentification::ChangeFile(const QString &File) const
{
    try {
        if (FOnDeidentifyFile) {
            bool overrideDefault = false;
            FOnDeidentifyFile(FCreateCopy, FKeepHistory, File, FNewID, FNewLastName, FNewFirstName, overrideDefault);
            if (overrideDefault)
                return true;
        }
        if (IsAnalyzerPatientFileName(QFileInfo(File).fileName()))
            return TReadQyv600QyxFiles::ChangePersonalID(File, FNewID, FNewFirstName, FNewLastName);
        TSaveIt saveIt;
        saveIt.FileName = File;
        if (!saveIt.TestForPossibleVorelFile())
            return true;
        const TWritableWhileChanged writable(File);
        return saveIt.SetPatientInformation(FNewFirstName, FNewLastName, FNewID, FOldIdentity);
    } catch (const std::exception &) {
        return false;
    }
}

bool TDeidentification::ChangeEntireFolder(const QString &File, TCompatibility Compatibility) const
{
    const QString oldFolder = QFileInfo(File).absolutePath();
    // Raises before anything is touched when the ID would lead out of the parent folder.
    const QString folderName = PatientIDToFolderName(FNewID, Compatibility);
    const QString newFolder = IncludeTrailingPathDelimiter(QFileInfo(oldFolder).absolutePath()) + folderName;
    if (SameFolder(oldFolder, newFolder))
        return ChangeInPlace(oldFolder);
    if (QFileInfo::exists(newFolder) || QFileInfo(newFolder).isSymLink())
        throw Exception(QStringLiteral("Folder %1/ already exists.").arg(newFolder));
    return CarryOver(oldFolder, newFolder);
}

std::vector<TDeidentification::TEntry> TDeidentification::EntriesBelow(const QString &Folder)
{
    std::vector<TEntry> entries;
    const QDir base(Folder);
    QDirIterator walk(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        // A link is carried as what it leads to, never walked into.
        entries.push_back({base.relativeFilePath(info.filePath()), info.isDir() && !info.isSymLink()});
    }
    // A folder's path is a prefix of its entries' paths, so it sorts before them.
    std::sort(entries.begin(), entries.end(), [](const TEntry &A, const TEntry &B) { return A.Relative < B.Relative; });
    return entries;
}

bool TDeidentification::StaysBehind(const QString &File) const
{
    const QString upper = QFileInfo(File).fileName().toUpper();
    return upper == FNewLastName.toUpper() || IsTextExport(upper) || IsExportWithoutKnownLayout(upper) ||
           (!FKeepHistory && upper == QLatin1String("PATIENTKEY.VRL")) || IsPatientDisplayFile(File);
}

bool TDeidentification::ChangeInPlace(const QString &Folder) const
{
    // Nothing is left behind here, so every file whose layout is known gets the new identity
    // and the others are named.
    QStringList failed;
    for (const TEntry &entry : EntriesBelow(Folder)) {
        if (entry.IsFolder)
            continue;
        const QString file = Folder + QLatin1Char('/') + entry.Relative;
        const QString upper = QFileInfo(file).fileName().toUpper();
        bool changed = false;
        // Without its display name the folder shows the new identity.
        if (IsPatientDisplayFile(file))
            changed = QFile::remove(file);
        else if (IsTextExport(upper))
            changed = ReplaceQyxLastName(file, FNewLastName);
        else if (!IsExportWithoutKnownLayout(upper))
            changed = ChangeFile(file);
        if (!changed)
            failed.append(file);
    }
    if (failed.isEmpty())
        return true;
    ShowFilesWithOldIdentity(failed);
    return false;
}

bool TDeidentification::CarryOver(const QString &OldFolder, const QString &NewFolder) const
{
    if (!QDir().mkdir(NewFolder))
        throw Exception(QStringLiteral("Could not create directory %1").arg(NewFolder));
    // The new patient folder is its owner's alone, as the program's patient folders are.
    QFile::setPermissions(NewFolder, OwnerOnlyFolderPermissions);
    TMadeInNewFolder made;
    made.AddFolder(NewFolder);
    QStringList failed;
    for (const TEntry &entry : EntriesBelow(OldFolder)) {
        const QString source = OldFolder + QLatin1Char('/') + entry.Relative;
        const QString target = NewFolder + QLatin1Char('/') + entry.Relative;
        if (entry.IsFolder) {
            if (QDir().mkdir(target))
                made.AddFolder(target);
            else if (!QFileInfo(target).isDir())
                failed.append(source);
            continue;
        }
        if (StaysBehind(source))
            continue;
        if (!CopyFileVerified(source, target)) {
            failed.append(source + QLatin1Char(' ') + TrDeidentifyFiles("(Error copying file)"));
            continue;
        }
        made.AddFile(target);
        // A moved file is no longer read-only: its old place goes.
        if (!FCreateCopy)
            QFile::setPermissions(target, PermissionBitsOf(target) | QFileDevice::WriteOwner);
        if (!ChangeFile(target))
            failed.append(source);
    }
    if (!failed.isEmpty()) {
        made.TakeBack();
        ShowFilesWithOldIdentity(failed);
        return false;
    }
    return FCreateCopy || RemoveFolder(OldFolder);
}

bool TDeidentification::RemoveFolder(const QString &Folder)
{
    // For good, not to the trash: the old identity must not stay readable.
    bool removed = true;
    const std::vector<TEntry> entries = EntriesBelow(Folder);
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const QString path = Folder + QLatin1Char('/') + entry->Relative;
        if (!entry->IsFolder) {
            QFile::remove(path);
        } else if (!QDir().rmdir(path)) {
            UIServices().ShowMessage(path, mtError);
            removed = false;
        }
    }
    if (!QDir().rmdir(Folder)) {
        UIServices().ShowMessage(Folder, mtError);
        removed = false;
    }
    return removed;
}

void TDeidentification::ShowFilesWithOldIdentity(const QStringList &Files)
{
    UIServices().ShowMessage(TrDeidentifyFiles("These files still carry the old identity:") + QLatin1Char('\n') +
                                 ListOfNames(Files, QStringLiteral("\n")),
                             mtError);
}
