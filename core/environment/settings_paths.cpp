/*
 * Keeps one process-wide record of registry key paths and folder paths, and shows its texts to the
 * rest of the program as read-only references. InitializeSettingsPaths fills the record once: the
 * edition name goes in first, because the data folder and the key paths are built from it, then
 * the folders, then the keys from parent to child. Before that call the references read as empty
 * texts. The record has no lock, so it has to be filled before other threads read it.
 */
#include "core/environment/settings_paths.h"

#include "platform/base/owner_only_folder.h"
#include "platform/base/path_helpers.h"
#include "platform/base/ui_services.h"

namespace {

struct TSettingsPaths
{
    bool Initialized = false;
    QString EditionName;
    QString RegPathMaker;
    QString RegPathBase;
    QString RegPathApplication;
    QString RegPathGeneral;
    QString RegPathColor;
    QString RegPathFilePaths;
    QString RegPathMonitorSettings;
    QString RegPathParameterSettings;
    QString RegPathTimeFormat;
    QString RegPathGeneralJux;
    QString RegPathNetwork;
    QString RegPathPatientLocations;
    QString RegPathToolbars;
    QString RegPathToolbarsGeneral;
    QString RegPathToolbarsXScale;
    QString RegPathToolbarsTools;
    QString RegPathToolbarsPlot;
    QString RegPathToolbarsRichText;
    QString RegPathToolbarsJux;
    QString MyDocumentsFolder;
    QString UserDataFolder;
};

// The public references below are bound to the members of this object, so it may be assigned to
// but must keep its place in memory.
TSettingsPaths Paths;

const QString MakerFolderName = QStringLiteral("Qyv Zivazazaravaz");

// A fresh account may not have its data home yet; it is made along with the folder. The user's
// data are the user's own.
bool EnsureFolder(const QString &folder) { return MakeOwnerOnlyFolder(folder); }

} // namespace

// These names are aliases, not copies: a value stored later by InitializeSettingsPaths shows
// through them at once. A new path needs a member, a reference here and an extern declaration in
// the header.
const QString &EditionName = Paths.EditionName;
const QString &RegPathMaker = Paths.RegPathMaker;
const QString &RegPathBase = Paths.RegPathBase;
const QString &RegPathApplication = Paths.RegPathApplication;
const QString &RegPathGeneral = Paths.RegPathGeneral;
const QString &RegPathColor = Paths.RegPathColor;
const QString &RegPathFilePaths = Paths.RegPathFilePaths;
const QString &RegPathMonitorSettings = Paths.RegPathMonitorSettings;
const QString &RegPathParameterSettings = Paths.RegPathParameterSettings;
const QString &RegPathTimeFormat = Paths.RegPathTimeFormat;
const QString &RegPathGeneralJux = Paths.RegPathGeneralJux;
const QString &RegPathNetwork = Paths.RegPathNetwork;
const QString &RegPathPatientLocations = Paths.RegPathPatientLocations;
const QString &RegPathToolbars = Paths.RegPathToolbars;
const QString &RegPathToolbarsGeneral = Paths.RegPathToolbarsGeneral;
const QString &RegPathToolbarsXScale = Paths.RegPathToolbarsXScale;
const QString &RegPathToolbarsTools = Paths.RegPathToolbarsTools;
const QString &RegPathToolbarsPlot = Paths.RegPathToolbarsPlot;
const QString &RegPathToolbarsRichText = Paths.RegPathToolbarsRichText;
const QString &RegPathToolbarsJux = Paths.RegPathToolbarsJux;
const QString &MyDocumentsFolder = Paths.MyDocumentsFolder;
const QString &UserDataFolder = Paths.UserDataFolder;

QString GetSpecialFolder(int csidl) { return SpecialFolderPath(csidl); }

