/*
 * Drives the start-up code that fills the global path strings and creates the per-user data
 * folders, inside a sandboxed home. The fixture clears those globals before and after a test,
 * because initialization takes effect once and later calls are ignored until a reset. Errors meant
 * for the user go to a recording service, and the tests read them back from its entries. Expected
 * folders are built from the sandbox's own directories, so the checks do not depend on the real
 * home.
 */
#include "core/environment/settings_paths.h"
#include "platform/base/ui_services.h"
#include "support/settings_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class SettingsPaths : public ::testing::Test
{
protected:
    SettingsPaths()
    {
        // Ownership moves away in SetUIServices, so the raw pointer is taken first; the tests read
        // the recorded entries through it.
        auto owned = std::make_unique<RecordingUIServices>();
        UI = owned.get();
        SetUIServices(std::move(owned));
        ResetSettingsPathsForTests();
    }
    ~SettingsPaths() override
    {
        // The paths are globals that outlive the fixture, so they are cleared here; otherwise a
        // later test would find them already initialized with this sandbox's folders.
        ResetSettingsPathsForTests();
        SetUIServices(nullptr);
    }

    QString DataFolder() const { return Sandbox.DataHome() + "/Qyv Zivazazaravaz/JUXvorel/"; }

    // Members are built before the constructor body and destroyed after the destructor body, so
    // the sandbox spans both resets.
    SettingsSandbox Sandbox;
    RecordingUIServices *UI = nullptr;
};

} // namespace

TEST_F(SettingsPaths, KeyPathsOfTheIntensiveCareEdition)
{
    InitializeSettingsPaths(IntensiveCareEditionName);
    const QString base = "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0";
    // The first member is a reference, so a row reads the global itself, not a copy. RegPathBase
    // and RegPathApplication are expected to be the same key.
    const std::pair<const QString &, QString> table[] = {
        {EditionName, "JUXvorel"},
        {RegPathMaker, "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel"},
        {RegPathBase, base},
        {RegPathApplication, base},
        {RegPathGeneral, "\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General"},
        {RegPathColor, base + "\\Color"},
        {RegPathFilePaths, base + "\\File Paths"},
        {RegPathMonitorSettings, base + "\\Monitor Settings"},
        {RegPathParameterSettings, base + "\\Parameter Settings"},
        {RegPathTimeFormat, base + "\\General\\TimeFormat"},
        {RegPathGeneralJux, base + "\\General\\JUX"},
        {RegPathNetwork, base + "\\Network"},
        {RegPathPatientLocations, base + "\\Patient Locations"},
        {RegPathToolbars, base + "\\Toolbars"},
        {RegPathToolbarsGeneral, base + "\\Toolbars\\General"},
        {RegPathToolbarsXScale, base + "\\Toolbars\\XScale"},
        {RegPathToolbarsTools, base + "\\Toolbars\\Tools"},
        {RegPathToolbarsPlot, base + "\\Toolbars\\Plot"},
        {RegPathToolbarsRichText, base + "\\Toolbars\\RichText"},
        {RegPathToolbarsJux, base + "\\Toolbars\\JUX"},
    };
    for (const auto &[actual, expected] : table)
        EXPECT_EQ(actual, expected);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(SettingsPaths, AFirstStartCreatesTheDataFoldersAndASecondLeavesThemUnchanged)
{
    // The data home itself must be missing at first, so that the run has to create the whole chain
    // of folders.
    ASSERT_FALSE(QFileInfo::exists(Sandbox.DataHome()));
    InitializeSettingsPaths(IntensiveCareEditionName);
    EXPECT_EQ(MyDocumentsFolder, Sandbox.Home() + "/Documents/");
    EXPECT_EQ(UserDataFolder, DataFolder());
    ASSERT_TRUE(QFileInfo(Sandbox.DataHome() + "/Qyv Zivazazaravaz").isDir());
    ASSERT_TRUE(QFileInfo(DataFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(Sandbox.Home() + "/Documents")) << "only the data folders are made";

    QFile marker(UserDataFolder + "Template.qyt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("kept");
    marker.close();
    // The times are read after the marker is written, because adding a file changes the
    // modification time of its folder.
    const QDateTime makerTime = QFileInfo(Sandbox.DataHome() + "/Qyv Zivazazaravaz").lastModified();
    const QDateTime editionTime = QFileInfo(DataFolder()).lastModified();

    // Without the reset the second call would return early and prove nothing about a start with
    // existing folders.
    ResetSettingsPathsForTests();
    InitializeSettingsPaths(IntensiveCareEditionName);
    EXPECT_EQ(UserDataFolder, DataFolder());
    EXPECT_EQ(QDir(Sandbox.DataHome() + "/Qyv Zivazazaravaz").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"JUXvorel"}));
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"Template.qyt"}));
    EXPECT_EQ(QFileInfo(Sandbox.DataHome() + "/Qyv Zivazazaravaz").lastModified(), makerTime);
    EXPECT_EQ(QFileInfo(DataFolder()).lastModified(), editionTime);
    EXPECT_TRUE(UI->Entries.isEmpty());
}

