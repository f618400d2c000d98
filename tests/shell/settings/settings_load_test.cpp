// Loading the settings: the defaults of an empty store and the values of each key.

#include "settings_store_fixture.h"

#include "core/environment/analyzer_defaults.h"
#include "core/model/connection.h"
#include "plot/math/serie_math.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/commands/main_actions.h"
#include "shell/main/data_browser/data_browser_part.h"
#include "shell/main/data_road/data_road_part.h"
#include "shell/main/frame/frame_part.h"
#include "shell/settings/undetectable_values_setting.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/active_patients_browser.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/analyzer/qyv600_reader.h"
#include "sources/readers/analyzer/read_qyv600_qyx_files.h"
#include "sources/readers/disc/disc_browser.h"
#include "sources/readers/internet/internet_page_browser.h"
#include "sources/readers/plexa/plexa_reader.h"
#include "sources/readers/reader_set.h"

#include <QAction>
#include <QDir>
#include <QToolBar>

namespace {

TEST_F(SettingsStoreTest, AnEmptyStoreGivesTheDefaultsEverywhere)
{
    MakeMain();
    // Without a General key the labels are on, whereas a key that lacks the value turns them off,
    // as TheGeneralKeyReachesEveryReaderAndBrowser checks.
    EXPECT_TRUE(Main->Frame().AxisLabelsVisible());
    const TSerieColors first{clBlack, clBlue, clRed, clGreen, clNavy, clPurple, clLime, clOlive, clFuchsia, clTeal};
    // The message counts colours from 1 as the stored names do: element 2, clRed, is reported as
    // colour 3.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(SerieColors[i], first[i]) << "colour " << i + 1;
    EXPECT_EQ(PlotColors[0], clWhite);
    EXPECT_EQ(PlotColors[1], clWhite);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetGoxDataIniFullFileName(), DefaultGoxDataIniFullFileName());
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDatabasePath(), DefaultGoxDataPath());
    EXPECT_EQ(Main->DataBrowser().ActivePatientsBrowser1()->GetStartPath(), DefaultGoxDataPath());
    EXPECT_EQ(Main->GetTemplatePath(), UserDataFolder + "Template/");
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), 1u);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers().front()->GetStartPath(), Sandbox.Home() + "/Data/");
    // The load makes the default branch folder on the disc as well as naming it. It does so only
    // when no branch is stored; the file paths test checks the opposite case.
    EXPECT_TRUE(QDir(Sandbox.Home() + "/Data").exists());
    EXPECT_TRUE(Main->Bedside().PatientManager1().GetMonitorConnections().empty());
    EXPECT_EQ(Main->ChildWindows().VideoDriver().Number, -1);
    // isHidden tells the bar's own state. isVisible would also be false whenever the main window
    // itself is not shown.
    EXPECT_FALSE(Main->Frame().toolbarJUX()->isHidden());
    for (QToolBar *bar :
         {Main->Frame().toolbarGeneral(), Main->Frame().toolbarXScale(), Main->Frame().toolbarPlotTools(),
          Main->Frame().toolbarPlot(), Main->Frame().toolbarRichText()})
        EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();
    // The action is checked although the bar was just found hidden, so the two must not be taken
    // for the same state.
    EXPECT_TRUE(Main->Frame().Action("actionViewToolbarRichText")->isChecked());
    EXPECT_EQ(Store().GetDefaultTimeInterval(), 0);
    EXPECT_FALSE(Store().GetDisplayDefaultTimeIntervalWhenAutoscaling());
    EXPECT_FALSE(Main->Bedside().TcpExportManager1().GetActive());
    // The analyzer's folder is missing: its branches wait for it.
    EXPECT_FALSE(Store().TreeBranchesLoaded);
    EXPECT_FALSE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableDatabase());
    EXPECT_FALSE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableOnline());
}

// A text that matches a known word exactly wins. Otherwise an older value of true gives
// uvSetToZero, and false or no older value gives uvInclude.
TEST(UndetectableValuesSettingTest, TheTextDecidesAndElseTheOlderValue)
{
    struct Case
    {
        std::optional<bool> Older;
        std::optional<QString> Text;
        TUndetectableValues Expected;
    };
    // Case matters: "Skip" gives uvSkip, but "skip" is no known word, so the older true decides
    // and gives uvSetToZero.
    const Case cases[] = {
        {true, QStringLiteral("Skip"), uvSkip},
        {true, std::nullopt, uvSetToZero},
        {false, QStringLiteral("bogus"), uvInclude},
        {true, QStringLiteral("skip"), uvSetToZero},
        {false, QStringLiteral("SetToZero"), uvSetToZero},
        {true, QStringLiteral("Include"), uvInclude},
        {std::nullopt, std::nullopt, uvInclude},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UndetectableValuesSetting(c.Older, c.Text), c.Expected) << c.Text.value_or("none").toStdString();
}