QString MakeDataFolder(const QString &base)
{
    if (base.isEmpty()) {
        // Relative to nothing the folder would land under the file-system root.
        UIServices().ShowMessage(QStringLiteral("There is no folder for application data, so the folder \"%1/%2/\" "
                                                "was not created.")
                                     .arg(MakerFolderName, EditionName),
                                 mtError);
        return QString();
    }
    // Taking a trailing delimiter off first makes "/data" and "/data/" give the same path, without
    // a doubled slash.
    const QString maker = ExcludeTrailingPathDelimiter(base) + QLatin1Char('/') + MakerFolderName;
    const QString edition = maker + QLatin1Char('/') + EditionName;
    // The parent comes before the child, so a failure is reported for the outermost folder
    // concerned, and stopping there spares the user a second message about the folder inside it.
    for (const QString &folder : {maker, edition})
        if (!EnsureFolder(folder)) {
            UIServices().ShowMessage(QStringLiteral("Could not create the folder \"%1\".").arg(folder), mtError);
            break;
        }
    return IncludeTrailingPathDelimiter(edition);
}

void InitializeSettingsPaths(const QString &editionName)
{
    if (Paths.Initialized)
        return;
    // Set before the work starts, so a call that arrives while MakeDataFolder shows a message
    // returns at once.
    Paths.Initialized = true;
    // MakeDataFolder reads this through the EditionName reference, so it must be assigned before
    // the call below; otherwise the path would lack its edition part.
    Paths.EditionName = editionName;

    const QString documents = GetSpecialFolder(CSIDL_PERSONAL);
    // A missing folder stays an empty text, which callers can test for.
    Paths.MyDocumentsFolder = documents.isEmpty() ? QString() : IncludeTrailingPathDelimiter(documents);
    Paths.UserDataFolder = MakeDataFolder(GetSpecialFolder(CSIDL_APPDATA));

    Paths.RegPathMaker = QStringLiteral("\\SOFTWARE\\Qyv Zivazazaravaz AB\\") + Paths.EditionName;
    // The joins copy the parent's text, so a parent must be assigned before its children. For the
    // edition "JUXvorel" the time format key ends in "\JUXvorel\2.0\General\TimeFormat".
    Paths.RegPathBase = Paths.RegPathMaker + QStringLiteral("\\2.0");
    Paths.RegPathApplication = Paths.RegPathBase;
    Paths.RegPathGeneral = Paths.RegPathBase + QStringLiteral("\\General");
    Paths.RegPathColor = Paths.RegPathBase + QStringLiteral("\\Color");
    Paths.RegPathFilePaths = Paths.RegPathBase + QStringLiteral("\\File Paths");
    Paths.RegPathMonitorSettings = Paths.RegPathBase + QStringLiteral("\\Monitor Settings");
    Paths.RegPathParameterSettings = Paths.RegPathBase + QStringLiteral("\\Parameter Settings");
    Paths.RegPathTimeFormat = Paths.RegPathGeneral + QStringLiteral("\\TimeFormat");
    Paths.RegPathGeneralJux = Paths.RegPathGeneral + QStringLiteral("\\JUX");
    Paths.RegPathNetwork = Paths.RegPathBase + QStringLiteral("\\Network");
    Paths.RegPathPatientLocations = Paths.RegPathBase + QStringLiteral("\\Patient Locations");
    Paths.RegPathToolbars = Paths.RegPathBase + QStringLiteral("\\Toolbars");
    Paths.RegPathToolbarsGeneral = Paths.RegPathToolbars + QStringLiteral("\\General");
    Paths.RegPathToolbarsXScale = Paths.RegPathToolbars + QStringLiteral("\\XScale");
    Paths.RegPathToolbarsTools = Paths.RegPathToolbars + QStringLiteral("\\Tools");
    Paths.RegPathToolbarsPlot = Paths.RegPathToolbars + QStringLiteral("\\Plot");
    Paths.RegPathToolbarsRichText = Paths.RegPathToolbars + QStringLiteral("\\RichText");
    Paths.RegPathToolbarsJux = Paths.RegPathToolbars + QStringLiteral("\\JUX");
}

// Assigning a fresh record keeps the public references valid and clears the Initialized flag too;
// folders already made on disk stay.
void ResetSettingsPathsForTests() { Paths = TSettingsPaths(); }
