// Storing the settings, the registry access the store shares, and the round trips.

#include "settings_store_fixture.h"

#include "core/model/connection.h"
#include "shell/main/bedside/bedside_part.h"
#include "shell/main/children/child_windows_part.h"
#include "shell/main/frame/frame_part.h"
#include "sources/exchange/tcp_export_manager.h"
#include "sources/patients/patient_manager.h"
#include "sources/readers/disc/disc_browser.h"

#include <QToolBar>

namespace {

// Each test drives the main window's settings store against the registry of the sandbox user and
// checks what is written and what is read back. Values that a load must find are put into the
// registry before the window is made, because the window reads them while it starts. Round trips
// change live state, store it, destroy the window and make a second one, so that what the second
// shows has passed through the registry. The last test leaves the settings aside and uses the
// store's own key and value functions directly.
TEST_F(SettingsStoreTest, APresetIsSavedAsBinaryDoublesInItsOwnSubkey)
{
    MakeMain();
    auto &presets = Store().GetListOfParameterAxisScale();
    auto lactate = std::make_unique<TParameterAxisScale>();
    lactate->ParameterName = "Lactate";
    lactate->ParameterID = "Qyv600Substance2";
    lactate->PresetAxisMax = 4.5;
    presets.push_back(std::move(lactate));
    auto slashed = std::make_unique<TParameterAxisScale>();
    // The backslash separates keys in a registry path, so this name tests that it can't split the
    // preset's key in two.
    slashed->ParameterName = "a\\b";
    slashed->ParameterID = "X";
    slashed->ParameterDisplayName = "Shown";
    slashed->AutomaticMaxScale = false;
    slashed->ParameterColor = 0x0000FF;
    presets.push_back(std::move(slashed));
    Store().SetDefaultTimeInterval(2.5);
    Store().SaveParameterSettings();

    const QString text = SavedText();
    const QString header = "[HKEY_CURRENT_USER" + RegPathParameterSettings + "\\Lactate Qyv600Substance2]";
    const qsizetype section = text.indexOf(header);
    ASSERT_GE(section, 0) << text.toStdString();
    // The start of the following section bounds the search below. It is -1 when this section is
    // the last one, and then any later "Max" belongs to it.
    const qsizetype next = text.indexOf("\r\n[", section + 1);
    // 4.5 is 0x4012000000000000 as a double, and its bytes are stored lowest first, which puts
    // 12,40 at the end.
    const qsizetype max = text.indexOf("\"Max\"=hex:00,00,00,00,00,00,12,40\r\n", section);
    EXPECT_GT(max, section);
    EXPECT_TRUE(next < 0 || max < next);
    // Only the key name gets a slash for the backslash. The load further down still returns "a\b",
    // so the real name doesn't come from the key name.
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER" + RegPathParameterSettings + "\\a/b X]"));
    EXPECT_FALSE(text.contains(RegPathParameterSettings + "\\a\\b X]"));

    // `presets` refers to the store's own list, so emptying it first means that the two entries
    // counted below were made by the load.
    presets.clear();
    Store().LoadAxisScaleSettings();
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0]->ParameterName, "a\\b"); // "a/b X" lists before "Lactate …"
    EXPECT_EQ(presets[0]->ParameterDisplayName, "Shown");
    EXPECT_FALSE(presets[0]->AutomaticMaxScale);
    EXPECT_EQ(presets[0]->ParameterColor, 0x0000FFu);
    EXPECT_EQ(presets[1]->ParameterName, "Lactate");
    EXPECT_EQ(presets[1]->ParameterDisplayName, ""); // saved as given
    EXPECT_EQ(presets[1]->PresetAxisMax, 4.5);
    EXPECT_EQ(Store().GetDefaultTimeInterval(), 2.5);
}

TEST_F(SettingsStoreTest, AParameterKeyWithoutIntervalGivesOneDayAndPresetDefaults)
{
    // The key holds a name and nothing else, so every other field checked below shows what the
    // load uses for a missing value.
    Write(RegPathParameterSettings + "\\HR X", [](TRegistry &registry) { registry.WriteString("Name", "HR"); });
    MakeMain();
    EXPECT_EQ(Store().GetDefaultTimeInterval(), 1.0);
    const auto &presets = Store().GetListOfParameterAxisScale();
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_TRUE(presets[0]->AutomaticMaxScale);
    EXPECT_TRUE(presets[0]->AutomaticMinScale);
    // With no display name stored, the parameter name is shown. A display name stored as empty
    // stays empty, as the test above checks.
    EXPECT_EQ(presets[0]->ParameterDisplayName, "HR");
    EXPECT_EQ(presets[0]->PresetAxisMax, 0);
}

