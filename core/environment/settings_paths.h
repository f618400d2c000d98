#pragma once

#include "platform/user_folders/user_folders.h"

#include <QString>

// The intensive-care edition, the one this program is.
inline constexpr char IntensiveCareEditionName[] = "JUXvorel";

// Process-wide names of the edition, its registry key paths and its two folders. They are set
// once at start-up by InitializeSettingsPaths, before any setting is read, and are constant
// afterwards (empty before). Key paths carry no root key and are written with backslashes;
// folders end with "/".
extern const QString &EditionName;
extern const QString &RegPathMaker;
extern const QString &RegPathBase;
extern const QString &RegPathApplication;
extern const QString &RegPathGeneral;
extern const QString &RegPathColor;
extern const QString &RegPathFilePaths;
extern const QString &RegPathMonitorSettings;
extern const QString &RegPathParameterSettings;
extern const QString &RegPathTimeFormat;
extern const QString &RegPathGeneralJux;
extern const QString &RegPathNetwork;
extern const QString &RegPathPatientLocations;
extern const QString &RegPathToolbars;
extern const QString &RegPathToolbarsGeneral;
extern const QString &RegPathToolbarsXScale;
extern const QString &RegPathToolbarsTools;
extern const QString &RegPathToolbarsPlot;
extern const QString &RegPathToolbarsRichText;
extern const QString &RegPathToolbarsJux;
// The starting folder of file dialogs; empty when the user has no home folder.
extern const QString &MyDocumentsFolder;
// The per-user data folder: templates, care-event folders, export plug-ins.
extern const QString &UserDataFolder;

// The shell special folder csidl (CSIDL_PERSONAL, CSIDL_APPDATA) without a trailing "/"; empty
// when it cannot be had.
QString GetSpecialFolder(int csidl);

// base + "/Qyv Zivazazaravaz/" + EditionName + "/", creating both folders (and base) when missing. The first
// folder that cannot be created is reported through the UI services (once per call); the path is
// returned all the same. Without a base nothing is created and the result is empty.
QString MakeDataFolder(const QString &base);

// Sets the edition name, then the documents folder, the data folder (created when missing) and
// the key paths. Start-up calls it once the edition is known; later calls change nothing.
void InitializeSettingsPaths(const QString &editionName);
// Empties every name, so that the next InitializeSettingsPaths computes them again.
void ResetSettingsPathsForTests();
