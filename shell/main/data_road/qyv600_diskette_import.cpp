/*
 * Copies patient data from a chosen QYV 600 diskette folder into a folder of the data browser.
 * ImportQyv600Data runs the steps in order: choose the source, find the target, confirm, collect,
 * copy, report and refresh. Collecting tries folders with "$" in their names first and turns to
 * COPY.INI only when there are none. Each route returns its sources together with the folder they
 * belong in, and an empty source list means that nothing was found.
 */
#include "shell/main/data_road/qyv600_diskette_import.h"

#include "core/browse/tree_view_controller.h"
#include "core/environment/file_routines.h"
#include "core/environment/home_data_folder.h"
#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"
#include "platform/ini/ini_file.h"
#include "platform/shell/removable_media.h"
#include "platform/shell/shell_file_copy.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/main_form.h"
#include "shell/services/dialog_services.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString Qyv600Text(const char *Text) { return QCoreApplication::translate("TfrmMain", Text); }

// The folder part of a path, with its "/"; empty without one.
QString Qyv600FolderOf(const QString &Path) { return Path.left(Path.lastIndexOf(QLatin1Char('/')) + 1); }

bool Qyv600FolderExists(const QString &Folder) { return !Folder.isEmpty() && QFileInfo(Folder).isDir(); }

// Links are not followed, so a diskette that points into itself cannot run the search forever.
void CollectDollarFolders(const QString &Folder, QStringList &Collected)
{
    // Hidden and system folders are searched too, and sorting by name gives the sources a fixed
    // order.
    const QFileInfoList entries =
        QDir(Folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink())
            continue;
        // A matching folder is taken whole and not searched, so nothing inside it is listed twice:
        // of "A$1/B$2" only "A$1" is collected. The name of the starting folder itself is not
        // tested.
        if (entry.fileName().contains(QLatin1Char('$')))
            Collected << entry.filePath();
        else
            CollectDollarFolders(entry.filePath(), Collected);
    }
}

// Root + the names in turn, each found without regard to letter case; empty when one is missing.
QString Qyv600FindPath(const QString &Root, std::initializer_list<const char *> Names)
{
    QString path = ExcludeTrailingPathDelimiter(Root);
    for (const char *name : Names) {
        // Each name is looked up in the folder found for the one before, so the result carries the
        // letter case that the medium really uses.
        path = FindFileIgnoringCase(path, QString::fromLatin1(name));
        if (path.isEmpty())
            return {};
    }
    return path;
}

// The route of an analyzer program that copied one patient: its files in "Data/Copy/", the
// patient's folder name in COPY.INI.
TQyv600ImportSources CollectCopyIniSources(const QString &Root, const QString &Target)
{
    const QString copyFolder = Qyv600FindPath(Root, {"Data", "Copy"});
    const QString iniFile = Qyv600FindPath(Root, {"DATA", "COPY.INI"});
    // A part that was not found is an empty path, which is neither a folder nor a file, so it ends
    // here as well.
    if (!QFileInfo(copyFolder).isDir() || !QFileInfo(iniFile).isFile())
        return {{}, Target};
    const QString patientFolder = LastFolderNameOfAnalyzerPath(
        TIniFile(iniFile).ReadString(QStringLiteral("Patient"), QStringLiteral("Path"), {}));
    if (patientFolder.isEmpty())
        return {{}, Target};
    // Only the top level is listed; folders among the entries are handed over as single sources.
    QStringList sources;
    for (const QFileInfo &entry :
         QDir(copyFolder)
             .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        sources << entry.filePath();
    // These are loose files, unlike the "$" folders that bring their own names, so they need a
    // patient folder: target "/data/" and name "P12" give "/data/P12/".
    return {sources, IncludeTrailingPathDelimiter(Target) + patientFolder + QLatin1Char('/')};
}

// The data browser as "Refresh" leaves it: the tree read again and every plot redrawn.
void RefreshAfterQyv600Import(TfrmMain &Main)
{
    THourglass hourglass;
    Main.DataBrowser().TreeViewController1().Refresh();
    Main.DataRoad().UpdateAllMDIChildPlots(false);
}

// An outcome other than Done or Failed shows no message.
void ShowQyv600CopyOutcome(const TShellCopyResult &Copied, const QString &Target)
{
    if (Copied.Outcome == TShellCopyOutcome::Done)
        UIServices().ShowMessage(Qyv600Text("QYV 600 files have successfully been copied to %1.").arg(Target),
                                 mtInformation);
    else if (Copied.Outcome == TShellCopyOutcome::Failed)
        UIServices().ShowMessage(
            Qyv600Text("Could not perform the specified operation") + QStringLiteral("\n") + Copied.Error, mtError);
}

} // namespace

