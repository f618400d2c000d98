// The File Paths key: the analyzer's ini file and database, the archive, the template folder and
// the additional branches of the data browser; and the browsers' switches of the General key.

#include "core/environment/analyzer_defaults.h"
#include "core/environment/file_routines.h"
#include "core/environment/home_data_folder.h"
#include "core/environment/settings_paths.h"
#include "platform/registry/registry.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/main_form.h"
#include "shell/settings/settings_reads.h"
#include "shell/settings/vorel_state_control.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

#include <QFileInfo>

namespace {

// Shared by StoreFilePathSettings and LoadBranchPaths, which both count from 1: "BranchPath1",
// "BranchPath2" and so on.
QString BranchPathName(int32_t Number) { return QStringLiteral("BranchPath%1").arg(Number); }

// The slash stays at the end: "/gox/a.ini" gives "/gox/", and a name without a slash gives an
// empty string.
QString FolderOf(const QString &FileName)
{
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : FileName.left(slash + 1);
}

// The analyzer keeps its patient folders in "DATA/" beside its ini file.
QString DatabasePathOf(const QString &IniFileName) { return AdjustDataFolderPath(FolderOf(IniFileName), true, true); }

} // namespace

// Starts from the defaults, lets stored values replace them and hands the result to the bedside
// part and the data browser once, after the key is closed. A key that cannot be opened therefore
// still leaves both with usable default paths, apart from the archive, which has no default and
// stays empty.
void TVorelStateControl::LoadFilePathSettings()
{
    QString ini = DefaultGoxDataIniFullFileName();
    QString database = DefaultGoxDataPath();
    QString archive;
    // Set before the key is read, so a missing or empty stored path leaves this default in force.
    FMain.SetTemplatePath(UserDataFolder + QStringLiteral("Template/"));
    if (OpenForReading(RegPathFilePaths)) {
        const TSettingsReads reads(*Registry);
        // The database path is not stored but derived from the ini file's folder, so the two
        // change together; the default database is kept only while no ini file is stored.
        if (const auto value = reads.String(QStringLiteral("GOXData"))) {
            ini = *value;
            database = DatabasePathOf(ini);
        }
        archive = reads.String(QStringLiteral("ArchiveData")).value_or(QString());
        if (const auto value = reads.String(QStringLiteral("TemplatePath")); value && !value->isEmpty())
            FMain.SetTemplatePath(*value);
        Registry->CloseKey();
    }
    FMain.Bedside().SetPatientPaths(ini, database, archive);
    FMain.DataBrowser().SetAnalyzerSettingsFolder(FolderOf(ini));
    FMain.DataBrowser().SetPatientFolders(database, archive);
}

void TVorelStateControl::StoreFilePathSettings()
{
    if (!OpenForWriting(RegPathFilePaths))
        return;
    // LoadBranchPaths reads numbers until one is missing, so paths left over from a longer list
    // would come back as branches. The old contents go first for that reason.
    EmptyOpenKey(true);
    Registry->WriteString(QStringLiteral("GOXData"), FMain.Bedside().PatientSettingsFile());
    Registry->WriteString(QStringLiteral("ArchiveData"), FMain.Bedside().ArchivePath());
    Registry->WriteString(QStringLiteral("TemplatePath"), FMain.GetTemplatePath());
    // Incremented before use, so the first browser is stored under number 1, where LoadBranchPaths
    // begins.
    int32_t number = 0;
    for (const auto &browser : FMain.DataBrowser().DiscBrowsers())
        Registry->WriteString(BranchPathName(++number), browser->GetStartPath());
    Registry->CloseKey();
}

void TVorelStateControl::LoadBranchPaths()
{
    // The home data folder is added only when the key cannot be opened; a key that opens but holds
    // no branch paths adds no browser.
    if (!OpenForReading(RegPathFilePaths)) {
        FMain.AddBrowserPath(HomeDataFolder());
        return;
    }
    const TSettingsReads reads(*Registry);
    // The paths are gathered first and added after the key is closed, so AddBrowserPath does not
    // run while the shared Registry stands on this key.
    QStringList paths;
    // The first gap ends the list: with numbers 1, 2 and 4 stored, only 1 and 2 are loaded.
    for (int32_t number = 1;; ++number) {
        const auto path = reads.String(BranchPathName(number));
        if (!path)
            break;
        paths << *path;
    }
    Registry->CloseKey();
    for (const QString &path : paths)
        FMain.AddBrowserPath(path);
}

// Applies the browsers' switches and returns false in one case: patient support is on but the
// folder of the analyzer's ini file does not exist. That folder comes from the paths handed out by
// LoadFilePathSettings and support from LoadGeneralSettings, so both have to run earlier for their
// stored values to count.
bool TVorelStateControl::LoadBrowserEnables()
{
    TActivePatientsBrowser &patients = *FMain.DataBrowser().ActivePatientsBrowser1();
    const bool support = FMain.GetPatientSupport();
    // Missing switches take the browser's first settings rather than the current ones, so that
    // branches switched off while the data folder was missing come back once it exists.
    bool database = true;
    bool archive = false;
    bool online = true;
    if (OpenForReading(RegPathGeneral)) {
        const TSettingsReads reads(*Registry);
        if (const auto value = reads.Bool(QStringLiteral("Enable Internet")))
            FMain.DataBrowser().SetInternetEnabled(*value);
        // front() needs a non-empty string, hence the second test; only the first character is
        // used, so "D:" gives "D".
        if (const auto value = reads.String(QStringLiteral("CDROM")); value && !value->isEmpty())
            FMain.DataBrowser().SetCDLetter(value->front());
        database = reads.Bool(QStringLiteral("Enable QYV 600 database")).value_or(database);
        archive = reads.Bool(QStringLiteral("Enable Archive")).value_or(archive);
        online = reads.Bool(QStringLiteral("Enable QYV 600 online")).value_or(online);
        Registry->CloseKey();
    }
    const bool dataFolderExists = support && QFileInfo(FolderOf(FMain.Bedside().PatientSettingsFile())).isDir();
    patients.SetEnableDatabase(database && dataFolderExists);
    // The archive has a folder of its own, so it depends on patient support but not on the
    // analyzer's data folder.
    patients.SetEnableArchive(archive && support);
    patients.SetEnableOnline(online && dataFolderExists);
    return dataFolderExists || !support;
}