TEST_F(SettingsPaths, ALaterCallChangesNothing)
{
    InitializeSettingsPaths(IntensiveCareEditionName);
    const QString folder = UserDataFolder;
    // The data home is moved after the first call, so a call that computed the paths again would
    // give a different folder and create it.
    Sandbox.Set("XDG_DATA_HOME", Sandbox.Path() + "/elsewhere");
    InitializeSettingsPaths("Another");
    EXPECT_EQ(EditionName, QString("JUXvorel"));
    EXPECT_EQ(UserDataFolder, folder);
    EXPECT_EQ(RegPathGeneral, QString("\\SOFTWARE\\Qyv Zivazazaravaz AB\\JUXvorel\\2.0\\General"));
    EXPECT_FALSE(QFileInfo::exists(Sandbox.Path() + "/elsewhere"));
}

TEST_F(SettingsPaths, AFolderThatCannotBeCreatedIsReportedOnce)
{
    // The data home lies below a regular file, so neither data folder can be made.
    QFile blocker(Sandbox.Path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Sandbox.Set("XDG_DATA_HOME", Sandbox.Path() + "/file");

    InitializeSettingsPaths(IntensiveCareEditionName);
    InitializeSettingsPaths(IntensiveCareEditionName);
    // Two calls leave one entry: a failed first call still counts as initialized. The text names
    // the maker folder, the upper of the two, with no second message for the edition folder below
    // it.
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_EQ(UI->Entries[0].Text,
              QString("Could not create the folder \"%1/file/Qyv Zivazazaravaz\".").arg(Sandbox.Path()));
    EXPECT_EQ(UI->Entries[0].Type, mtError);
    // The path is set even though the folder does not exist, so a filled UserDataFolder is no
    // proof of a usable folder.
    EXPECT_EQ(UserDataFolder, Sandbox.Path() + "/file/Qyv Zivazazaravaz/JUXvorel/");
    EXPECT_FALSE(RegPathBase.isEmpty()) << "the key paths are set all the same";
}

TEST_F(SettingsPaths, MakeDataFolderAppendsTheMakerAndEditionFolders)
{
    InitializeSettingsPaths(IntensiveCareEditionName);
    const QString base = Sandbox.Path() + "/base";
    ASSERT_TRUE(QDir().mkpath(base));
    // The base is passed with its trailing slash, and the result ends in one too.
    EXPECT_EQ(MakeDataFolder(base + "/"), base + "/Qyv Zivazazaravaz/JUXvorel/");
    EXPECT_TRUE(QFileInfo(base + "/Qyv Zivazazaravaz/JUXvorel").isDir());
    EXPECT_TRUE(UI->Entries.isEmpty());

    // Without a base nothing is made below the file-system root.
    EXPECT_EQ(MakeDataFolder(QString()), QString());
    // The list was empty just before, so this one entry comes from the call with the empty base.
    ASSERT_EQ(UI->Entries.size(), 1);
    EXPECT_FALSE(QFileInfo::exists("/Qyv Zivazazaravaz"));
}

TEST_F(SettingsPaths, GetSpecialFolderGivesDocumentsAndApplicationData)
{
    // These results have no trailing slash, unlike MyDocumentsFolder, and need no initialization
    // first. An unknown id gives an empty string.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), Sandbox.Home() + "/Documents");
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), Sandbox.DataHome());
    EXPECT_EQ(GetSpecialFolder(-1), QString());
}