// Each row rewrites the key, builds a new main window and asks for the setting at each place that
// uses it, so a reader or browser left out of the load would show up here.
TEST_F(SettingsStoreTest, TheGeneralKeyReachesEveryReaderAndBrowser)
{
    struct Case
    {
        std::optional<bool> Older;
        // An empty text means that the value is not written at all, which differs from writing an
        // unknown word such as "bogus".
        QString Undetectable;
        QString Compatibility;
        TUndetectableValues ExpectedValues;
        TCompatibility ExpectedCompatibility;
    };
    // The compatibility is matched by case as well: "qyv600" ends as compPLEXA, and only "QYV600"
    // gives compQYV600.
    const Case cases[] = {
        {true, "Skip", "qyv600", uvSkip, compPLEXA},
        {true, QString(), "QYV600", uvSetToZero, compQYV600},
        {false, "bogus", "PLEXA", uvInclude, compPLEXA},
    };
    for (const Case &c : cases) {
        Write(RegPathGeneral, [&](TRegistry &registry) {
            // The store outlives the window, so without this the second row would still find
            // "Skip" from the first and never reach its older value.
            registry.DeleteAllValues();
            if (c.Older)
                registry.WriteBool("Set Undectable Values To Zero", *c.Older);
            if (!c.Undetectable.isEmpty())
                registry.WriteString("UndetectableValues", c.Undetectable);
            registry.WriteString("Compatibility", c.Compatibility);
        });
        // One stored branch gives exactly one disc browser, whose compatibility is checked below.
        Write(RegPathFilePaths, [&](TRegistry &registry) { registry.WriteString("BranchPath1", Sandbox.Home()); });
        MakeMain();
        SCOPED_TRACE(c.Compatibility.toStdString());
        EXPECT_EQ(Main->DataBrowser().UndetectableValues(), c.ExpectedValues);
        EXPECT_EQ(Main->DataBrowser().Readers().Qyv600Reader1()->GetUndetectableValues(), c.ExpectedValues);
        EXPECT_EQ(Main->DataBrowser().Readers().PlexaReader1()->GetUndetectableValues(), c.ExpectedValues);
        EXPECT_EQ(Main->GetCompatibility(), c.ExpectedCompatibility);
        EXPECT_EQ(Main->DataBrowser().DiscBrowserGeneralPurpose().GetCompatibility(), c.ExpectedCompatibility);
        ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), 1u);
        EXPECT_EQ(Main->DataBrowser().DiscBrowsers().front()->GetCompatibility(), c.ExpectedCompatibility);
        EXPECT_EQ(Compatibility(), c.ExpectedCompatibility);
        EXPECT_FALSE(Main->Frame().AxisLabelsVisible()); // the key exists without the value
        // The window must go before the next row writes, so that the next MakeMain loads the new
        // values.
        Main.reset();
    }
}

// The values end up in different places: some in parts of the main window, others in program-wide
// variables and functions, which is why the checks ask both.
TEST_F(SettingsStoreTest, GeneralValuesSetTheProgramWideSwitches)
{
    Write(RegPathGeneral, [](TRegistry &registry) {
        registry.WriteBool("gvtAxisLabels", true);
        registry.WriteInteger("PresetLineWidthInDeciMM", 10);
        registry.WriteInteger("PresetAxisWidthInDeciMM", 7);
        registry.WriteString("PresetAxisFontName", "Courier");
        registry.WriteInteger("PresetAxisFontSize", 14);
        registry.WriteBool("Interpolation", false);
        // Written as a date-time and read back as a plain number. 0.25 is exact in binary, so
        // comparing for equality holds.
        registry.WriteDateTime("Analysis Delay", 0.25);
        registry.WriteBool("Deidentify", true);
        registry.WriteBool("Enable Internet", false);
        // Only the letter is kept: "E:" comes back as the single character E.
        registry.WriteString("CDROM", "E:");
        // Takes effect during the load itself, unlike the database and online switches, which stay
        // off until the analyzer's folder is there.
        registry.WriteBool("Enable Archive", true);
    });
    MakeMain();
    EXPECT_TRUE(Main->Frame().AxisLabelsVisible());
    EXPECT_EQ(SeriesLineWidthInDeciMM, 10);
    EXPECT_EQ(GetAxisWidthInDeciMM(), 7);
    EXPECT_EQ(GetDefaultAxisFontName(), "Courier");
    EXPECT_EQ(GetDefaultAxisFontSize(), 14);
    EXPECT_FALSE(Main->DataRoad().Interpolation());
    EXPECT_EQ(Main->DataBrowser().AnalysisDelay(), 0.25);
    EXPECT_TRUE(GetDeidentify());
    EXPECT_FALSE(Main->DataBrowser().InternetEnabled());
    EXPECT_EQ(Main->DataBrowser().CDLetter(), QChar('E'));
    EXPECT_TRUE(Main->DataBrowser().ActivePatientsBrowser1()->GetEnableArchive());
}