TEST_F(SettingsStoreTest, AnInactiveExportLeavesTheNetworkKeyEmpty)
{
    // Half a peer: the export stays inactive.
    Write(RegPathNetwork, [](TRegistry &registry) { registry.WriteString("Host", "monitor.local"); });
    MakeMain();
    EXPECT_FALSE(Main->Bedside().TcpExportManager1().GetActive());
    // Storing while the export is inactive also removes the "Host" value that was there before,
    // and the key itself stays and can still be opened.
    Store().StoreAllSettings(false);
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathNetwork));
        EXPECT_TRUE(registry.GetValueNames().isEmpty());
    }
    // The second start meets an existing key without values, which must leave the export inactive
    // just as half a peer did.
    Main.reset();
    MakeMain();
    EXPECT_FALSE(Main->Bedside().TcpExportManager1().GetActive());
}

TEST_F(SettingsStoreTest, StoredSettingsComeBackAtTheNextStart)
{
    MakeMain();
    Main->Frame().ShowAxisLabels(false);
    Main->SetCompatibility(compQYV600);
    Main->ChildWindows().ConfigureVideoDriver({QString(), QString(), 2});
    auto connection = std::make_unique<TConnection>();
    // From here to the store call, one setting is changed in each of several parts of the window,
    // so the round trip covers more than the store's own fields.
    connection->SetCOMport(4);
    connection->SetMonitorID("M4");
    Main->Bedside().PatientManager1().GetMonitorConnections().push_back(std::move(connection));
    Main->Bedside().PatientManager1().SetPatientLocations(0, "Bed 9");
    SerieColors[3] = 0x00ABCDEF;
    Main->AddBrowserPath(Sandbox.Home() + "/extra");
    Store().StoreAllSettings(false);
    Main.reset();
    // The serie colours are global and outlive the window. Without this reset the colour check
    // below would pass even if nothing had been loaded.
    InitDefaultSerieColors();

    MakeMain();
    EXPECT_FALSE(Main->Frame().AxisLabelsVisible());
    EXPECT_EQ(Main->GetCompatibility(), compQYV600);
    EXPECT_EQ(Main->ChildWindows().VideoDriver().Number, 2);
    ASSERT_EQ(Main->Bedside().PatientManager1().GetMonitorConnections().size(), 1u);
    EXPECT_EQ(Main->Bedside().PatientManager1().GetMonitorConnections()[0]->GetMonitorID(), "M4");
    EXPECT_EQ(Main->Bedside().PatientManager1().GetPatientLocations(0), "Bed 9");
    EXPECT_EQ(SerieColors[3], 0x00ABCDEFu);
    // The added path comes back as the second browser, behind the one at index 0, and with a slash
    // at its end that the call above didn't give.
    ASSERT_EQ(Main->DataBrowser().DiscBrowsers().size(), 2u);
    EXPECT_EQ(Main->DataBrowser().DiscBrowsers()[1]->GetStartPath(), Sandbox.Home() + "/extra/");
    EXPECT_FALSE(Main->Frame().toolbarJUX()->isHidden());
    // Without SaveAll the branch switches are not written.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(RegPathGeneral));
    EXPECT_FALSE(registry.ValueExists("Enable Archive"));
    EXPECT_TRUE(registry.ValueExists("UndetectableValues"));
}

TEST_F(SettingsStoreTest, RegistryAccessReadsWritesAndClearsKeys)
{
    MakeMain();
    const QString key = RegPathGeneral + "\\Cluster";
    double number = 7;
    // A read that finds nothing returns false and leaves the caller's variable alone, so callers
    // can put their default into it beforehand.
    EXPECT_FALSE(Store().GetFloat(HKEY_CURRENT_USER, key, "Cluster Size", number));
    EXPECT_EQ(number, 7);
    Store().SetFloat(HKEY_CURRENT_USER, key, "Cluster Size", 0.125);
    EXPECT_TRUE(Store().GetFloat(HKEY_CURRENT_USER, key, "Cluster Size", number));
    EXPECT_EQ(number, 0.125);
    QString text = "kept";
    EXPECT_FALSE(Store().GetString(HKEY_CURRENT_USER, key, "Name", text));
    EXPECT_EQ(text, "kept");
    Store().SetString(HKEY_CURRENT_USER, key, "Name", "k-means");
    EXPECT_TRUE(Store().GetString(HKEY_CURRENT_USER, key, "Name", text));
    EXPECT_EQ(text, "k-means");
    EXPECT_TRUE(Store().ValueExists(HKEY_CURRENT_USER, key, "Name"));
    EXPECT_TRUE(Store().CreateKey(HKEY_CURRENT_USER, key + "\\Sub"));

    // With false only the values of the key go and its subkeys stay. With true the subkeys go as
    // well, as the second call shows.
    Store().ClearRegistryKey(HKEY_CURRENT_USER, key, false);
    EXPECT_FALSE(Store().ValueExists(HKEY_CURRENT_USER, key, "Name"));
    TRegistry registry;
    EXPECT_TRUE(registry.KeyExists(key + "\\Sub"));
    Store().ClearRegistryKey(HKEY_CURRENT_USER, key, true);
    EXPECT_FALSE(registry.KeyExists(key + "\\Sub"));
    // Clearing a key that doesn't exist must be harmless, so callers needn't check for it first.
    EXPECT_NO_THROW(Store().ClearRegistryKey(HKEY_CURRENT_USER, key + "\\Missing", true));
}

} // namespace