// Takes both kinds of slash, since the path was written by the analyzer program: "C:\DATA\P12"
// gives "P12". A path without a slash is returned whole, because a search that finds nothing
// yields -1 and the cut then starts at 0. One that ends in a slash gives an empty name.
QString LastFolderNameOfAnalyzerPath(const QString &Path)
{
    QString name = Path.trimmed();
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
    // Appended to the target, these would mean the target itself or its parent instead of a
    // patient's folder.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

// The first existing folder wins: that of the patient database if enabled, then those of the disc
// browsers in their order. A start path "/data/a.dat" counts as "/data/", and a path without a
// slash is passed over.
QString Qyv600ImportTarget(TfrmMain &Main)
{
    if (Main.DataBrowser().ActivePatientsBrowser1()->GetEnableDatabase()) {
        const QString folder = Qyv600FolderOf(Main.Bedside().PatientManager1().GetDatabasePath());
        if (Qyv600FolderExists(folder))
            return folder;
    }
    for (const std::unique_ptr<TDiscBrowser> &branch : Main.DataBrowser().DiscBrowsers()) {
        const QString folder = Qyv600FolderOf(branch->GetStartPath());
        if (Qyv600FolderExists(folder))
            return folder;
    }
    // With no usable folder the home data folder is created and added to the browser, so that the
    // imported patients show up in the tree.
    const QString home = IncludeTrailingPathDelimiter(HomeDataFolder());
    ForceDirectory(home);
    Main.DataBrowser().AddBrowserPath(home);
    Main.DataBrowser().RebuildTree();
    return home;
}

TQyv600ImportSources CollectQyv600Sources(const QString &Root, const QString &Target)
{
    QStringList collected;
    CollectDollarFolders(Root, collected);
    if (!collected.isEmpty())
        return {collected, Target};
    return CollectCopyIniSources(Root, Target);
}

void ImportQyv600Data(TfrmMain &Main)
{
    const std::optional<QString> chosen = DialogServices().Folder(
        Qyv600Text("Please choose the folder of the QYV 600 diskette."), FirstRemovableMediumFolder());
    if (!chosen)
        return;
    const QString root = IncludeTrailingPathDelimiter(*chosen);
    // Settled before the question, which names the target.
    const QString target = Qyv600ImportTarget(Main);
    if (UIServices().Ask(Qyv600Text("QYV 600 files on %1 will be copied to %2.").arg(root, target), mtConfirmation,
                         Buttons({mbOK, mbCancel})) != mrOk)
        return;
    // The inner block ends the hourglass before a message can appear.
    TQyv600ImportSources found;
    {
        THourglass hourglass;
        found = CollectQyv600Sources(root, target);
    }
    if (found.Sources.isEmpty()) {
        UIServices().ShowMessage(Qyv600Text("No QYV 600 Patient files could be found"), mtInformation);
        return;
    }
    TShellCopyResult copied;
    // The patient's folder named by COPY.INI is new to the target the first time.
    if (!MakeOwnerOnlyFolder(found.Target))
        copied = {TShellCopyOutcome::Failed, QStringLiteral("Cannot create the folder \"%1\".").arg(found.Target)};
    else
        copied = ShellCopyInto(found.Sources, found.Target, Qyv600Text("Copying QYV 600 files"), &Main);
    ShowQyv600CopyOutcome(copied, found.Target);
    // Runs whatever the outcome, as a copy that stopped halfway may have left files behind.
    RefreshAfterQyv600Import(Main);
}