// A text stands where a number is read. The load must warn once, naming the value and its key,
// keep the default size of 10 and still read the other values.
TEST_F(SettingsStoreTest, AWrongTypedValueIsLoggedAndKeepsTheSetting)
{
    Write(RegPathGeneral, [](TRegistry &registry) {
        registry.WriteString("PresetAxisFontSize", "large");
        registry.WriteBool("Deidentify", true);
    });
    // A message handler is a plain function pointer, so the lambda can capture nothing; a static
    // list is within its reach without a capture. It is cleared because it would keep its lines if
    // the test were repeated in the same process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    MakeMain();
    // Put back before the checks, since a failing ASSERT leaves the test at once and would leave
    // this handler installed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(GetDefaultAxisFontSize(), 10);
    EXPECT_TRUE(GetDeidentify()); // the load went on
    // Filtering by the value's name keeps other warnings of the load out of the count, and the
    // ASSERT makes sure that front() below has an element.
    ASSERT_EQ(warnings.filter("PresetAxisFontSize").size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.filter("PresetAxisFontSize").front().contains("General"));
}

// The colours count as one set of fifteen series colours and two general ones. If one is missing,
// the stored others are dropped too and the defaults are used.
TEST_F(SettingsStoreTest, ColoursLoadAllOrNothing)
{
    const auto writeColours = [](bool WithFirstGeneral) {
        Write(RegPathColor, [&](TRegistry &registry) {
            // Clears the first run's values; otherwise its "GeneralColor 1" would still be there
            // and the second set would be complete.
            registry.DeleteAllValues();
            for (int i = 1; i <= 15; ++i)
                registry.WriteInteger(QStringLiteral("Color %1").arg(i), 0x010101 * i);
            if (WithFirstGeneral)
                registry.WriteInteger("GeneralColor 1", 0x123456);
            registry.WriteInteger("GeneralColor 2", 0x654321);
        });
    };
    writeColours(true);
    MakeMain();
    EXPECT_EQ(SerieColors[0], 0x010101u);
    EXPECT_EQ(SerieColors[14], 0x0F0F0Fu);
    EXPECT_EQ(PlotColors[0], 0x123456u);
    EXPECT_EQ(PlotColors[1], 0x654321u);
    Main.reset();

    // Sixteen of the seventeen are stored now. The colour arrays are program-wide and held the
    // first run's colours, so black and blue below show that the load sets the defaults anew.
    writeColours(false);
    MakeMain();
    EXPECT_EQ(SerieColors[0], clBlack);
    EXPECT_EQ(SerieColors[1], clBlue);
    EXPECT_EQ(PlotColors[0], clWhite);
    EXPECT_EQ(PlotColors[1], clWhite);
}

TEST_F(SettingsStoreTest, FilePathsGiveTheAnalyzerFoldersAndBranchesUpToTheFirstGap)
{
    const QString one = Sandbox.Home() + "/one/";
    const QString two = Sandbox.Home() + "/two/";
    Write(RegPathFilePaths, [&](TRegistry &registry) {
        // Several paths follow from this one: its folder Gox/ becomes the reader's ini path, and
        // Gox/DATA/ both the database path and the start path of the patients browser.
        registry.WriteString("GOXData", Sandbox.Home() + "/Gox/GOXDATA.INI");
        registry.WriteString("ArchiveData", Sandbox.Home() + "/Archive/");
        // Stored without a closing slash, but read back with one.
        registry.WriteString("TemplatePath", Sandbox.Home() + "/Templates");
        registry.WriteString("BranchPath1", one);
        registry.WriteString("BranchPath2", two);
        // Number 3 is missing, so reading stops there and this branch is left out: two browsers,
        // not three.
        registry.WriteString("BranchPath4", Sandbox.Home() + "/four/");
    });
    MakeMain();
    EXPECT_EQ(Main->Bedside().PatientManager1().GetGoxDataIniFullFileName(), Sandbox.Home() + "/Gox/GOXDATA.INI");
    EXPECT_EQ(Main->Bedside().PatientManager1().GetDatabasePath(), Sandbox.Home() + "/Gox/DATA/");
    EXPECT_EQ(Main->Bedside().PatientManagerArchive().GetDatabasePath(), Sandbox.Home() + "/Archive/");
    EXPECT_EQ(Main->DataBrowser().ActivePatientsBrowser1()->GetArchivePath(), Sandbox.Home() + "/Archive/");
    EXPECT_EQ(Main->DataBrowser().ActivePatientsBrowser1()->GetStartPath(), Sandbox.Home() + "/Gox/DATA/");
    EXPECT_EQ(Main->DataBrowser().Readers().ReadQyv600QyxFiles1()->GetINIFilePath(), Sandbox.Home() + "/Gox/");
    EXPECT_EQ(Main->GetTemplatePath(), Sandbox.Home() + "/Templates/");
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), 2u);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers()[0]->GetStartPath(), one);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers()[1]->GetStartPath(), two);
    EXPECT_FALSE(QDir(Sandbox.Home() + "/Data").exists());
}

// Ports are numbered from 0, unlike the branch paths, which start at 1. Port 1 is missing, so the
// connection stored as number 2 is not read and one remains.
TEST_F(SettingsStoreTest, MonitorConnectionsStopAtTheFirstMissingPort)
{
    Write(RegPathMonitorSettings, [](TRegistry &registry) {
        registry.WriteInteger("Monitor COM Port0", 3);
        registry.WriteBool("Visual Warning0", true);
        registry.WriteString("Monitor ID String0", "ICU-7");
        registry.WriteString("Monitor Location0", "Bed 7");
        registry.WriteInteger("Monitor COM Port2", 5);
        // Only the name is stored: the version comes back empty and the number stays -1, as it is
        // with an empty store.
        registry.WriteString("Video Device Driver Name", "Camera");
    });
    Write(RegPathPatientLocations, [](TRegistry &registry) {
        registry.WriteString("Patient Location0", "Bed 1");
        registry.WriteString("Patient Location1", "Bed 2");
        // Location 2 is missing, so this one is not read; the count is 2 and the last valid index
        // is 1.
        registry.WriteString("Patient Location3", "Bed 4");
    });
    MakeMain();
    const auto &connections = Main->Bedside().PatientManager1().GetMonitorConnections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0]->GetCOMport(), 3);
    EXPECT_TRUE(connections[0]->GetVisualWarning());
    EXPECT_EQ(connections[0]->GetMonitorID(), "ICU-7");
    EXPECT_EQ(connections[0]->GetMonitorLocation(), "Bed 7");
    EXPECT_EQ(Main->ChildWindows().VideoDriver().DeviceName, "Camera");
    EXPECT_EQ(Main->ChildWindows().VideoDriver().DeviceVersion, "");
    EXPECT_EQ(Main->ChildWindows().VideoDriver().Number, -1);
    ASSERT_EQ(Main->Bedside().PatientManager1().GetPatientLocationsCount(), 2);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetPatientLocations(1), "Bed 2");
}

TEST_F(SettingsStoreTest, StoredToolBarsFollowTheEditionAndTheirRows)
{
    // Writes the same three values under the key of whichever bar is given, so the rows below
    // differ only in place and visibility.
    const auto bar = [](const QString &Key, int Left, int Top, bool Visible) {
        Write(Key, [&](TRegistry &registry) {
            registry.WriteInteger("ToolbarLeft", Left);
            registry.WriteInteger("ToolbarTop", Top);
            registry.WriteBool("ToolbarVisible", Visible);
        });
    };
    bar(RegPathToolbarsGeneral, 0, 0, true);
    // Its top of 30, against 0 for the others, puts this bar in a row of its own, which the tool
    // bar break at the end confirms.
    bar(RegPathToolbarsJux, 0, 30, false);
    bar(RegPathToolbarsRichText, 100, 0, false);
    MakeMain();
    EXPECT_TRUE(Main->Frame().toolbarGeneral()->isHidden()); // hidden by the edition
    EXPECT_TRUE(Main->Frame().toolbarJUX()->isHidden());
    EXPECT_TRUE(Main->Frame().toolbarRichText()->isHidden());
    // A stored false clears the action as well, whereas the empty store leaves it checked.
    EXPECT_FALSE(Main->Frame().Action("actionViewToolbarRichText")->isChecked());
    // The place is restored even though the bar is hidden, so showing it later puts it in its
    // stored row.
    EXPECT_EQ(Main->toolBarArea(Main->Frame().toolbarJUX()), Qt::TopToolBarArea);
    EXPECT_TRUE(Main->toolBarBreak(Main->Frame().toolbarJUX()));
}

} // namespace
